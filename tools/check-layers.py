#!/usr/bin/env python3
"""Checks that every include of the platform, and of the libraries on its floors, points down.

Each source file belongs to one library of the build; a library may include the headers of the
libraries below it and its own, never those above it. The table here is the library graph of
platform/CMakeLists.txt and of the application's libraries that link only the platform's base;
a change of the graph changes both. Run with the source tree's root; --self-test checks that
the checker itself catches an upward include.
"""

import os
import re
import sys

# Which library of the platform a file belongs to, by its path under platform/. Storage's
# files that post messages or read icons are built with the application kit, and BLocker,
# declared in support, is defined with the kernel whose threads it waits through.
STORAGE_ON_APP = re.compile(r"platform/storage/(BAppFileInfo|AppResources\w*|BMimeType|NodeMonitor\w*)\.(h|cpp)$")
KIT_LIBRARY = {
    "support": "support",
    "kernel": "kernel",
    "storage": "storage",
    "app": "app_interface_display",
    "interface": "app_interface_display",
    "display": "app_interface_display",
    "tracker": "tracker",
    "image": "image",
    "testing": "testing",
}

BASE = {"support", "kernel", "storage"}
AID = BASE | {"app_interface_display"}
# What each library may include: itself and what it links.
ALLOWED = {
    "support": {"support"},
    "kernel": {"kernel", "support"},
    "storage": BASE,
    "app_interface_display": AID,
    "tracker": AID | {"tracker"},
    "image": AID | {"image"},
    "testing": AID | {"tracker", "image", "testing"},
    # The application's libraries that link the platform's base alone.
    "model": BASE,
    "colors": BASE,
    "document_format": BASE,
    "header_tool": BASE,
    # The messages' codes and fields, which every window and the application include.
    "protocol": {"support"},
}

MODEL_ABOVE_BASE = {"BitRectDrawing.cpp", "BitRegionDrawing.cpp", "BitRegionMessage.cpp"}
COLORS_ABOVE_BASE = {"NearestSystemColor.cpp", "NearestSystemColor.h"}
DOCUMENT_FORMAT = {"ArrayNamer", "CIdentifier", "CReservedNames", "DocumentFormat", "HeaderFile",
                   "HeaderFormat"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"(platform/[^"]+)"', re.M)


def platform_library(path, header=False):
    """The platform library of a path under platform/, or None."""
    parts = path.split("/")
    if len(parts) < 3 or parts[0] != "platform":
        return None
    if STORAGE_ON_APP.search(path):
        return "app_interface_display"
    if path == "platform/support/BLocker.cpp" and not header:
        return "kernel"
    return KIT_LIBRARY.get(parts[1])


def library_of(path):
    """The library whose include rule a source file follows, or None for one left unchecked."""
    if path.startswith("platform/"):
        return platform_library(path)
    folder, name = os.path.split(path)
    stem = os.path.splitext(name)[0]
    if folder == "model" and name not in MODEL_ABOVE_BASE:
        return "model"
    if folder == "colors" and name not in COLORS_ABOVE_BASE:
        return "colors"
    if folder == "document" and stem in DOCUMENT_FORMAT:
        return "document_format"
    if folder == "protocol":
        return "protocol"
    if path == "tools/tallis-header.cpp":
        return "header_tool"
    return None


def faults(files):
    """Every upward include of files, a list of (path, text) pairs, as readable lines."""
    found = []
    for path, text in files:
        library = library_of(path)
        if library is None:
            continue
        for included in INCLUDE.findall(text):
            target = platform_library(included, header=True)
            if target is not None and target not in ALLOWED[library]:
                found.append("%s (%s) includes %s (%s)" % (path, library, included, target))
    return found


def source_files(root):
    folders = ["platform", "model", "colors", "document", "protocol", "tools"]
    for folder in folders:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    full = os.path.join(directory, name)
                    with open(full, encoding="utf-8", errors="replace") as source:
                        yield os.path.relpath(full, root).replace(os.sep, "/"), source.read()


def self_test():
    """The checker flags each kind of upward include and passes the includes that point down."""
    upward = [
        ("platform/support/Planted.cpp", '#include "platform/kernel/OS.h"\n'),
        ("platform/kernel/Planted.cpp", '#include "platform/storage/BFile.h"\n'),
        ("platform/storage/Planted.cpp", '#include "platform/app/BMessage.h"\n'),
        ("platform/storage/Planted.h", '#include "platform/storage/BMimeType.h"\n'),
        ("platform/display/Planted.h", '#include "platform/tracker/BFilePanel.h"\n'),
        ("platform/interface/Planted.cpp", '#include "platform/testing/AppRunner.h"\n'),
        ("model/Planted.cpp", '#include "platform/interface/BView.h"\n'),
        ("colors/Planted.h", '#include "platform/app/BMessage.h"\n'),
        ("document/DocumentFormat.cpp", '#include "platform/interface/BFont.h"\n'),
        ("tools/tallis-header.cpp", '#  include "platform/display/Backend.h"\n'),
        ("protocol/Planted.h", '#include "platform/kernel/OS.h"\n'),
    ]
    downward = [
        ("platform/support/BLocker.cpp", '#include "platform/kernel/OS.h"\n'),
        ("platform/display/Backend.h", '#include "platform/support/PixelBuffer.h"\n'),
        ("platform/storage/BMimeType.cpp", '#include "platform/app/BMessage.h"\n'),
        ("platform/tracker/Planted.cpp", '#include "platform/interface/BView.h"\n'),
        ("model/BitRectDrawing.cpp", '#include "platform/interface/BView.h"\n'),
        ("model/Planted.cpp", '#include "platform/storage/BFile.h"\n'),
    ]
    ok = True
    for case in upward:
        if len(faults([case])) != 1:
            print("not caught: %s: %s" % case, end="")
            ok = False
    for case in downward:
        if faults([case]):
            print("wrongly caught: %s: %s" % case, end="")
            ok = False
    return ok


def main(arguments):
    if arguments[:1] == ["--self-test"]:
        return 0 if self_test() else 1
    if len(arguments) != 1:
        print("usage: check-layers.py SOURCE_ROOT | --self-test", file=sys.stderr)
        return 2
    found = faults(source_files(arguments[0]))
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

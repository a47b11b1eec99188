#!/usr/bin/env python3
"""Checks that every include of the platform and of the application points down.

Each source file belongs to one library of the build; a library may include its own headers and
those of the libraries it links, directly or through others, never those above it. The table
here is the library graph of the CMakeLists.txt files of platform/ and of each application
folder; a change of the graph changes both. Run with the source tree's root; --self-test checks
that the checker itself catches an upward include.
"""

import os
import re
import sys

# Which library of the platform a file belongs to, by its path under platform/. Storage's
# files that post messages or read an application's signature are built with the application
# kit, and the copy of its icons into bitmaps with the interface kit; BLocker, declared in
# support, is defined with the kernel whose threads it waits through.
STORAGE_ON_APP = re.compile(r"platform/storage/(BAppFileInfo|AppResources\w*|BMimeType|NodeMonitor\w*)\.(h|cpp)$")
STORAGE_ON_INTERFACE = {"platform/storage/BAppFileInfoIcons.cpp"}
KIT_LIBRARY = {
    "support": "platform_support",
    "kernel": "platform_kernel",
    "storage": "platform_storage",
    "app": "platform_app",
    "display": "platform_display",
    "interface": "platform_interface",
    "tracker": "platform_tracker",
    "image": "platform_image",
    "testing": "platform_testing",
}

# What each library links directly, as in the CMakeLists.txt files; a library may include its
# own headers and those of everything it links, directly or not. The platform's bundles:
# platform_base (support, kernel, storage) and platform (all of it but image and testing); the
# application's libraries link the narrowest kit they need.
PLATFORM_BASE = {"platform_storage", "platform_kernel", "platform_support"}
PLATFORM = {"platform_tracker", "platform_interface", "platform_display_sdl",
            "platform_display", "platform_app"} | PLATFORM_BASE
LINKS = {
    "platform_support": set(),
    "platform_kernel": {"platform_support"},
    "platform_storage": {"platform_kernel", "platform_support"},
    "platform_app": PLATFORM_BASE,
    "platform_display": {"platform_app"} | PLATFORM_BASE,
    "platform_display_sdl": {"platform_display", "platform_app"} | PLATFORM_BASE,
    "platform_interface": {"platform_display", "platform_app"} | PLATFORM_BASE,
    "platform_tracker": {"platform_interface"} | PLATFORM_BASE,
    "platform_image": {"platform_interface"},
    "platform_testing": PLATFORM | {"platform_image"},
    "foundation": {"platform_interface"},
    "colors": PLATFORM_BASE,
    "screen_colors": {"colors", "platform_interface"},
    # The messages' codes and fields are headers alone and include the support kit only; the
    # libraries that include them link the platform themselves.
    "protocol": {"platform_support"},
    "model": {"colors"} | PLATFORM_BASE,
    "model_drawing": {"model", "screen_colors", "platform_interface"},
    "model_message": {"model", "platform_app"},
    "document_format": PLATFORM_BASE,
    "document": {"document_format", "model", "foundation", "platform_interface"},
    "formats": {"model", "document_format"} | PLATFORM_BASE,
    "document_window": {"document", "protocol", "model_message", "framework", "kit", "animation",
                        "compare", "formats"},
    "kit": {"screen_colors", "foundation", "platform_interface"},
    "animation": {"protocol", "model", "kit", "platform_interface"},
    "compare": {"protocol", "model", "kit", "animation", "platform_interface"},
    "editor": {"protocol", "kit", "model_drawing", "platform_interface"},
    "about": {"protocol", "kit", "foundation", "platform_interface"},
    "framework": {"protocol", "about", "kit", "foundation", "platform_tracker"},
    "app": {"framework", "document_window", "editor"},
    "header_tool": {"document_format"},
    "convert_tool": {"formats", "document_format"},
    "rc": {"platform_image"},
}


def reachable(library):
    """The library and every library it links, directly or through others."""
    found, pending = set(), [library]
    while pending:
        name = pending.pop()
        if name not in found:
            found.add(name)
            pending.extend(LINKS[name])
    return found


ALLOWED = {library: reachable(library) for library in LINKS}

# Includes that the graph does not allow and the build keeps on purpose, each with its reason.
EXCEPTIONS = {
    # The list's drag pointer is a constant cursor block: the kit needs the model's header for
    # the type alone, and links none of its code.
    ("kit/SlideArrow.h", "model/CursorBlock.h"),
}

MODEL_DRAWING = {"BitRectDrawing.cpp", "BitRegionDrawing.cpp"}
MODEL_MESSAGE = {"BitRegionMessage.cpp"}
SCREEN_COLORS = {"NearestSystemColor.cpp"}
DOCUMENT_FORMAT = {"ArrayNamer", "CIdentifier", "CReservedNameList", "CReservedNames",
                   "CursorNaming", "DocumentFormat", "HeaderFile", "HeaderFormat", "TallisIdentity"}
DOCUMENT_WINDOW = {"CursorListView", "TalsWindow", "TalsWindowImportExport", "CursorImport",
                   "ExportPanel"}
# The folders whose files all belong to the one library of the same name.
WHOLE_FOLDERS = {"foundation", "protocol", "kit", "animation", "compare", "editor", "about",
                 "framework", "app", "formats"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def platform_library(path, header=False):
    """The platform library of a path under platform/, or None."""
    parts = path.split("/")
    if len(parts) < 3 or parts[0] != "platform":
        return None
    if path in STORAGE_ON_INTERFACE and not header:
        return "platform_interface"
    if STORAGE_ON_APP.search(path):
        return "platform_app"
    if path == "platform/support/BLocker.cpp" and not header:
        return "platform_kernel"
    if path.startswith("platform/display/sdl/"):
        return "platform_display_sdl"
    return KIT_LIBRARY.get(parts[1])


def library_of(path, header=False):
    """The library a source file or an included header belongs to, or None for one outside
    the graph (a generated header, the tests)."""
    if path.startswith("platform/"):
        return platform_library(path, header)
    folder, name = os.path.split(path)
    stem = os.path.splitext(name)[0]
    if folder in WHOLE_FOLDERS:
        return folder
    if folder == "model":
        if name in MODEL_DRAWING:
            return "model_drawing"
        return "model_message" if name in MODEL_MESSAGE else "model"
    if folder == "colors":
        return "screen_colors" if name in SCREEN_COLORS else "colors"
    if folder == "document":
        if stem in DOCUMENT_FORMAT:
            return "document_format"
        return "document_window" if stem in DOCUMENT_WINDOW else "document"
    if path == "tools/tallis-header.cpp":
        return "header_tool"
    if path == "tools/tallis-convert.cpp" or folder == "tools/convert":
        return "convert_tool"
    if folder == "tools/rc":
        return "rc"
    return None


def faults(files):
    """Every upward include of files, a list of (path, text) pairs, as readable lines."""
    found = []
    for path, text in files:
        library = library_of(path)
        if library is None:
            continue
        for included in INCLUDE.findall(text):
            target = library_of(included, header=True)
            if target is None or target in ALLOWED[library] or (path, included) in EXCEPTIONS:
                continue
            found.append("%s (%s) includes %s (%s)" % (path, library, included, target))
    return found


def source_files(root):
    folders = ["platform", "tools"] + sorted(WHOLE_FOLDERS | {"model", "colors", "document"})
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
        ("model/Planted.cpp", '#include "kit/LibWindow.h"\n'),
        ("compare/Planted.cpp", '#include "document/TalsWindow.h"\n'),
        ("document/NamedCursor.cpp", '#include "document/TalsWindow.h"\n'),
        ("platform/app/Planted.cpp", '#include "model/BitRect.h"\n'),
        ("platform/app/BApplication.cpp", '#include "platform/display/DisplayServer.h"\n'),
        ("platform/app/Planted.h", '#include "platform/interface/BWindow.h"\n'),
        ("platform/storage/BMimeType.cpp", '#include "platform/display/KeyCodes.h"\n'),
        ("platform/storage/BAppFileInfo.cpp", '#include "platform/interface/BBitmap.h"\n'),
        ("platform/display/DisplayServer.cpp", '#include "platform/interface/GraphicsDefs.h"\n'),
        ("platform/display/sdl/Planted.cpp", '#include "platform/interface/FontEngine.h"\n'),
        ("platform/display/WindowLink.h", '#include "platform/interface/Painter.h"\n'),
        ("platform/interface/Planted.cpp", '#include "platform/tracker/BRefFilter.h"\n'),
        ("platform/display/DisplayServer.cpp", '#include "platform/display/sdl/SdlBackend.h"\n'),
        ("platform/interface/Planted.cpp", '#include "platform/display/sdl/X11Window.h"\n'),
        ("formats/Planted.cpp", '#include "platform/interface/BBitmap.h"\n'),
        ("formats/Planted.cpp", '#include "document/NamedCursor.h"\n'),
    ]
    downward = [
        ("platform/support/BLocker.cpp", '#include "platform/kernel/OS.h"\n'),
        ("platform/display/Backend.h", '#include "platform/support/PixelBuffer.h"\n'),
        ("platform/storage/BMimeType.cpp", '#include "platform/app/BMessage.h"\n'),
        ("platform/storage/BAppFileInfoIcons.cpp", '#include "platform/interface/BBitmap.h"\n'),
        ("platform/app/BApplication.cpp", '#include "platform/storage/BAppFileInfo.h"\n'),
        ("platform/display/WindowLink.h", '#include "platform/app/BMessenger.h"\n'),
        ("platform/display/sdl/Planted.cpp", '#include "platform/support/BRegion.h"\n'),
        ("platform/display/sdl/Planted.cpp", '#include "platform/display/DisplayServer.h"\n'),
        ("platform/interface/BWindow.cpp", '#include "platform/display/DisplayServer.h"\n'),
        ("platform/interface/Planted.cpp", '#include "platform/app/InterfaceServices.h"\n'),
        ("platform/tracker/Planted.cpp", '#include "platform/interface/BView.h"\n'),
        ("model/BitRectDrawing.cpp", '#include "platform/interface/BView.h"\n'),
        ("model/Planted.cpp", '#include "platform/storage/BFile.h"\n'),
        ("editor/Planted.cpp", '#include "model/BitRect.h"\n'),
        ("document/TalsWindow.cpp", '#include "animation/AnimateWin.h"\n'),
        ("document/TalsWindow.cpp", '#include "compare/CompareWin.h"\n'),
        ("formats/Planted.cpp", '#include "document/DocumentFormat.h"\n'),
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

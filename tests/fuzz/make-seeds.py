#!/usr/bin/env python3
# Writes the seed corpora of the fuzz targets (corpus/document, corpus/header). Run it again only
# to change the seeds; the files it writes are kept in the repository as they are.
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
HEADER = b"1.0.0\0\0\0\0\0"

WHEEL = bytes([0x07, 0xC0, 0x1F, 0xF0, 0x3F, 0xF8, 0x7F, 0xFC, 0x7F, 0xFC, 0xFF, 0xFE, 0xFF,
               0xFE, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF, 0xFE, 0x7F, 0xFC, 0x7F, 0xFC, 0x3F, 0xF8,
               0x1F, 0xF0, 0x07, 0xC0, 0x00, 0x00])
PENCIL_IMAGE = bytes([0, 0, 0, 0, 0, 28, 0, 50, 0, 82, 0, 156, 1, 40, 2, 80, 4, 160, 9, 64, 10,
                      128, 29, 0, 30, 0, 60, 0, 48, 0, 0, 0])
PENCIL_MASK = bytes([0, 0, 0, 0, 0, 28, 0, 62, 0, 126, 0, 252, 1, 248, 3, 240, 7, 224, 15, 192,
                     15, 128, 31, 0, 30, 0, 60, 0, 112, 0, 96, 0])


def block(row=7, column=7, image=WHEEL, mask=WHEEL, size=16, depth=1):
    return bytes([size, depth, row, column]) + image + mask


PENCIL = block(14, 2, PENCIL_IMAGE, PENCIL_MASK)
EMPTY = block(0, 0, bytes(32), bytes(32))
FULL = block(15, 15, b"\xff" * 32, b"\xff" * 32)


def record(name, data=PENCIL):
    field = name[:31] + bytes(31 - len(name[:31]))
    return field + data


def write(folder, leaf, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, leaf), "wb") as out:
        out.write(data)


# Names of the C and C++ standard libraries, which the header must not take as they are.
LIBRARY_NAMES = [b"std", b"NULL", b"errno", b"stdin", b"stdout", b"EOF", b"printf", b"FILE",
                 b"size_t", b"time", b"INT_MAX", b"I", b"complex", b"noreturn", b"select",
                 b"EAGAIN", b"SIGINT", b"nullptr_t", b"NDEBUG", b"assert"]
# Latin letters in UTF-8, which the header writes in ASCII, with what is no Latin letter.
LATIN_NAMES = [b"Fl\xc3\xa8che", b"Fleche", b"Stra\xc3\x9fe", b"\xc5\x81\xc3\xb3d\xc5\xba",
               b"\xc5\x92uvre", b"\xc3\xacnt", b"\xc3\x89OF", b"a\xc3\x97b", b"\xd0\xb6", b"a\xc3"]


def documents():
    rng = random.Random(12)
    noisy = bytes(rng.randrange(256) for _ in range(68))
    one = HEADER + record(b"Pencil")
    several = HEADER + b"".join(record(n, b) for n, b in [
        (b"Pencil", PENCIL), (b"Wheel", block()), (b"Empty", EMPTY), (b"Full", FULL),
        (b"Pencil", PENCIL), (b"my cursor", block(3, 12))])
    return {
        "empty-file": b"",
        "header-only": HEADER,
        "header-cut": HEADER[:7],
        "one-cursor": one,
        "several-cursors": several,
        "forty-cursors": HEADER + b"".join(record(b"c%d" % i, block(i % 16, (i * 7) % 16))
                                           for i in range(40)),
        "truncated-name": one[:10 + 12],
        "truncated-block": one[:10 + 31 + 40],
        "truncated-last-record": several[:-50],
        "one-byte-past-header": HEADER + b"P",
        "record-short-by-one": one[:-1],
        "record-long-by-one": one + b"\x01",
        "wrong-header-version": b"2.0.0\0\0\0\0\0" + record(b"Pencil"),
        "wrong-header-text": b"#ifndef __" + record(b"Pencil"),
        "wrong-header-zeros": bytes(10) + record(b"Arrow", block()),
        "name-full-30": HEADER + record(b"N" * 30),
        "name-no-nul-31": HEADER + record(b"M" * 31),
        "name-after-nul": HEADER + record(b"ab\0hidden text"),
        "name-empty": HEADER + record(b""),
        "name-odd-bytes": HEADER + record(b"\xc3\xa9t\xc3\xa9 \xff\x80\x01\x7f\"*/\\"),
        "name-keywords": HEADER + b"".join(record(n) for n in [b"int", b"class", b"_", b"__x",
                                                                 b"_Bool", b"linux", b"main"]),
        "name-library": HEADER + b"".join(record(n) for n in LIBRARY_NAMES),
        "name-latin": HEADER + b"".join(record(n) for n in LATIN_NAMES),
        "hot-spot-outside": HEADER + record(b"far", block(200, 16)),
        "odd-size-and-depth": HEADER + record(b"big", block(3, 3, size=32, depth=8)),
        "noise-block": HEADER + record(b"noise", noisy),
        "random-bytes": bytes(rng.randrange(256) for _ in range(310)),
    }


def header_input(leaf, records, beside=False, fault=0):
    assert len(leaf) < 128
    return bytes([len(leaf) | (0x80 if beside else 0), fault]) + leaf + b"".join(records)


def headers():
    named = [record(n) for n in [b"Pencil", b"Pencil", b"Pencil_2", b"Arrow"]]
    hostile = [record(n) for n in [
        b"", b"1abc", b"int", b"class", b"my cursor", b"a-b", b"__LINE__", b"_Bool", b"linux",
        b"main", b"new", b"__DOC_H__", b"cursor_int", b"unix", b"\xc3\xa9t\xc3\xa9",
        b"a\"b*/c", b"x\\", b"_", b"\x80", b",", b"N" * 30]]
    clashes = [record(n) for n in [b"a b", b"a-b", b"a_b", b"a.b", b"a_b_2", b"a b", b"_", b"_",
                                   b"cursor__", b"cursor___2"]]
    return {
        "no-input": b"",
        "no-cursors": header_input(b"arrows", []),
        "one-cursor": header_input(b"arrows", [record(b"Pencil")]),
        "one-cursor-beside": header_input(b"arrows.tals", [record(b"Pencil")], beside=True),
        "names-repeated": header_input(b"doc", named),
        "names-hostile": header_input(b"doc set", hostile),
        "names-clashing": header_input(b"x", clashes),
        "names-library": header_input(b"doc", [record(n) for n in LIBRARY_NAMES]),
        "names-latin": header_input(b"doc", [record(n) for n in LATIN_NAMES]),
        "leaf-punctuation": header_input(b"2 caf\xc3\xa9 (old).tals", [record(b"Wheel", block())]),
        "leaf-dash": header_input(b"-", [record(b"a")]),
        "leaf-empty": header_input(b"", [record(b"a")]),
        "leaf-dot": header_input(b".", [record(b"a")], beside=True),
        "leaf-dots": header_input(b"..", [record(b"a")], beside=True),
        "leaf-slash-and-nul": header_input(b"a/b\0c", [record(b"a")]),
        "leaf-long": header_input(b"L" * 127, [record(b"b")], beside=True),
        "leaf-hidden": header_input(b".cursors", [record(b"b")], beside=True),
        "leaf-only-punct": header_input(b"!!!", [record(b"b")]),
        "leaf-cut": bytes([40, 0]) + b"short",
        "only-flags": bytes([0x85]),
        "fault-write": header_input(b"doc", named, fault=1),
        "fault-flush": header_input(b"doc", named, fault=2),
        "fault-sync": header_input(b"doc", named, beside=True, fault=3),
        "fault-close": header_input(b"doc", named, fault=4),
        "fault-rename": header_input(b"doc", named, beside=True, fault=5),
        "fault-folder-sync": header_input(b"doc", named, fault=6),
        "record-cut": header_input(b"doc", [record(b"Pencil")])[:50],
        "hot-spot-outside": header_input(b"doc", [record(b"far", block(99, 250))]),
        "empty-and-full": header_input(b"doc", [record(b"Empty", EMPTY), record(b"Full", FULL)]),
    }


def main():
    for leaf, data in documents().items():
        write(os.path.join(HERE, "corpus", "document"), leaf, data)
    for leaf, data in headers().items():
        write(os.path.join(HERE, "corpus", "header"), leaf, data)


main()

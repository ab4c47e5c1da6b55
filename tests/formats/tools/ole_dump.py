#!/usr/bin/env python3
"""Prints what olefile reads from a compound file, one fact per line, for the tests to compare.

stream <name> <size> <crc32>   for every stream, in olefile's order
<summary field> <value>        from get_metadata(), texts decoded from the file's code page,
                               times as 100-ns counts since 1601 (total_edit_time in seconds)
Control characters in names and texts are written as \\xNN, backslashes doubled.
"""
import datetime
import sys
import zlib

import olefile

EPOCH_1601 = datetime.datetime(1601, 1, 1)


def esc(text):
    return "".join("\\\\" if c == "\\" else f"\\x{ord(c):02x}" if ord(c) < 0x20 else c for c in text)


def filetime(value):
    if value is None:
        return "<none>"
    return str((value - EPOCH_1601) // datetime.timedelta(microseconds=1) * 10)


def main(path):
    # Any defect olefile notices that is worse than a curiosity makes it raise.
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    for entry in ole.listdir(streams=True, storages=False):
        data = ole.openstream(entry).read()
        print(f"stream {esc('/'.join(entry))} {len(data)} {zlib.crc32(data):08x}")
    if not ole.exists("\x05SummaryInformation"):
        return
    meta = ole.get_metadata()
    codepage = meta.codepage if meta.codepage is not None else 1252
    encoding = "utf-8" if codepage == 65001 else f"cp{codepage}"
    print(f"codepage {meta.codepage}")
    for name in ("title", "subject", "author", "keywords", "comments", "template", "last_saved_by",
                 "revision_number", "creating_application"):
        value = getattr(meta, name)
        print(f"{name} {'<none>' if value is None else esc(value.decode(encoding))}")
    for name in ("last_printed", "create_time", "last_saved_time"):
        print(f"{name} {filetime(getattr(meta, name))}")
    for name in ("total_edit_time", "num_pages", "num_words", "num_chars"):
        print(f"{name} {getattr(meta, name)}")


if __name__ == "__main__":
    main(sys.argv[1])

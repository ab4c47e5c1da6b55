#!/usr/bin/env python3
"""Turns resources/strings.tsv ("id<TAB>Name<TAB>text") into a sorted C++ table and a header
of named ids. Texts without a resource number ("-") get private numbers from 1000000 on, in
the order of the file."""
import re
import sys

src, out_cpp, out_h = sys.argv[1], sys.argv[2], sys.argv[3]
PRIVATE_BASE = 1000000
entries = {}
names = {}
next_private = PRIVATE_BASE
with open(src, encoding="utf-8") as f:
    for number, line in enumerate(f, 1):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        parts = line.split("\t", 2)
        if len(parts) != 3 or not (parts[0].isdigit() or parts[0] == "-"):
            sys.exit(f"{src}:{number}: expected 'id<TAB>Name<TAB>text'")
        key, name, text = parts
        if not re.fullmatch(r"[A-Z][A-Za-z0-9]*", name):
            sys.exit(f"{src}:{number}: the name '{name}' is not an UpperCamel identifier")
        if name in names:
            sys.exit(f"{src}:{number}: duplicate name {name}")
        if key == "-":
            ident = next_private
            next_private += 1
        else:
            ident = int(key)
            if ident >= PRIVATE_BASE:
                sys.exit(f"{src}:{number}: id {key} is in the private range")
        if ident in entries:
            sys.exit(f"{src}:{number}: duplicate id {key}")
        entries[ident] = text.replace('"', '\\"')
        names[name] = ident

body = "".join(f'    {{{k}, "{v}"}},\n' for k, v in sorted(entries.items()))
code = (
    "// Generated from resources/strings.tsv; do not edit.\n"
    '#include "common/strings.h"\n\n'
    "namespace quadrill::detail {\n"
    "const StringEntry kStringTable[] = {\n" + body + "};\n"
    "const std::size_t kStringTableSize = sizeof(kStringTable) / sizeof(kStringTable[0]);\n"
    "}  // namespace quadrill::detail\n"
)
ids = "".join(f"  {n} = {i},\n" for n, i in names.items())
header = (
    "// Generated from resources/strings.tsv; do not edit. The names of the string table's texts.\n"
    "#pragma once\n\n"
    "namespace quadrill {\n\n"
    "enum class StrId : int {\n" + ids + "};\n\n"
    "}  // namespace quadrill\n"
)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


write_if_changed(out_cpp, code)
write_if_changed(out_h, header)

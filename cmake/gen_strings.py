#!/usr/bin/env python3
"""Turns resources/strings.tsv ("id<TAB>text", C escapes allowed) into a sorted C++ table."""
import sys

src, out = sys.argv[1], sys.argv[2]
entries = {}
with open(src, encoding="utf-8") as f:
    for number, line in enumerate(f, 1):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        key, sep, text = line.partition("\t")
        if not sep or not key.isdigit():
            sys.exit(f"{src}:{number}: expected 'id<TAB>text'")
        if int(key) in entries:
            sys.exit(f"{src}:{number}: duplicate id {key}")
        entries[int(key)] = text.replace('"', '\\"')

body = "".join(f'    {{{k}, "{v}"}},\n' for k, v in sorted(entries.items()))
code = (
    "// Generated from resources/strings.tsv; do not edit.\n"
    '#include "common/strings.h"\n\n'
    "namespace quadrill::detail {\n"
    "const StringEntry kStringTable[] = {\n" + body + "};\n"
    "const std::size_t kStringTableSize = sizeof(kStringTable) / sizeof(kStringTable[0]);\n"
    "}  // namespace quadrill::detail\n"
)
try:
    with open(out, encoding="utf-8") as f:
        if f.read() == code:
            sys.exit(0)
except OSError:
    pass
with open(out, "w", encoding="utf-8") as f:
    f.write(code)

#!/usr/bin/env python3
"""Writes the program's icon and one icon per puzzle file type as SVG (drawn here, our own).

Run from this folder; scripts/render-icons.sh then renders the 48 and 256 pixel PNGs."""

# The picture on the program's icon: a small heart on a 7 x 7 grid.
HEART = [".##.##.", "#######", "#######", "#######", ".#####.", "..###..", "...#..."]


def grid(x0, y0, size, cells, rows, fill, line):
    n = len(rows)
    c = size / n
    out = []
    for j, r in enumerate(rows):
        for i, ch in enumerate(r):
            if ch == "#":
                out.append(f'<rect x="{x0 + i * c:.2f}" y="{y0 + j * c:.2f}" width="{c:.2f}" height="{c:.2f}" fill="{fill}"/>')
    for k in range(n + 1):
        out.append(f'<line x1="{x0 + k * c:.2f}" y1="{y0}" x2="{x0 + k * c:.2f}" y2="{y0 + size}" stroke="{line}" stroke-width="{cells}"/>')
        out.append(f'<line x1="{x0}" y1="{y0 + k * c:.2f}" x2="{x0 + size}" y2="{y0 + k * c:.2f}" stroke="{line}" stroke-width="{cells}"/>')
    return "\n".join(out)


def app_icon():
    s = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
         '<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#4f86b0"/><stop offset="1" stop-color="#2c5878"/></linearGradient></defs>',
         '<rect x="8" y="8" width="240" height="240" rx="36" fill="url(#bg)"/>',
         # the clue margins
         '<rect x="92" y="24" width="140" height="60" rx="6" fill="#ffffff" fill-opacity="0.18"/>',
         '<rect x="24" y="92" width="60" height="140" rx="6" fill="#ffffff" fill-opacity="0.18"/>',
         '<rect x="92" y="92" width="140" height="140" fill="#fbfbf7"/>',
         grid(92, 92, 140, 1.5, HEART, "#c8323c", "#7a8b99")]
    # clue bars standing for numbers
    for i, h in enumerate([2, 1, 2, 1, 2, 1, 2]):
        x = 92 + i * 20 + 7
        for k in range(h):
            s.append(f'<rect x="{x}" y="{70 - k * 18}" width="6" height="12" rx="2" fill="#ffffff"/>')
    for j, w in enumerate([2, 1, 1, 1, 1, 1, 1]):
        y = 92 + j * 20 + 7
        for k in range(w):
            s.append(f'<rect x="{70 - k * 18}" y="{y}" width="12" height="6" rx="2" fill="#ffffff"/>')
    s.append("</svg>")
    return "\n".join(s) + "\n"


# Extension, band colour: the native format stands out in the program's blue.
TYPES = [("jcd", "#2c5878"), ("jc", "#6a6a6a"), ("cwd", "#7a5a2a"), ("jcw", "#5a6a2a"), ("jce", "#2a6a5a"),
         ("jcr", "#6a2a5a"), ("jcross", "#8a3a2a"), ("de", "#3a3a8a"), ("non", "#2a7a3a")]


def doc_icon(ext, colour):
    font = 30 if len(ext) <= 3 else 22
    s = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
         '<path d="M48 16 H164 L212 64 V240 H48 Z" fill="#fbfbf7" stroke="#8a96a0" stroke-width="4" stroke-linejoin="round"/>',
         '<path d="M164 16 V64 H212" fill="#dfe5ea" stroke="#8a96a0" stroke-width="4" stroke-linejoin="round"/>',
         grid(78, 70, 100, 1.2, ["..#..", ".###.", "#####", ".#.#.", ".#.#."], colour, "#9aa6b0"),
         f'<rect x="48" y="186" width="164" height="44" fill="{colour}"/>',
         f'<text x="130" y="{218 if font == 30 else 215}" font-family="Liberation Sans, Arial, sans-serif" font-weight="bold" '
         f'font-size="{font * 1.2:.0f}" fill="#ffffff" text-anchor="middle">.{ext.upper()}</text>',
         "</svg>"]
    return "\n".join(s) + "\n"


if __name__ == "__main__":
    with open("quadrill.svg", "w") as f:
        f.write(app_icon())
    for ext, colour in TYPES:
        with open(f"application-x-quadrill-{ext}.svg", "w") as f:
            f.write(doc_icon(ext, colour))

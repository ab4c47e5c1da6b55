#!/usr/bin/env python3
"""Draws default.svg, the workspace picture: a calm gradient with a faint puzzle grid whose filled
cells make a bird. Render it with: rsvg-convert default.svg -o /tmp/bg.png && convert /tmp/bg.png -quality 90 Default.jpg"""
bird = [
    "..........##......",
    "........######....",
    ".......###.####...",
    "......#########...",
    "##...##########...",
    ".###############..",
    "..##############..",
    "...############...",
    "....##########....",
    ".....#######......",
    "........#..#......",
    ".......##.##......",
]
W, H = 1600, 1000
cell = 34
gx, gy = W - len(bird[0]) * cell - 120, H - len(bird) * cell - 110
out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">',
       '<defs><linearGradient id="sky" x1="0" y1="0" x2="0.35" y2="1">',
       '<stop offset="0" stop-color="#e9f1f6"/><stop offset="0.55" stop-color="#c3d6e4"/><stop offset="1" stop-color="#93b1c9"/></linearGradient>',
       '<radialGradient id="glow" cx="0.2" cy="0.15" r="0.7"><stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>',
       f'<rect width="{W}" height="{H}" fill="url(#sky)"/>', f'<rect width="{W}" height="{H}" fill="url(#glow)"/>']
cols, rows = len(bird[0]), len(bird)
out.append('<g stroke="#ffffff" stroke-opacity="0.45" stroke-width="1.5" fill="none">')
for i in range(cols + 1):
    x = gx + i * cell
    out.append(f'<line x1="{x}" y1="{gy - cell * 3}" x2="{x}" y2="{gy + rows * cell}"/>')
for j in range(rows + 1):
    y = gy + j * cell
    out.append(f'<line x1="{gx - cell * 4}" y1="{y}" x2="{gx + cols * cell}" y2="{y}"/>')
out.append('</g>')
out.append('<g fill="#2f5673" fill-opacity="0.22">')
for j, r in enumerate(bird):
    for i, ch in enumerate(r):
        if ch == '#':
            out.append(f'<rect x="{gx + i * cell + 2}" y="{gy + j * cell + 2}" width="{cell - 4}" height="{cell - 4}" rx="3"/>')
out.append('</g>')


def runs(line):
    rs, n = [], 0
    for ch in line + '.':
        if ch == '#':
            n += 1
        elif n:
            rs.append(n)
            n = 0
    return rs


out.append('<g font-family="Liberation Sans, Arial, sans-serif" font-size="19" fill="#2f5673" fill-opacity="0.35" text-anchor="middle">')
for j, r in enumerate(bird):
    for k, v in enumerate(reversed(runs(r)[-4:])):
        out.append(f'<text x="{gx - cell * (k + 0.5)}" y="{gy + j * cell + cell * 0.7}">{v}</text>')
for i in range(cols):
    for k, v in enumerate(reversed(runs(''.join(r[i] for r in bird))[-3:])):
        out.append(f'<text x="{gx + i * cell + cell / 2}" y="{gy - cell * (k + 0.3)}">{v}</text>')
out.append('</g></svg>')
open('default.svg', 'w').write('\n'.join(out) + '\n')

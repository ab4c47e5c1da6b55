#!/usr/bin/env python3
"""Draws the tutorial pages' pictures as SVG files in this folder: small grids with their
numbers, single lines showing a solving step, and the mouse. Run it after changing a figure."""
import os

CELL = 22
FONT = "font-family='DejaVu Sans, Arial, sans-serif'"
COLOURS = {"#": "#000000", "X": "#000000", "B": "#2f5fd0", "R": "#d83030", "G": "#909090"}
PALE = {"#": "#bfbfbf", "B": "#aac0f0", "R": "#f0b0b0"}
CLUE_BG = "#f1ece4"
HERE = os.path.dirname(os.path.abspath(__file__))


def runs(line):
    out, i = [], 0
    while i < len(line):
        c = line[i]
        j = i
        while j < len(line) and line[j] == c:
            j += 1
        if c not in ".x?":
            out.append((j - i, c))
        i = j
    return out


def cell(x, y, ch, size=CELL):
    """One cell: '.' unknown, '#'/colour letters painted, 'x' cross, lower case pale (a trial)."""
    parts = [f"<rect x='{x}' y='{y}' width='{size}' height='{size}' fill='white' stroke='#777' stroke-width='1'/>"]
    if ch in COLOURS:
        parts.append(f"<rect x='{x + 1}' y='{y + 1}' width='{size - 2}' height='{size - 2}' fill='{COLOURS[ch]}'/>")
    elif ch.upper() in PALE and ch.islower() or ch == "-":
        key = "#" if ch == "-" else ch.upper()
        parts.append(f"<rect x='{x + 1}' y='{y + 1}' width='{size - 2}' height='{size - 2}' fill='{PALE[key]}'/>")
    elif ch == "x":
        m = size * 0.28
        parts.append(
            f"<path d='M{x + m},{y + m} L{x + size - m},{y + size - m} M{x + size - m},{y + m} L{x + m},{y + size - m}' "
            "stroke='#444' stroke-width='1.6'/>")
    return "".join(parts)


def text(x, y, s, size=13, colour="#000", anchor="middle", weight="normal"):
    return (f"<text x='{x}' y='{y}' {FONT} font-size='{size}' fill='{colour}' text-anchor='{anchor}' "
            f"font-weight='{weight}'>{s}</text>")


def clue_text(x, y, number, colour):
    fill = "#000" if colour in "#X" else COLOURS[colour]
    return text(x, y, str(number), colour=fill, weight="bold")


def svg(width, height, body, title):
    return (f"<svg xmlns='http://www.w3.org/2000/svg' width='{width}' height='{height}' "
            f"viewBox='0 0 {width} {height}'><title>{title}</title>"
            f"<rect width='{width}' height='{height}' fill='white'/>{body}</svg>\n")


def puzzle(picture, shown=None, title=""):
    """A whole puzzle: the numbers from `picture`, the cells of `shown` (default: the picture)."""
    shown = shown or picture
    h, w = len(picture), len(picture[0])
    rows = [runs(r) for r in picture]
    cols = [runs("".join(r[c] for r in picture)) for c in range(w)]
    left = max(len(r) for r in rows) or 1
    top = max(len(c) for c in cols) or 1
    ox, oy = 6 + left * CELL, 6 + top * CELL
    body = [f"<rect x='6' y='{oy}' width='{left * CELL}' height='{h * CELL}' fill='{CLUE_BG}'/>",
            f"<rect x='{ox}' y='6' width='{w * CELL}' height='{top * CELL}' fill='{CLUE_BG}'/>"]
    for r, clues in enumerate(rows):
        for i, (n, c) in enumerate(clues):
            x = ox - (len(clues) - i) * CELL + CELL / 2
            body.append(clue_text(x, oy + r * CELL + CELL * 0.7, n, c))
    for c, clues in enumerate(cols):
        for i, (n, col) in enumerate(clues):
            y = oy - (len(clues) - i) * CELL + CELL * 0.7
            body.append(clue_text(ox + c * CELL + CELL / 2, y, n, col))
    for r in range(h):
        for c in range(w):
            body.append(cell(ox + c * CELL, oy + r * CELL, shown[r][c]))
    body.append(f"<rect x='{ox}' y='{oy}' width='{w * CELL}' height='{h * CELL}' fill='none' stroke='#000' stroke-width='2'/>")
    return svg(ox + w * CELL + 6, oy + h * CELL + 6, "".join(body), title)


def lines(clues, rows, notes, title, marks=None, slots=None):
    """Rows of one line each: the same numbers on the left, the cells, a note on the right."""
    length = len(rows[0])
    slots = slots or len(clues)
    ox = 6 + slots * CELL
    note_x = ox + length * CELL + (40 if marks else 12)
    width = note_x + max(len(n) for n in notes) * 7.6 + 16
    gap = 10
    body = []
    for i, row in enumerate(rows):
        y = 6 + i * (CELL + gap)
        body.append(f"<rect x='6' y='{y}' width='{slots * CELL}' height='{CELL}' fill='{CLUE_BG}'/>")
        for k, (n, c) in enumerate(clues):
            x = ox - (len(clues) - k) * CELL + CELL / 2
            body.append(clue_text(x, y + CELL * 0.7, n, c))
        for c, ch in enumerate(row):
            body.append(cell(ox + c * CELL, y, ch))
        body.append(f"<rect x='{ox}' y='{y}' width='{length * CELL}' height='{CELL}' fill='none' stroke='#000' stroke-width='2'/>")
        if marks:
            mark = marks[i]
            if mark == "+":
                body.append(text(ox + length * CELL + 20, y + CELL * 0.75, "✔", 18, "#1a8a1a"))
            elif mark == "-":
                body.append(text(ox + length * CELL + 20, y + CELL * 0.75, "✘", 18, "#c02020"))
        body.append(text(note_x, y + CELL * 0.7, notes[i], 13, "#333", "start"))
    height = 6 + len(rows) * (CELL + gap) - gap + 6
    return svg(int(width), height, "".join(body), title)


def mouse():
    body = [
        "<rect x='20' y='10' width='90' height='140' rx='45' ry='45' fill='#f4f4f4' stroke='#333' stroke-width='2'/>",
        "<path d='M65,10 L65,70' stroke='#333' stroke-width='2'/>",
        "<path d='M20,70 L110,70' stroke='#333' stroke-width='2'/>",
        "<path d='M23,62 A45,45 0 0 1 63,12 L63,68 Z' fill='#4a4a4a'/>",
        "<path d='M107,62 A45,45 0 0 0 67,12 L67,68 Z' fill='#c9c9c9'/>",
        text(44, 60, "Л", 14, "#fff", weight="bold"), text(86, 60, "П", 14, "#000", weight="bold"),
        "<path d='M30,40 L-2,40' stroke='#333' stroke-width='1.5' transform='translate(0,0)'/>",
    ]
    # Left: what the left button does; right: the right one.
    body = [f"<g transform='translate(150,0)'>{''.join(body[:-1])}</g>"]
    body.append(cell(20, 30, "#", 30))
    body.append(text(35, 85, "закрасить", 13))
    body.append(text(35, 102, "клетку", 13))
    body.append("<path d='M60,45 L168,45' stroke='#333' stroke-width='1.5' marker-end='url(#a)'/>")
    body.append(cell(380, 30, "x", 30))
    body.append(text(395, 85, "поставить", 13))
    body.append(text(395, 102, "крестик", 13))
    body.append("<path d='M372,45 L262,45' stroke='#333' stroke-width='1.5' marker-end='url(#a)'/>")
    defs = ("<defs><marker id='a' markerWidth='8' markerHeight='8' refX='7' refY='4' orient='auto'>"
            "<path d='M0,0 L8,4 L0,8 Z' fill='#333'/></marker></defs>")
    return svg(440, 160, defs + "".join(body), "Кнопки мыши")


def states():
    items = [(".", "неизвестно"), ("#", "закрашено"), ("x", "пусто (крестик)")]
    body = []
    for i, (ch, label) in enumerate(items):
        x = 10 + i * 150
        body.append(cell(x, 8, ch, 28))
        body.append(text(x + 38, 27, label, 13, "#333", "start"))
    return svg(460, 44, "".join(body), "Состояния клетки")


ARROW = ["..#..", ".###.", "#####", "..#..", "..#.."]

FIGURES = {
    "intro-heart.svg": puzzle([".##.##.", "#######", "#######", ".#####.", "..###..", "...#..."],
                              title="Решённый японский кроссворд: сердце"),
    "rules-empty.svg": puzzle(ARROW, ["....."] * 5, "Кроссворд до решения"),
    "rules-solved.svg": puzzle(ARROW, title="Тот же кроссворд решён"),
    "rules-row.svg": lines([(3, "#"), (1, "#")],
                           ["###.#...", ".###...#", "..###.#.", "####....", "#.###...", "###....."],
                           ["блок из 3, потом блок из 1", "между блоками может быть много пустых",
                            "и пустые клетки по краям", "блоки слились в один блок из 4",
                            "порядок нарушен: сначала 1, потом 3", "не хватает блока из 1"],
                           "Что значат числа 3 1", marks="+++---"),
    "strategy-step1.svg": puzzle(ARROW, ["..#..", "..#..", "#####", "..#..", "..#.."], "Шаг 1: полные линии"),
    "strategy-step2.svg": puzzle(ARROW, ["xx#xx", "x.#.x", "#####", "xx#xx", "xx#xx"], "Шаг 2: крестики"),
    "strategy-step3.svg": puzzle(ARROW, title="Шаг 3: последняя строка"),
    "strategy-overlap.svg": lines([(7, "#")], ["-------...", "...-------", "...####..."],
                                  ["блок сдвинут до упора влево", "блок сдвинут до упора вправо",
                                   "эти 4 клетки закрашены при любом положении"], "Наложение: блок 7 в строке из 10"),
    "strategy-overlap2.svg": lines([(3, "#"), (4, "#")], ["---.----..", "..---.----", "..#...##.."],
                                   ["все блоки влево", "все блоки вправо",
                                    "совпали клетки одного и того же блока"], "Наложение для двух блоков"),
    "strategy-edge.svg": lines([(3, "#")], [".#......", "-#-.....", ".#--....", ".##.xxxx"],
                               ["клетка рядом с краем уже закрашена", "блок может начинаться здесь...",
                                "...или здесь, но не правее", "ещё одна клетка закрашена, дальние — крестики"],
                               "Отталкивание от края"),
    "strategy-crosses.svg": lines([(2, "#"), (2, "#")], ["##..##..", "##xx##xx"],
                                  ["оба блока на месте", "значит, остальные клетки пустые"],
                                  "Крестики в законченной строке"),
    "strategy-split.svg": lines([(3, "#")], [".x...x..", "xx...xxx", "xx###xxx"],
                                ["крестики делят строку на куски из 1, 3 и 2 клеток",
                                 "в куски из 1 и 2 клеток блок 3 не влезет: там тоже крестики",
                                 "блок 3 занимает оставшийся кусок целиком"],
                                "Крестики сужают выбор"),
    "colour-touch.svg": lines([(2, "R"), (3, "B")], ["RRBBB..", ".RR.BBB", "..RRBBB"],
                              ["разные цвета могут стоять вплотную", "а могут и с промежутком",
                               "или прижаты к правому краю"], "Блоки разных цветов", marks="+++"),
    "colour-same.svg": lines([(2, "B"), (3, "B")], ["BBBBB..", "BB.BBB."],
                             ["так нельзя: слились в один блок из 5", "между блоками одного цвета — пустая клетка"],
                             "Блоки одного цвета", marks="-+"),
    "colour-example.svg": puzzle([".RRR.", "RBRBR", "RRRRR", "..#..", ".###."], title="Цветной кроссворд: гриб"),
    "howto-mouse.svg": mouse(),
    "howto-states.svg": states(),
}

for name, content in FIGURES.items():
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write(content)

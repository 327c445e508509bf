# SPDX-License-Identifier: MIT
# Compares a tmux pane (capture-pane -e -p, and the cursor tmux reports) with a
# screen file of the headless backend: every cell's character and colours, and the
# cursor when it is shown. The console writes the PC attribute byte as it is and
# the terminal shows it in the 16 ANSI colours, so each attribute has one colour
# pair: the PC's colour bits are blue 1, green 2, red 4, ANSI's red 1, green 2, blue 4.
#   python3 pane_check.py PANE_FILE CURSOR_FILE SCREEN_FILE [text]
# With "text" only the characters are compared (a pane still settling is retried
# by the caller).
import re
import sys

pane_file, cursor_file, screen_file = sys.argv[1:4]
text_only = len(sys.argv) > 4 and sys.argv[4] == "text"

with open(screen_file, encoding="utf-8") as f:
    lines = f.read().split("\n")
rows = 25
want_text = lines[:rows]
at = lines.index("attributes")
want_attr = [bytes.fromhex(lines[at + 1 + r]) for r in range(rows)]
cursor_line = next(l for l in lines if l.startswith("cursor "))
_, crow, ccol, cshape = cursor_line.split()


def ansi_of_pc(colour):
    return (colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2)


def parse_pane(text):
    # tmux writes a colour only where it changes, from line to line too, and leaves
    # out the blanks at a line's end (which then keep the colours in force).
    cells = []
    fg, bg = 7, 0
    for line in text.split("\n")[:rows]:
        row = []
        for m in re.finditer(r"\x1b\[([0-9;]*)m|([^\x1b])", line):
            if m.group(2) is not None:
                row.append((m.group(2), fg, bg))
                continue
            codes = [int(c) for c in m.group(1).split(";") if c] or [0]
            for c in codes:
                if c == 0:
                    fg, bg = 7, 0
                elif c == 39:
                    fg = 7
                elif c == 49:
                    bg = 0
                elif 30 <= c <= 37:
                    fg = c - 30
                elif 90 <= c <= 97:
                    fg = c - 90 + 8
                elif 40 <= c <= 47:
                    bg = c - 40
                elif 100 <= c <= 107:
                    bg = c - 100 + 8
        while len(row) < 80:
            row.append((" ", fg, bg))
        cells.append(row)
    while len(cells) < rows:
        cells.append([(" ", 7, 0)] * 80)
    return cells


with open(pane_file, encoding="utf-8", errors="replace") as f:
    cells = parse_pane(f.read())
problems = []
for r in range(rows):
    got = "".join(c[0] for c in cells[r][:80]).rstrip()
    if got != want_text[r].rstrip():
        problems.append(f"row {r}: shows {got!r}\n        expected {want_text[r].rstrip()!r}")
if not text_only and not problems:
    for r in range(rows):
        for c in range(80):
            attr = want_attr[r][c]
            fg = ansi_of_pc(attr & 7) | (attr & 8)
            bg = ansi_of_pc((attr >> 4) & 7) | ((attr >> 4) & 8)
            ch, gfg, gbg = cells[r][c]
            # A blank shows no foreground colour.
            if (gbg != bg or (ch != " " and gfg != fg)) and len(problems) < 5:
                problems.append(f"row {r} col {c}: colours {gfg}/{gbg}, expected {fg}/{bg} (attribute {attr:02x})")
    with open(cursor_file) as f:
        x, y, shown = f.read().split()
    if cshape != "hidden" and (int(y), int(x)) != (int(crow), int(ccol)):
        problems.append(f"cursor at {y} {x}, expected {crow} {ccol}")
    if (cshape != "hidden") != (shown == "1"):
        problems.append(f"cursor {'shown' if shown == '1' else 'hidden'}, expected {cshape}")
for p in problems:
    print(p)
sys.exit(1 if problems else 0)

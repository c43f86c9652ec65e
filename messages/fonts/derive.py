#!/usr/bin/env python3
# Writes the five LED font files (size0.txt to size4.txt) from the hand-drawn
# 5 x 7 base glyphs of base5x7.py. Larger sizes are enlarged with the Scale2x
# rule and, for the 3x size, its corner rule alone (Scale3x's edge rules turned
# B into 8 and + into a diamond), which keep strokes solid and round off diagonals
# instead of blurring them. The files it writes are the fonts' source: they are
# reviewed and may be touched up by hand afterwards.
import os

exec(open(os.path.join(os.path.dirname(__file__), "base5x7.py")).read())

# (size code, name, columns, rows)
SIZES = [("0", '2" H', 6, 7), ("1", '4" H', 12, 14), ("2", '6" H', 18, 21), ("3", '8" H', 24, 28), ("4", '8" N', 12, 28)]


def at(grid, x, y):
    return grid[y][x] if 0 <= y < len(grid) and 0 <= x < len(grid[0]) else 0


def scale2x(grid):
    h, w = len(grid), len(grid[0])
    out = [[0] * (2 * w) for _ in range(2 * h)]
    for y in range(h):
        for x in range(w):
            b, d, e, f, hh = at(grid, x, y - 1), at(grid, x - 1, y), grid[y][x], at(grid, x + 1, y), at(grid, x, y + 1)
            out[2 * y][2 * x] = d if d == b and b != f and d != hh else e
            out[2 * y][2 * x + 1] = f if b == f and b != d and f != hh else e
            out[2 * y + 1][2 * x] = d if d == hh and d != b and hh != f else e
            out[2 * y + 1][2 * x + 1] = f if hh == f and d != hh and b != f else e
    return out


def scale3x(grid):
    h, w = len(grid), len(grid[0])
    out = [[0] * (3 * w) for _ in range(3 * h)]
    for y in range(h):
        for x in range(w):
            b = at(grid, x, y - 1)
            d, e, f = at(grid, x - 1, y), grid[y][x], at(grid, x + 1, y)
            hh = at(grid, x, y + 1)
            db, bf, dh, hf = d == b and b != f and d != hh, b == f and b != d and f != hh, d == hh and d != b and hh != f, hh == f and d != hh and b != f
            cell = [
                d if db else e,
                e,
                f if bf else e,
                e,
                e,
                e,
                d if dh else e,
                e,
                f if hf else e,
            ]
            for k, v in enumerate(cell):
                out[3 * y + k // 3][3 * x + k % 3] = v
    return out


def glyph(size, rows):
    base = [[1 if ch == "#" else 0 for ch in row + "."] for row in rows]
    if size == "0":
        return base
    if size == "1":
        return scale2x(base)
    if size == "2":
        return scale3x(base)
    if size == "3":
        return scale2x(scale2x(base))
    # The narrow size: the 4" H strokes, each row twice.
    return [row for row in scale2x(base) for _ in range(2)]


for code, name, columns, rows in SIZES:
    with open(os.path.join(os.path.dirname(__file__), "size%s.txt" % code), "w") as out:
        out.write("# Vellix LED font, size '%s' (%s): %d x %d LEDs a glyph, '#' lit, '.' dark.\n" % (code, name, columns, rows))
        out.write("size %s %d %d\n" % (code, columns, rows))
        for character in range(33, 127):
            bitmap = glyph(code, BASE[chr(character)])
            assert len(bitmap) == rows and all(len(r) == columns for r in bitmap)
            out.write("\nchar %d %s\n" % (character, chr(character)))
            for row in bitmap:
                out.write("".join("#" if v else "." for v in row) + "\n")

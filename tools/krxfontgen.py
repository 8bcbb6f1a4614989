#!/usr/bin/env python3
"""Write the kernel's stroke font tables (krux/krxfnt.cpp).

Run once by hand; the build does not run it, and the file it writes is
committed:

    python3 tools/krxfontgen.py --hershey /usr/share/hershey-fonts \
        --out krux/krxfnt.cpp [--sheet sheet.png]

Fonts 1 to 7 come from the public-domain Hershey glyphs of Debian's
hershey-fonts-data (files *.jhf: one glyph a record, "12345", the vertex
count, the left and right margins, then coordinate pairs as letters offset
from "R", " R" lifting the pen).  A Hershey point (hx, hy), y down, becomes
the grid point (10 + hx - left, 20 - hy): x = 10 is the left edge of the
cell, y = 11 the baseline, capitals 21 units high.

    font 1, 5  rowmans   single-stroke sans-serif
    font 2     rowmand   double-stroke serif
    font 3     timesi    serif italic
    font 4     rowmant   triple-stroke bold
    font 6     timesr    serif Roman, with the Cyrillic letters of cyrillic
                         (capitals at its codes 64..95, small letters at
                         96..127) in the code page 866 arrangement
    font 7     mathupp   mathematical symbols

The Hershey sets have no ISO 8859-1 upper half: codes 160..255 are
composed from the font's own glyphs (a call of the base letter's strokes)
and accent strokes drawn here on the font's grid.

Font 0, the simple font, is drawn here by hand on its 4 by 6 grid.

--sheet writes a PNG with every glyph of every font, for a person to look
at.
"""

import argparse
import os
import struct
import sys
import zlib

NATIONAL_CODES = [35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126]
VARIANTS = 11

# ---------------------------------------------------------------------------
# Hershey input


def read_jhf(path):
    """Glyphs of a .jhf file: list of (left, right, strokes), strokes being
    lists of (hx, hy) polylines."""
    data = open(path, encoding="latin-1").read().replace("\r", "")
    glyphs = []
    i = 0
    n = len(data)
    while i < n:
        if data[i] == "\n":
            i += 1
            continue
        count = int(data[i + 5:i + 8])
        body = ""
        j = i + 8
        # The vertex pairs, which may run over line ends.
        while len(body) < 2 * count and j < n:
            if data[j] != "\n":
                body += data[j]
            j += 1
        i = j
        left = ord(body[0]) - ord("R")
        right = ord(body[1]) - ord("R")
        strokes = []
        cur = []
        for k in range(1, count):
            a, b = body[2 * k], body[2 * k + 1]
            if a == " " and b == "R":
                if cur:
                    strokes.append(cur)
                cur = []
                continue
            cur.append((ord(a) - ord("R"), ord(b) - ord("R")))
        if cur:
            strokes.append(cur)
        glyphs.append((left, right, strokes))
    return glyphs


def to_grid(glyph):
    """A Hershey glyph on the kernel grid: (width, strokes of (x, y)).  The
    few glyphs taller than the grid (the large operators of the
    mathematical set) are scaled down about the cell origin."""
    left, right, strokes = glyph
    if right <= left:
        # A glyph recorded without a width (the triplex J): its strokes and a
        # small margin.
        xs = [hx for s in strokes for hx, _ in s]
        left = min(xs) - 2 if xs else left
        right = max(xs) + 3 if xs else left + 16
    out = []
    for s in strokes:
        out.append([(10 + hx - left, 20 - hy) for hx, hy in s])
    ys = [y for s in out for _, y in s]
    if ys and (min(ys) < 0 or max(ys) > 63):
        f = min(11.0 / (11 - min(ys)) if min(ys) < 0 else 1.0, 52.0 / (max(ys) - 11) if max(ys) > 63 else 1.0)
        out = [[(10 + int(round((x - 10) * f)), 11 + int(round((y - 11) * f))) for x, y in s] for s in out]
        return max(1, int(round((right - left) * f))), out
    return right - left, out


# ---------------------------------------------------------------------------
# Composition of the upper half: recipes per code.  A recipe is
# (base character or None, accent, extra) and is drawn on any grid through
# the metrics of the font: cell width w, capital top, x-height top,
# baseline.

def _accents():
    table = {}
    groups = [
        ("A", [(192, "grave"), (193, "acute"), (194, "circumflex"), (195, "tilde"), (196, "diaeresis"),
               (197, "ring")]),
        ("E", [(200, "grave"), (201, "acute"), (202, "circumflex"), (203, "diaeresis")]),
        ("I", [(204, "grave"), (205, "acute"), (206, "circumflex"), (207, "diaeresis")]),
        ("N", [(209, "tilde")]),
        ("O", [(210, "grave"), (211, "acute"), (212, "circumflex"), (213, "tilde"), (214, "diaeresis"),
               (216, "slash")]),
        ("U", [(217, "grave"), (218, "acute"), (219, "circumflex"), (220, "diaeresis")]),
        ("Y", [(221, "acute")]),
        ("C", [(199, "cedilla")]),
        ("D", [(208, "bar")]),
        ("a", [(224, "grave"), (225, "acute"), (226, "circumflex"), (227, "tilde"), (228, "diaeresis"),
               (229, "ring")]),
        ("e", [(232, "grave"), (233, "acute"), (234, "circumflex"), (235, "diaeresis")]),
        ("i", [(236, "grave"), (237, "acute"), (238, "circumflex"), (239, "diaeresis")]),
        ("n", [(241, "tilde")]),
        ("o", [(242, "grave"), (243, "acute"), (244, "circumflex"), (245, "tilde"), (246, "diaeresis"),
               (248, "slash")]),
        ("u", [(249, "grave"), (250, "acute"), (251, "circumflex"), (252, "diaeresis")]),
        ("y", [(253, "acute"), (255, "diaeresis")]),
        ("c", [(231, "cedilla")]),
        ("d", [(240, "bar")]),
    ]
    for base, items in groups:
        for code, accent in items:
            table[code] = (base, accent)
    # Signs built from a glyph of the lower half and a stroke or two.
    table.update({
        160: (" ", None), 161: ("!", "flip"), 162: ("c", "vbar"), 163: ("L", "pound"),
        164: ("o", "ticks"), 165: ("Y", "yen"), 166: ("|", "gap"), 167: ("S", "para"),
        168: (" ", "diaeresis"), 169: ("C", "circle"), 170: ("a", "under"), 171: ("<", "double"),
        172: ("-", "not"), 173: ("-", None), 174: ("R", "circle"), 175: (" ", "macron"),
        176: (" ", "degree"), 177: ("+", "under"), 178: (" ", "two"), 179: (" ", "three"),
        180: (" ", "acute"), 181: ("u", "mu"), 182: ("P", "pilcrow"), 183: (" ", "dot"),
        184: (" ", "cedilla"), 185: (" ", "one"), 186: ("o", "under"), 187: (">", "double"),
        188: (" ", "quarter"), 189: (" ", "half"), 190: (" ", "threeq"), 191: ("?", "flip"),
        198: ("A", "ae"), 215: ("x", None), 222: ("P", "thorn"), 223: ("B", "eszett"),
        230: ("a", "ae"), 247: ("-", "divide"), 254: ("p", "thorn"),
    })
    return table


RECIPES = _accents()


class Metrics:
    """Where accents go on a grid: cell width, baseline, x-height and
    capital height, and the unit of a small stroke."""

    def __init__(self, base, xh, cap, unit):
        self.base, self.xh, self.cap, self.unit = base, xh, cap, unit


def accent_strokes(accent, width, lower, m, x0):
    """Strokes of an accent over a glyph of the given width whose cell
    starts at x0."""
    u = m.unit
    cx = x0 + width // 2
    top = (m.xh if lower else m.cap) + u
    s = []
    if accent == "grave":
        s = [[(cx - u, top + 2 * u), (cx + u // 2, top)]]
    elif accent == "acute":
        s = [[(cx + u, top + 2 * u), (cx - u // 2, top)]]
    elif accent == "circumflex":
        s = [[(cx - u, top), (cx, top + u), (cx + u, top)]]
    elif accent == "tilde":
        s = [[(cx - 2 * u, top), (cx - u, top + u), (cx + u, top), (cx + 2 * u, top + u)]]
    elif accent == "diaeresis":
        s = [[(cx - u, top), (cx - u, top + u)], [(cx + u, top), (cx + u, top + u)]]
    elif accent == "ring":
        s = [[(cx, top), (cx - u, top + u), (cx, top + 2 * u), (cx + u, top + u), (cx, top)]]
    elif accent == "macron":
        s = [[(cx - 2 * u, m.cap + u), (cx + 2 * u, m.cap + u)]]
    elif accent == "cedilla":
        s = [[(cx, m.base), (cx, m.base - u), (cx - u, m.base - 2 * u)]]
    elif accent == "slash":
        h = m.xh if lower else m.cap
        s = [[(x0 + u // 2, m.base - u // 2), (x0 + width - u // 2, h + u // 2)]]
    elif accent == "bar":
        h = (m.xh if lower else m.cap)
        y = m.base + (h - m.base) // 2
        s = [[(x0 + u // 2, y), (x0 + width // 2, y)]]
    elif accent == "dot":
        y = m.base + (m.xh - m.base) // 2
        s = [[(cx, y), (cx, y + u // 2 + 1)]]
    elif accent == "degree":
        y = m.cap - u
        s = [[(cx, y), (cx - u, y + u), (cx, y + 2 * u), (cx + u, y + u), (cx, y)]]
    elif accent == "vbar":
        s = [[(cx, m.base - u), (cx, m.xh + u)]]
    elif accent == "under":
        s = [[(x0 + u, m.base - u), (x0 + width - u, m.base - u)]]
    elif accent == "not":
        y = m.base + (m.xh - m.base) // 2
        s = [[(x0 + width - 2 * u, y), (x0 + width - 2 * u, y - 2 * u)]]
    elif accent == "divide":
        y = m.base + (m.xh - m.base) // 2
        s = [[(cx, y + 2 * u), (cx, y + 2 * u + 1)], [(cx, y - 2 * u), (cx, y - 2 * u - 1)]]
    elif accent == "ticks":
        y = m.base + (m.xh - m.base) // 2
        s = [[(x0 + u, m.base), (x0 + 2 * u, m.base + u)], [(x0 + width - u, m.base), (x0 + width - 2 * u, m.base + u)],
             [(x0 + u, m.xh), (x0 + 2 * u, m.xh - u)], [(x0 + width - u, m.xh), (x0 + width - 2 * u, m.xh - u)]]
    elif accent == "yen":
        y = m.base + (m.cap - m.base) // 3
        s = [[(cx - 2 * u, y), (cx + 2 * u, y)]]
    elif accent == "pound":
        y = m.base + (m.cap - m.base) // 2
        s = [[(x0 + u, y), (cx + u, y)]]
    elif accent == "gap":
        y = m.base + (m.cap - m.base) // 2
        s = [[(cx - u, y), (cx + u, y)]]
    elif accent in ("para", "pilcrow"):
        s = [[(cx + u, m.cap), (cx + u, m.base - 2 * u)]]
    elif accent == "circle":
        r = (m.cap - m.base) // 2 + u
        cy = m.base + (m.cap - m.base) // 2
        s = [[(cx, cy + r), (cx - r, cy), (cx, cy - r), (cx + r, cy), (cx, cy + r)]]
    elif accent == "mu":
        s = [[(x0 + u, m.xh), (x0 + u, m.base - 2 * u)]]
    elif accent == "thorn":
        s = [[(x0 + u, m.cap + u), (x0 + u, m.base - u)]]
    elif accent == "eszett":
        s = [[(x0 + u, m.base), (x0 + u, m.cap)]]
    elif accent == "ae":
        # The ligature: an e stroke beside the base.
        right = x0 + width
        y = m.base + (m.xh - m.base) // 2 if lower else m.base + (m.cap - m.base) // 2
        h = m.xh if lower else m.cap
        s = [[(right, h), (right - 2 * u, h), (right - 2 * u, m.base), (right, m.base)],
             [(right - 2 * u, y), (right - u, y)]]
    elif accent in ("two", "three", "one", "quarter", "half", "threeq", "double", "flip"):
        s = []
    return s


# ---------------------------------------------------------------------------
# The 16-bit stroke stream of fonts 1..7.

def word_point(op, x, y):
    if not (0 <= x <= 63 and 0 <= y <= 63):
        raise SystemExit("point off the grid: %d %d" % (x, y))
    return op * 4096 + x * 64 + y


def encode_strokes(strokes):
    words = []
    for s in strokes:
        words.append(word_point(3, *s[0]))
        for p in s[1:]:
            words.append(word_point(2, *p))
    return words


def flip_strokes(strokes, m):
    """Upside down between the baseline and the capital height (the
    inverted marks)."""
    return [[(x, m.base + m.cap - y) for x, y in s] for s in strokes]


def shift_strokes(strokes, dx):
    return [[(x + dx, y) for x, y in s] for s in strokes]


def build_stroke_font(glyphs, codes, national):
    """glyphs: dict code -> (width, strokes) of the font's own glyphs.
    codes: the ordered list of codes of its glyph index.  national: whether
    it has the twelve national positions.  Returns (stream, starts, widths,
    national starts and widths per variant)."""
    stream = []
    start_of = {}
    width_of = {}

    def add(code, width, words):
        start_of[code] = len(stream)
        width_of[code] = width
        stream.extend(words)
        stream.append(0)

    # Capital height and x-height of the font, from its H and x.
    cap = max(y for s in glyphs[ord("H")][1] for _, y in s)
    xh = max(y for s in glyphs[ord("x")][1] for _, y in s) if ord("x") in glyphs else cap - 7
    m = Metrics(11, xh, cap, 2)
    for code in codes:
        if code in glyphs:
            w, st = glyphs[code]
            add(code, w, encode_strokes(st))
    for code in codes:
        if code in glyphs or code in start_of:
            continue
        base, accent = RECIPES.get(code, (" ", None))
        bw, bst = glyphs[ord(base)]
        words = []
        x0 = 10
        lower = base.islower()
        if accent == "flip":
            words = encode_strokes(flip_strokes(bst, m))
        elif accent == "double":
            words = encode_strokes(shift_strokes(bst, -2)) + encode_strokes(shift_strokes(bst, 3))
            bw += 3
        elif accent in ("two", "three", "one"):
            digit = {"two": "2", "three": "3", "one": "1"}[accent]
            dw, dst = glyphs[ord(digit)]
            small = [[(10 + (x - 10) // 2, m.cap - 10 + (y - 11) // 2) for x, y in s] for s in dst]
            words = encode_strokes(small)
            bw = dw // 2 + 4
        elif accent in ("quarter", "half", "threeq"):
            a, b = {"quarter": ("1", "4"), "half": ("1", "2"), "threeq": ("3", "4")}[accent]
            aw, ast = glyphs[ord(a)]
            _, bst2 = glyphs[ord(b)]
            top = [[(10 + (x - 10) // 2, m.cap - 10 + (y - 11) // 2) for x, y in s] for s in ast]
            low = [[(10 + aw // 2 + (x - 10) // 2, 11 + (y - 11) // 2) for x, y in s] for s in bst2]
            words = encode_strokes(top) + encode_strokes(low) + encode_strokes(
                [[(10 + 1, 11), (10 + aw, m.cap)]])
            bw = aw + 4
        else:
            start = start_of.get(ord(base))
            if start is not None and start < 4096 and ord(base) != 32:
                words = [4096 + start]
            else:
                words = encode_strokes(bst)
            if accent is not None:
                words += encode_strokes(accent_strokes(accent, bw, lower, m, x0))
        add(code, bw, words)
    nat = None
    if national:
        # Variant 1: the ASCII shapes; variant 2: AE, O slash, A ring, ae,
        # o slash, a ring and an overline; the other variants as 1.
        v1 = [(start_of[c], width_of[c]) for c in NATIONAL_CODES]
        v2 = list(v1)
        repl = {91: 198, 92: 216, 93: 197, 123: 230, 124: 248, 125: 229}
        for k, c in enumerate(NATIONAL_CODES):
            if c in repl:
                v2[k] = (start_of[repl[c]], width_of[repl[c]])
        over = encode_strokes([[(10 + 1, m.cap + 2), (10 + glyphs[126][0] - 1, m.cap + 2)]])
        s0 = len(stream)
        stream.extend(over)
        stream.append(0)
        v2[11] = (s0, glyphs[126][0])
        nat = [v1, v2] + [v1] * (VARIANTS - 2)
    starts = []
    widths = []
    for code in codes:
        if national and code in NATIONAL_CODES:
            k = NATIONAL_CODES.index(code) + 1
            starts.append(-k)
            widths.append(-k)
        else:
            starts.append(start_of[code])
            widths.append(width_of[code])
    return stream, starts, widths, nat


def latin_codes():
    return list(range(32, 128)) + list(range(160, 256))


def load_font(hershey, name):
    g = read_jhf(os.path.join(hershey, name + ".jhf"))
    return {32 + i: to_grid(gl) for i, gl in enumerate(g)}


# Where the Cyrillic file keeps each letter of the alphabet (capitals; the
# small letters are 32 further on, except where SMALL says otherwise).  The
# file has no yeru and no small tse, and its small e is as tall as the
# capital: they are composed.
CYRILLIC_CAPITALS = [65, 66, 86, 71, 68, 91, 72, 90, 73, 69, 75, 76, 77, 78, 79, 80,
                     82, 83, 84, 89, 70, 88, 96, 74, 81, 87, 93, None, 95, 67, 85, 94]
CYRILLIC_SMALL = {5: 123, 22: None, 26: 124, 27: None, 28: 126, 29: None, 31: 125}


def cyrillic_font(hershey):
    """Font 6: serif Roman at 32..127 and the Cyrillic letters in the code
    page 866 arrangement (capitals 128..159, small letters 160..175 and
    224..239, capital and small io 240 and 241)."""
    roman = load_font(hershey, "timesr")
    cyr = load_font(hershey, "cyrillic")
    glyphs = dict(roman)
    cap = max(y for s in cyr[65][1] for _, y in s)
    xh = max(y for s in cyr[97 + 0][1] for _, y in s)
    m = Metrics(11, xh, cap, 2)

    def yeru(soft):
        w, st = soft
        top = max(y for s2 in st for _, y in s2)
        return (w + 4, st + [[(10 + w + 1, 11), (10 + w + 1, top)]])

    capitals = []
    for k, pos in enumerate(CYRILLIC_CAPITALS):
        capitals.append(cyr[pos] if pos is not None else yeru(cyr[95]))
    small = []
    for k, pos in enumerate(CYRILLIC_CAPITALS):
        if k in CYRILLIC_SMALL:
            q = CYRILLIC_SMALL[k]
            if q is not None:
                small.append(cyr[q])
            elif k in (22, 29):
                # Small tse and e from the capitals, brought down to the
                # x-height.
                w, st = cyr[96] if k == 22 else cyr[67]
                f = (xh - 11) / float(cap - 11)
                small.append((w, [[(x, 11 + int(round((y - 11) * f))) for x, y in s2] for s2 in st]))
            else:
                small.append(yeru(cyr[126]))
        else:
            small.append(cyr[pos + 32])
    for i in range(32):
        glyphs[128 + i] = capitals[i]
    for i in range(16):
        glyphs[160 + i] = small[i]
        glyphs[224 + i] = small[16 + i]
    for code, src, lower in ((240, capitals[5], False), (241, small[5], True)):
        w, st = src
        glyphs[code] = (w, st + accent_strokes("diaeresis", w, lower, m, 10))
    codes = list(range(32, 176)) + list(range(224, 242))
    return glyphs, codes


# ---------------------------------------------------------------------------
# Font 0: the simple font, by hand on the 4 by 6 grid.  Polylines "x,y x,y
# ...", separated by ";"; the first point of each is reached with the pen
# up.

SIMPLE = {
    " ": "",
    "!": "2,6 2,2; 2,1 2,0",
    '"': "1,6 1,5; 3,6 3,5",
    "#": "1,0 1,6; 3,0 3,6; 0,2 4,2; 0,4 4,4",
    "$": "4,5 1,5 0,4 1,3 3,3 4,2 3,1 0,1; 2,6 2,0",
    "%": "0,0 4,6; 0,6 1,6 1,5 0,5 0,6; 3,1 4,1 4,0 3,0 3,1",
    "&": "4,0 1,4 1,5 2,6 3,5 0,2 0,1 1,0 2,0 4,2",
    "'": "2,6 2,5",
    "(": "3,6 1,4 1,2 3,0",
    ")": "1,6 3,4 3,2 1,0",
    "*": "2,5 2,1; 0,4 4,2; 0,2 4,4",
    "+": "2,5 2,1; 0,3 4,3",
    ",": "2,1 2,0 1,-1",
    "-": "0,3 4,3",
    ".": "2,1 2,0",
    "/": "0,0 4,6",
    "0": "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0; 0,1 4,5",
    "1": "1,5 2,6 2,0; 1,0 3,0",
    "2": "0,5 1,6 3,6 4,5 4,4 0,0 4,0",
    "3": "0,5 1,6 3,6 4,5 4,4 3,3 1,3; 3,3 4,2 4,1 3,0 1,0 0,1",
    "4": "3,0 3,6 0,2 4,2",
    "5": "4,6 0,6 0,3 3,3 4,2 4,1 3,0 0,0",
    "6": "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,2 3,3 0,3",
    "7": "0,6 4,6 1,0",
    "8": "1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3 1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3",
    "9": "4,3 1,3 0,4 0,5 1,6 3,6 4,5 4,1 3,0 1,0 0,1",
    ":": "2,4 2,3; 2,1 2,0",
    ";": "2,4 2,3; 2,1 2,0 1,-1",
    "<": "4,5 0,3 4,1",
    "=": "0,4 4,4; 0,2 4,2",
    ">": "0,5 4,3 0,1",
    "?": "0,5 1,6 3,6 4,5 4,4 2,3 2,2; 2,1 2,0",
    "@": "3,2 1,2 1,4 3,4 3,1 4,1 4,5 3,6 1,6 0,5 0,1 1,0 4,0",
    "A": "0,0 0,4 2,6 4,4 4,0; 0,3 4,3",
    "B": "0,0 0,6 3,6 4,5 4,4 3,3 0,3; 3,3 4,2 4,1 3,0 0,0",
    "C": "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1",
    "D": "0,0 0,6 2,6 4,4 4,2 2,0 0,0",
    "E": "4,0 0,0 0,6 4,6; 0,3 3,3",
    "F": "0,0 0,6 4,6; 0,3 3,3",
    "G": "4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1 4,3 2,3",
    "H": "0,0 0,6; 4,0 4,6; 0,3 4,3",
    "I": "1,0 3,0; 2,0 2,6; 1,6 3,6",
    "J": "0,1 1,0 2,0 3,1 3,6; 2,6 4,6",
    "K": "0,0 0,6; 4,6 0,2; 1,3 4,0",
    "L": "0,6 0,0 4,0",
    "M": "0,0 0,6 2,3 4,6 4,0",
    "N": "0,0 0,6 4,0 4,6",
    "O": "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0",
    "P": "0,0 0,6 3,6 4,5 4,4 3,3 0,3",
    "Q": "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0; 2,2 4,0",
    "R": "0,0 0,6 3,6 4,5 4,4 3,3 0,3; 2,3 4,0",
    "S": "4,5 3,6 1,6 0,5 0,4 1,3 3,3 4,2 4,1 3,0 1,0 0,1",
    "T": "0,6 4,6; 2,6 2,0",
    "U": "0,6 0,1 1,0 3,0 4,1 4,6",
    "V": "0,6 2,0 4,6",
    "W": "0,6 1,0 2,3 3,0 4,6",
    "X": "0,0 4,6; 0,6 4,0",
    "Y": "0,6 2,3 4,6; 2,3 2,0",
    "Z": "0,6 4,6 0,0 4,0",
    "[": "3,6 1,6 1,0 3,0",
    "\\": "0,6 4,0",
    "]": "1,6 3,6 3,0 1,0",
    "^": "0,4 2,6 4,4",
    "_": "0,-1 4,-1",
    "`": "1,6 2,5",
    "a": "1,4 3,4 4,3 4,0 1,0 0,1 1,2 4,2",
    "b": "0,6 0,0 3,0 4,1 4,3 3,4 0,4",
    "c": "4,4 1,4 0,3 0,1 1,0 4,0",
    "d": "4,6 4,0 1,0 0,1 0,3 1,4 4,4",
    "e": "0,2 4,2 4,3 3,4 1,4 0,3 0,1 1,0 4,0",
    "f": "4,6 3,6 2,5 2,0; 1,4 3,4",
    "g": "4,4 4,-1 3,-2 0,-2; 4,1 3,0 1,0 0,1 0,3 1,4 4,4",
    "h": "0,6 0,0; 0,4 3,4 4,3 4,0",
    "i": "2,4 2,0; 2,6 2,5",
    "j": "3,4 3,-1 2,-2 1,-2; 3,6 3,5",
    "k": "0,6 0,0; 4,4 0,1; 1,2 4,0",
    "l": "1,6 2,6 2,0; 1,0 3,0",
    "m": "0,0 0,4 1,4 2,3 2,0; 2,3 3,4 4,3 4,0",
    "n": "0,0 0,4 3,4 4,3 4,0",
    "o": "1,0 0,1 0,3 1,4 3,4 4,3 4,1 3,0 1,0",
    "p": "0,-2 0,4 3,4 4,3 4,1 3,0 0,0",
    "q": "4,-2 4,4 1,4 0,3 0,1 1,0 4,0",
    "r": "0,0 0,4; 0,3 1,4 4,4",
    "s": "4,4 1,4 0,3 1,2 3,2 4,1 3,0 0,0",
    "t": "2,6 2,1 3,0 4,0; 1,4 4,4",
    "u": "0,4 0,1 1,0 4,0 4,4",
    "v": "0,4 2,0 4,4",
    "w": "0,4 1,0 2,2 3,0 4,4",
    "x": "0,0 4,4; 0,4 4,0",
    "y": "0,4 0,1 1,0 4,0; 4,4 4,-1 3,-2 0,-2",
    "z": "0,4 4,4 0,0 4,0",
    "{": "3,6 2,5 2,4 1,3 2,2 2,1 3,0",
    "|": "2,6 2,-1",
    "}": "1,6 2,5 2,4 3,3 2,2 2,1 1,0",
    "~": "0,5 1,6 3,5 4,6",
    "\x7f": "0,0 4,0 4,6 0,6 0,0; 0,0 4,6; 0,6 4,0",
}

# The upper half of the simple font: own drawings where a call and an
# accent will not do.
SIMPLE_UPPER = {
    198: "0,0 0,5 1,6 4,6; 2,6 2,0 4,0; 0,3 3,3",
    230: "0,3 1,4 2,3 2,0 1,0 0,1 1,2 2,2; 2,2 4,2 4,3 3,4 2,3; 2,1 3,0 4,0",
    161: "2,6 2,5; 2,4 2,0",
    191: "4,1 3,0 1,0 0,1 0,2 2,3 2,4; 2,5 2,6",
    162: "4,4 1,4 0,3 0,1 1,0 4,0; 2,5 2,-1",
    163: "4,1 3,0 0,0 1,1 1,5 2,6 3,6 4,5; 0,3 2,3",
    164: "1,1 0,0; 3,1 4,0; 1,4 0,5; 3,4 4,5; 1,1 3,1 3,4 1,4 1,1",
    165: "0,6 2,3 4,6; 2,3 2,0; 0,2 4,2",
    166: "2,6 2,4; 2,2 2,-1",
    167: "4,6 1,6 0,5 4,2 3,1 0,1; 1,4 4,3",
    168: "1,6 1,5; 3,6 3,5",
    169: "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0; 3,4 2,4 1,3 2,2 3,2",
    170: "1,6 3,6 3,4 1,4 1,5 3,5; 1,3 3,3",
    171: "2,5 0,3 2,1; 4,5 2,3 4,1",
    172: "0,3 4,3 4,1",
    173: "1,3 3,3",
    174: "1,0 0,1 0,5 1,6 3,6 4,5 4,1 3,0 1,0; 1,2 1,4 3,4 3,3 1,3; 2,3 3,2",
    175: "0,7 4,7",
    176: "1,6 2,7 3,6 2,5 1,6",
    177: "2,5 2,2; 0,4 4,4; 0,0 4,0",
    178: "1,6 2,7 3,6 1,4 3,4",
    179: "1,7 3,7 2,6 3,5 1,4",
    180: "2,6 3,7",
    181: "0,-2 0,4; 0,1 1,0 4,0 4,4",
    182: "4,0 4,6 1,6 0,5 0,4 1,3 3,3; 3,6 3,0",
    183: "2,3 2,2",
    184: "2,0 2,-1 1,-2",
    185: "1,6 2,7 2,4",
    186: "1,6 3,6 3,4 1,4 1,6; 1,3 3,3",
    187: "0,5 2,3 0,1; 2,5 4,3 2,1",
    188: "0,5 1,6 1,3; 0,0 4,6; 3,0 3,3 2,1 4,1",
    189: "0,5 1,6 1,3; 0,0 4,6; 2,2 3,3 4,2 2,0 4,0",
    190: "0,6 1,6 0,5 1,4 0,4; 0,0 4,6; 3,0 3,3 2,1 4,1",
    208: "0,0 0,6 2,6 4,4 4,2 2,0 0,0; -1,3 1,3",
    215: "0,1 4,5; 0,5 4,1",
    222: "0,0 0,6; 0,5 3,5 4,4 4,3 3,2 0,2",
    223: "0,-1 0,5 1,6 3,6 4,5 3,4 4,3 4,1 3,0 2,0",
    240: "4,6 1,4; 3,6 4,5 4,1 3,0 1,0 0,1 0,2 1,3 4,3",
    247: "0,3 4,3; 2,5 2,4; 2,2 2,1",
    254: "0,6 0,-2; 0,4 3,4 4,3 4,1 3,0 0,0",
}

SIMPLE_ACCENT = {
    "grave": ("1,{t1} 2,{t0}",),
    "acute": ("2,{t0} 3,{t1}",),
    "circumflex": ("1,{t0} 2,{t1} 3,{t0}",),
    "tilde": ("0,{t0} 1,{t1} 3,{t0} 4,{t1}",),
    "diaeresis": ("1,{t0} 1,{t1}", "3,{t0} 3,{t1}"),
    "ring": ("2,{t0} 1,{t1} 2,{t2} 3,{t1} 2,{t0}",),
    "cedilla": ("2,0 2,-1 1,-2",),
    "slash": ("0,0 4,{h}",),
    "bar": ("-1,3 1,3",),
}


def parse_polylines(text):
    out = []
    for part in text.split(";"):
        pts = part.split()
        if pts:
            out.append([tuple(int(v) for v in p.split(",")) for p in pts])
    return out


def simple_code(v):
    if not -5 <= v <= 10:
        raise SystemExit("simple font value off the grid: %d" % v)
    return v if v >= 0 else 10 - v


def encode_simple(polylines):
    """Bytes of one simple-font glyph (without the end byte)."""
    out = []
    x, y = 0, 0
    for line in polylines:
        for k, (px, py) in enumerate(line):
            pen = 16 if k > 0 else 0
            if px != x and py != y:
                out += [96 + pen + simple_code(py), simple_code(px)]
            elif px != x:
                out.append(32 + pen + simple_code(px))
            elif py != y:
                out.append(64 + pen + simple_code(py))
            elif pen:
                # A dot: a zero step with the pen down.
                out.append(32 + pen + simple_code(px))
            x, y = px, py
    return out


def build_simple():
    """(entries by code, national rows, byte stream) of font 0."""
    stream = []
    addr = {}

    def add(code, body):
        addr[code] = len(stream)
        stream.extend(body)
        stream.append(0)

    for code in range(32, 128):
        add(code, encode_simple(parse_polylines(SIMPLE[chr(code)])))
    for code in range(160, 256):
        if code in SIMPLE_UPPER:
            add(code, encode_simple(parse_polylines(SIMPLE_UPPER[code])))
            continue
        base, accent = RECIPES.get(code, (" ", None))
        body = []
        a = addr[ord(base)]
        if ord(base) != 32:
            body += [128 + (a >> 8), a & 255]
        if accent in SIMPLE_ACCENT:
            lower = base.islower()
            t0 = 5 if lower else 7
            h = 4 if lower else 6
            lines = []
            for pat in SIMPLE_ACCENT[accent]:
                lines += parse_polylines(pat.format(t0=t0, t1=t0 + 1, t2=t0 + 2, h=h))
            # The base leaves the pen at its last point: start the accent from
            # there.
            body += encode_simple_from(lines, last_point(ord(base)))
        add(code, body)
    over = len(stream)
    stream.extend(encode_simple(parse_polylines("0,7 4,7")))
    stream.append(0)
    v1 = [addr[c] for c in NATIONAL_CODES]
    v2 = list(v1)
    repl = {91: 198, 92: 216, 93: 197, 123: 230, 124: 248, 125: 229}
    for k, c in enumerate(NATIONAL_CODES):
        if c in repl:
            v2[k] = addr[repl[c]]
    v2[11] = over
    rows = [v1, v2] + [v1] * (VARIANTS - 2)
    entries = []
    for code in list(range(32, 128)) + list(range(160, 256)):
        if code in NATIONAL_CODES:
            entries.append(-(NATIONAL_CODES.index(code) + 1))
        else:
            entries.append(addr[code])
    if len(stream) > 4096:
        raise SystemExit("simple font too long for its calls")
    return entries, rows, stream


def last_point(code):
    lines = parse_polylines(SIMPLE[chr(code)])
    if not lines:
        return (0, 0)
    return lines[-1][-1]


def encode_simple_from(lines, start):
    out = []
    x, y = start
    for line in lines:
        for k, (px, py) in enumerate(line):
            pen = 16 if k > 0 else 0
            if px != x and py != y:
                out += [96 + pen + simple_code(py), simple_code(px)]
            elif px != x:
                out.append(32 + pen + simple_code(px))
            elif py != y:
                out.append(64 + pen + simple_code(py))
            x, y = px, py
    return out


# ---------------------------------------------------------------------------
# Output


def c_array(name, ctype, values, per_line=12):
    lines = ["const %s %s[%d] = {" % (ctype, name, len(values))]
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    lines.append("};")
    return "\n".join(lines)


def write_source(path, fonts, simple):
    stream = []
    stroke_base = [0]
    glyph_base = [0]
    starts = []
    widths = []
    national = []
    for stream_f, st, wd, nat in fonts:
        stroke_base.append(len(stream))
        glyph_base.append(len(starts))
        stream.extend(stream_f)
        starts.extend(st)
        widths.extend(wd)
        if nat is not None:
            national.append(nat)
    nat_start = []
    nat_width = []
    for fam in national:
        for row in fam:
            for s, w in row:
                nat_start.append(s)
                nat_width.append(w)
    entries, rows, sbytes = simple
    if len(sbytes) % 2:
        sbytes = sbytes + [0]
    packed = [sbytes[i] * 256 + sbytes[i + 1] for i in range(0, len(sbytes), 2)]
    out = []
    out.append("// The kernel's stroke fonts, written by tools/krxfontgen.py from the")
    out.append("// public-domain Hershey glyphs (fonts 1 to 7) and the hand-drawn simple")
    out.append("// font (font 0).  Do not edit: run the tool again.")
    out.append('#include "krux/krxfnt.h"')
    out.append("")
    out.append("namespace krux::fnt {")
    out.append("")
    out.append(c_array("kStrokeBase", "std::int32_t", stroke_base[1:]))
    out.append(c_array("kGlyphBase", "std::int32_t", glyph_base[1:]))
    out.append(c_array("kStrokes", "std::int16_t", stream))
    out.append(c_array("kGlyphStart", "std::int16_t", starts))
    out.append(c_array("kGlyphWidth", "std::int16_t", widths))
    out.append(c_array("kNationalStart", "std::int16_t", nat_start))
    out.append(c_array("kNationalWidth", "std::int16_t", nat_width))
    out.append(c_array("kSimpleEntry", "std::int16_t", entries))
    out.append(c_array("kSimpleNational", "std::int16_t", [v for row in rows for v in row]))
    out.append(c_array("kSimpleBytes", "std::int32_t", packed))
    out.append("const int kSimpleByteCount = %d;" % len(sbytes))
    out.append("const int kStrokeCount = %d;" % len(stream))
    out.append("")
    out.append("}  // namespace krux::fnt")
    out.append("")
    open(path, "w").write("\n".join(out))
    return len(stream), len(starts), len(sbytes)


# ---------------------------------------------------------------------------
# A sheet of every glyph, as PNG.


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w:(y + 1) * w]) for y in range(h))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(data)


def draw_line(pix, w, h, x0, y0, x1, y1):
    n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for i in range(n + 1):
        t = i / n
        x = int(round(x0 + (x1 - x0) * t))
        y = int(round(y0 + (y1 - y0) * t))
        if 0 <= x < w and 0 <= y < h:
            pix[y * w + x] = 0


def sheet(path, font_glyphs, simple_lines):
    cols = 32
    cell = 28
    rows_per_font = 6
    nfonts = len(font_glyphs) + 1
    w = cols * cell
    h = nfonts * rows_per_font * cell
    pix = [255] * (w * h)
    for f, glyphs in enumerate([simple_lines] + font_glyphs):
        for i, (code, strokes, scale) in enumerate(glyphs):
            cx = (i % cols) * cell + 2
            cy = (f * rows_per_font + i // cols) * cell + cell - 6
            for s in strokes:
                for (ax, ay), (bx, by) in zip(s, s[1:]):
                    draw_line(pix, w, h, cx + ax * scale, cy - ay * scale, cx + bx * scale, cy - by * scale)
    png(path, w, h, pix)


def decode_stream_font(stream, starts, widths, nat):
    """Strokes of each glyph, decoded from the stream as the kernel does."""
    out = []
    for k, (s, wd) in enumerate(zip(starts, widths)):
        if s < 0:
            s, wd = nat[1][-s - 1]
        strokes = []
        stack = []
        i = s
        cur = None
        while True:
            word = stream[i]
            op = word // 4096
            if op == 0:
                if not stack:
                    break
                i = stack.pop()
                continue
            if op == 1:
                stack.append(i + 1)
                i = word % 4096
                continue
            x, y = (word >> 6) & 63, word & 63
            if op == 3 or cur is None:
                cur = [(x - 10, y - 11)]
                strokes.append(cur)
            else:
                cur.append((x - 10, y - 11))
            i += 1
        out.append(strokes)
    return out


def decode_simple(entries, rows, sbytes):
    out = []
    for e in entries:
        a = rows[1][-e - 1] if e < 0 else e
        strokes = []
        x = y = 0
        cur = [(0, 0)]
        stack = []
        i = a

        def val(b):
            v = b & 15
            return v if v <= 10 else 10 - v

        while True:
            b = sbytes[i]
            t = b // 32
            if b < 32:
                if not stack:
                    break
                i = stack.pop()
                continue
            if t >= 4:
                stack.append(i + 2)
                i = (b & 15) * 256 + sbytes[i + 1]
                continue
            pen = b & 16
            if t == 1:
                x = val(b)
                i += 1
            elif t == 2:
                y = val(b)
                i += 1
            else:
                y = val(b)
                x = val(sbytes[i + 1])
                i += 2
            if pen:
                cur.append((x, y))
            else:
                if len(cur) > 1:
                    strokes.append(cur)
                cur = [(x, y)]
        if len(cur) > 1:
            strokes.append(cur)
        out.append(strokes)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--hershey", default="/usr/share/hershey-fonts")
    ap.add_argument("--out", default="krux/krxfnt.cpp")
    ap.add_argument("--sheet")
    a = ap.parse_args()
    fonts = []
    names = ["rowmans", "rowmand", "timesi", "rowmant"]
    for name in names:
        fonts.append(build_stroke_font(load_font(a.hershey, name), latin_codes(), True))
    fonts.append(build_stroke_font(load_font(a.hershey, "rowmans"), list(range(32, 128)), False))
    glyphs6, codes6 = cyrillic_font(a.hershey)
    fonts.append(build_stroke_font(glyphs6, codes6, False))
    fonts.append(build_stroke_font(load_font(a.hershey, "mathupp"), list(range(32, 128)), False))
    simple = build_simple()
    words, nglyphs, nbytes = write_source(a.out, fonts, simple)
    print("stroke words %d, glyphs %d, simple-font bytes %d" % (words, nglyphs, nbytes))
    if a.sheet:
        entries, rows, sbytes = simple
        lines = [(0, s, 3) for s in decode_simple(entries, rows, sbytes)]
        fg = []
        for stream_f, st, wd, nat in fonts:
            fg.append([(0, s, 0.8) for s in decode_stream_font(stream_f, st, wd, nat)])
        sheet(a.sheet, fg, lines)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Writes reproducible random input data files for morvex, of every kind.

Usage: tools/random-problems.py --out DIR [--count N] [--seed S]

Writes N files (default 300) named case-NNNN-<kind>.dat into DIR, and DIR/index.txt with
one line per file: its name, the run status it is made to give and what it exercises. The
same seed always gives the same files byte for byte (Python's own random generator, no
other input). Six files in seven are sound problems (U.S., S.I. and odd unit codes; 1 to
12 layers, deep profiles up to 387.5; table, log-slope and linear-slope curves; 0 to 250
settlement points; rotated rectangles, circles, pile groups of the three types; now and
then a degenerate area or a result that is not finite) and every seventh carries one
deliberate fault, the faults in turn, so that run statuses 11, 12, 13 and 23 to 27 all
appear. The layout varies too: blanks, tabs and commas as separators, repeat counts,
exponent forms of numbers, LF, CR LF and lone CR line ends. Standard library only.
"""

import argparse
import os
import random
import sys
from decimal import Decimal

US, SI = 1, 2
MAX_SUBLAYERS = 775
FAULT_KINDS = ("s11", "s12", "s13", "s23", "s24", "s25", "s26", "s27")

WORDS = ("SOFT CLAY SAND SILT GRAVEL FILL DENSE LOOSE STIFF MEDIUM ORGANIC PEAT MARINE "
         "BORING TEST OEDOMETER WAREHOUSE TANK PIER ABUTMENT SLAB RAFT FOOTING STRIP SITE "
         "EMBANKMENT HARBOUR RIVER TERRACE LEVEE SILO MAT CORE NORTH SOUTH EAST WEST "
         "B-1 B-12 ST-3 CPT-4 P-7 LOT 17 PHASE II, - ( ) / . 0.5 1995 LAB").split()


def dec(value, places):
    """A Decimal of `value` rounded to `places` decimals: the exact number the file states."""
    return Decimal(repr(round(value, places))).quantize(Decimal(1).scaleb(-places))


class Writer:
    """The text form of one file: separators, number spellings and line ends."""

    def __init__(self, rng):
        self.rng = rng
        self.separator = rng.choices(["blank", "wide", "comma", "tab", "mixed"], [45, 15, 20, 5, 15])[0]
        self.ending = rng.choices(["lf", "crlf", "mixed"], [65, 25, 10])[0]
        self.exponents = rng.random() < 0.15   # some numbers in E or D form
        self.padded = rng.random() < 0.2       # extra trailing zeros now and then
        self.repeats = rng.random() < 0.08     # equal neighbours as r*value
        self.indent = rng.random() < 0.15      # blanks before and after the values
        self.final_newline = rng.random() > 0.03

    def real(self, d):
        """One spelling of the decimal d; every spelling reads as the same float."""
        rng = self.rng
        text = format(d, "f")
        if "." not in text:
            text = rng.choice([text + ".0", text + ".0", text + ".", text])
        if self.padded and "." in text and rng.random() < 0.3:
            text += "0" * rng.randint(1, 3)
        if self.exponents and rng.random() < 0.3 and d != 0:
            # digits.rest times a power of ten, with k digits before the point
            sign, digits, exponent = d.normalize().as_tuple()
            mantissa = "".join(map(str, digits))
            k = rng.randint(0, len(mantissa))
            power = exponent + len(mantissa) - k
            body = (mantissa[:k] or "0") + ("." + mantissa[k:] if k < len(mantissa) else "")
            letter = rng.choice(["E", "e", "D", "d"])
            sign_text = "+" if power >= 0 and rng.random() < 0.4 else ""
            text = ("-" if sign else "") + body + letter + sign_text + str(power)
        return text

    def join(self, tokens):
        rng = self.rng
        if self.repeats and len(tokens) > 1:
            merged = []
            for token in tokens:
                if merged and merged[-1][1] == token:
                    merged[-1][0] += 1
                else:
                    merged.append([1, token])
            if any(n > 1 for n, _ in merged):
                tokens = [t if n == 1 else "%d*%s" % (n, t) for n, t in merged]
        gaps = {"blank": [" "], "wide": ["  ", "   ", "    "], "comma": [",", ", ", " , "],
                "tab": ["\t", " \t"], "mixed": [" ", ",", ", ", "\t", "   "]}[self.separator]
        line = tokens[0] if tokens else ""
        for token in tokens[1:]:
            line += rng.choice(gaps) + token
        if self.indent:
            line = " " * rng.randint(0, 4) + line + " " * rng.randint(0, 3)
        return line

    def text(self, lines):
        """The file's bytes: each record with its line end."""
        rng = self.rng
        out = []
        for i, line in enumerate(lines):
            if self.ending == "lf":
                end = "\n"
            elif self.ending == "crlf":
                end = "\r\n"
            else:
                end = rng.choice(["\n", "\r\n", "\r"])
            if i == len(lines) - 1 and not self.final_newline:
                end = ""
            out.append(line + end)
        return "".join(out).encode("ascii")


class Problem:
    """One problem: records as token lists (numbers) or strings (text), built in file order."""

    def __init__(self, rng, units):
        self.rng = rng
        self.units = units
        self.si = units == SI
        self.titles = []
        self.layers = []      # [number, bottom, weight, curve, factor] as Decimals/ints
        self.curves = []      # dicts: kind, number, count, title, slope or table
        self.points = []      # [number, x, y, start]
        self.areas = []       # dicts: id, shape, x, y, xlen, ylen, slope, loading, elevation
        self.pile_count = 0
        self.pile_type = 1
        self.piles = []       # [number, x, y, xlen, ylen, elevation, depth1, depth2, load]
        self.counts_override = None
        self.notes = []

    # Scales: U.S. feet, pcf, ksf, kips; S.I. metres, kN/m3, kPa, kN.
    def length(self, feet):
        return feet * 0.3048 if self.si else feet

    def pressure(self, ksf):
        return ksf * 47.88 if self.si else ksf

    def bottoms(self):
        return [Decimal(0)] + [layer[1] for layer in self.layers]

    def depth(self):
        return self.layers[-1][1] if self.layers else Decimal(0)


def sublayer_count(bottoms):
    """Sublayers as the engine counts them: 2t or 2t+1 half units per layer (t whole units)."""
    total = 0
    for top, bottom in zip(bottoms, bottoms[1:]):
        t = float(bottom - top)
        if t <= 0:
            continue
        whole = int(t)
        total += 2 * whole + (1 if t - whole >= 0.5 else 0)
    return total


def make_layers(p, deep):
    rng = p.rng
    if deep == "exact":
        # 387.5 length units exactly: 775 sublayers, the largest profile accepted.
        n = rng.randint(2, 6)
        cuts = sorted(rng.sample(range(1, 775), n - 1))
        bottoms = [Decimal(c) / 2 for c in cuts] + [Decimal("387.5")]
    else:
        n = rng.choices(range(1, 13), [10, 14, 14, 12, 10, 8, 6, 6, 5, 5, 5, 5])[0]
        if deep == "deep":
            n = max(n, 3)
        bottoms = []
        total = Decimal(0)
        for _ in range(n):
            if deep == "deep":
                t = Decimal(rng.randint(10, 60)) / 2 * rng.choice([1, 2, 3])
            elif rng.random() < 0.75:
                t = Decimal(rng.randint(1, 24)) / 2
            else:
                t = dec(rng.uniform(0.3, 12.0), rng.choice([1, 2]))  # 3.3, 7.77 and the like
            if rng.random() < 0.02 and bottoms:
                t = Decimal(0)  # a layer with no thickness gets no sublayer
            if t == 0 and not bottoms:
                t = Decimal("0.5")
            total += t
            bottoms.append(total)
        if deep == "deep":
            # keep within the sublayer capacity
            while sublayer_count([Decimal(0)] + bottoms) > MAX_SUBLAYERS:
                bottoms.pop()
    for i, bottom in enumerate(bottoms, start=1):
        if p.si:
            weight = dec(rng.uniform(14.0, 22.0), rng.choice([1, 2]))
        else:
            weight = dec(rng.uniform(90.0, 140.0), rng.choice([0, 1]))
        factor = Decimal("1.0") if rng.random() < 0.7 else dec(rng.uniform(0.5, 1.5), rng.choice([1, 2]))
        p.layers.append([i, bottom, weight, 0, factor])


def make_curves(p):
    rng = p.rng
    nc = rng.choices([1, 2, 3, 4, 5, 6, rng.randint(7, 50)], [15, 25, 20, 15, 10, 10, 5])[0]
    for c in range(1, nc + 1):
        kind = rng.choices(["table", "log", "linear"], [55, 25, 20])[0]
        title = " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 9)))
        curve = {"kind": kind, "number": c, "title": title}
        if kind == "log":
            curve["count"] = rng.choice([0, 1])
            curve["slope"] = dec(rng.uniform(0.1, 5.0), rng.choice([1, 2, 3]))
        elif kind == "linear":
            curve["count"] = rng.choice([0, 1])
            per = rng.uniform(0.02, 1.0) if not p.si else rng.uniform(0.0005, 0.02)
            curve["slope"] = -dec(per, 2 if not p.si else 4)
        else:
            n = rng.choices([rng.randint(2, 4), rng.randint(5, 10), rng.randint(11, 30), rng.randint(31, 48), 48],
                            [30, 40, 15, 10, 5])[0]
            if rng.random() < 0.3:
                # a narrow table: final stresses fall below or above it and warnings appear
                low, high = rng.uniform(0.5, 2.0), rng.uniform(2.5, 6.0)
            else:
                low, high = rng.uniform(0.02, 0.3), rng.uniform(40.0, 200.0)
            pressures, strains = [], []
            places = 2 if not p.si else 1
            s_low, s_high = rng.uniform(0.05, 2.0), rng.uniform(4.0, 40.0)
            for j in range(n):
                f = j / (n - 1)
                pr = dec(p.pressure(low * (high / low) ** f), places + (2 if n > 20 else 0))
                if pressures and pr <= pressures[-1]:
                    pr = pressures[-1] + Decimal(1).scaleb(pr.as_tuple().exponent)
                pressures.append(pr)
                st = dec(s_low + (s_high - s_low) * (f ** rng.uniform(0.6, 1.4)), 2)
                if strains and st <= strains[-1]:
                    st = strains[-1] + Decimal("0.01")
                strains.append(st)
            curve["count"] = n
            curve["table"] = list(zip(strains, pressures))
        p.curves.append(curve)
    for layer in p.layers:
        layer[3] = rng.randint(1, nc)


def make_points(p, count):
    rng = p.rng
    span = p.length(rng.choice([40.0, 120.0, 300.0]))
    for i in range(1, count + 1):
        number = i if rng.random() < 0.8 else rng.randint(1, 9999)
        x = dec(rng.uniform(-span / 2, span), rng.choice([0, 1, 2]))
        y = dec(rng.uniform(-span / 2, span), rng.choice([0, 1, 2]))
        start = 1 if rng.random() < 0.7 or len(p.layers) == 1 else rng.randint(1, len(p.layers))
        p.points.append([number, x, y, start])


def area_id(rng, i):
    style = rng.random()
    if style < 0.6:
        return rng.choice(["A", "W", "T", "F", "S", "TK", "PH", "B"]) + str(i)
    if style < 0.85:
        return "".join(rng.choice("ABCDEFGHJKLMNPRSTUVWXYZ0123456789") for _ in range(rng.randint(1, 4)))
    if style < 0.95:
        return "AREA-" + str(i)  # longer than the four characters kept
    return ""


def make_areas(p, count):
    rng = p.rng
    bottoms = p.bottoms()
    span = p.length(150.0)
    for i in range(1, count + 1):
        shape = 1 if rng.random() < 0.6 else 2
        x = dec(rng.uniform(-span / 3, span), rng.choice([0, 1, 2]))
        y = dec(rng.uniform(-span / 3, span), rng.choice([0, 1, 2]))
        xlen = dec(p.length(rng.uniform(2.0, 60.0)), rng.choice([0, 1, 2]))
        if shape == 1:
            ylen = dec(p.length(rng.uniform(2.0, 60.0)), rng.choice([0, 1, 2]))
            slope = Decimal("0.0") if rng.random() < 0.5 else dec(rng.uniform(-2.0, 2.0), rng.choice([1, 2, 3]))
        else:
            ylen = Decimal("0.0") if rng.random() < 0.8 else dec(rng.uniform(0.0, 10.0), 1)
            slope = Decimal("0.0") if rng.random() < 0.9 else dec(rng.uniform(-1.0, 1.0), 2)
        loading = dec(p.pressure(rng.uniform(0.2, 8.0)), 2 if not p.si else 1)
        elevation = Decimal("0.0") if rng.random() < 0.65 else rng.choice(bottoms)
        p.areas.append({"id": area_id(rng, i), "shape": shape, "x": x, "y": y, "xlen": xlen, "ylen": ylen,
                        "slope": slope, "loading": loading, "elevation": elevation})


def make_piles(p, room):
    rng = p.rng
    count = rng.choices([0, rng.randint(1, 4), rng.randint(5, 12)], [60, 34, 6])[0]
    count = min(count, room)
    p.pile_count = count
    if count == 0:
        p.pile_type = rng.choice([0, 1, 2, 3, 5, -2])  # any type is accepted without groups
        return
    p.pile_type = rng.choice([1, 2, 3])
    bottoms = p.bottoms()
    depth = float(p.depth())
    span = p.length(150.0)
    for g in range(1, count + 1):
        x = dec(rng.uniform(-span / 3, span), rng.choice([0, 1]))
        y = dec(rng.uniform(-span / 3, span), rng.choice([0, 1]))
        xlen = dec(p.length(rng.uniform(3.0, 30.0)), 1)
        ylen = dec(p.length(rng.uniform(3.0, 30.0)), 1)
        elevation = Decimal("0.0") if rng.random() < 0.8 else rng.choice(bottoms)
        d1 = dec(rng.uniform(0.1, 0.6) * depth, rng.choice([0, 1]))
        d2 = dec(float(d1) + rng.uniform(0.0, 0.4) * depth, rng.choice([0, 1]))
        if p.pile_type == 1 and rng.random() < 0.5:
            d2 = Decimal("0.0")
        load = dec(rng.uniform(100.0, 5000.0) * (4.448 if p.si else 1.0), rng.choice([0, 1]))
        p.piles.append([g, x, y, xlen, ylen, elevation, d1, d2, load])


def add_oddity(p):
    """A sound input whose results are not all finite or whose areas are degenerate."""
    rng = p.rng
    kinds = ["zero-size rectangle", "negative diameter"]
    if p.points:
        kinds += ["far point", "zero circle at point"]
    if any(c["kind"] == "log" for c in p.curves):
        kinds.append("zero unit weight")
    kind = rng.choice(kinds)
    if kind == "zero-size rectangle":
        p.areas.append({"id": "Z0", "shape": 1, "x": Decimal("5.0"), "y": Decimal("5.0"), "xlen": Decimal("0.0"),
                        "ylen": Decimal("0.0"), "slope": Decimal("0.0"), "loading": Decimal("2.0"),
                        "elevation": Decimal("0.0")})
    elif kind == "negative diameter":
        p.areas.append({"id": "ND", "shape": 2, "x": Decimal("3.0"), "y": Decimal("-4.0"), "xlen": Decimal("-10.0"),
                        "ylen": Decimal("0.0"), "slope": Decimal("0.0"), "loading": Decimal("3.0"),
                        "elevation": Decimal("0.0")})
    elif kind == "far point":
        rng.choice(p.points)[1] = Decimal("1E+8")
    elif kind == "zero circle at point":
        point = rng.choice(p.points)
        p.areas.append({"id": "ZC", "shape": 2, "x": point[1], "y": point[2], "xlen": Decimal("0.0"),
                        "ylen": Decimal("0.0"), "slope": Decimal("0.0"), "loading": Decimal("1.5"),
                        "elevation": Decimal("0.0")})
    else:
        log_curves = [c["number"] for c in p.curves if c["kind"] == "log"]
        p.layers[0][3] = rng.choice(log_curves)
        p.layers[0][2] = Decimal("0.0")
    p.notes.append(kind)


def records(p):
    """The records in file order, as (tag, tokens-or-text); numbers as Decimals or ints."""
    out = [("title", p.titles[0]), ("title", p.titles[1]), ("units", [p.units])]
    counts = p.counts_override or [len(p.layers), len(p.curves), len(p.points), len(p.areas)]
    out.append(("counts", counts))
    for layer in p.layers:
        out.append(("layer", list(layer)))
    for curve in p.curves:
        out.append(("curvehead", [curve["number"], curve["count"]]))
        out.append(("curvetitle", curve["title"]))
        if "slope" in curve:
            out.append(("slope", [curve["slope"]]))
        else:
            for strain, pressure in curve["table"]:
                out.append(("table", [strain, pressure]))
    for point in p.points:
        out.append(("point", list(point)))
    for area in p.areas:
        out.append(("areaid", area["id"]))
        out.append(("area", [area[k] for k in ("shape", "x", "y", "xlen", "ylen", "slope", "loading", "elevation")]))
    out.append(("pilecount", [p.pile_count]))
    out.append(("piletype", [p.pile_type]))
    for pile in p.piles:
        out.append(("pile", list(pile)))
    return out


def render(writer, recs):
    lines = []
    for tag, body in recs:
        if isinstance(body, str):
            lines.append(body)
            continue
        tokens = [t if isinstance(t, str) else (writer.real(t) if isinstance(t, Decimal) else str(t)) for t in body]
        lines.append(writer.join(tokens))
    return lines


def numeric_slots(recs):
    return [(r, i) for r, (tag, body) in enumerate(recs) if not isinstance(body, str) for i in range(len(body))]


# Faults: each takes the problem (before rendering) or its records and returns a note.

def fault_11(p):
    rng = p.rng
    c = rng.choice(p.curves)
    n = rng.randint(49, 60)
    base = c.get("table") or [(Decimal("1.0"), Decimal("1.0"))]
    table = [(Decimal(j + 1) / 4, Decimal(j + 1)) for j in range(n)] if rng.random() < 0.5 else \
        (base * (n // len(base) + 1))[:n]
    c.update(kind="table", count=n, table=table)
    c.pop("slope", None)
    return "curve %d declares %d points" % (c["number"], n)


def fault_12(p):
    rng = p.rng
    if not p.areas:
        make_areas(p, rng.randint(1, 4))
    bottoms = set(p.bottoms())
    bad = rng.sample(range(len(p.areas)), rng.randint(1, len(p.areas)))
    if rng.random() < 0.15:
        # many: the lists go ten to a line
        extra = rng.randint(8, 25)
        make_areas(p, extra)
        bad += list(range(len(p.areas) - extra, len(p.areas)))
    notes = []
    for a in bad:
        if rng.random() < 0.6:
            p.areas[a]["shape"] = rng.choice([-5, -1, 0, 3, 4, 9])
            notes.append("shape %d" % p.areas[a]["shape"])
        else:
            candidates = [Decimal("1E+30"), Decimal("0.25"), Decimal("-1.0"), p.depth() + Decimal("0.1"),
                          p.layers[0][1] + Decimal("0.01")]
            elevation = rng.choice([c for c in candidates if c not in bottoms])
            p.areas[a]["elevation"] = elevation
            notes.append("elevation %s" % elevation)
    return "bad areas: " + ", ".join(notes[:6]) + (" ..." if len(notes) > 6 else "")


def ensure_table(p):
    tables = [c for c in p.curves if c["kind"] == "table"]
    if tables:
        return p.rng.choice(tables)
    c = p.curves[0]
    c.pop("slope", None)
    c.update(kind="table", count=3, table=[(Decimal("0.5"), Decimal("1.0")), (Decimal("2.0"), Decimal("4.0")),
                                           (Decimal("6.0"), Decimal("16.0"))])
    return c


def fault_13(p):
    c = ensure_table(p)
    j = p.rng.randrange(c["count"])
    value = p.rng.choice([Decimal("0.0"), Decimal("-1.0"), Decimal("-0.0"), Decimal("-250.5")])
    c["table"][j] = (c["table"][j][0], value)
    return "curve %d point %d pressure %s" % (c["number"], j + 1, value)


def fault_24(p):
    rng = p.rng
    counts = [len(p.layers), len(p.curves), len(p.points), len(p.areas)]
    kind = rng.choice(["layers", "curves", "points", "areas", "piles", "deep"])
    if kind == "deep":
        total = Decimal(0)
        p.layers = p.layers[:1]
        while total < Decimal("388"):
            total += Decimal(rng.randint(40, 160)) / 2
            p.layers.append([len(p.layers) + 1, total, p.layers[0][2], p.layers[0][3], Decimal("1.0")])
        p.layers = p.layers[1:]
        for i, layer in enumerate(p.layers, start=1):
            layer[0] = i
        bottoms = set(p.bottoms())
        for area in p.areas:
            if area["elevation"] not in bottoms:
                area["elevation"] = Decimal("0.0")
        for point in p.points:
            point[3] = min(point[3], len(p.layers))
        return "profile %s deep" % total
    if kind == "piles":
        p.pile_type = rng.choice([1, 2, 3])
        p.pile_count = rng.choice([-1, -7, 257 - len(p.areas) + rng.randint(0, 3), 1000000000])
        p.piles = []
        return "pile groups %d" % p.pile_count
    index, values = {"layers": (0, [101, -1, 1000000000]), "curves": (1, [51, -1, 99]),
                     "points": (2, [251, -1, 1000]), "areas": (3, [257, -2, 300])}[kind]
    counts[index] = rng.choice(values)
    p.counts_override = counts
    return "%s count %d" % (kind, counts[index])


def fault_25(p):
    rng = p.rng
    if p.points and rng.random() < 0.5:
        point = rng.choice(p.points)
        point[3] = rng.choice([0, -2, len(p.layers) + 1, len(p.layers) + 5])
        return "point %d starting layer %d" % (point[0], point[3])
    layer = rng.choice(p.layers)
    layer[3] = rng.choice([0, -1, len(p.curves) + 1, 99])
    return "layer %d curve %d" % (layer[0], layer[3])


def fault_26(p):
    c = ensure_table(p)
    j = p.rng.randrange(c["count"])
    value = p.rng.choice([Decimal("100.0"), Decimal("100"), Decimal("150.5"), Decimal("1E+3")])
    c["table"][j] = (value, c["table"][j][1])
    return "curve %d point %d strain %s" % (c["number"], j + 1, value)


def fault_27(p):
    rng = p.rng
    if p.pile_count == 0:
        p.pile_count = 1
        depth = p.depth()
        p.piles = [[1, Decimal("0.0"), Decimal("0.0"), Decimal("10.0"), Decimal("10.0"), Decimal("0.0"),
                    depth / 2, depth, Decimal("500.0")]]
    p.pile_type = rng.choice([0, 4, -1, 5, 99])
    return "pile type %d with %d groups" % (p.pile_type, p.pile_count)


def fault_23(recs, rng):
    """Text where a number goes, or the file ends early."""
    if rng.random() < 0.5:
        r, i = rng.choice(numeric_slots(recs))
        tag, body = recs[r]
        body = list(body)
        integer = isinstance(body[i], int)
        bad = rng.choice(["abc", "1.2.3", "12x", "nan", "inf", "1e999", "-1e999", "--3", "X", "'7'"]
                         + (["2147483648", "1.5", "7e1"] if integer else ["3,5e"]))
        if bad == "3,5e":
            bad = "5e"
        body[i] = bad
        recs[r] = (tag, body)
        return recs, "%s item %d is %r" % (tag, i + 1, bad)
    cut = 0 if rng.random() < 0.1 else rng.randrange(1, len(recs))
    kept = recs[:cut]
    if cut < len(recs) and not isinstance(recs[cut][1], str) and len(recs[cut][1]) > 1 and rng.random() < 0.5:
        tag, body = recs[cut]
        kept.append((tag, body[:rng.randrange(1, len(body))]))  # a record cut short
    return kept, "file ends after %d records" % len(kept)


def make_problem(rng, index):
    units = rng.choices([US, SI, rng.choice([3, 0, 7, -1])], [46, 46, 8])[0]
    p = Problem(rng, units)
    for _ in range(2):
        words = [rng.choice(WORDS) for _ in range(rng.choice([0, 3, 6, 10, 14, 20]))]
        title = " ".join(words)
        if rng.random() < 0.05:
            title = title.lower()
        p.titles.append(title)

    deep = rng.choices(["normal", "deep", "exact"], [84, 13, 3])[0]
    make_layers(p, deep)
    make_curves(p)

    np_choice = rng.choices(["none", "few", "page", "pages", "many"], [8, 37, 25, 24, 6])[0]
    npoints = {"none": 0, "few": rng.randint(1, 7), "page": rng.randint(8, 14), "pages": rng.randint(15, 40),
               "many": rng.randint(41, 250)}[np_choice]
    deep_profile = sublayer_count(p.bottoms()) > 200
    if deep_profile:
        npoints = min(npoints, 30)
    make_points(p, npoints)

    nareas = rng.choices([0, rng.randint(1, 3), rng.randint(4, 10), rng.randint(11, 30)], [12, 45, 33, 10])[0]
    if npoints > 60 or deep_profile:
        nareas = min(nareas, 6)
    make_areas(p, nareas)
    make_piles(p, 256 - nareas)
    if rng.random() < 0.06:
        add_oddity(p)
        p.pile_count = min(p.pile_count, 256 - len(p.areas))
        p.piles = p.piles[:p.pile_count]

    kind = "ok"
    if index % 7 == 3:
        # one file in seven is faulty, the faults in turn, so every status shows in 56 files
        kind = FAULT_KINDS[(index // 7) % len(FAULT_KINDS)]
    elif units not in (US, SI):
        kind = "odd-units"
    elif deep != "normal":
        kind = deep
    elif npoints > 40:
        kind = "many-points"
    elif p.notes:
        kind = p.notes[0].replace(" ", "-")

    expected = 0
    note = ", ".join(p.notes)
    faults = {"s11": fault_11, "s12": fault_12, "s13": fault_13, "s24": fault_24, "s25": fault_25,
              "s26": fault_26, "s27": fault_27}
    if kind in faults:
        expected = int(kind[1:])
        note = faults[kind](p)
    recs = records(p)
    if kind == "s23":
        expected = 23
        recs, note = fault_23(recs, rng)

    describe = "units %d, %d layers to %s, %d curves (%s), %d points, %d areas, %d pile groups of type %d" % (
        units, len(p.layers), p.depth(), len(p.curves), "".join(c["kind"][0] for c in p.curves)[:12],
        len(p.points), len(p.areas), p.pile_count, p.pile_type)
    if note:
        describe += "; " + note
    writer = Writer(rng)
    data = writer.text(render(writer, recs))
    name = "case-%04d-%s.dat" % (index, kind)
    return name, data, expected, describe


def main():
    parser = argparse.ArgumentParser(description="Writes random morvex input data files (see the file header).")
    parser.add_argument("--out", required=True, help="directory to write into (created if missing)")
    parser.add_argument("--count", type=int, default=300, help="number of files (default 300)")
    parser.add_argument("--seed", type=int, default=1, help="random seed (default 1)")
    args = parser.parse_args()
    if args.count < 0:
        parser.error("--count must not be negative")
    os.makedirs(args.out, exist_ok=True)
    index_lines = []
    for index in range(1, args.count + 1):
        # One generator per file, seeded from the run's seed and the index: a file does not
        # change when the count does.
        rng = random.Random("%d/%d" % (args.seed, index))
        name, data, expected, describe = make_problem(rng, index)
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
        index_lines.append("%s %d %s\n" % (name, expected, describe))
    with open(os.path.join(args.out, "index.txt"), "w") as f:
        f.writelines(index_lines)
    return 0


if __name__ == "__main__":
    sys.exit(main())

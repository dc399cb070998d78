#!/usr/bin/python3
"""Input data files at the input file's capacity, one per kind of load, for timing whole runs.

usage: bench/capacity-inputs.py OUTDIR

Writes rectangles.dat, circles.dat, piles.dat and mixed.dat: 250 settlement points on a
25-column grid, 256 loads spread over them (rotated rectangles, circles, pile groups of
type 2, or half rectangles and half circles with 16 pile groups), one layer 387.5 ft deep
(775 sublayers) on a logarithmic slope curve. The same loads as bench/AnalysisBench.cpp.
"""
import os
import sys


def problem(kind):
    loads = 256
    piles = {"piles": loads, "mixed": loads // 16}.get(kind, 0)
    areas = loads - piles
    lines = [f"CAPACITY RUN: {kind.upper()}", "250 POINTS, 256 LOADS, 775 SUBLAYERS", "1",
             f"1 1 250 {areas}", "1 387.5 110.0 1 1.0", "1 1", "LOG SLOPE", "5.0"]
    for i in range(1, 251):
        lines.append(f"{i} {((i - 1) % 25) * 7.5} {((i - 1) // 25) * 9.0} 1")
    groups = []
    for j in range(1, loads + 1):
        x = (j * 37) % 180 + 0.25
        y = (j * 11) % 90 + 0.5
        xlen = 6 + j % 5
        ylen = 4 + j % 3
        if j > areas:
            groups.append(f"{len(groups) + 1} {x} {y} {xlen} {ylen} {j % 3}.0 10.0 40.0 800.0")
            continue
        circle = kind == "circles" or (kind == "mixed" and j % 2 == 0)
        slope = 0.0 if j % 4 == 0 else 0.5 * (j % 7) - 1.5
        lines.append(f"A{j}")
        lines.append(f"{2 if circle else 1} {x} {y} {xlen} {ylen} {slope} 1.5 0.0")
    lines += [str(len(groups)), "2"] + groups
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    for kind in ("rectangles", "circles", "piles", "mixed"):
        with open(os.path.join(sys.argv[1], f"{kind}.dat"), "w") as out:
            out.write(problem(kind))


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""A folder of mid-size input data files for timing `morvex run FOLDER` over many inputs.

usage: bench/batch-inputs.py OUTDIR [COUNT]

Writes COUNT (default 100) files batch-NNN.dat: 250 settlement points on a 25-column grid,
16 to 63 loads (rotated rectangles, circles and a few pile groups of type 2, the mix varying
from file to file), one layer 40 to 99 ft deep (80 to 198 sublayers) on a logarithmic slope
curve. Each run takes a fraction of a second on one core: a batch, not one big problem.
"""
import os
import sys


def problem(n):
    loads = 16 + (n * 7) % 48
    piles = loads // 8
    areas = loads - piles
    depth = 40 + (n * 13) % 60
    lines = [f"BATCH RUN {n}", f"250 POINTS, {loads} LOADS, {2 * depth} SUBLAYERS", "1",
             f"1 1 250 {areas}", f"1 {depth}.0 110.0 1 1.0", "1 1", "LOG SLOPE", "5.0"]
    for i in range(1, 251):
        lines.append(f"{i} {((i - 1) % 25) * 7.5} {((i - 1) // 25) * 9.0} 1")
    groups = []
    for j in range(1, loads + 1):
        x = (j * 37 + n) % 180 + 0.25
        y = (j * 11 + n) % 90 + 0.5
        xlen = 6 + j % 5
        ylen = 4 + j % 3
        if j > areas:
            groups.append(f"{len(groups) + 1} {x} {y} {xlen} {ylen} 0.0 10.0 30.0 600.0")
            continue
        circle = (j + n) % 3 == 0
        slope = 0.0 if j % 4 == 0 else 0.5 * (j % 7) - 1.5
        lines.append(f"A{j}")
        lines.append(f"{2 if circle else 1} {x} {y} {xlen} {ylen} {slope} 1.5 0.0")
    lines += [str(len(groups)), "2"] + groups
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 100
    os.makedirs(sys.argv[1], exist_ok=True)
    for n in range(1, count + 1):
        with open(os.path.join(sys.argv[1], f"batch-{n:03d}.dat"), "w") as out:
            out.write(problem(n))


if __name__ == "__main__":
    main()

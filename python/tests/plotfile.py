"""The plot output file of the legacy run, read and written the way the engine does, so the
Python totals can be held against its text."""

from __future__ import annotations

from decimal import ROUND_HALF_EVEN, Decimal
from pathlib import Path

import numpy as np


def plot_point_records(path: Path) -> list[str]:
    """The record of x, y and total settlement of every point of a plot file, in order."""
    lines = path.read_bytes().decode("ascii").split("\r\n")
    assert lines[0] == "LDS"
    areas = int(lines[1])
    at = 2 + 2 * areas  # each area: its id, then its values
    count = int(lines[at])
    marks = lines[at + 1 : at + 1 + 2 * count : 2]
    assert all(mark.startswith("#") for mark in marks)
    assert lines[at + 1 + 2 * count] == "END"
    return lines[at + 2 : at + 2 + 2 * count : 2]


def _fixed(value: Decimal, decimals: int) -> str:
    text = str(value.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_EVEN))
    return text if decimals > 0 else text + "."  # F11.0 still writes the point


def _exponent_form(value: np.float32) -> str:
    # The shortest digits that read back as the same float, padded to 8; rounded from the
    # exact value only when the shortest form needs 9.
    shortest = np.format_float_scientific(abs(value), unique=True, trim="-")
    mantissa, exponent = shortest.split("e")
    digits = mantissa.replace(".", "")
    if len(digits) > 8:
        mantissa, exponent = f"{Decimal(float(abs(value))):.7e}".split("e")
        digits = mantissa.replace(".", "")
    digits = digits.ljust(8, "0")
    sign = "-" if value < 0 else ""
    power = int(exponent)
    return f"{sign}{digits[0]}.{digits[1:]}E{'-' if power < 0 else '+'}{abs(power):02d}"


def list_directed(value: np.float32) -> str:
    """The 15-column list-directed form of a float: fixed-point with 7 significant digits
    from 0.1 to below 10**7 (after rounding), else the exponent form."""
    value = np.float32(value)
    if not np.isfinite(value):
        return "*" * 15
    if value == 0:
        return _exponent_form(np.float32(0)).rjust(15)
    exact = Decimal(float(value))
    exponent = int(f"{abs(exact):.6e}".split("e")[1])
    if exponent < -1 or exponent > 6:
        return _exponent_form(value).rjust(15)
    integer_digits = exponent + 1 if exponent >= 0 else 0
    return _fixed(exact, 7 - integer_digits).rjust(11) + " " * 4

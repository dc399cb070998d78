"""Per-point statistics of many analyses, gathered batch by batch and merged in any order to
the same bits.

Sums are kept exactly: every float32 settlement is an integer (its 24-bit significand) times
a power of two, so the sum of the values and of their squares are kept as integer
coefficients per power of two (int64, each addend below 2**24). Merging adds integers, which
no order changes; the mean and the variance are then formed once, in exact rational
arithmetic, and rounded once. Counts of values above each limit, the least and the greatest
value are exact as well.

Quantiles come from every value when the study is small (at most EXACT_VALUES values in
all), else from a sketch: a count of values per bin, the bins being the float32 values that
share their sign, exponent and top SKETCH_BITS significand bits (a bin's width is 2**-7 of
its values, so its middle is within 0.4 % of any value in it). Counts merge exactly too.
"""

from __future__ import annotations

import math
from dataclasses import dataclass, field
from fractions import Fraction

import numpy as np
import numpy.typing as npt

# The most values (samples × points) a study keeps whole for exact quantiles.
EXACT_VALUES = 10_000_000
SKETCH_BITS = 7
_SHIFT = 23 - SKETCH_BITS
_BIN_OFFSET = 1 << (31 - _SHIFT)
_BIN_SPAN = 1 << (32 - _SHIFT)


def _add_binned(bins: dict[int, npt.NDArray[np.int64]], exponents: npt.NDArray[np.int64],
                coefficients: npt.NDArray[np.int64], points: int) -> None:
    """Adds coefficient × 2**exponent, per column (point), into `bins`: one bincount over
    (exponent, point). Each sum stays an exact integer in float64 (addends below 2**24, far
    fewer than 2**29 of them)."""
    if coefficients.size == 0:
        return
    low = int(exponents.min())
    span = int(exponents.max()) - low + 1
    columns = np.broadcast_to(np.arange(points, dtype=np.int64), coefficients.shape)
    keys = (exponents - low) * points + columns
    sums = np.bincount(keys.ravel(), weights=coefficients.ravel().astype(np.float64), minlength=span * points)
    sums = sums.reshape(span, points).astype(np.int64)
    for k in range(span):
        row = sums[k]
        if row.any():
            exponent = low + k
            if exponent in bins:
                bins[exponent] = bins[exponent] + row
            else:
                bins[exponent] = row


def _ordered_bins(values: npt.NDArray[np.float32]) -> npt.NDArray[np.int64]:
    """Each float32's sketch bin: its bits made monotonic in the value, then shifted."""
    bits = values.view(np.int32).astype(np.int64)
    ordered = np.where(bits >= 0, bits, -(bits & 0x7FFFFFFF) - 1)
    return ordered >> _SHIFT


def _bin_middles(bins: npt.NDArray[np.int64]) -> npt.NDArray[np.float64]:
    """The middle of each sketch bin's values."""
    def value_of(ordered: npt.NDArray[np.int64]) -> npt.NDArray[np.float64]:
        bits = np.where(ordered >= 0, ordered, (-(ordered + 1)) | 0x80000000)
        return bits.astype(np.uint32).view(np.float32).astype(np.float64)
    low = value_of(bins << _SHIFT)
    high = value_of((bins << _SHIFT) | ((1 << _SHIFT) - 1))
    # The two bins next to 0 hold 0 and the subnormal floats: 0 stands for them.
    return np.where((bins == 0) | (bins == -1), 0.0, 0.5 * (low + high))


@dataclass
class Tally:
    """The statistics of some analysed samples at every point, mergeable with another's."""

    points: int
    limits: tuple[float, ...]
    keep_values: bool
    count: int = 0
    sums: dict[int, npt.NDArray[np.int64]] = field(default_factory=dict)
    squares: dict[int, npt.NDArray[np.int64]] = field(default_factory=dict)
    minimum: npt.NDArray[np.float32] | None = None
    maximum: npt.NDArray[np.float32] | None = None
    exceeding: npt.NDArray[np.int64] | None = None  # limits × points
    # Exact mode: the values by sample number (1-based), as float32 rows.
    values: dict[int, npt.NDArray[np.float32]] = field(default_factory=dict)
    # Sketch mode: sorted keys point × _BIN_SPAN + bin, with their counts.
    sketch_keys: npt.NDArray[np.int64] = field(default_factory=lambda: np.zeros(0, np.int64))
    sketch_counts: npt.NDArray[np.int64] = field(default_factory=lambda: np.zeros(0, np.int64))

    def __post_init__(self) -> None:
        if self.minimum is None:
            self.minimum = np.full(self.points, np.inf, dtype=np.float32)
            self.maximum = np.full(self.points, -np.inf, dtype=np.float32)
            self.exceeding = np.zeros((len(self.limits), self.points), dtype=np.int64)

    def add(self, samples: list[int], rows: npt.NDArray[np.float32]) -> None:
        """Adds the values of the samples numbered `samples`, one row of `rows` each."""
        if not samples:
            return
        rows = np.ascontiguousarray(rows, dtype=np.float32)
        self.count += len(samples)
        mantissas, exponents = np.frexp(rows.astype(np.float64))
        significands = (mantissas * 2.0**24).astype(np.int64)
        exponents = exponents.astype(np.int64)
        _add_binned(self.sums, exponents - 24, significands, self.points)
        squared = significands * significands  # below 2**48: split into two 24-bit halves
        _add_binned(self.squares, 2 * exponents - 24, squared >> 24, self.points)
        _add_binned(self.squares, 2 * exponents - 48, squared & ((1 << 24) - 1), self.points)
        np.minimum(self.minimum, rows.min(axis=0), out=self.minimum)
        np.maximum(self.maximum, rows.max(axis=0), out=self.maximum)
        for k, limit in enumerate(self.limits):
            self.exceeding[k] += (rows.astype(np.float64) > limit).sum(axis=0)
        if self.keep_values:
            for sample, row in zip(samples, rows):
                self.values[sample] = row.copy()
        else:
            keys = np.arange(self.points, dtype=np.int64) * _BIN_SPAN + (_ordered_bins(rows) + _BIN_OFFSET)
            unique, counts = np.unique(keys.ravel(), return_counts=True)
            self._merge_sketch(unique, counts.astype(np.int64))

    def _merge_sketch(self, keys: npt.NDArray[np.int64], counts: npt.NDArray[np.int64]) -> None:
        joined = np.concatenate([self.sketch_keys, keys])
        unique, where = np.unique(joined, return_inverse=True)
        self.sketch_counts = np.bincount(where, weights=np.concatenate([self.sketch_counts, counts]).astype(np.float64),
                                         minlength=unique.size).astype(np.int64)
        self.sketch_keys = unique

    def merge(self, other: Tally) -> None:
        """Adds another tally of other samples of the same study."""
        self.count += other.count
        for mine, theirs in ((self.sums, other.sums), (self.squares, other.squares)):
            for exponent, row in theirs.items():
                mine[exponent] = mine[exponent] + row if exponent in mine else row.copy()
        np.minimum(self.minimum, other.minimum, out=self.minimum)
        np.maximum(self.maximum, other.maximum, out=self.maximum)
        self.exceeding += other.exceeding
        self.values.update(other.values)
        if other.sketch_keys.size:
            self._merge_sketch(other.sketch_keys, other.sketch_counts)

    # ---- the statistics, from the exact sums ----

    def _exact(self, bins: dict[int, npt.NDArray[np.int64]]) -> list[Fraction]:
        if not bins:
            return [Fraction(0)] * self.points
        low = min(bins)
        totals = [0] * self.points
        for exponent, row in bins.items():
            shift = exponent - low
            for p, coefficient in enumerate(row.tolist()):
                if coefficient:
                    totals[p] += coefficient << shift
        scale = Fraction(2) ** low
        return [Fraction(total) * scale for total in totals]

    def mean_and_std(self) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]:
        """Per point: the mean and the sample standard deviation (divided by n - 1), each
        rounded once from the exact sums; NaN where there are too few samples."""
        n = self.count
        mean = np.full(self.points, np.nan)
        std = np.full(self.points, np.nan)
        if n == 0:
            return mean, std
        sums = self._exact(self.sums)
        squares = self._exact(self.squares)
        for p in range(self.points):
            mean[p] = float(sums[p] / n)
            if n > 1:
                variance = (n * squares[p] - sums[p] * sums[p]) / (n * (n - 1))
                std[p] = math.sqrt(float(variance))
        return mean, std

    def quantile(self, q: float) -> npt.NDArray[np.float64]:
        """Per point: the q quantile, interpolated linearly between the order statistics at
        (n - 1) q (numpy's default). Exact from the values; from the sketch, each order
        statistic is its bin's middle, kept within the least and greatest value."""
        n = self.count
        if n == 0:
            return np.full(self.points, np.nan)
        if self.keep_values:
            rows = np.stack([self.values[s] for s in sorted(self.values)]).astype(np.float64)
            return np.quantile(rows, q, axis=0)
        if q in (0.0, 1.0):
            return (self.minimum if q == 0.0 else self.maximum).astype(np.float64)
        position = (n - 1) * q
        below, above = math.floor(position), math.ceil(position)
        cumulative = np.cumsum(self.sketch_counts)
        middles = _bin_middles((self.sketch_keys % _BIN_SPAN) - _BIN_OFFSET)
        starts = np.arange(self.points, dtype=np.int64) * n

        def order_statistic(rank: int) -> npt.NDArray[np.float64]:
            found = np.searchsorted(cumulative, starts + rank, side="right")
            return middles[found]

        low, high = order_statistic(below), order_statistic(above)
        estimate = low + (position - below) * (high - low)
        return np.clip(estimate, self.minimum.astype(np.float64), self.maximum.astype(np.float64))

    def exceedance(self, limit: float) -> npt.NDArray[np.float64]:
        """Per point: the fraction of the samples whose settlement exceeds `limit`."""
        if self.count == 0:
            return np.full(self.points, np.nan)
        if limit in self.limits:
            return self.exceeding[self.limits.index(limit)] / self.count
        if not self.keep_values:
            raise ValueError(f"{limit} is not one of the study's limits; the probability of exceeding it is known "
                             f"for those alone ({', '.join(f'{v:g}' for v in self.limits)}) in a study this large")
        rows = np.stack([self.values[s] for s in sorted(self.values)]).astype(np.float64)
        return (rows > limit).sum(axis=0) / self.count

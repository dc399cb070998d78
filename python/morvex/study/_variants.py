"""A study's variants: the base problem with each variation's sample put in, checked, and
analysed batch by batch into a Tally. What a worker runs: every input is plain data, so it
pickles to any process or machine, and the same inputs give the same bits anywhere."""

from __future__ import annotations

import ctypes
import json
import math
import os
import threading
from dataclasses import dataclass, field
from typing import Any

import numpy as np
import numpy.typing as npt

from ._statistics import Tally

# Items that must stay above 0, at or above 0, or keep the sign they have in the problem
# (a curve's slope chooses between its log and its linear form; a load stays a load).
_POSITIVE = {"unitWeight", "bottomDepth", "pressure", "xLength", "yLength", "cv", "spacing", "diameter",
             "permeabilityRatio", "smearRatio"}
_NOT_NEGATIVE = {"thicknessFactor", "strain", "ch", "secondaryCompression", "elevation", "appliedAt", "rampDays",
                 "depth"}


def _rule_broken(path: tuple[str | int, ...], base: float, value: float) -> str | None:
    key = path[-1]
    if not math.isfinite(value):
        return "is not a finite number"
    if key in _POSITIVE and value <= 0.0:
        return "must be above 0"
    if key in _NOT_NEGATIVE and value < 0.0:
        return "must not be below 0"
    keeps_sign = key == "loading" or (key == "slope" and path[0] == "curves")
    if keeps_sign and base != 0.0 and (value > 0.0) != (base > 0.0):
        what = "a curve's slope (its sign chooses the log or the linear form)" if key == "slope" else "a load"
        return f"changes the sign of {what}"
    if path[0] == "layers" and key == "curve":
        return "is a curve number, not a quantity to vary"
    return None


def _pointer(path: tuple[str | int, ...]) -> str:
    return "/" + "/".join(str(p) for p in path)


@dataclass(frozen=True)
class Plan:
    """What each variant changes: per variation its paths, their base values and whether the
    sample multiplies them; the output and the limits. Plain data, sent with every batch."""

    paths: tuple[tuple[tuple[str | int, ...], ...], ...]
    base_values: tuple[tuple[float, ...], ...]
    factors: tuple[bool, ...]
    time_index: int | None
    limits: tuple[float, ...]
    keep_values: bool
    points: int


class Base:
    """The base problem's JSON document, held once per worker process: the document without
    its points, and the points' JSON text, which no variant changes unless it varies them."""

    def __init__(self, document: dict[str, Any], varied_tops: set[str]) -> None:
        self.document = document
        self.varies_points = "points" in varied_tops
        self.rest = {k: v for k, v in document.items() if k != "points" or self.varies_points}
        self.points_text = "" if self.varies_points else json.dumps(document.get("points", []))

    def variant_text(self, plan: Plan, values: npt.NDArray[np.float64]) -> tuple[str | None, str | None]:
        """The JSON text of the variant with these sample values, or why it breaks a rule."""
        variant = dict(self.rest)
        # Copies of the containers on the way to each changed item alone: the rest of the
        # document is shared with the base, which no variant changes.
        copied: set[int] = set()
        for j, (paths, bases) in enumerate(zip(plan.paths, plan.base_values)):
            sample = float(values[j])
            for path, base in zip(paths, bases):
                value = base * sample if plan.factors[j] else sample
                broken = _rule_broken(path, base, value)
                if broken:
                    return None, f"{_pointer(path)} = {value:.6g} {broken}"
                node: Any = variant
                for key in path[:-1]:
                    child = node[key]
                    if id(child) not in copied:
                        child = child.copy()
                        node[key] = child
                        copied.add(id(child))
                    node = child
                node[path[-1]] = value
        text = json.dumps(variant)
        if not self.varies_points:
            text = text[:-1] + (', "points": ' if variant else '"points": ') + self.points_text + "}"
        return text, None


@dataclass
class BatchResult:
    """A batch's statistics, the samples it excluded (number, reason) and how many it ran."""

    tally: Tally
    rejected: list[tuple[int, str]] = field(default_factory=list)
    analysed: int = 0
    cancelled: bool = False


def analyse_variant(text: str, plan: Plan, threads: int) -> tuple[npt.NDArray[np.float32] | None, str | None]:
    """One variant's settlement per point (the study's output), or the rule it breaks."""
    from .. import _morvex
    from .._records import InputError

    try:
        problem = _morvex.read_json_text(text)
        results = _morvex.analyse(problem, threads=threads)
    except InputError as error:
        first = error.errors[0] if error.errors else None
        reason = str(first) if first is not None else str(error)
        more = len(error.errors) - 1
        return None, reason + (f" (and {more} more)" if more > 0 else "")
    if plan.time_index is None:
        row = np.array(results.total, dtype=np.float32)
    else:
        row = np.array(results.total_at[:, plan.time_index], dtype=np.float32)
    if not np.isfinite(row).all():
        p = int(np.flatnonzero(~np.isfinite(row))[0])
        return None, f"the settlement at point {int(results.number[p])} is not a finite number"
    return row, None


_ALLOCATOR_TUNED = False


def _tune_allocator() -> None:
    """Keeps the analyses' buffers on the heap in a process whose environment fixed glibc's
    trim threshold (Dask's worker processes get MALLOC_TRIM_THRESHOLD_=65536). A fixed trim
    threshold also fixes the mmap threshold at 128 KiB, so every analysis would map, fault in
    and unmap its buffers afresh, and hand its heap top back: about twice the analysis's time.
    Raised to 32 MiB (mmap) and 128 MiB (trim), the buffers are reused from one analysis to
    the next. Once per process; nothing on another C library or without that setting."""
    global _ALLOCATOR_TUNED
    if _ALLOCATOR_TUNED:
        return
    _ALLOCATOR_TUNED = True
    if "MALLOC_TRIM_THRESHOLD_" not in os.environ:
        return
    try:
        libc = ctypes.CDLL("libc.so.6")
        mallopt = libc.mallopt
    except (OSError, AttributeError):
        return
    m_trim_threshold, m_mmap_threshold = -1, -3
    try:
        trim = max(int(os.environ["MALLOC_TRIM_THRESHOLD_"]), 128 << 20)
    except ValueError:
        trim = 128 << 20
    mallopt(m_mmap_threshold, 32 << 20)
    mallopt(m_trim_threshold, min(trim, 2**31 - 1))


def analyse_batch(base: Base, plan: Plan, first_sample: int, values: npt.NDArray[np.float64], threads: int = 1,
                  cancel: threading.Event | None = None) -> BatchResult:
    """Analyses samples first_sample, first_sample + 1, ... (1-based), one row of `values`
    each, and reduces them to a Tally. Stops between variants when `cancel` is set."""
    _tune_allocator()
    tally = Tally(points=plan.points, limits=plan.limits, keep_values=plan.keep_values)
    result = BatchResult(tally)
    samples: list[int] = []
    rows: list[npt.NDArray[np.float32]] = []
    for k in range(values.shape[0]):
        if cancel is not None and cancel.is_set():
            result.cancelled = True
            return result
        sample = first_sample + k
        text, broken = base.variant_text(plan, values[k])
        row = None
        if text is not None:
            row, broken = analyse_variant(text, plan, threads)
        result.analysed += 1
        if row is None:
            result.rejected.append((sample, broken or "rejected"))
            continue
        samples.append(sample)
        rows.append(row)
    if rows:
        tally.add(samples, np.stack(rows))
    return result

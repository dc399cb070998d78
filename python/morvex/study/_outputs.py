"""A study's statistics as files: CSV and JSON per point, and SVG maps of the settlement
exceeded with 10 % probability and of the probability of exceeding each limit. Each file is
written whole beside its final name and then renamed over it, so an interrupted write never
leaves a torn file or clobbers the one before."""

from __future__ import annotations

import json
import math
import os
from pathlib import Path
from typing import Any

import numpy as np

from .._write import _write_whole
from ._run import StudyResult

# The map of the settlement that a tenth of the samples exceed.
MAP_QUANTILE = 0.9


def _number(value: float) -> float | None:
    """A float for JSON: NaN and infinities become null."""
    return float(value) if math.isfinite(value) else None


def _text(value: float) -> str:
    return repr(float(value)) if math.isfinite(value) else ""


def _limit_text(limit: float) -> str:
    return f"{limit:g}"


def _replace(path: Path, text: str) -> None:
    """Writes `text` (LF line ends, UTF-8) to `path` whole or not at all, as morvex.write does."""
    _write_whole(path, text.encode("utf-8"))


def quantiles_of(result: StudyResult) -> list[float]:
    """The study's quantiles, with the map's among them."""
    return sorted(set(result.study.quantiles) | {MAP_QUANTILE})


def _quantile_name(q: float) -> str:
    return f"p{100 * q:g}"


def csv_text(result: StudyResult) -> str:
    units = result.study.units
    quantiles = quantiles_of(result)
    header = ["point", f"x [{units.length}]", f"y [{units.length}]", f"mean [{units.settlement}]",
              f"std [{units.settlement}]", f"minimum [{units.settlement}]", f"maximum [{units.settlement}]"]
    header += [f"{_quantile_name(q)} [{units.settlement}]" for q in quantiles]
    header += [f"P(> {_limit_text(limit)} {units.settlement})" for limit in result.study.limits]
    columns = [result.numbers, result.x, result.y, result.mean, result.std, result.minimum, result.maximum]
    columns += [result.quantile(q) for q in quantiles]
    columns += [result.exceedance(limit) for limit in result.study.limits]
    lines = [",".join(header)]
    for p in range(len(result.mean)):
        cells = [str(int(columns[0][p])), repr(float(np.float32(columns[1][p]))), repr(float(np.float32(columns[2][p])))]
        cells += [_text(column[p]) for column in columns[3:]]
        lines.append(",".join(cells))
    return "\n".join(lines) + "\n"


def json_document(result: StudyResult) -> dict[str, Any]:
    study = result.study
    units = study.units

    def values(array: Any) -> list[float | None]:
        return [_number(v) for v in np.asarray(array, dtype=np.float64)]

    document: dict[str, Any] = {
        "format": "morvex-study-results", "version": 1, "study": study.name, "title": study.title,
        "units": {"length": units.length, "settlement": units.settlement},
        "quantity": "final settlement" if study.time is None else f"settlement at {study.time:g} days",
        "samples": study.samples, "seed": study.seed, "sampling": study.sampling,
        "analysed": result.analysed, "count": result.count, "completed": result.completed,
        "quantileMethod": "exact" if result.exact_quantiles else "sketch",
        "rejected": [{"sample": r.sample, "reason": r.reason} for r in result.rejected],
        "points": [{"number": int(n), "x": float(np.float32(x)), "y": float(np.float32(y))}
                   for n, x, y in zip(result.numbers, result.x, result.y)],
        "mean": values(result.mean), "std": values(result.std),
        "minimum": values(result.minimum), "maximum": values(result.maximum),
        "quantiles": [{"q": q, "values": values(result.quantile(q))} for q in quantiles_of(result)],
        "exceedance": [{"limit": limit, "probability": values(result.exceedance(limit))} for limit in study.limits],
    }
    if result.sensitivity is not None and study.sensitivity is not None:
        point = result.sensitivity_row
        document["sensitivity"] = {
            "low": study.sensitivity.low, "high": study.sensitivity.high,
            "point": int(result.numbers[point]),
            "reference": values(result.reference) if result.reference is not None else None,
            "variations": [{"name": e.name, "item": e.item, "lowValue": e.low_value, "highValue": e.high_value,
                            "swing": _number(e.swing(point)), "low": values(e.low), "high": values(e.high),
                            "lowRejected": e.low_reason, "highRejected": e.high_reason}
                           for e in result._ranking_at(point)],
        }
    return document


def _maps(result: StudyResult) -> list[tuple[str, str]]:
    """(file suffix, SVG) for the quantile map and each limit's probability map."""
    from .. import plan_svg

    study = result.study
    units = study.units
    what = "settlement" if study.time is None else f"settlement at {study.time:g} days"
    of = f"study of {result.count} samples" + ("" if result.completed else " (interrupted)")
    maps = [(f".{_quantile_name(MAP_QUANTILE)}.svg",
             plan_svg(study.problem, values=result.quantile(MAP_QUANTILE),
                      name=f"{what} exceeded with {100 * (1 - MAP_QUANTILE):g} % probability",
                      unit=units.settlement,
                      subtitle=f"{of.capitalize()}: {100 * MAP_QUANTILE:g}th percentile of {what}"))]
    for limit in study.limits:
        maps.append((f".exceeds-{_limit_text(limit)}.svg",
                     plan_svg(study.problem, values=result.exceedance(limit),
                              name=f"probability of {what} above {_limit_text(limit)} {units.settlement}",
                              unit="%", percent=True,
                              subtitle=f"{of.capitalize()}: probability of {what} above "
                                       f"{_limit_text(limit)} {units.settlement}")))
    return maps


def write(result: StudyResult, outdir: str | os.PathLike[str] = ".", name: str | None = None,
          svg: bool = True) -> list[Path]:
    """Writes NAME.study.csv, NAME.study.json and (with svg) the maps NAME.p90.svg and
    NAME.exceeds-LIMIT.svg into `outdir` (created if missing); returns their paths. NAME is
    the study's name (its file's name without .study.json or .json)."""
    folder = Path(outdir)
    folder.mkdir(parents=True, exist_ok=True)
    stem = name or result.study.name
    outputs = [(folder / f"{stem}.study.csv", csv_text(result)),
               (folder / f"{stem}.study.json", json.dumps(json_document(result), indent=2) + "\n")]
    if svg:
        outputs += [(folder / f"{stem}{suffix}", text) for suffix, text in _maps(result)]
    for path, text in outputs:
        _replace(path, text)
    return [path for path, _ in outputs]

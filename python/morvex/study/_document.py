"""The study document: read, checked item by item, and resolved against its base problem."""

from __future__ import annotations

import copy
import json
import math
import os
from dataclasses import dataclass, field
from pathlib import Path
from typing import Any, Mapping

import numpy as np
import numpy.typing as npt

from .. import _morvex
from .._records import units_of
from ._distributions import Distribution, distribution_of

FORMAT = "morvex-study"
VERSION = 1

# The parameters each distribution takes: every set listed is one way to give it.
_PARAMETER_SETS = {
    "normal": [{"mean", "sd"}, {"mean", "cov"}],
    "lognormal": [{"median", "cov"}, {"mean", "cov"}, {"mean", "sd"}],
    "uniform": [{"low", "high"}],
    "triangular": [{"low", "mode", "high"}],
}
_VARIATION_KEYS = {"item", "name", "distribution", "factor", "min", "max"} | {
    key for sets in _PARAMETER_SETS.values() for keys in sets for key in keys}
_STUDY_KEYS = {"format", "version", "title", "problem", "grid", "samples", "seed", "sampling", "variations",
               "limits", "quantiles", "time", "sensitivity"}


class StudyError(ValueError):
    """A study document that cannot be run: ``errors`` lists each fault, led by the JSON
    pointer of its item in the study document (``/variations/1/sd: ...``)."""

    def __init__(self, errors: list[str]) -> None:
        self.errors = list(errors)
        super().__init__("\n".join(self.errors))


@dataclass(frozen=True)
class Variation:
    """One uncertain item of the problem: the JSON pointer(s) it varies and its distribution.

    ``paths`` are the concrete items (a ``*`` in ``item`` stands for every element of an
    array), each a tuple of keys and indices into the problem's JSON document; ``factor``
    multiplies each item by the sample, otherwise the sample becomes each item's value.
    """

    item: str
    name: str
    distribution: Distribution
    factor: bool
    paths: tuple[tuple[str | int, ...], ...]
    base_values: tuple[float, ...]

    def quantile(self, q: float) -> float:
        return self.distribution.quantile(q)


@dataclass(frozen=True)
class Sensitivity:
    """The one-at-a-time runs: every variation in turn at its ``low`` and ``high`` quantile,
    the others at their medians."""

    low: float = 0.1
    high: float = 0.9


@dataclass
class Study:
    """A study, read and checked (``morvex.study.load``)."""

    name: str
    title: str
    document: dict[str, Any]  # the base problem's JSON document, its points the study's own
    problem: Any  # morvex.Problem: the base problem with the study's points
    samples: int
    seed: int
    sampling: str
    variations: list[Variation]
    limits: list[float]
    quantiles: list[float]
    time: float | None = None
    time_index: int | None = None
    sensitivity: Sensitivity | None = field(default_factory=Sensitivity)
    path: Path | None = None

    @property
    def units(self) -> Any:
        return units_of(self.problem.unit_system)

    def uniforms(self) -> npt.NDArray[np.float64]:
        """samples × variations uniform numbers in (0, 1), drawn from the seed alone:
        independent columns, each stratified into ``samples`` equal intervals (one number in
        each, in random order) for Latin hypercube sampling."""
        generator = np.random.Generator(np.random.PCG64(self.seed))
        count, width = self.samples, len(self.variations)
        # 53 random bits and a half: strictly inside (0, 1), where every inverse is finite.
        jitter = (generator.integers(0, 2**53, size=(count, width), dtype=np.int64).astype(np.float64) + 0.5) / 2.0**53
        if self.sampling == "monte-carlo":
            return jitter
        strata = np.stack([generator.permutation(count) for _ in range(width)], axis=1) if width else jitter
        return (strata + jitter) / count

    def sample_values(self) -> npt.NDArray[np.float64]:
        """samples × variations: each sample's draw of each variation (the factor for a
        factor variation, else the value), row k for sample number k + 1."""
        uniforms = self.uniforms()
        values = np.empty_like(uniforms)
        for j, variation in enumerate(self.variations):
            values[:, j] = variation.distribution.ppf(uniforms[:, j])
        return values

    def medians(self) -> npt.NDArray[np.float64]:
        return np.array([v.quantile(0.5) for v in self.variations], dtype=np.float64)


def _is_number(value: Any) -> bool:
    return isinstance(value, (int, float)) and not isinstance(value, bool) and math.isfinite(value)


def _resolve(document: Any, item: str) -> list[tuple[tuple[str | int, ...], float]] | str:
    """The concrete paths and numbers an item pointer names, or what is wrong with it."""
    if not item.startswith("/"):
        return "a JSON pointer starts with '/'"
    tokens = [t.replace("~1", "/").replace("~0", "~") for t in item[1:].split("/")]
    found: list[tuple[tuple[str | int, ...], Any]] = [((), document)]
    for token in tokens:
        following: list[tuple[tuple[str | int, ...], Any]] = []
        for path, node in found:
            where = "/" + "/".join(str(p) for p in path) if path else "the document"
            if isinstance(node, list):
                if token == "*":
                    if not node:
                        return f"{where} is an empty array"
                    following.extend((path + (k,), node[k]) for k in range(len(node)))
                    continue
                if not token.isdigit() or (len(token) > 1 and token[0] == "0"):
                    return f"{where} is an array: '{token}' is no index (give a number or *)"
                index = int(token)
                if index >= len(node):
                    return f"{where} has {len(node)} elements: no index {index} (indices count from 0)"
                following.append((path + (index,), node[index]))
            elif isinstance(node, dict):
                if token not in node:
                    known = ", ".join(sorted(node)) or "nothing"
                    return f"{where} has no item '{token}' (it has {known})"
                following.append((path + (token,), node[token]))
            else:
                return f"{where} is a value: it has no item '{token}'"
        found = following
    resolved = []
    for path, node in found:
        if not _is_number(node):
            return f"/{'/'.join(str(p) for p in path)} is not a number"
        resolved.append((path, float(node)))
    return resolved


def _checked_variation(entry: Any, where: str, document: dict[str, Any], errors: list[str]) -> Variation | None:
    if not isinstance(entry, dict):
        errors.append(f"{where}: a variation is an object")
        return None
    before = len(errors)
    for key in entry:
        if key not in _VARIATION_KEYS:
            errors.append(f"{where}/{key}: not an item of a variation")
    item = entry.get("item")
    resolved: Any = None
    if not isinstance(item, str):
        errors.append(f"{where}/item: required, the JSON pointer of a number of the problem (\"/layers/0/unitWeight\")")
    else:
        resolved = _resolve(document, item)
        if isinstance(resolved, str):
            errors.append(f"{where}/item: {item}: {resolved}")
    name = entry.get("distribution")
    if name not in _PARAMETER_SETS:
        errors.append(f"{where}/distribution: {json.dumps(name)} is not one of {', '.join(_PARAMETER_SETS)}")
        return None
    factor = entry.get("factor", False)
    if not isinstance(factor, bool):
        errors.append(f"{where}/factor: true or false")
    parameters = {k: entry[k] for k in entry if k in _VARIATION_KEYS - {"item", "name", "distribution", "factor", "min", "max"}}
    given = set(parameters)
    if given not in _PARAMETER_SETS[name]:
        ways = " or ".join("{" + ", ".join(sorted(s)) + "}" for s in _PARAMETER_SETS[name])
        errors.append(f"{where}: a {name} distribution takes {ways}; given {{{', '.join(sorted(given))}}}")
        return None
    for key, value in parameters.items():
        if not _is_number(value):
            errors.append(f"{where}/{key}: a finite number")
    bounds = {}
    for key in ("min", "max"):
        if key in entry:
            if not _is_number(entry[key]):
                errors.append(f"{where}/{key}: a finite number")
            else:
                bounds[key] = float(entry[key])
    if len(errors) > before:
        return None
    p = {k: float(v) for k, v in parameters.items()}
    positive = {"normal": ["sd", "cov"], "lognormal": ["median", "mean", "sd", "cov"]}.get(name, [])
    for key in positive:
        if key in p and p[key] <= 0.0:
            errors.append(f"{where}/{key}: must be above 0")
    if name == "uniform" and not p["low"] < p["high"]:
        errors.append(f"{where}: low must be below high")
    if name == "triangular" and not (p["low"] <= p["mode"] <= p["high"] and p["low"] < p["high"]):
        errors.append(f"{where}: needs low <= mode <= high and low < high")
    if name == "normal" and "cov" in p and p["mean"] == 0.0:
        errors.append(f"{where}/cov: a coefficient of variation needs a mean other than 0 (give sd)")
    lower, upper = bounds.get("min", -math.inf), bounds.get("max", math.inf)
    if lower >= upper:
        errors.append(f"{where}: min must be below max")
    if len(errors) > before:
        return None
    distribution = distribution_of(name, p, lower, upper)
    low_mass, high_mass = distribution.truncated_mass()
    if not high_mass - low_mass > 1e-12:
        errors.append(f"{where}: min and max leave (next to) none of the distribution")
        return None
    label = entry.get("name", item)
    if not isinstance(label, str):
        errors.append(f"{where}/name: a text")
        return None
    return Variation(item=item, name=label, distribution=distribution, factor=factor,
                     paths=tuple(path for path, _ in resolved), base_values=tuple(v for _, v in resolved))


def _base_problem(given: Any, folder: Path, errors: list[str]) -> tuple[dict[str, Any], Any] | None:
    """The base problem's JSON document and Problem, from a path (JSON or input data file)
    or an inline document."""
    try:
        if isinstance(given, dict):
            problem = _morvex.read_json_text(json.dumps(given))
        elif isinstance(given, str) and given:
            path = Path(given)
            if not path.is_absolute():
                path = folder / path
            problem = _morvex.read_json(path) if path.suffix.lower() == ".json" else _morvex.read_legacy(path)
        else:
            errors.append("/problem: required, the path of a problem (.json or input data file) or a problem document")
            return None
    except OSError as error:
        errors.append(f"/problem: {error}")
        return None
    except ValueError as error:  # InputError included
        errors.append("/problem: the problem has data errors:\n  " + str(error).replace("\n", "\n  "))
        return None
    return json.loads(problem.to_json()), problem


def load(study: str | os.PathLike[str] | Mapping[str, Any]) -> Study:
    """Reads and checks a study: a path to a study document, or the document as a dict
    (whose relative problem path is then relative to the working directory).

    Raises StudyError listing every fault, OSError when a file cannot be read.
    """
    path: Path | None = None
    if isinstance(study, Mapping):
        document = copy.deepcopy(dict(study))
        folder = Path.cwd()
        stem = "study"
    else:
        path = Path(study)
        try:
            document = json.loads(path.read_text(encoding="utf-8"))
        except json.JSONDecodeError as error:
            raise StudyError([f"{path}: not valid JSON: {error.msg} at line {error.lineno}, column {error.colno}"]) from None
        folder = path.parent
        stem = path.name[:-len(".study.json")] if path.name.endswith(".study.json") else path.stem
    if not isinstance(document, dict):
        raise StudyError(["the study document is a JSON object"])
    errors: list[str] = []
    for key in document:
        if key not in _STUDY_KEYS:
            errors.append(f"/{key}: not an item of a study")
    if document.get("format", FORMAT) != FORMAT:
        errors.append(f"/format: must be \"{FORMAT}\"")
    if document.get("version", VERSION) != VERSION:
        errors.append(f"/version: this morvex reads version {VERSION}")
    title = document.get("title", "")
    if not isinstance(title, str):
        errors.append("/title: a text")
        title = ""

    def integer(key: str, default: int | None, low: int, high: int) -> int:
        value = document.get(key, default)
        if value is None:
            errors.append(f"/{key}: required")
            return low
        if not isinstance(value, int) or isinstance(value, bool) or not low <= value <= high:
            errors.append(f"/{key}: an integer from {low} to {high}")
            return low
        return value

    samples = integer("samples", None, 2, 100_000_000)
    seed = integer("seed", 0, 0, 2**63 - 1)
    sampling = document.get("sampling", "latin-hypercube")
    if sampling not in ("monte-carlo", "latin-hypercube"):
        errors.append(f"/sampling: {json.dumps(sampling)} is neither \"monte-carlo\" nor \"latin-hypercube\"")

    def numbers(key: str, check: Any, what: str) -> list[float]:
        value = document.get(key, [])
        if not isinstance(value, list) or not all(_is_number(v) and check(v) for v in value):
            errors.append(f"/{key}: an array of {what}")
            return []
        return [float(v) for v in value]

    limits = numbers("limits", lambda v: True, "settlements (in or mm)")
    quantiles = numbers("quantiles", lambda v: 0.0 <= v <= 1.0, "fractions from 0 to 1")

    based = _base_problem(document.get("problem"), folder, errors)
    problem_document, problem = based if based else ({}, None)
    grid = document.get("grid")
    if grid is not None and problem is not None:
        if (not isinstance(grid, list) or len(grid) != 2
                or not all(isinstance(n, int) and not isinstance(n, bool) and 2 <= n <= 2000 for n in grid)):
            errors.append("/grid: [NX, NY], two counts from 2 to 2000: a grid over the loads in place of the problem's points")
        elif not problem.areas and not problem.pile_groups:
            errors.append("/grid: the problem has no loads to lay a grid over")
        else:
            from .. import grid_over_loads

            problem = grid_over_loads(problem, grid[0], grid[1])
            problem_document = json.loads(problem.to_json())
    if problem is not None and not problem.points:
        errors.append("/problem: the problem has no settlement points (give some, or a grid)")

    variations: list[Variation] = []
    given_variations = document.get("variations")
    if not isinstance(given_variations, list) or not given_variations:
        errors.append("/variations: required, an array of at least one variation")
    elif problem is not None:
        for k, entry in enumerate(given_variations):
            variation = _checked_variation(entry, f"/variations/{k}", problem_document, errors)
            if variation is not None:
                variations.append(variation)

    time = document.get("time")
    time_index = None
    if time is not None and problem is not None:
        times = list(problem.consolidation.times) if problem.consolidation is not None else []
        if not _is_number(time):
            errors.append("/time: a number of days")
        elif not times:
            errors.append("/time: the problem has no time analysis (consolidation)")
        else:
            matching = [k for k, t in enumerate(times) if np.float32(t) == np.float32(time)]
            if not matching:
                errors.append(f"/time: {time} days is not one of the problem's output times ({', '.join(f'{t:g}' for t in times)})")
            else:
                time_index = matching[0]

    sensitivity: Sensitivity | None = Sensitivity()
    given_sensitivity = document.get("sensitivity", True)
    if given_sensitivity is False:
        sensitivity = None
    elif isinstance(given_sensitivity, dict):
        unknown = set(given_sensitivity) - {"low", "high"}
        low, high = given_sensitivity.get("low", 0.1), given_sensitivity.get("high", 0.9)
        if unknown or not (_is_number(low) and _is_number(high) and 0.0 < low < high < 1.0):
            errors.append("/sensitivity: {\"low\": q1, \"high\": q2} with 0 < q1 < q2 < 1, or true or false")
        else:
            sensitivity = Sensitivity(float(low), float(high))
    elif given_sensitivity is not True:
        errors.append("/sensitivity: true, false or {\"low\": q1, \"high\": q2}")

    if errors:
        raise StudyError(errors)
    return Study(name=stem, title=title, document=problem_document, problem=problem, samples=samples, seed=seed,
                 sampling=sampling, variations=variations, limits=limits, quantiles=quantiles, time=time,
                 time_index=time_index, sensitivity=sensitivity, path=path)

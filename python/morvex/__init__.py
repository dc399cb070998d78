"""morvex: foundation settlement under loaded areas and pile groups, from Python.

Read a problem, analyse it on every core, and get numpy arrays back::

    import morvex
    problem = morvex.read_legacy("examples/warehouse-us/warehouse.dat")
    grid = morvex.with_grid(problem, xs, ys)          # points on a plan grid
    grid = morvex.grid_over_loads(problem, 60, 40)    # or 60 x 40 points around the loads
    results = morvex.analyse(grid)                    # GIL released, all cores
    results.total                                     # float32, one per point (in or mm)
    morvex.plot.plan(grid, results)                   # loads, points and contours
    morvex.differential(grid, results, limits=["1/500"])  # angular distortion, rigid tilt

Or build one in code, edit it in place, and write the files the command line writes::

    problem = morvex.Problem(unit_system="SI")        # the unit system is required
    problem.layers.append(morvex.SoilLayer(bottom_depth=6.0, unit_weight=18.5, curve=1))
    problem.areas.append(morvex.LoadedArea(id="T1", shape="circle", x=0.0, y=0.0, x_length=12.0, loading=80.0))
    problem.areas[0].loading = 95.0                   # lists are views: this changes the problem
    morvex.write(problem, outdir="out", name="tanks") # report, plot file, log, CSV, JSON, SVG

Units follow the problem's unit system (``problem.units``): U.S. (ft, ksf, settlements in
inches) or S.I. (m, kPa, settlements in mm). Depths are measured down from the ground.

A problem's lists (``layers``, ``curves``, ``points``, ``areas``, ``pile_groups``, a curve's
``table``, a consolidation's ``layers``) are views of it, and each element taken from them is a
view of its place: a change made through either reaches the problem, and an element that has
left it (deleted, or its list assigned whole) raises IndexError. Names are those of the JSON
problem format in snake_case. Points are named by their numbers, as every table shows them.

A problem given a ``Consolidation`` is analysed for its settlement over time as well:
``results.times`` (days), ``results.total_at`` and ``results.degree`` (points × times),
``results.t50`` and ``results.t90`` (days per point).

``morvex.lint(problem)`` lists likely slips (a layer bottom off the 0.5-unit sublayer grid,
table pressures out of order, a unit weight in another unit, strains typed as fractions, a
rectangle's angle in degrees, a slope of the wrong sign, point labels printed as ``**``,
repeated points) as Diagnostics, each at its item's JSON pointer.

Problems, their records, results and diagnostics pickle exactly (bit for bit), so a parameter
study can send them to workers in other processes or on other machines.
"""

from __future__ import annotations

import collections.abc as _abc
from typing import Sequence

import numpy as np
import numpy.typing as npt

from ._morvex import (
    PILE_TYPE_LOAD_AT_LOWER_DEPTH,
    PILE_TYPE_LOAD_AT_UPPER_DEPTH,
    PILE_TYPE_LOAD_TWO_THIRDS_DOWN,
    SHAPE_CIRCLE,
    SHAPE_RECTANGLE,
    UNIT_SYSTEM_SI,
    UNIT_SYSTEM_US,
    CompressibilityCurve,
    Consolidation,
    ConsolidationLayer,
    CurvePoint,
    Diagnostic,
    DiagnosticKind,
    DrainPattern,
    Drainage,
    LoadedArea,
    PileGroup,
    Problem,
    Results,
    SettlementPoint,
    SoilLayer,
    VerticalDrains,
    __version__,
    _loads_extent,
    _with_grid,
    analyse,
    grid_over_loads,
    lint,
    plan_svg,
    read_json,
    read_json_text,
    read_legacy,
    read_legacy_text,
)
from ._differential import Differential, DistortionPairs, RigidLoad, SectionProfile, differential
from ._footprints import footprints
from ._morvex import (
    CompressibilityCurveList,
    ConsolidationLayerList,
    CurvePointList,
    LoadedAreaList,
    PileGroupList,
    SettlementPointList,
    SoilLayerList,
)
from ._records import InputError, Units, units_of
from ._write import write

# The list views are mutable sequences: isinstance(problem.areas, MutableSequence) holds.
for _view in (CompressibilityCurveList, ConsolidationLayerList, CurvePointList, LoadedAreaList, PileGroupList,
              SettlementPointList, SoilLayerList):
    _abc.MutableSequence.register(_view)
del _view

__all__ = [
    "PILE_TYPE_LOAD_AT_LOWER_DEPTH",
    "PILE_TYPE_LOAD_AT_UPPER_DEPTH",
    "PILE_TYPE_LOAD_TWO_THIRDS_DOWN",
    "SHAPE_CIRCLE",
    "SHAPE_RECTANGLE",
    "UNIT_SYSTEM_SI",
    "UNIT_SYSTEM_US",
    "CompressibilityCurve",
    "CompressibilityCurveList",
    "Consolidation",
    "ConsolidationLayer",
    "ConsolidationLayerList",
    "CurvePoint",
    "CurvePointList",
    "Diagnostic",
    "DiagnosticKind",
    "Differential",
    "DistortionPairs",
    "DrainPattern",
    "Drainage",
    "InputError",
    "LoadedArea",
    "LoadedAreaList",
    "PileGroup",
    "PileGroupList",
    "Problem",
    "Results",
    "RigidLoad",
    "SectionProfile",
    "SettlementPoint",
    "SettlementPointList",
    "SoilLayer",
    "SoilLayerList",
    "Units",
    "VerticalDrains",
    "__version__",
    "analyse",
    "differential",
    "grid_over_loads",
    "lint",
    "load_extent",
    "plan_svg",
    "plot",
    "read_json",
    "read_json_text",
    "read_legacy",
    "read_legacy_text",
    "study",
    "units_of",
    "with_grid",
    "write",
]


def with_grid(
    problem: Problem,
    xs: Sequence[float] | npt.ArrayLike,
    ys: Sequence[float] | npt.ArrayLike,
    start_layer: int = 1,
) -> Problem:
    """A copy of ``problem`` whose settlement points are the plan grid ``xs`` × ``ys``.

    Point ``k = j * len(xs) + i`` (0-based) lies at ``(xs[i], ys[j])``: x varies fastest,
    so ``results.total.reshape(len(ys), len(xs))`` is the grid with a row per y. Points are
    numbered 1..n and every point's settlement sum begins at layer ``start_layer``. The
    coordinates are rounded to float32, as the engine holds them.
    """
    x = np.asarray(xs, dtype=np.float64).ravel()
    y = np.asarray(ys, dtype=np.float64).ravel()
    return _with_grid(problem, x, y, float(start_layer))


def load_extent(problem: Problem, margin: float = 0.0) -> tuple[float, float, float, float]:
    """The plan box ``(x_min, x_max, y_min, y_max)`` of every loaded area and pile group
    footprint (rotated rectangles by their corners, circles by their diameter), widened by
    ``margin`` on each side; ft or m. Raises ValueError for a problem without loads."""
    extent = _loads_extent(problem)
    if extent is None:
        raise ValueError("the problem has no loaded areas or pile groups")
    x_min, x_max, y_min, y_max = extent
    return (x_min - margin, x_max + margin, y_min - margin, y_max + margin)


def __getattr__(name: str) -> object:
    # morvex.plot imports matplotlib, and morvex.study the study machinery, which scripts
    # that only compute need not load.
    if name in ("plot", "study"):
        import importlib

        return importlib.import_module(f".{name}", __name__)
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")

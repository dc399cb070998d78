"""Types of the extension module morvex._morvex (re-exported by the package morvex)."""

from __future__ import annotations

import os
from typing import (Any, Callable, ClassVar, Iterable, Iterator, Literal, MutableSequence, Sequence, SupportsIndex,
                    TypeVar, Union, overload)

import numpy as np
import numpy.typing as npt

from ._records import Units

__version__: str

UNIT_SYSTEM_US: int
UNIT_SYSTEM_SI: int
SHAPE_RECTANGLE: int
SHAPE_CIRCLE: int
PILE_TYPE_LOAD_AT_UPPER_DEPTH: int  # the pile groups' load acts at pile_value1
PILE_TYPE_LOAD_TWO_THIRDS_DOWN: int  # two thirds of the way from pile_value1 down to pile_value2
PILE_TYPE_LOAD_AT_LOWER_DEPTH: int  # at pile_value2

class DiagnosticKind:
    """What a Diagnostic reports (a pybind11 enum): two warnings, the data errors, the
    warnings of the check about the input, then the data errors of the time analysis."""

    STRESS_ABOVE_CURVE: ClassVar[DiagnosticKind]
    STRESS_BELOW_CURVE: ClassVar[DiagnosticKind]
    CURVE_TOO_LONG: ClassVar[DiagnosticKind]
    BAD_SHAPE: ClassVar[DiagnosticKind]
    OFF_BOUNDARY: ClassVar[DiagnosticKind]
    CURVE_PRESSURE: ClassVar[DiagnosticKind]
    BAD_VALUE: ClassVar[DiagnosticKind]
    END_OF_INPUT: ClassVar[DiagnosticKind]
    COUNT_OUT_OF_RANGE: ClassVar[DiagnosticKind]
    BAD_REFERENCE: ClassVar[DiagnosticKind]
    STRAIN_TOO_LARGE: ClassVar[DiagnosticKind]
    BAD_PILE_TYPE: ClassVar[DiagnosticKind]
    FILE_UNREADABLE: ClassVar[DiagnosticKind]
    PROFILE_TOO_DEEP: ClassVar[DiagnosticKind]
    NOT_JSON: ClassVar[DiagnosticKind]
    LAYER_ORDER: ClassVar[DiagnosticKind]
    LAYER_NUMBER: ClassVar[DiagnosticKind]
    CURVE_NUMBER: ClassVar[DiagnosticKind]
    POINT_NUMBER: ClassVar[DiagnosticKind]
    EXTRA_VALUES: ClassVar[DiagnosticKind]
    CONTINUED_RECORD: ClassVar[DiagnosticKind]
    ONE_POINT_CURVE: ClassVar[DiagnosticKind]
    DECIMAL_COMMA: ClassVar[DiagnosticKind]
    NO_INFLUENCE: ClassVar[DiagnosticKind]
    BAD_TIME: ClassVar[DiagnosticKind]
    OUT_OF_RANGE: ClassVar[DiagnosticKind]
    LAYER_LISTING: ClassVar[DiagnosticKind]
    DRAINS_OVERLAP: ClassVar[DiagnosticKind]
    SMEAR_ZONE_TOO_WIDE: ClassVar[DiagnosticKind]
    OFF_SUBLAYER_GRID: ClassVar[DiagnosticKind]
    PRESSURE_ORDER: ClassVar[DiagnosticKind]
    IMPLAUSIBLE_UNIT_WEIGHT: ClassVar[DiagnosticKind]
    SMALL_STRAINS: ClassVar[DiagnosticKind]
    ROTATION_SLOPE: ClassVar[DiagnosticKind]
    SLOPE_SIGN: ClassVar[DiagnosticKind]
    POINT_LABEL_OVERFLOW: ClassVar[DiagnosticKind]
    DUPLICATE_POINT: ClassVar[DiagnosticKind]
    SOIL_PARAMETERS: ClassVar[DiagnosticKind]
    WATER_TABLE_OFF_GRID: ClassVar[DiagnosticKind]
    @property
    def name(self) -> str: ...
    @property
    def value(self) -> int: ...
    def __int__(self) -> int: ...

class Diagnostic:
    """A data error of a problem, a warning of its analysis, or a warning of its lint
    (morvex.lint); positions count from 1, 0 where one does not apply."""

    @property
    def kind(self) -> DiagnosticKind: ...
    @property
    def is_error(self) -> bool: ...
    @property
    def line(self) -> int:
        """Line of the input data file (0: none)."""
    @property
    def column(self) -> int:
        """Column of the offending text on that line, from 1 (0: none)."""
    @property
    def text(self) -> str:
        """The offending text as the input data file holds it ('' when none)."""
    @property
    def item(self) -> str:
        """The item and record (input data file), the JSON pointer or the unreadable file
        concerned; '' for none."""
    @property
    def pointer(self) -> str:
        """The JSON pointer of the item a JSON problem's error or a lint warning concerns
        ('' when none)."""
    @property
    def message(self) -> str:
        """The diagnostic in one line (a data error as the report words it); also str()."""
    @property
    def point(self) -> int: ...
    @property
    def sublayer(self) -> int: ...
    @property
    def layer(self) -> int: ...
    @property
    def curve(self) -> int: ...
    @property
    def table_point(self) -> int:
        """Point of the curve's table (position in the table)."""
    @property
    def area(self) -> int: ...
    @property
    def stress(self) -> float:
        """Warnings: the final stress, ksf or kPa."""
    @property
    def pressure(self) -> float:
        """Warnings: the table's largest or smallest pressure, ksf or kPa."""
    def __eq__(self, other: object) -> bool: ...
    def __getstate__(self) -> tuple[object, ...]: ...
    def __setstate__(self, state: tuple[object, ...]) -> None: ...

# The records (SoilLayer to PileGroup, CurvePoint, ConsolidationLayer, VerticalDrains,
# Consolidation) are records of their own when made, and views of their place when taken from a
# problem (is_view): a view looks its element up at each use and raises IndexError once it has
# left the problem. They pickle as their constructors' keyword arguments, and unpickle, copy()
# and copy.copy() as records of their own.

_Self = TypeVar("_Self")
_R = TypeVar("_R")

class _Record:
    """What every record class has (not a class of the module)."""

    @property
    def is_view(self) -> bool: ...
    def copy(self: _Self) -> _Self: ...
    def __copy__(self: _Self) -> _Self: ...
    def __deepcopy__(self: _Self, memo: object) -> _Self: ...
    def __eq__(self, other: object) -> bool: ...
    def __getstate__(self) -> tuple[object, ...]: ...
    def __setstate__(self, state: tuple[object, ...]) -> None: ...

class _RecordList(MutableSequence[_R]):
    """What every list view has (not a class of the module): a list of a problem that changes
    the problem. A record of its own put in becomes the view of its place; a view is copied."""

    def __len__(self) -> int: ...
    @overload
    def __getitem__(self, index: SupportsIndex) -> _R: ...
    @overload
    def __getitem__(self, index: slice) -> list[_R]: ...
    @overload
    def __setitem__(self, index: SupportsIndex, record: _R) -> None: ...
    @overload
    def __setitem__(self, index: slice, records: Iterable[_R]) -> None: ...
    def __delitem__(self, index: SupportsIndex | slice) -> None: ...
    def __iter__(self) -> Iterator[_R]: ...
    def __contains__(self, record: object) -> bool: ...
    def __eq__(self, other: object) -> bool: ...
    def __add__(self, other: Iterable[Any]) -> list[Any]: ...
    def __radd__(self, other: Iterable[Any]) -> list[Any]: ...
    def __iadd__(self: _Self, records: Iterable[_R]) -> _Self: ...  # type: ignore[override, misc]
    def append(self, record: _R) -> None: ...
    def extend(self, records: Iterable[_R]) -> None: ...
    def insert(self, index: SupportsIndex, record: _R) -> None: ...
    def pop(self, index: SupportsIndex = -1) -> _R:
        """The record removed, a record of its own."""
    def remove(self, record: _R) -> None: ...
    def clear(self) -> None: ...
    def index(self, record: _R) -> int: ...  # type: ignore[override]
    def count(self, record: _R) -> int: ...
    def reverse(self) -> None: ...
    def sort(self, *, key: Callable[[_R], Any] | None = None, reverse: bool = False) -> None: ...
    def copy(self) -> list[_R]:
        """A Python list of records of their own (not views)."""

UnitSystemLike = Union[int, Literal["US", "SI"]]
ShapeLike = Union[int, Literal["rectangle", "circle"]]

class SoilLayer(_Record):
    number: int
    bottom_depth: float  # ft or m below the ground surface
    unit_weight: float  # lb/ft3 (U.S.) or kN/m3 (S.I.): a weight, as written
    curve: int  # 1..len(curves)
    thickness_factor: float
    compression_index: float | None  # Cc: with void_ratio, the layer's curves are made from its parameters
    recompression_index: float | None  # Cr, needed with a preconsolidation pressure
    void_ratio: float | None  # e0, initial
    preconsolidation_pressure: float | None  # sigma'p, ksf or kPa
    overconsolidation_ratio: float | None  # OCR = sigma'p / sigma'v0
    pre_overburden_pressure: float | None  # POP = sigma'p - sigma'v0, ksf or kPa
    curve_number: int  # deprecated: the old name of curve
    def __init__(self, *, number: int = 0, bottom_depth: float = 0.0, unit_weight: float = 0.0, curve: int = 0,
                 thickness_factor: float = 1.0, compression_index: float | None = None,
                 recompression_index: float | None = None, void_ratio: float | None = None,
                 preconsolidation_pressure: float | None = None, overconsolidation_ratio: float | None = None,
                 pre_overburden_pressure: float | None = None) -> None: ...

class CurvePoint(_Record):
    strain: float  # fraction
    pressure: float  # ksf or kPa
    def __init__(self, strain: float = 0.0, pressure: float = 0.0) -> None: ...

class CurvePointList(_RecordList[CurvePoint]): ...

class CompressibilityCurve(_Record):
    number: int
    title: str
    slope: float  # > 0: strain per log10 cycle; < 0: strain per unit pressure
    @property
    def table(self) -> CurvePointList:
        """The table's points, pressures ascending: a view of the curve's table."""
    @table.setter
    def table(self, points: Iterable[CurvePoint]) -> None: ...
    @property
    def is_table(self) -> bool: ...
    def __init__(self, *, number: int = 0, title: str = "", slope: float = 0.0,
                 table: Iterable[CurvePoint] = ...) -> None: ...

class SettlementPoint(_Record):
    number: int
    x: float  # ft or m
    y: float
    start_layer: int  # 1..len(layers)
    def __init__(self, *, number: int = 0, x: float = 0.0, y: float = 0.0, start_layer: int = 1) -> None: ...

class LoadedArea(_Record):
    id: str
    x: float  # centre, ft or m
    y: float
    x_length: float  # rectangle: the side along its own x axis; circle: the diameter
    y_length: float
    slope: float  # tangent (not degrees) of the angle from the x axis to the x_length side
    loading: float  # ksf or kPa
    elevation: float  # depth of the base
    applied_at: float  # time analysis: the day the load starts to be placed
    ramp_days: float  # time analysis: days over which it grows linearly to its full value (0: at once)
    @property
    def shape(self) -> int:
        """SHAPE_RECTANGLE or SHAPE_CIRCLE."""
    @shape.setter
    def shape(self, shape: ShapeLike) -> None: ...
    def __init__(self, *, id: str = "", shape: ShapeLike = 1, x: float = 0.0, y: float = 0.0, x_length: float = 0.0,
                 y_length: float = 0.0, slope: float = 0.0, loading: float = 0.0, elevation: float = 0.0,
                 applied_at: float = 0.0, ramp_days: float = 0.0) -> None: ...

class PileGroup(_Record):
    x: float
    y: float
    x_length: float
    y_length: float
    elevation: float  # depth of the pile caps
    pile_value1: float  # the upper pile depth V1, ft or m (pile types 1 and 2)
    pile_value2: float  # the lower pile depth V2, ft or m (pile types 2 and 3)
    loading: float  # kips or kN
    applied_at: float  # time analysis: days, as a loaded area's
    ramp_days: float
    def __init__(self, *, x: float = 0.0, y: float = 0.0, x_length: float = 0.0, y_length: float = 0.0,
                 elevation: float = 0.0, pile_value1: float = 0.0, pile_value2: float = 0.0,
                 loading: float = 0.0, applied_at: float = 0.0, ramp_days: float = 0.0) -> None: ...

class SoilLayerList(_RecordList[SoilLayer]): ...
class CompressibilityCurveList(_RecordList[CompressibilityCurve]): ...
class SettlementPointList(_RecordList[SettlementPoint]):
    """Also takes (x, y, start_layer) rows, numbered by their place."""
class LoadedAreaList(_RecordList[LoadedArea]): ...
class PileGroupList(_RecordList[PileGroup]): ...

class Drainage:
    """Whether excess pore water drains through a boundary (a pybind11 enum); wherever one is
    assigned, 'drained' or 'undrained' will do as well."""

    DRAINED: ClassVar[Drainage]
    UNDRAINED: ClassVar[Drainage]
    @property
    def name(self) -> str: ...
    @property
    def value(self) -> int: ...
    def __int__(self) -> int: ...

class DrainPattern:
    """The plan layout of vertical drains (a pybind11 enum); wherever one is assigned,
    'square' or 'triangular' will do as well."""

    SQUARE: ClassVar[DrainPattern]
    TRIANGULAR: ClassVar[DrainPattern]
    @property
    def name(self) -> str: ...
    @property
    def value(self) -> int: ...
    def __int__(self) -> int: ...

DrainageLike = Union[Drainage, Literal["drained", "undrained"]]
DrainPatternLike = Union[DrainPattern, Literal["square", "triangular"]]

class ConsolidationLayer(_Record):
    layer: int  # the soil layer, 1..len(problem.layers)
    cv: float  # coefficient of consolidation, ft2/day or m2/day
    ch: float  # horizontal coefficient for radial flow to drains, ft2/day or m2/day; 0: cv
    secondary_compression: float  # strain (a fraction) per tenfold increase of time
    free_draining: bool  # sand or gravel: drains and settles at once
    def __init__(self, *, layer: int = 0, cv: float = 0.0, ch: float = 0.0, secondary_compression: float = 0.0,
                 free_draining: bool = False) -> None: ...

class ConsolidationLayerList(_RecordList[ConsolidationLayer]): ...

class VerticalDrains(_Record):
    spacing: float  # centre to centre, ft or m
    diameter: float  # equivalent drain diameter, ft or m
    smear_ratio: float  # smeared zone's diameter over the drain's (1: none)
    permeability_ratio: float  # undisturbed over smeared horizontal permeability
    depth: float  # the depth the drains reach, ft or m
    def __init__(self, *, spacing: float = 0.0, pattern: DrainPatternLike = ..., diameter: float = 0.0,
                 smear_ratio: float = 1.0, permeability_ratio: float = 1.0, depth: float = 0.0) -> None: ...
    @property
    def pattern(self) -> DrainPattern: ...
    @pattern.setter
    def pattern(self, pattern: DrainPatternLike) -> None: ...

class Consolidation(_Record):
    """The time analysis of a Problem; problem.consolidation is a view: its fields, layers and
    drains change the problem."""

    pore_pressures: bool  # keep each sublayer's excess pore pressure (Results.pore_pressure)
    def __init__(self, *, times: Sequence[float] | npt.ArrayLike = ..., top: DrainageLike = ...,
                 bottom: DrainageLike = ..., layers: Iterable[ConsolidationLayer] = ...,
                 vertical_drains: VerticalDrains | None = None, pore_pressures: bool = False) -> None: ...
    @property
    def times(self) -> tuple[float, ...]:
        """The output times, days, increasing (a tuple: assign a new sequence to change them)."""
    @times.setter
    def times(self, times: Sequence[float] | npt.ArrayLike) -> None: ...
    @property
    def top(self) -> Drainage:
        """The ground surface's drainage (default DRAINED)."""
    @top.setter
    def top(self, drainage: DrainageLike) -> None: ...
    @property
    def bottom(self) -> Drainage:
        """The drainage of the base of the deepest layer (default UNDRAINED)."""
    @bottom.setter
    def bottom(self, drainage: DrainageLike) -> None: ...
    @property
    def layers(self) -> ConsolidationLayerList: ...
    @layers.setter
    def layers(self, layers: Iterable[ConsolidationLayer]) -> None: ...
    @property
    def vertical_drains(self) -> VerticalDrains | None: ...
    @vertical_drains.setter
    def vertical_drains(self, drains: VerticalDrains | None) -> None: ...

PointsLike = Union[Iterable[Union[SettlementPoint, tuple[float, float, int]]], npt.NDArray[np.floating[Any]]]

class Problem:
    """A settlement problem; its lists are views of it, and their elements views of their place."""

    water_table_depth: float | None  # ft or m; below it the overburden takes buoyant unit weights
    pile_type: int  # a PILE_TYPE_ constant; any integer is kept, pile groups need one of the three
    def __init__(self, unit_system: UnitSystemLike, *, title: Sequence[str] = ..., layers: Iterable[SoilLayer] = ...,
                 curves: Iterable[CompressibilityCurve] = ..., points: PointsLike = ...,
                 areas: Iterable[LoadedArea] = ..., pile_type: int = 0, pile_groups: Iterable[PileGroup] = ...,
                 consolidation: Consolidation | None = None) -> None:
        """unit_system is required: "US" or "SI" (or UNIT_SYSTEM_US, UNIT_SYSTEM_SI); TypeError
        without it. The records given are copied in."""
    @property
    def unit_system(self) -> int: ...
    @unit_system.setter
    def unit_system(self, unit_system: UnitSystemLike) -> None: ...
    @property
    def title(self) -> tuple[str, str]: ...
    @title.setter
    def title(self, lines: Sequence[str]) -> None: ...
    @property
    def layers(self) -> SoilLayerList: ...
    @layers.setter
    def layers(self, layers: Iterable[SoilLayer]) -> None: ...
    @property
    def curves(self) -> CompressibilityCurveList: ...
    @curves.setter
    def curves(self, curves: Iterable[CompressibilityCurve]) -> None: ...
    @property
    def points(self) -> SettlementPointList: ...
    @points.setter
    def points(self, points: PointsLike) -> None: ...
    @property
    def areas(self) -> LoadedAreaList: ...
    @areas.setter
    def areas(self, areas: Iterable[LoadedArea]) -> None: ...
    @property
    def pile_groups(self) -> PileGroupList: ...
    @pile_groups.setter
    def pile_groups(self, groups: Iterable[PileGroup]) -> None: ...
    @property
    def consolidation(self) -> Consolidation | None:
        """The time analysis (a view), or None."""
    @consolidation.setter
    def consolidation(self, consolidation: Consolidation | None) -> None: ...
    @property
    def units(self) -> Units: ...
    def to_json(self) -> str: ...
    def copy(self) -> Problem: ...
    def __copy__(self) -> Problem: ...
    def __deepcopy__(self, memo: object) -> Problem: ...
    def __eq__(self, other: object) -> bool: ...
    def __getstate__(self) -> tuple[object, ...]:
        """(version, its JSON document without points, the points as arrays): exact to the bit;
        ValueError for a problem its JSON document cannot hold (a number that is not finite)."""
    def __setstate__(self, state: tuple[object, ...]) -> None: ...

class Results:
    """Per point (axis 0) and per sublayer (axis 1) float32 arrays, read-only."""

    @property
    def x(self) -> npt.NDArray[np.float32]: ...
    @property
    def y(self) -> npt.NDArray[np.float32]: ...
    @property
    def number(self) -> npt.NDArray[np.int32]: ...
    @property
    def start_sublayer(self) -> npt.NDArray[np.int32]: ...
    @property
    def total(self) -> npt.NDArray[np.float32]:
        """(points,) total settlement, inches or mm."""
    @property
    def settlement(self) -> npt.NDArray[np.float32]:
        """(points, sublayers) settlement of each sublayer, inches or mm."""
    @property
    def stress(self) -> npt.NDArray[np.float32]:
        """(points, sublayers) average stress increase, ksf or kPa."""
    @property
    def strain(self) -> npt.NDArray[np.float32]:
        """(points, sublayers) final strain, a fraction."""
    @property
    def level_stress(self) -> npt.NDArray[np.float32]:
        """(points, levels) stress increase at each level, ksf or kPa."""
    @property
    def times(self) -> npt.NDArray[np.float32]:
        """(times,) output times, days; (0,) without consolidation."""
    @property
    def total_at(self) -> npt.NDArray[np.float32]:
        """(points, times) settlement at each output time, inches or mm; (points, 0) without
        consolidation."""
    @property
    def degree(self) -> npt.NDArray[np.float32]:
        """(points, times) average degree of primary consolidation, 0 to 1; (points, 0)
        without consolidation."""
    @property
    def t50(self) -> npt.NDArray[np.float32]:
        """(points,) days to 50 % consolidation, inf if never; (0,) without consolidation."""
    @property
    def t90(self) -> npt.NDArray[np.float32]:
        """(points,) days to 90 % consolidation, inf if never; (0,) without consolidation."""
    @property
    def pore_pressure(self) -> npt.NDArray[np.float32] | None:
        """(points, times, sublayers) excess pore pressure, ksf or kPa; None unless asked for
        (Consolidation.pore_pressures)."""
    @property
    def depth(self) -> npt.NDArray[np.float32]:
        """(sublayers,) mid depths, ft or m; broadcasts along axis 1."""
    @property
    def thickness(self) -> npt.NDArray[np.float32]: ...
    @property
    def overburden(self) -> npt.NDArray[np.float32]: ...
    @property
    def level_depth(self) -> npt.NDArray[np.float32]: ...
    @property
    def warnings(self) -> list[Diagnostic]: ...
    @property
    def unit_system(self) -> int: ...
    @property
    def units(self) -> Units: ...
    @property
    def point_count(self) -> int: ...
    @property
    def sublayer_count(self) -> int: ...
    @property
    def level_count(self) -> int: ...
    def __getstate__(self) -> tuple[object, ...]:
        """(version, ...): everything the results hold, the rows as float32 arrays."""
    def __setstate__(self, state: tuple[object, ...]) -> None: ...

def plan_svg(problem: Problem, results: Results | None = None, *,
             values: npt.ArrayLike | None = None, name: str | None = None, unit: str | None = None,
             percent: bool = False, subtitle: str | None = None,
             value_range: tuple[float, float] | None = None,
             label_points: Literal["automatic", "all", "largest"] | None = None,
             grid: tuple[int, int] | None = None) -> str:
    """The plan view of ``problem`` as an SVG document: with ``results`` their total
    settlements (in or mm), as the command line's --svg; with ``values`` (one per point) that
    field, in ``unit`` or, with ``percent``, probabilities 0..1 shown in %. ``grid=(nx, ny)``
    with results: contours from an nx x ny grid over the loads refined near their rims, as the
    command line's --grid."""
def read_legacy(path: str | os.PathLike[str]) -> Problem: ...
def read_legacy_text(text: str) -> Problem: ...
def read_json(path: str | os.PathLike[str]) -> Problem: ...
def read_json_text(text: str) -> Problem: ...
def _rectangle_corners(x: float, y: float, x_length: float, y_length: float,
                       slope: float) -> list[tuple[float, float]]: ...
def _loads_extent(problem: Problem) -> tuple[float, float, float, float] | None: ...
def grid_over_loads(problem: Problem, nx: int, ny: int) -> Problem:
    """A copy of the problem with nx x ny points (2 to 2000 each) evenly over the loads'
    extent widened by a fifth of its larger side, x fastest: the command line's --grid."""
def _with_grid(problem: Problem, xs: npt.NDArray[np.float64], ys: npt.NDArray[np.float64],
               start_layer: float) -> Problem: ...
def _unit_names(unit_system: int) -> tuple[str, str, str, str, str]: ...
def _outputs(problem: Problem, results: Results, formats: set[str], input_path: str, report_path: str,
             plot_path: str) -> list[tuple[str, bytes]]: ...
def analyse(
    problem: Problem,
    threads: int = 0,
    progress: Callable[[int, int], object] | None = None,
    instruction_set: str | None = None,
    max_memory: int | None = None,
) -> Results: ...
def lint(problem: Problem) -> list[Diagnostic]:
    """The warnings about likely slips in `problem`: values that are valid, and analysed as
    given, but probably not what was meant; each a Diagnostic (is_error False) naming its item
    by `pointer` (its JSON pointer, '/layers/1/bottomDepth') and by position, in the order of
    the layers, curves, points and areas. Kinds: OFF_SUBLAYER_GRID (a layer thickness that is
    no whole number of 0.5-unit sublayers: the rest is lost and the layers below start
    higher), PRESSURE_ORDER (a table pressure not above the one before), IMPLAUSIBLE_UNIT_WEIGHT
    (outside 30 to 175 lb/ft3 or 2.5 to 28 kN/m3, naming the unit it likely came from),
    SMALL_STRAINS (a table whose strains all lie below 0.01), ROTATION_SLOPE (a rectangle's
    slope, the tangent of its angle, beyond -3 to 3: degrees?), SLOPE_SIGN (a slope whose size
    suits the other kind of curve than its sign selects), POINT_LABEL_OVERFLOW (point numbers
    beyond -9 to 99, or more than 99 points: ** in the legacy tables and plot file),
    DUPLICATE_POINT (the x, y and starting layer of an earlier point). Changes nothing an
    analysis accepts or computes."""

class _DifferentialState:
    """Differential settlement as computed; morvex.differential() wraps it in records."""

    @property
    def grid_shape(self) -> tuple[int, int] | None: ...
    @property
    def limits(self) -> list[float]: ...
    @property
    def diagonals(self) -> bool: ...
    def pairs(self) -> dict[str, npt.NDArray[Any]]: ...
    def sections(self) -> list[dict[str, Any]]: ...
    def loads(self) -> list[dict[str, Any]]: ...
    def svg(self) -> str: ...
    def distortion_csv(self) -> str: ...
    def sections_csv(self) -> str: ...
    def rigid_csv(self) -> str: ...

def _differential(problem: Problem, results: Results, sections: list[npt.NDArray[np.float64]],
                  step: float | None, limits: list[float], diagonals: bool) -> _DifferentialState: ...

"""Differential settlement: angular distortion between neighbouring points and the tilt of
each load taken as rigid."""

from __future__ import annotations

from typing import NamedTuple, Sequence

import numpy as np
import numpy.typing as npt

from . import _morvex


class DistortionPairs(NamedTuple):
    """Pairs of neighbouring points, one entry per pair in each array.

    ``from_point`` and ``to_point`` are the point numbers (for a section, its sample numbers
    from 1); ``along`` is ``"x"`` or ``"y"`` (neighbours on a grid row or column),
    ``"diagonal"`` or ``"section"``. Coordinates and ``length`` are in ft or m,
    ``difference`` (the settlement at ``to_point`` minus that at ``from_point``) in inches or
    mm. ``distortion`` is the angular distortion |difference| / length as a pure ratio, the
    settlement brought to the length's unit first (0.002 is 1/500), and ``one_in`` its N
    (500; inf for no difference). ``limits_exceeded``
    counts the limits the distortion is strictly above.
    """

    from_point: npt.NDArray[np.int32]
    to_point: npt.NDArray[np.int32]
    along: npt.NDArray[np.str_]
    x_from: npt.NDArray[np.float32]
    y_from: npt.NDArray[np.float32]
    x_to: npt.NDArray[np.float32]
    y_to: npt.NDArray[np.float32]
    length: npt.NDArray[np.float32]
    difference: npt.NDArray[np.float32]
    distortion: npt.NDArray[np.float32]
    one_in: npt.NDArray[np.float32]
    limits_exceeded: npt.NDArray[np.int32]


class SectionProfile(NamedTuple):
    """The settlement profile along a section: its ``vertices`` ((n, 2), ft or m), its
    samples' ``x``, ``y``, ``station`` (distance along the line from its first vertex) and
    ``settlement`` (in or mm), and the ``pairs`` of consecutive samples."""

    vertices: npt.NDArray[np.float64]
    x: npt.NDArray[np.float32]
    y: npt.NDArray[np.float32]
    station: npt.NDArray[np.float64]
    settlement: npt.NDArray[np.float32]
    pairs: DistortionPairs


class RigidLoad(NamedTuple):
    """A loaded area or pile group taken as rigid, fitted by the least-squares plane through
    the settlements of the problem's points under it (inside or on its outline).

    ``load`` is the area's id, or PG1, PG2, ... for the pile groups; ``kind`` is ``"area"`` or
    ``"pile group"``; ``x``, ``y`` its centre (ft or m); ``points`` the numbers of the points
    under it. ``mean`` is their mean settlement (in or mm; nan without points). When
    ``fitted`` (three points or more, not on one line): ``centre``, the plane's settlement at
    the centre; ``gradient_x`` and ``gradient_y``, its slopes (in/ft or mm/m); ``tilt``, its
    steepest slope as a pure ratio (0.002 is 1/500); ``direction``, degrees counter-clockwise
    from +x towards which the load settles most. Otherwise these are nan and ``reason`` says
    why."""

    load: str
    kind: str
    x: float
    y: float
    points: npt.NDArray[np.int32]
    fitted: bool
    mean: float
    centre: float
    gradient_x: float
    gradient_y: float
    tilt: float
    direction: float
    reason: str


class Differential:
    """Differential settlement of a problem's results; see :func:`morvex.differential`."""

    def __init__(self, state: _morvex._DifferentialState) -> None:
        self._state = state
        self.grid_shape: tuple[int, int] | None = state.grid_shape
        self.limits: tuple[float, ...] = tuple(state.limits)
        self.diagonals: bool = state.diagonals
        self.pairs = DistortionPairs(**state.pairs())
        self.sections = [
            SectionProfile(**{**section, "pairs": DistortionPairs(**section["pairs"])}) for section in state.sections()
        ]
        self.loads = [RigidLoad(**load) for load in state.loads()]

    def __repr__(self) -> str:
        grid = "no grid" if self.grid_shape is None else f"a {self.grid_shape[0]} x {self.grid_shape[1]} grid"
        return (f"<morvex.Differential: {grid}, {len(self.pairs.distortion)} pairs, {len(self.sections)} sections, "
                f"{len(self.loads)} loads>")

    def largest(self) -> float:
        """The largest angular distortion of the grid's pairs and the sections' (nan when there
        are none)."""
        values = [self.pairs.distortion] + [section.pairs.distortion for section in self.sections]
        every = np.concatenate(values) if values else np.empty(0, np.float32)
        every = every[~np.isnan(every)]
        return float(every.max()) if every.size else float("nan")

    def svg(self) -> str:
        """The map of angular distortion as an SVG document: the command line's
        NAME.distortion.svg, byte for byte."""
        return self._state.svg()

    def distortion_csv(self) -> str:
        """Every pair as the command line's NAME.distortion.csv."""
        return self._state.distortion_csv()

    def sections_csv(self) -> str:
        """Every section's samples as the command line's NAME.sections.csv."""
        return self._state.sections_csv()

    def rigid_csv(self) -> str:
        """Every load's rigid fit as the command line's NAME.rigid.csv."""
        return self._state.rigid_csv()


def _ratio(limit: float | str) -> float:
    if isinstance(limit, str):
        numerator, _, denominator = limit.replace(":", "/").partition("/")
        try:
            return float(numerator) / float(denominator) if denominator else float(numerator)
        except (ValueError, ZeroDivisionError):
            raise ValueError(f"a distortion limit is a ratio such as 1/500 or 0.002, not {limit!r}") from None
    return float(limit)


def differential(
    problem: _morvex.Problem,
    results: _morvex.Results,
    sections: Sequence[npt.ArrayLike] | None = None,
    limits: Sequence[float | str] | None = None,
    *,
    step: float | None = None,
    diagonals: bool = False,
) -> Differential:
    """Differential settlement of ``results`` (the analysis of ``problem``).

    - When the problem's points form a grid (every pair of some xs and ys, each once), the
      angular distortion between neighbours along x and along y (and, with ``diagonals``,
      across each cell's diagonals): ``.pairs``.
    - Along each of ``sections`` (each a sequence of (x, y) vertices in ft or m), the
      settlement profile at samples spaced evenly along each leg, every vertex among them, no
      further apart than ``step`` (default: a fiftieth of the section's length), analysed like
      the problem's own points from the first layer down; and the distortion between
      consecutive samples: ``.sections``.
    - For every loaded area and pile group taken as rigid, the least-squares plane through
      the settlements of the points under it: mean settlement, tilt and direction
      (``.loads``).

    ``limits`` are angular distortions to mark (such as ``[1/500, 1/300]`` or
    ``["1/500", "1/300"]``), counted in ``limits_exceeded`` and drawn by :meth:`Differential.svg`.
    The sections' samples are analysed with the GIL released.
    """
    vertex_arrays = [np.asarray(section, dtype=np.float64) for section in (sections or [])]
    ratios = sorted({_ratio(limit) for limit in (limits or [])})
    return Differential(_morvex._differential(problem, results, vertex_arrays, step, ratios, diagonals))

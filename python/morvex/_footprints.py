"""Plan outlines of a problem's loads, for plots and for grids around them."""

from __future__ import annotations

import math
from typing import NamedTuple

import numpy as np
import numpy.typing as npt

from ._morvex import SHAPE_CIRCLE, LoadedArea, PileGroup, Problem, _rectangle_corners


class Footprint(NamedTuple):
    """A load's plan outline: ``outline`` is a closed (k, 2) polygon of x, y."""

    label: str
    kind: str  # "rectangle", "circle" or "pile group"
    outline: npt.NDArray[np.float64]
    centre: tuple[float, float]


_CIRCLE_SEGMENTS = 96


def rectangle_corners(x: float, y: float, x_length: float, y_length: float,
                      slope: float) -> npt.NDArray[np.float64]:
    """Corners of a rectangle whose XLEN side makes the angle atan(slope) with the x axis.

    The engine's corner order: the corner at (-XLEN/2, -YLEN/2) of the rectangle's own axes
    first, then counter-clockwise.
    """
    corners: npt.NDArray[np.float64] = np.array(_rectangle_corners(x, y, x_length, y_length, slope), dtype=float)
    return corners


def area_footprint(area: LoadedArea) -> Footprint:
    if area.shape == SHAPE_CIRCLE:
        angles = np.linspace(0.0, 2.0 * math.pi, _CIRCLE_SEGMENTS, endpoint=False)
        radius = abs(area.x_length) / 2.0  # x_length is the diameter
        outline = np.column_stack([area.x + radius * np.cos(angles), area.y + radius * np.sin(angles)])
        kind = "circle"
    else:
        outline = rectangle_corners(area.x, area.y, area.x_length, area.y_length, area.slope)
        kind = "rectangle"
    return Footprint(area.id.strip(), kind, outline, (area.x, area.y))


def pile_group_footprint(group: PileGroup, index: int) -> Footprint:
    outline = rectangle_corners(group.x, group.y, group.x_length, group.y_length, 0.0)
    return Footprint(f"P{index}", "pile group", outline, (group.x, group.y))


def footprints(problem: Problem) -> list[Footprint]:
    """Every loaded area, then every pile group, in input order."""
    shapes = [area_footprint(area) for area in problem.areas]
    shapes += [pile_group_footprint(group, i + 1) for i, group in enumerate(problem.pile_groups)]
    return shapes

"""Plots of a problem and its results with matplotlib, ready for a report: titles, axis
labels with units, equal plan scale, colour bars.

``plan(problem, results)`` draws the loads to scale, the settlement points and, when the
points form a grid, filled contours of total settlement. ``profile(results, point)`` draws
the stress increase and the settlement below one point against depth.

Points are named by their numbers everywhere, as the report's tables, the CSV files and the
SVG plan show them (``results.number``), never by their row in the result arrays: row ``i``
is point ``results.number[i]``. For a problem with a
time analysis, ``settlement_time(results)`` draws settlement against log time with the 50 %
and 90 % marks and the load stages, and ``isochrones(results, point)`` the excess pore
pressure against depth at the output times.

For a study (``morvex.study``), ``exceedance(result, limit)`` maps the probability that the
settlement exceeds a limit over the plan, on one 0 to 100 % scale for every limit, and
``tornado(result, point)`` ranks the variations by the swing of the settlement at a point
from the one-at-a-time runs.
"""

from __future__ import annotations

import math

from typing import TYPE_CHECKING, Sequence

import matplotlib.pyplot as plt
import numpy as np
import numpy.typing as npt
from matplotlib.axes import Axes
from matplotlib.colors import BoundaryNorm
from matplotlib.figure import Figure
from matplotlib.patches import Polygon
from matplotlib.ticker import MaxNLocator
from matplotlib.transforms import ScaledTranslation

from ._footprints import footprints
from ._morvex import Problem, Results
from ._records import units_of

if TYPE_CHECKING:
    from .study import StudyResult

__all__ = ["exceedance", "grid_of", "isochrones", "plan", "profile", "settlement_time", "tornado"]

# Above this many grid points a plan outlines the grid: markers would hide the contours.
_MARKED_POINTS = 400
_LABELLED_POINTS = 60
# Light for little settlement, dark for much: the loads' outlines stay legible on both.
_COLOURS = "YlGnBu"


def grid_of(
    x: npt.ArrayLike, y: npt.ArrayLike
) -> tuple[npt.NDArray[np.float32], npt.NDArray[np.float32], npt.NDArray[np.int64]] | None:
    """``(xs, ys, index)`` when the points (x[k], y[k]) are every pair of ``xs`` × ``ys``
    once, in any order, with at least two values each; ``index[j, i]`` is the point at
    ``(xs[i], ys[j])``, so ``values[index]`` is a (len(ys), len(xs)) grid. Else None."""
    x_values = np.asarray(x)
    y_values = np.asarray(y)
    xs, column = np.unique(x_values, return_inverse=True)
    ys, row = np.unique(y_values, return_inverse=True)
    if len(xs) < 2 or len(ys) < 2 or len(xs) * len(ys) != len(x_values):
        return None
    index = np.full((len(ys), len(xs)), -1, dtype=np.int64)
    index[row, column] = np.arange(len(x_values))
    if (index < 0).any():  # a pair given twice, another missing
        return None
    return xs, ys, index


def _row_of(results: Results, point: int) -> int:
    """The row of the result arrays that holds the point numbered ``point``."""
    if isinstance(point, (bool, np.bool_)) or not isinstance(point, (int, np.integer)):
        raise TypeError(f"a point is named by its number, an int, not {type(point).__name__}")
    rows = np.flatnonzero(results.number == point)
    if rows.size == 1:
        return int(rows[0])
    if rows.size > 1:
        raise ValueError(f"{rows.size} points are numbered {point}: give the points numbers of their own")
    numbers = results.number
    known = (f"its points are numbered {int(numbers.min())} to {int(numbers.max())}" if numbers.size
             else "it has no points")
    raise ValueError(f"the results have no point numbered {point} ({known}): points are named by their numbers, "
                     f"as the tables print them, not by their row (row i is point results.number[i])")


def _title(problem: Problem) -> str:
    lines = [line.strip() for line in problem.title if line.strip()]
    return "\n".join(lines) if lines else "Settlement plan"


def _draw_loads(ax: Axes, problem: Problem) -> None:
    styles = {
        "rectangle": dict(facecolor="none", edgecolor="black", linewidth=1.4),
        "circle": dict(facecolor="none", edgecolor="black", linewidth=1.4),
        "pile group": dict(facecolor="none", edgecolor="black", linewidth=1.2, linestyle="--", hatch="xx"),
    }
    labelled = set()
    for shape in footprints(problem):
        legend = "pile group" if shape.kind == "pile group" else "loaded area"
        patch = Polygon(shape.outline, closed=True, label=None if legend in labelled else legend, zorder=3,
                        **styles[shape.kind])
        labelled.add(legend)
        ax.add_patch(patch)
        # The id above the outline, so the inside stays clear for contours and marks.
        top = shape.outline[np.argmax(shape.outline[:, 1])]
        ax.annotate(shape.label, (shape.centre[0], top[1]), xytext=(0, 3), textcoords="offset points", ha="center",
                    va="bottom", fontsize=8, fontweight="bold", zorder=5,
                    bbox=dict(boxstyle="round,pad=0.15", facecolor="white", edgecolor="none", alpha=0.8))


def _figure_for(problem: Problem, x: npt.NDArray[np.float32], y: npt.NDArray[np.float32]) -> Axes:
    """A new figure shaped to the plan: points and loads at equal scale, room for the bar."""
    outlines = [shape.outline for shape in footprints(problem)]
    corners = np.vstack(outlines + [np.column_stack([x, y])]) if len(x) or outlines else np.zeros((1, 2))
    width, height = np.ptp(corners, axis=0)
    ratio = float(np.clip(height / width, 0.35, 1.6)) if width > 0 and height > 0 else 0.8
    _, ax = plt.subplots(figsize=(9.0, 2.2 + 7.0 * ratio), layout="constrained")
    return ax


def _frame(ax: Axes, problem: Problem, x: npt.NDArray[np.float32], y: npt.NDArray[np.float32]) -> None:
    """Limits around every point and load with a margin, so a grid's outline and the loads at
    its edge stay clear of the frame (filled contours would otherwise fill it edge to edge)."""
    outlines = [shape.outline for shape in footprints(problem)]
    if len(x):
        outlines.append(np.column_stack([x, y]).astype(np.float64))
    if not outlines:
        return
    corners = np.vstack(outlines)
    low, high = corners.min(axis=0), corners.max(axis=0)
    pad = 0.04 * max(float(np.max(high - low)), 1.0)
    ax.set_xlim(low[0] - pad, high[0] + pad)
    ax.set_ylim(low[1] - pad, high[1] + pad)


def _mark_largest(ax: Axes, x: npt.NDArray[np.float32], y: npt.NDArray[np.float32], total: npt.NDArray[np.float32],
                  unit: str, annotate: bool) -> None:
    finite = np.isfinite(total)
    if not finite.any():
        return
    largest = int(np.argmax(np.where(finite, total, -np.inf)))
    ax.plot(x[largest], y[largest], marker="x", markersize=8, markeredgewidth=2, color="red", zorder=6,
            linestyle="none", label=f"largest settlement: {total[largest]:.3g} {unit}")
    if not annotate:
        return
    ax.annotate(f"{total[largest]:.3g} {unit}", (x[largest], y[largest]), xytext=(14, -16),
                textcoords="offset points", fontsize=8, color="red", fontweight="bold", zorder=6,
                arrowprops=dict(arrowstyle="-", color="red", linewidth=0.8),
                bbox=dict(boxstyle="round,pad=0.2", facecolor="white", edgecolor="red", linewidth=0.6))


def _mark_grid_points(ax: Axes, x: npt.ArrayLike, y: npt.ArrayLike, xs: npt.ArrayLike, ys: npt.ArrayLike) -> None:
    """A grid's points under its contours: each marked, or beyond _MARKED_POINTS the grid's
    outline alone (markers would hide the contours)."""
    if len(x) > _MARKED_POINTS:
        outline = [xs[0], xs[-1], xs[-1], xs[0], xs[0]], [ys[0], ys[0], ys[-1], ys[-1], ys[0]]
        ax.plot(*outline, color="dimgray", linewidth=0.8, linestyle="--", zorder=4,
                label=f"settlement points: grid of {len(xs)} × {len(ys)}")
    else:
        ax.plot(x, y, linestyle="none", marker=".", markersize=3, color="black", alpha=0.7, zorder=4,
                label="settlement points")


def plan(problem: Problem, results: Results | None = None, ax: Axes | None = None, contours: bool = True) -> Axes:
    """Plan of ``problem`` on ``ax`` (a new figure when None); returns the axes.

    Loaded areas are drawn to scale (rectangles turned by their slope, the tangent of the
    angle of the XLEN side to the x axis; circles of diameter x_length) and pile groups by
    their footprint, each labelled with its id. With ``results`` whose points form a grid
    (see ``with_grid``) and ``contours`` true, the total settlement is drawn as filled
    contours with a colour bar in the settlement unit, and the grid's points are marked
    (a large grid by its outline); other points are coloured by their total and labelled
    with it. The largest settlement is marked. Axes in ft or m at equal scale.
    """
    units = units_of(problem.unit_system)
    if results is not None:
        x, y, total = results.x, results.y, results.total
    else:
        points = problem.points
        x = np.array([p.x for p in points], dtype=np.float32)
        y = np.array([p.y for p in points], dtype=np.float32)
        total = None
    own_figure = ax is None
    if ax is None:
        ax = _figure_for(problem, x, y)

    settlement_label = f"total settlement ({units.settlement})"
    grid = grid_of(x, y) if total is not None and contours else None
    if grid is not None:
        assert total is not None
        xs, ys, index = grid
        values = total[index]
        finite = values[np.isfinite(values)]
        low = min(0.0, float(finite.min())) if finite.size else 0.0
        high = float(finite.max()) if finite.size else 1.0
        levels = MaxNLocator(nbins=12).tick_values(low, high if high > low else low + 1.0)
        filled = ax.contourf(xs, ys, values, levels=levels, cmap=_COLOURS, zorder=1)
        lines = ax.contour(xs, ys, values, levels=levels[1::2], colors="black", linewidths=0.4, alpha=0.6, zorder=2)
        ax.clabel(lines, fmt="%g", fontsize=7, inline_spacing=2)
        ax.figure.colorbar(filled, ax=ax, label=settlement_label, shrink=0.85, pad=0.02)
        _mark_grid_points(ax, x, y, xs, ys)
    elif total is not None and len(x) > 0:
        marks = ax.scatter(x, y, c=total, cmap=_COLOURS, s=40, edgecolors="black", linewidths=0.6, zorder=4,
                           label="settlement points")
        ax.figure.colorbar(marks, ax=ax, label=settlement_label, shrink=0.85, pad=0.02)
        if len(x) <= _LABELLED_POINTS:
            for px, py, value in zip(x, y, total):
                ax.annotate(f"{value:.3g}", (px, py), xytext=(4, 4), textcoords="offset points", fontsize=7,
                            zorder=5)
    elif len(x) > 0:
        ax.plot(x, y, linestyle="none", marker="o", markersize=4 if len(x) <= _MARKED_POINTS else 1, color="black",
                zorder=4, label="settlement points")
    if total is not None and len(total) > 0:
        labelled = grid is None and len(x) <= _LABELLED_POINTS  # its value is written beside it already
        _mark_largest(ax, x, y, total, units.settlement, annotate=not labelled)

    _finish_plan(ax, problem, x, y, _title(problem), own_figure)
    return ax


def _finish_plan(ax: Axes, problem: Problem, x: npt.NDArray[np.floating], y: npt.NDArray[np.floating], title: str,
                 own_figure: bool) -> None:
    """The loads, equal scale, the frame, axis labels, the title and the legend of a plan."""
    units = units_of(problem.unit_system)
    _draw_loads(ax, problem)
    ax.set_aspect("equal", adjustable="box")
    _frame(ax, problem, x, y)
    ax.set_xlabel(f"x ({units.length})")
    ax.set_ylabel(f"y ({units.length})")
    ax.set_title(title, fontsize=11)
    ax.grid(True, linewidth=0.3, alpha=0.5)
    if own_figure:
        # Below the plan, in a strip the layout keeps for it, where it covers nothing.
        ax.figure.get_layout_engine().set(rect=(0.0, 0.08, 1.0, 0.92))
        ax.figure.legend(*ax.get_legend_handles_labels(), loc="lower center", bbox_to_anchor=(0.5, 0.01), ncol=2,
                         fontsize=8, frameon=False)
    else:
        ax.legend(loc="best", fontsize=8, framealpha=0.9)


def profile(
    results: Results,
    point: int,
    problem: Problem | None = None,
    axes: Sequence[Axes] | None = None,
) -> Figure:
    """Stress increase and settlement against depth (downwards) below one point.

    ``point`` is the point's number, as the tables print it. Left:
    the stress increase at every level and its average over each sublayer. Right: the
    settlement of the soil below each depth (the sum of the sublayer settlements beneath it,
    so the total at the top of the point's first sublayer). With ``problem`` the layer
    boundaries are drawn too. ``axes``: two axes to draw on (a new figure when None).
    Returns the figure. Raises ValueError for a number no point of the results has.
    """
    number = point
    point = _row_of(results, number)
    units = results.units
    if axes is None:
        figure, (stress_ax, settle_ax) = plt.subplots(1, 2, sharey=True, figsize=(9.0, 6.5), layout="constrained")
    else:
        stress_ax, settle_ax = axes
        figure = stress_ax.figure

    first = int(results.start_sublayer[point])
    tops = results.depth - results.thickness / 2
    bottoms = results.depth + results.thickness / 2

    stress_ax.plot(results.level_stress[point], results.level_depth, color="tab:blue", linewidth=1.2,
                   label="at each level")
    if first < results.sublayer_count:
        stress_ax.plot(results.stress[point, first:], results.depth[first:], linestyle="none", marker="o",
                       markersize=3, color="tab:orange", label="sublayer average")
    stress_ax.set_xlabel(f"stress increase ({units.pressure})")
    stress_ax.set_ylabel(f"depth ({units.length})")
    stress_ax.legend(loc="lower right", fontsize=8)

    # Movement at the top of each sublayer: what the soil beneath it compresses.
    below = np.cumsum(results.settlement[point, ::-1], dtype=np.float64)[::-1]
    depths = np.append(tops, bottoms[-1:]) if results.sublayer_count else np.zeros(1)
    movement = np.append(below, 0.0) if results.sublayer_count else np.zeros(1)
    settle_ax.plot(movement, depths, color="tab:red", linewidth=1.4, label="settlement of the soil below")
    settle_ax.barh(results.depth, results.settlement[point], height=results.thickness * 0.9, color="tab:gray",
                   alpha=0.5, label="settlement of each sublayer")
    settle_ax.set_xlabel(f"settlement ({units.settlement})")
    settle_ax.legend(loc="lower right", fontsize=8)

    for ax in (stress_ax, settle_ax):
        ax.grid(True, linewidth=0.3, alpha=0.5)
        ax.axvline(0.0, color="black", linewidth=0.6)
        if problem is not None:
            for layer in problem.layers:
                ax.axhline(layer.bottom_depth, color="saddlebrown", linewidth=0.8, linestyle=":")
    if problem is not None:
        for layer, top in zip(problem.layers, [0.0] + [l.bottom_depth for l in problem.layers]):
            stress_ax.annotate(f"layer {layer.number}", (0.98, (top + layer.bottom_depth) / 2),
                               xycoords=("axes fraction", "data"), ha="right", va="center", fontsize=7,
                               color="saddlebrown")
    if results.level_count:
        stress_ax.set_ylim(float(results.level_depth[-1]), 0.0)  # depth downwards

    total = float(results.total[point])
    title = (f"Point {int(results.number[point])} at x = {float(results.x[point]):g} {units.length}, "
             f"y = {float(results.y[point]):g} {units.length}: total settlement {total:.3g} {units.settlement}")
    if problem is not None and problem.title[0].strip():
        title = problem.title[0].strip() + "\n" + title
    figure.suptitle(title, fontsize=10)
    return figure


# At most this many curves in one time plot: the least and the most settling point and
# points evenly spread by rank between them.
_TIME_CURVES = 8


def _spread(count: int, order: npt.NDArray[np.int64], most: int) -> list[int]:
    """``most`` entries of ``order`` (or all of them), its ends included, evenly by rank."""
    if count <= most:
        return [int(i) for i in order]
    ranks = np.unique(np.round(np.linspace(0, count - 1, most)).astype(np.int64))
    return [int(order[r]) for r in ranks]


def _load_stages(problem: Problem) -> list[tuple[float, float]]:
    """The distinct (start, end) days of the loads, ordered by start."""
    loads = list(problem.areas) + list(problem.pile_groups)
    stages = {(float(load.applied_at), float(load.applied_at) + max(float(load.ramp_days), 0.0)) for load in loads}
    return sorted(stages)


def _need_times(results: Results) -> None:
    if results.times.size == 0:
        raise ValueError("the results have no time analysis: give the problem consolidation data")


def settlement_time(
    results: Results,
    points: Sequence[int] | None = None,
    problem: Problem | None = None,
    ax: Axes | None = None,
) -> Axes:
    """Settlement (downwards) against time (days, log scale) for points of a time analysis.

    ``points``: point numbers, as for ``profile``; by default every point
    when there are at most eight, else eight spread by their settlement at the last time (the
    least, the most and evenly by rank between). Each curve carries a circle where it reaches
    50 % of its primary consolidation (t50) and a square at 90 % (t90). With ``problem`` the
    load stages are drawn: a dashed line where each starts, a band while it is ramped.
    ``ax``: the axes to draw on (a new figure when None). Returns the axes. Raises ValueError
    for results without output times.
    """
    _need_times(results)
    units = results.units
    times = np.asarray(results.times, dtype=np.float64)
    shown = times > 0.0  # a log axis has no day 0
    if points is None:
        last = np.asarray(results.total_at[:, -1], dtype=np.float64)
        rows = _spread(results.point_count, np.argsort(last, kind="stable"), _TIME_CURVES)
    else:
        rows = [_row_of(results, number) for number in points]
    if ax is None:
        _, ax = plt.subplots(figsize=(9.0, 5.5), layout="constrained")

    if problem is not None:
        for number, (start, end) in enumerate(_load_stages(problem), start=1):
            if end > start:
                ax.axvspan(max(start, times[shown].min() if shown.any() else start), end, color="tan", alpha=0.3,
                           linewidth=0)
            if start > 0.0:
                ax.axvline(start, color="saddlebrown", linestyle="--", linewidth=0.9)
            ax.annotate(f"S{number}", (max(start, times[shown].min()) if shown.any() else start, 1.0),
                        xycoords=("data", "axes fraction"), xytext=(2, -10), textcoords="offset points",
                        fontsize=8, color="saddlebrown")
    colours = plt.get_cmap("tab10")
    for n, p in enumerate(rows):
        settlement = np.asarray(results.total_at[p], dtype=np.float64)
        colour = colours(n % 10)
        label = f"point {int(results.number[p])}"
        ax.plot(times[shown], settlement[shown], marker="o", markersize=2.5, linewidth=1.3, color=colour, label=label)
        for when, marker in ((float(results.t50[p]), "o"), (float(results.t90[p]), "s")):
            if math.isfinite(when) and shown.any() and times[shown][0] <= when <= times[shown][-1]:
                at = float(np.interp(np.log(when), np.log(times[shown]), settlement[shown]))
                ax.plot([when], [at], marker=marker, markersize=7, markerfacecolor="white", markeredgecolor=colour,
                        markeredgewidth=1.5, linestyle="none")
    ax.plot([], [], marker="o", markerfacecolor="white", markeredgecolor="black", linestyle="none", label="t50")
    ax.plot([], [], marker="s", markerfacecolor="white", markeredgecolor="black", linestyle="none", label="t90")
    ax.set_xscale("log")
    ax.set_xlabel("time (days, log scale)")
    ax.set_ylabel(f"settlement ({units.settlement})")
    ax.set_ylim(bottom=0.0)
    ax.invert_yaxis()  # settlement downwards
    ax.grid(True, which="major", linewidth=0.3, alpha=0.5)
    ax.legend(loc="lower left", fontsize=8)
    if problem is not None:
        ax.set_title(_title(problem), fontsize=10)
    return ax


def isochrones(
    results: Results,
    point: int,
    times: Sequence[float] | None = None,
    problem: Problem | None = None,
    ax: Axes | None = None,
) -> Axes:
    """Excess pore pressure against depth (downwards) below one point, one line per output time.

    Needs results whose problem asked for pore pressures (``Consolidation.pore_pressures``).
    ``point``: the point's number, as for ``profile``. ``times``: output times
    (days) to draw, each the nearest output time; by default up to eight spread over the
    output times. Each sublayer's average pressure is drawn over its thickness, beside the
    final stress increase (dashed). With ``problem`` the layer boundaries are drawn. Returns
    the axes. Raises ValueError without pore pressures or for a number no point has.
    """
    _need_times(results)
    pressures = results.pore_pressure
    if pressures is None:
        raise ValueError("the results keep no pore pressures: set Consolidation.pore_pressures")
    point = _row_of(results, point)
    units = results.units
    all_times = np.asarray(results.times, dtype=np.float64)
    if times is None:
        chosen = _spread(all_times.size, np.arange(all_times.size), _TIME_CURVES)
    else:
        chosen = sorted({int(np.argmin(np.abs(all_times - float(t)))) for t in times})
    if ax is None:
        _, ax = plt.subplots(figsize=(8.5, 7.0), layout="constrained")

    tops = results.depth - results.thickness / 2
    bottoms = results.depth + results.thickness / 2
    edges = np.append(tops, bottoms[-1:]) if results.sublayer_count else np.zeros(1)

    def steps(values: npt.NDArray[np.float32]) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]:
        return np.repeat(np.asarray(values, dtype=np.float64), 2), np.column_stack((tops, bottoms)).ravel()

    if results.sublayer_count:
        x, y = steps(results.stress[point])
        ax.plot(x, y, color="black", linestyle="--", linewidth=1.0, label="stress increase, end of loading")
    colours = plt.get_cmap("viridis")
    for n, i in enumerate(chosen):
        if results.sublayer_count:
            x, y = steps(pressures[point, i])
            ax.plot(x, y, color=colours(n / max(1, len(chosen) - 1)), linewidth=1.3, label=f"{all_times[i]:g} days")
    if problem is not None:
        for layer in problem.layers:
            ax.axhline(layer.bottom_depth, color="saddlebrown", linewidth=0.8, linestyle=":")
    ax.set_xlabel(f"excess pore pressure ({units.pressure})")
    ax.set_ylabel(f"depth ({units.length})")
    ax.set_xlim(left=0.0)
    ax.set_ylim(float(edges[-1]), 0.0)  # depth downwards
    ax.grid(True, linewidth=0.3, alpha=0.5)
    ax.legend(loc="upper left", bbox_to_anchor=(1.02, 1.0), fontsize=8)  # beside the lines, never on them
    ax.set_title(f"point {int(results.number[point])}" + (f": {_title(problem)}" if problem is not None else ""),
                 fontsize=10)
    return ax


# Probability steps of an exceedance map: one scale for every limit, so maps compare.
_PROBABILITY_LEVELS = np.linspace(0.0, 100.0, 11)
# Pale where exceeding is unlikely, dark red where it is all but certain.
_PROBABILITY_COLOURS = "YlOrRd"


def _study_title(result: StudyResult) -> str:
    study = result.study
    return study.title.strip() or _title(study.problem)


def _sample_note(result: StudyResult) -> str:
    """How many samples the statistics hold: '60 samples', '57 of 60 samples, 3 rejected', ..."""
    note = f"{result.count} samples" if result.count == result.samples else f"{result.count} of {result.samples} samples"
    if result.rejected:
        note += f", {len(result.rejected)} rejected"
    if not result.completed:
        note += ", study interrupted"
    return note


def exceedance(result: StudyResult, limit: float, ax: Axes | None = None, contours: bool = True) -> Axes:
    """Plan of the probability (%) that the settlement exceeds ``limit`` (in or mm, the
    study's settlement unit), on ``ax`` (a new figure when None); returns the axes.

    The loads are drawn to scale as in ``plan``. When the study's points form a grid and
    ``contours`` is true, the probability is drawn as filled contours in 10 % steps, else
    each point is coloured by it (and labelled when there are few). The colour scale is
    always 0 to 100 %, so maps of different limits compare. The title names the limit, the
    samples and the study's time. Raises ValueError for a result with no samples and for a
    limit whose probability the study cannot tell (one not among its limits in a study too
    large to keep every value).
    """
    study = result.study
    units = study.units
    if result.count == 0:
        raise ValueError("the study has no samples in its statistics: nothing to map")
    if not math.isfinite(limit):
        raise ValueError(f"a settlement limit is a finite number, not {limit}")
    try:
        probability = 100.0 * np.asarray(result.exceedance(limit), dtype=np.float64)
    except ValueError as error:
        raise ValueError(f"no map of exceeding {limit:g} {units.settlement}: {error}") from None
    problem = study.problem
    x, y = result.x, result.y
    own_figure = ax is None
    if ax is None:
        ax = _figure_for(problem, x, y)

    bar_label = f"probability that the settlement exceeds {limit:g} {units.settlement} (%)"
    grid = grid_of(x, y) if contours else None
    if grid is not None:
        xs, ys, index = grid
        values = probability[index]
        filled = ax.contourf(xs, ys, values, levels=_PROBABILITY_LEVELS, cmap=_PROBABILITY_COLOURS, vmin=0.0,
                             vmax=100.0, zorder=1)
        # One line, where exceeding becomes more likely than not; labels on the steep bands
        # near the loads would crowd each other, and the colour bar gives every step.
        even = dict(color="black", linewidth=1.2, linestyle=":")
        ax.contour(xs, ys, values, levels=[50.0], colors=even["color"], linewidths=even["linewidth"],
                   linestyles=even["linestyle"], zorder=2)
        ax.plot([], [], label="50 % probability", **even)  # the contour's legend entry
        mappable = filled
        _mark_grid_points(ax, x, y, xs, ys)
    else:
        # The contours' steps, so a map of scattered points reads like one of a grid.
        steps = BoundaryNorm(_PROBABILITY_LEVELS, plt.get_cmap(_PROBABILITY_COLOURS).N)
        mappable = ax.scatter(x, y, c=probability, cmap=_PROBABILITY_COLOURS, norm=steps, s=40, edgecolors="black",
                              linewidths=0.6, zorder=4, label="settlement points")
        if len(x) <= _LABELLED_POINTS:
            for px, py, value in zip(x, y, probability):
                ax.annotate(f"{value:.0f} %", (px, py), xytext=(4, 4), textcoords="offset points", fontsize=7,
                            zorder=5)
    ax.figure.colorbar(mappable, ax=ax, label=bar_label, ticks=_PROBABILITY_LEVELS, shrink=0.85, pad=0.02)

    when = f" at {study.time:g} days" if study.time is not None else ""
    title = (f"{_study_title(result)}\nprobability that the settlement{when} exceeds {limit:g} {units.settlement} "
             f"({_sample_note(result)})")
    _finish_plan(ax, problem, x, y, title, own_figure)
    return ax


_LOW_COLOUR = "tab:blue"
_HIGH_COLOUR = "tab:orange"
# A variation's row: the low run's bar above its middle, the high run's below.
_ROW_OFFSETS = (-0.18, 0.18)


def _sample_value(value: float, factor: bool) -> str:
    return f"× {value:.3g}" if factor else f"{value:.4g}"


def tornado(result: StudyResult, point: int | None = None, ax: Axes | None = None, top: int | None = None) -> Axes:
    """The one-at-a-time sensitivity at one point, as a tornado chart; returns the axes.

    ``point`` is a point number as the study numbers its points (``result.numbers``), or
    None for the point of the largest reference settlement. Each variation is a row: a bar
    from the reference settlement (every variation at its median) to the settlement with
    the variation at its low quantile, another to its high quantile; the largest swing on
    top, each row labelled with the variation's name and its two sample values (a factor
    shown as × f). ``top`` keeps the N largest swings. A run that broke a rule has no bar:
    a hatched stub at the reference marked "no result", its rule in the legend. ``ax``: the
    axes to draw on (a new figure when None). Raises ValueError for a result without
    sensitivity runs, for a point number the study lacks, and when the reference run itself
    broke a rule.
    """
    study = result.study
    units = study.units
    if not result.sensitivity or study.sensitivity is None:
        raise ValueError("the study ran no sensitivity runs (its document sets \"sensitivity\": false)")
    numbers = result.numbers
    index = result.sensitivity_row if point is None else result.row_of(point)
    if top is not None and top < 1:
        raise ValueError(f"top keeps the N largest swings: N is 1 or more, not {top}")
    if result.reference is None or not math.isfinite(float(result.reference[index])):
        raise ValueError("the reference run (every variation at its median) broke a rule: nothing to swing about")
    reference = float(result.reference[index])
    entries = result._ranking_at(index)[:top]
    factors = {v.item: v.factor for v in study.variations}
    quantiles = (study.sensitivity.low, study.sensitivity.high)
    ends = np.array([[e.low[index], e.high[index]] for e in entries], dtype=np.float64).reshape(-1, 2)
    missing = int(np.isnan(ends).sum())

    if ax is None:
        _, ax = plt.subplots(figsize=(9.0, 2.6 + 0.62 * len(entries) + 0.2 * missing), layout="constrained")
    rows = np.arange(len(entries), dtype=np.float64)
    known = ends[np.isfinite(ends)]
    span = max(float(np.ptp(np.append(known, reference))), abs(reference) * 0.02, 1e-6)
    # Enough decimals to tell the bars' ends apart: three significant digits of the span.
    decimals = max(0, 2 - math.floor(math.log10(span)))
    stub = 0.04 * span
    sides = ("low", "high")
    for column, colour in enumerate((_LOW_COLOUR, _HIGH_COLOUR)):
        settlement = ends[:, column]
        drawn = np.isfinite(settlement)
        ax.barh(rows[drawn] + _ROW_OFFSETS[column], settlement[drawn] - reference, left=reference, height=0.36,
                color=colour, edgecolor="black", linewidth=0.5, zorder=3,
                label=f"{sides[column]}: the variation at its {100 * quantiles[column]:g} % quantile")
        for row, value in zip(rows[drawn], settlement[drawn]):
            right = value >= reference
            ax.annotate(f"{value:.{decimals}f}", (value, row + _ROW_OFFSETS[column]), xytext=(3 if right else -3, 0),
                        textcoords="offset points", ha="left" if right else "right", va="center", fontsize=7,
                        zorder=4)
    for row, entry, (low, high) in zip(rows, entries, ends):
        for column, (value, other, reason) in enumerate(((low, high, entry.low_reason),
                                                         (high, low, entry.high_reason))):
            if math.isfinite(value):
                continue
            # A hatched stub of the run's colour, on the side away from the other run's bar.
            side = -1.0 if math.isfinite(other) and other >= reference else 1.0
            ax.barh([row + _ROW_OFFSETS[column]], [side * stub], left=reference, height=0.36, color="white",
                    edgecolor=(_LOW_COLOUR, _HIGH_COLOUR)[column], hatch="////", linewidth=0.8, zorder=3,
                    label=f"no result, {entry.name} {sides[column]}: {reason or 'the run broke a rule'}")
            ax.annotate("no result", (reference + side * stub, row + _ROW_OFFSETS[column]), xytext=(3 * side, 0),
                        textcoords="offset points", ha="left" if side > 0 else "right", va="center", fontsize=7,
                        style="italic", color="dimgray", zorder=4)
    ax.axvline(reference, color="black", linewidth=1.0, zorder=2,
               label=f"reference, every variation at its median: {reference:.{decimals}f} {units.settlement}")

    labels = [f"{e.name}\nlow {_sample_value(e.low_value, factors.get(e.item, False))}  |  "
              f"high {_sample_value(e.high_value, factors.get(e.item, False))}" for e in entries]
    ax.set_yticks(rows, labels, fontsize=8)
    ax.set_ylim(len(entries) - 0.4, -0.6)  # the largest swing on top
    ax.set_xlim(min(known.min(initial=reference), reference) - 0.15 * span,
                max(known.max(initial=reference), reference) + 0.15 * span)
    ax.set_xlabel(f"settlement ({units.settlement})")
    ax.grid(True, axis="x", linewidth=0.3, alpha=0.5)
    # Below the x axis label, clear of the bars whatever their length.
    below = ax.transAxes + ScaledTranslation(0.0, -0.5, ax.figure.dpi_scale_trans)
    ax.legend(loc="upper center", bbox_to_anchor=(0.5, 0.0), bbox_transform=below, ncol=1, fontsize=8,
              frameon=False)
    x, y = float(result.x[index]), float(result.y[index])
    when = f" at {study.time:g} days" if study.time is not None else ""
    ax.set_title(f"{_study_title(result)}\nsensitivity of the settlement{when} at point {int(numbers[index])} "
                 f"(x = {x:.4g} {units.length}, y = {y:.4g} {units.length})", fontsize=10)
    return ax

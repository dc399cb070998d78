"""Plots on the Agg backend: the artists a plan and a profile must hold."""

from __future__ import annotations

import math

import matplotlib.pyplot as plt
import numpy as np
import pytest
from matplotlib.collections import PathCollection
from matplotlib.contour import QuadContourSet
from matplotlib.patches import Polygon

import morvex
import morvex.plot
from conftest import EMBANKMENT, WAREHOUSE


@pytest.fixture(scope="module")
def warehouse() -> morvex.Problem:
    return morvex.read_legacy(WAREHOUSE)


@pytest.fixture(autouse=True)
def close_figures():
    yield
    plt.close("all")


def load_patches(ax) -> list[Polygon]:
    return [patch for patch in ax.patches if isinstance(patch, Polygon)]



def test_plan_of_a_grid_has_contours_colour_bar_and_loads(warehouse):
    grid = morvex.with_grid(warehouse, np.linspace(-40.0, 140.0, 30), np.linspace(-40.0, 60.0, 20))
    results = morvex.analyse(grid)
    ax = morvex.plot.plan(grid, results)
    figure = ax.figure
    [colour_bar_axes] = [a for a in figure.axes if a is not ax]
    assert colour_bar_axes.get_ylabel() == "total settlement (in)"
    # The bar shows the filled contours of the totals, drawn on the plan.
    filled = colour_bar_axes._colorbar.mappable
    assert isinstance(filled, QuadContourSet) and filled.filled and filled.axes is ax
    assert filled.levels[0] <= results.total.min() and filled.levels[-1] >= results.total.max()
    assert set(filled.collections) <= set(ax.collections)
    assert ax.get_xlabel() == "x (ft)" and ax.get_ylabel() == "y (ft)"
    assert ax.get_title().startswith("WAREHOUSE, TANK AND BASEMENT")
    assert ax.get_aspect() == 1.0
    assert len(load_patches(ax)) == len(warehouse.areas) + len(warehouse.pile_groups)
    labels = figure.legends[0].get_texts()
    assert any(text.get_text() == "settlement points: grid of 30 × 20" for text in labels)
    assert any(text.get_text().startswith("largest settlement: ") for text in labels)
    figure.canvas.draw()  # renders without error


def test_loads_are_drawn_to_scale(warehouse):
    ax = morvex.plot.plan(warehouse)
    labels = {text.get_text() for text in ax.texts}
    patches = load_patches(ax)
    areas = warehouse.areas
    # W2: 24 x 12 turned by atan(0.5); its corners are the engine's.
    w2 = patches[1].get_xy()[:4]
    s = 0.5
    c, n = 1 / math.sqrt(s * s + 1), s / math.sqrt(s * s + 1)
    expected = [(60 - 12 * c + 6 * n, 10 - 12 * n - 6 * c), (60 + 12 * c + 6 * n, 10 + 12 * n - 6 * c),
                (60 + 12 * c - 6 * n, 10 + 12 * n + 6 * c), (60 - 12 * c - 6 * n, 10 - 12 * n + 6 * c)]
    np.testing.assert_allclose(w2, expected, atol=1e-9)
    # T1: a circle of diameter x_length = 40.
    t1 = patches[2].get_xy()
    np.testing.assert_allclose(np.hypot(t1[:, 0] - areas[2].x, t1[:, 1] - areas[2].y), 20.0)
    # The pile group's 8 x 8 footprint, hatched.
    pile = patches[4]
    np.testing.assert_allclose(np.ptp(pile.get_xy(), axis=0), [8.0, 8.0])
    assert pile.get_hatch()
    assert {"W1", "W2", "T1", "B1", "P1"} <= labels


def test_plan_of_scattered_points_colours_and_labels_them(warehouse):
    results = morvex.analyse(warehouse)
    ax = morvex.plot.plan(warehouse, results)
    [marks] = [c for c in ax.collections if isinstance(c, PathCollection)]
    assert len(marks.get_offsets()) == 9
    np.testing.assert_array_equal(marks.get_array(), results.total)
    assert len(ax.figure.axes) == 2  # the colour bar
    assert f"{results.total[8]:.3g}" in {text.get_text() for text in ax.texts}


def test_plan_without_contours_or_results(warehouse):
    grid = morvex.with_grid(warehouse, np.linspace(0.0, 100.0, 5), np.linspace(0.0, 50.0, 4))
    ax = morvex.plot.plan(grid, morvex.analyse(grid), contours=False)
    [marks] = [c for c in ax.collections if isinstance(c, PathCollection)]
    assert len(marks.get_offsets()) == 20
    _, ax = plt.subplots()
    assert morvex.plot.plan(warehouse, ax=ax) is ax
    [points] = [line for line in ax.lines if line.get_label() == "settlement points"]
    assert len(points.get_xdata()) == 9
    assert len(ax.figure.axes) == 1  # nothing to colour: no bar


def test_grid_of_finds_grids_in_any_order():
    x, y = np.meshgrid([1.0, 2.0, 3.0], [5.0, 7.0])
    order = np.array([4, 0, 5, 2, 1, 3])
    xs, ys, index = morvex.plot.grid_of(x.ravel()[order], y.ravel()[order])
    np.testing.assert_array_equal(xs, [1.0, 2.0, 3.0])
    np.testing.assert_array_equal(ys, [5.0, 7.0])
    np.testing.assert_array_equal(x.ravel()[order][index], x)
    assert morvex.plot.grid_of(np.array([1.0, 2.0, 1.0, 1.0]), np.array([5.0, 5.0, 7.0, 7.0])) is None  # (1, 7) twice
    assert morvex.plot.grid_of(np.array([1.0, 2.0]), np.array([5.0, 5.0])) is None                    # one row


def test_profile_draws_stress_and_settlement_downwards(warehouse):
    results = morvex.analyse(warehouse)
    point = 3  # starts at layer 2
    figure = morvex.plot.profile(results, point, problem=warehouse)
    stress_ax, settle_ax = figure.axes
    assert stress_ax.get_xlabel() == "stress increase (ksf)" and stress_ax.get_ylabel() == "depth (ft)"
    assert settle_ax.get_xlabel() == "settlement (in)"
    top, bottom = stress_ax.get_ylim()
    assert top > bottom == 0.0  # depth grows downwards
    [levels] = [line for line in stress_ax.lines if line.get_label() == "at each level"]
    np.testing.assert_array_equal(levels.get_xdata(), results.level_stress[point])
    [movement] = [line for line in settle_ax.lines if line.get_label() == "settlement of the soil below"]
    assert movement.get_xdata()[0] == pytest.approx(results.total[point], rel=1e-5)
    assert "total settlement" in figure._suptitle.get_text()
    with pytest.raises(IndexError):
        morvex.plot.profile(results, 9)


@pytest.fixture(scope="module")
def embankment() -> tuple[morvex.Problem, morvex.Results]:
    problem = morvex.read_json(EMBANKMENT)
    consolidation = problem.consolidation
    consolidation.pore_pressures = True
    problem.consolidation = consolidation
    return problem, morvex.analyse(problem)


def test_settlement_time_draws_each_point_downwards_on_log_time_with_its_marks(embankment):
    problem, results = embankment
    ax = morvex.plot.settlement_time(results, problem=problem)
    curves = [line for line in ax.lines if line.get_label().startswith("point")]
    assert [line.get_label() for line in curves] == [f"point {n}" for n in (4, 3, 2, 1)]  # least to most
    for line, p in zip(curves, (3, 2, 1, 0)):
        np.testing.assert_array_equal(line.get_ydata(), results.total_at[p].astype(np.float64))
    assert ax.get_xscale() == "log"
    bottom, top = ax.get_ylim()
    assert bottom > top  # settlement grows downwards
    # A t50 and a t90 mark per point, each on its curve's level between the output times.
    marks = [line for line in ax.lines if line.get_label().startswith("_") and len(line.get_xdata()) == 1]
    assert len(marks) == 2 * results.point_count
    assert {float(line.get_xdata()[0]) for line in marks} == {float(t) for t in (*results.t50, *results.t90)}
    # The two stages: S1 ramped from day 0, S2 from day 150.
    assert [text.get_text() for text in ax.texts] == ["S1", "S2"]
    assert any(line.get_xdata()[0] == 150.0 for line in ax.lines if line.get_linestyle() == "--")


def test_settlement_time_picks_eight_of_many_points_and_refuses_results_without_times(embankment, warehouse):
    problem, _ = embankment
    many = morvex.with_grid(problem, np.linspace(-30.0, 30.0, 5), np.linspace(-10.0, 10.0, 4))
    results = morvex.analyse(many)
    ax = morvex.plot.settlement_time(results)
    assert len([line for line in ax.lines if line.get_label().startswith("point")]) == 8
    with pytest.raises(ValueError, match="no time analysis"):
        morvex.plot.settlement_time(morvex.analyse(warehouse))
    with pytest.raises(IndexError):
        morvex.plot.settlement_time(results, points=[results.point_count])


def test_isochrones_draw_each_sublayers_pore_pressure_at_the_chosen_times(embankment):
    problem, results = embankment
    ax = morvex.plot.isochrones(results, 0, times=[10.0, 240.0, 1e9], problem=problem)
    labels = [line.get_label() for line in ax.lines if line.get_label().endswith("days")]
    assert labels == ["10 days", "240 days", "18250 days"]  # 1e9: the nearest output time
    at240 = [line for line in ax.lines if line.get_label() == "240 days"][0]
    index = int(np.flatnonzero(results.times == 240.0)[0])
    np.testing.assert_array_equal(at240.get_xdata()[::2], results.pore_pressure[0, index].astype(np.float64))
    bottom, top = ax.get_ylim()
    assert top == 0.0 and bottom == pytest.approx(16.0)
    plain = morvex.analyse(morvex.read_json(EMBANKMENT))
    with pytest.raises(ValueError, match="pore pressures"):
        morvex.plot.isochrones(plain, 0)

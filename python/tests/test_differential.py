"""morvex.differential: angular distortion between neighbours and the rigid tilt of each load,
the same numbers and bytes as the command line's differential outputs."""

from __future__ import annotations

import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

import morvex
from conftest import WAREHOUSE


@pytest.fixture(scope="module")
def warehouse() -> morvex.Problem:
    return morvex.read_legacy(WAREHOUSE)


@pytest.fixture(scope="module")
def grid(warehouse) -> morvex.Problem:
    # 5 ft spacing over the slab W1 (x 5..35, y -10..10) and around it.
    return morvex.with_grid(warehouse, np.arange(0.0, 45.0, 5.0), np.arange(-15.0, 20.0, 5.0))


@pytest.fixture(scope="module")
def grid_results(grid) -> morvex.Results:
    return morvex.analyse(grid)


def test_grid_pairs_are_the_differences_of_the_totals_over_the_spacing(grid, grid_results):
    found = morvex.differential(grid, grid_results, limits=["1/500", 1 / 300])
    assert found.grid_shape == (9, 7)
    pairs = found.pairs
    assert len(pairs.distortion) == 8 * 7 + 9 * 6
    assert set(pairs.along) == {"x", "y"}
    total = dict(zip(grid_results.number.tolist(), grid_results.total.tolist()))
    difference = np.array([total[b] - total[a] for a, b in zip(pairs.from_point, pairs.to_point)], np.float32)
    np.testing.assert_array_equal(pairs.difference, difference)
    # 5 ft apart, settlements in inches: the ratio is |difference| / 60, rounded once to float.
    np.testing.assert_array_equal(pairs.length, np.float32(5.0))
    np.testing.assert_array_equal(pairs.distortion, (np.abs(difference.astype(np.float64)) / 60.0).astype(np.float32))
    assert found.limits == (1 / 500, 1 / 300)
    expected = (pairs.distortion > np.float32(1 / 500)).astype(int) + (pairs.distortion > np.float32(1 / 300))
    np.testing.assert_array_equal(pairs.limits_exceeded, expected)
    assert found.largest() == pytest.approx(float(pairs.distortion.max()))


def test_diagonals_only_when_asked(grid, grid_results):
    found = morvex.differential(grid, grid_results, diagonals=True)
    assert found.diagonals
    assert np.count_nonzero(found.pairs.along == "diagonal") == 2 * 8 * 6


def test_rigid_loads_fit_the_points_under_them(grid, grid_results):
    loads = {load.load: load for load in morvex.differential(grid, grid_results).loads}
    assert list(loads) == ["W1", "W2", "T1", "B1", "PG1"]
    slab = loads["W1"]
    assert slab.kind == "area" and slab.fitted and slab.reason == ""
    assert len(slab.points) == 7 * 5  # x 5..35, y -10..10, every 5 ft, edges included
    under = np.isin(grid_results.number, slab.points)
    assert slab.mean == pytest.approx(float(np.mean(grid_results.total[under].astype(np.float64))), rel=1e-6)
    # The tilt is the plane's steepest slope (in/ft) over 12, towards its direction.
    assert slab.tilt == pytest.approx(np.hypot(slab.gradient_x, slab.gradient_y) / 12.0, rel=1e-6)
    angle = np.radians(slab.direction)
    assert np.cos(angle) * slab.gradient_y == pytest.approx(np.sin(angle) * slab.gradient_x, abs=1e-7)
    group = loads["PG1"]  # at (-30, 40), away from the grid
    assert group.kind == "pile group" and not group.fitted
    assert group.reason == "no point under it: a plane needs 3 not on one line"
    assert np.isnan(group.mean) and np.isnan(group.tilt)


def test_sections_are_sampled_analysed_and_their_steps_measured(warehouse):
    results = morvex.analyse(warehouse)
    found = morvex.differential(warehouse, results, sections=[[(0.0, 0.0), (40.0, 0.0), (40.0, 20.0)]], step=10.0)
    assert found.grid_shape is None and len(found.pairs.distortion) == 0
    (section,) = found.sections
    np.testing.assert_array_equal(section.station, [0, 10, 20, 30, 40, 50, 60])
    np.testing.assert_array_equal(section.x, [0, 10, 20, 30, 40, 40, 40])
    # The samples are analysed like points from the first layer: those at the example's own
    # points (0, 0), (20, 0) and (40, 0) give their totals.
    np.testing.assert_array_equal(section.settlement[[0, 2, 4]], results.total[:3])
    np.testing.assert_array_equal(section.pairs.from_point, [1, 2, 3, 4, 5, 6])
    np.testing.assert_array_equal(section.pairs.distortion,
                                  (np.abs(np.diff(section.settlement).astype(np.float64)) / 120.0).astype(np.float32))


@pytest.mark.parametrize(
    "arguments, error",
    [
        ({"limits": ["1/0"]}, "ratio such as 1/500"),
        ({"limits": [2.0]}, "above 0 and below 1"),
        ({"sections": [[(0.0, 0.0)]]}, "two or more vertices"),
        ({"sections": [[0.0, 1.0, 2.0]]}, "shape \\(n, 2\\)"),
        ({"sections": [[(0.0, 0.0), (10.0, 0.0)]], "step": 0.0}, "step must be a length above 0"),
        ({"sections": [[(0.0, 0.0), (100.0, 0.0)]], "step": 0.001}, "at most 10000"),
    ],
)
def test_bad_arguments_are_refused(warehouse, arguments, error):
    results = morvex.analyse(warehouse)
    with pytest.raises(ValueError, match=error):
        morvex.differential(warehouse, results, **arguments)


def test_results_of_another_problem_are_refused(warehouse, grid_results):
    with pytest.raises(ValueError, match="the results are of 63 points; the problem has 9"):
        morvex.differential(warehouse, grid_results)


def test_outputs_are_the_command_lines(cli, tmp_path: Path, warehouse):
    arguments = ["--section", "-10,0 130,0", "--distortion-limit", "1/500", "--distortion-limit", "1/300"]
    subprocess.run([str(cli), "run", str(WAREHOUSE), "--outdir", str(tmp_path), "--csv", "--svg", "-q"] + arguments,
                   check=True)
    found = morvex.differential(warehouse, morvex.analyse(warehouse), sections=[[(-10, 0), (130, 0)]],
                                limits=["1/500", "1:300"])
    assert found.distortion_csv() == (tmp_path / "warehouse.distortion.csv").read_text()
    assert found.sections_csv() == (tmp_path / "warehouse.sections.csv").read_text()
    assert found.rigid_csv() == (tmp_path / "warehouse.rigid.csv").read_text()
    assert found.svg() == (tmp_path / "warehouse.distortion.svg").read_text()


def test_the_warehouse_example_script_draws_its_map(tmp_path: Path):
    from conftest import SOURCE_DIR

    script = SOURCE_DIR / "examples" / "python" / "warehouse_distortion.py"
    done = subprocess.run([sys.executable, str(script), "--svg", str(tmp_path / "map.svg")], capture_output=True,
                          text=True, check=True, timeout=300)
    svg = (tmp_path / "map.svg").read_text()
    assert svg.startswith("<?xml") and "W1: tilt 1/" in svg and "beyond 1/300" in svg
    # Each load with a plane is reported with its tilt; the pile group, with one grid point
    # under it, has none.
    assert "W1: mean" in done.stdout and "T1: mean" in done.stdout
    assert "PG1: no plane, 1 point under it" in done.stdout

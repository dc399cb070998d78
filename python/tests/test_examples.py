"""Every bundled example through Python gives the totals of the legacy run's plot file to
the last printed digit, and the list-directed form used to compare is checked on the same
records (the x and y beside each total)."""

from __future__ import annotations

import os
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

import morvex
from conftest import EXAMPLES, SOURCE_DIR
from plotfile import list_directed, plot_point_records

GOLDEN_CASES = sorted(path.parent for path in SOURCE_DIR.glob("tests/golden/*/names.dat"))


def golden_status(case: Path) -> int:
    return int((case / "expected" / "status.txt").read_text().split()[0])


def golden_files(case: Path) -> tuple[Path, Path]:
    """The case's input data file and its expected plot file, named by names.dat."""
    records = (case / "names.dat").read_text().splitlines()
    return case / records[4].strip(), case / "expected" / records[6].strip()


def records_of(results: morvex.Results) -> list[str]:
    return [list_directed(x) + list_directed(y) + list_directed(total)
            for x, y, total in zip(results.x, results.y, results.total)]


def test_there_are_examples():
    assert len(EXAMPLES) >= 3


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda path: path.parent.name)
def test_example_totals_match_the_command_line_plot_file(example: Path, cli: Path, tmp_path: Path):
    plot = tmp_path / "run.plt"
    run = subprocess.run([str(cli), str(example), "--report", str(tmp_path / "run.out"), "--plot", str(plot),
                          "--log", str(tmp_path / "run.log")], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    results = morvex.analyse(morvex.read_legacy(example))
    assert results.total.dtype == np.float32
    assert records_of(results) == plot_point_records(plot)


@pytest.mark.parametrize("case", [c for c in GOLDEN_CASES if golden_status(c) == 0], ids=lambda path: path.name)
def test_golden_totals_match_the_expected_plot_file(case: Path):
    data, plot = golden_files(case)
    for threads in (1, 0):
        results = morvex.analyse(morvex.read_legacy(data), threads=threads)
        assert records_of(results) == plot_point_records(plot)


# The data error behind each failing golden case's run status.
STATUS_KINDS = {
    11: morvex.DiagnosticKind.CURVE_TOO_LONG,
    12: morvex.DiagnosticKind.BAD_SHAPE,
    13: morvex.DiagnosticKind.CURVE_PRESSURE,
}


@pytest.mark.parametrize("case", [c for c in GOLDEN_CASES if golden_status(c) != 0], ids=lambda path: path.name)
def test_golden_data_errors_raise_input_error(case: Path):
    data, _ = golden_files(case)
    with pytest.raises(morvex.InputError) as raised:
        morvex.read_legacy(data)
    assert STATUS_KINDS[golden_status(case)] in {error.kind for error in raised.value.errors}


@pytest.mark.parametrize("value, text", [
    # From the golden plot files and the list-directed writer's own comments.
    (0.0, "  0.0000000E+00"),
    (1.5, "   1.500000    "),
    (-0.25, " -0.2500000    "),
    (12345678.0, "  1.2345678E+07"),
    (0.05, "  5.0000000E-02"),
    (9999999.0, "   9999999.    "),
    (np.inf, "*" * 15),
])
def test_list_directed_form(value, text):
    assert list_directed(np.float32(value)) == text


@pytest.mark.parametrize("script, args, made", [
    ("build_problem.py", ["--outdir", "site", "--png", "profile.png"],
     ["site/site.out", "site/site.svg", "site/site.json", "profile.png"]),
    ("embankment_time.py", ["--time-png", "time.png", "--isochrones-png", "iso.png"], ["time.png", "iso.png"]),
    ("grid_plan.py", ["--png", "plan.png", "--size", "20"], ["plan.png"]),
    ("study_plots.py", ["--samples", "40", "--exceedance", "exceeds.png", "--tornado", "tornado.png"],
     ["exceeds.png", "tornado.png"]),
], ids=lambda value: value if isinstance(value, str) else None)
def test_python_examples_run(script: str, args: list[str], made: list[str], tmp_path: Path):
    environment = dict(os.environ, PYTHONPATH=str(Path(morvex.__file__).parents[1]))
    run = subprocess.run([sys.executable, str(SOURCE_DIR / "examples" / "python" / script), *args], cwd=tmp_path,
                         env=environment, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    for name in made:
        assert (tmp_path / name).stat().st_size > 0, name
    if script == "build_problem.py":
        # The report it wrote is of the problem as edited: the heavier tank, the added point.
        problem = morvex.read_json(tmp_path / "site" / "site.json")
        assert problem.areas[1].loading == 130.0 and problem.points[-1].number == 50
        assert "largest settlement" in run.stdout

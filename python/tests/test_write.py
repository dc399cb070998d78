"""morvex.write: the files of a problem built in code, the same bytes as the command line's for
the same problem given as a JSON file, each written whole or not at all."""

from __future__ import annotations

import os
import re
import subprocess
from pathlib import Path

import pytest

import morvex
from conftest import EMBANKMENT, WAREHOUSE
from test_model import tanks_problem

DATE_LINE = re.compile(rb"^.*(January|February|March|April|May|June|July|August|September|October|November|December)"
                       rb" .*$", re.MULTILINE)


def without_date(report: bytes) -> bytes:
    return DATE_LINE.sub(b"", report)


@pytest.mark.parametrize("make", [tanks_problem, lambda: morvex.read_legacy(WAREHOUSE),
                                  lambda: morvex.read_json(EMBANKMENT)], ids=["built", "warehouse", "embankment"])
def test_the_files_are_the_command_lines(make, cli: Path, tmp_path: Path):
    problem = make()
    written = morvex.write(problem, outdir=tmp_path / "py", name="site")
    timed = problem.consolidation is not None
    suffixes = [".json", ".out", ".plt", ".log", ".points.csv", ".sublayers.csv", *([".time.csv"] if timed else []),
                ".results.json", ".svg", *([".time.svg"] if timed else [])]
    assert written == [tmp_path / "py" / f"site{suffix}" for suffix in suffixes]
    assert morvex.read_json(written[0]) == problem
    # The command line run on the problem's JSON document that write() wrote, into another folder.
    subprocess.run([cli, "run", written[0], "--outdir", tmp_path / "cli", "--csv", "--json", "--svg", "-q"],
                   check=True)
    for path in written[1:]:
        ours, theirs = path.read_bytes(), (tmp_path / "cli" / path.name).read_bytes()
        if path.suffix == ".out":
            assert b"Name of input data file     : site.json" in ours
            ours, theirs = without_date(ours), without_date(theirs)
        assert ours == theirs, path.name
    assert sorted(os.listdir(tmp_path / "py")) == sorted(path.name for path in written)  # no temporary left


def test_formats_and_given_results(tmp_path: Path):
    problem = morvex.read_legacy(WAREHOUSE)
    results = morvex.analyse(problem)
    assert morvex.write(problem, results, outdir=tmp_path, name="w", formats=["csv"]) == [
        tmp_path / "w.points.csv", tmp_path / "w.sublayers.csv"]
    assert morvex.write(problem, results, tmp_path, "w", "svg") == [tmp_path / "w.svg"]
    with pytest.raises(ValueError, match="unknown output format 'pdf'"):
        morvex.write(problem, results, outdir=tmp_path, formats=["csv", "pdf"])
    with pytest.raises(ValueError, match="not this problem's"):
        morvex.write(morvex.with_grid(problem, [0.0], [0.0]), results, outdir=tmp_path)
    with pytest.raises(ValueError, match="without a folder"):
        morvex.write(problem, results, outdir=tmp_path, name="sub/w")


def test_nothing_is_written_for_a_problem_with_data_errors_or_a_path_taken(tmp_path: Path):
    problem = morvex.read_legacy(WAREHOUSE)
    problem.layers[1].curve = 42
    with pytest.raises(morvex.InputError):
        morvex.write(problem, outdir=tmp_path)
    assert os.listdir(tmp_path) == []
    problem.layers[1].curve = 2
    (tmp_path / "site.out").write_bytes(b"earlier")
    (tmp_path / "site.svg").mkdir()  # a folder where an output goes: refused before anything is written
    with pytest.raises(OSError, match="not a regular file"):
        morvex.write(problem, outdir=tmp_path, name="site")
    assert sorted(os.listdir(tmp_path)) == ["site.out", "site.svg"]
    assert (tmp_path / "site.out").read_bytes() == b"earlier"


def test_a_file_that_fails_midway_leaves_the_earlier_one_and_says_what_was_written(tmp_path: Path, monkeypatch):
    problem = morvex.read_legacy(WAREHOUSE)
    (tmp_path / "w.log").write_bytes(b"earlier log")
    real_replace = os.replace

    def full_disk_at_the_log(source, target):
        if str(target).endswith(".log"):
            raise OSError(28, "No space left on device")
        real_replace(source, target)

    monkeypatch.setattr(os, "replace", full_disk_at_the_log)
    with pytest.raises(OSError, match="No space left") as raised:
        morvex.write(problem, outdir=tmp_path, name="w", formats=["report"])
    assert any(f"{tmp_path / 'w.plt'}; {tmp_path / 'w.log'} and the files after it were not written" in note
               for note in raised.value.__notes__)
    assert sorted(os.listdir(tmp_path)) == ["w.log", "w.out", "w.plt"]  # no temporary left
    assert (tmp_path / "w.log").read_bytes() == b"earlier log"

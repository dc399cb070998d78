"""Studies: the study document's checks, the statistics against closed forms, their
independence of batching, and runs on a local Dask cluster of worker processes (equal to a
local run, undisturbed by a worker killed midway, interrupted)."""

from __future__ import annotations

import json
import os
import signal
import threading
from pathlib import Path
from statistics import NormalDist

import distributed
import numpy as np
import pytest

import morvex
import morvex.study as ms
from morvex.study._statistics import Tally

from conftest import WAREHOUSE

# One clay layer under a circular load, its curve linear (a negative slope: strain per ksf):
# the settlement is proportional to the slope.
LINEAR = {
    "format": "morvex-problem", "version": 1, "title": ["LINEAR CLAY", ""], "unitSystem": "US",
    "layers": [{"number": 1, "bottomDepth": 10.0, "unitWeight": 120.0, "curve": 1}],
    "curves": [{"number": 1, "title": "CLAY", "slope": -0.01}],
    "points": [{"number": 1, "x": 0.0, "y": 0.0}, {"number": 2, "x": 12.0, "y": 0.0}],
    "areas": [{"id": "C", "shape": "circle", "x": 0.0, "y": 0.0, "xLength": 20.0, "loading": 2.0}],
}


def study_of(problem: dict, variations: list[dict], **more) -> dict:
    return {"format": "morvex-study", "version": 1, "problem": problem, "samples": more.pop("samples", 2000),
            "seed": 7, "variations": variations, **more}


def same_statistics(a: ms.StudyResult, b: ms.StudyResult, limits=(), quantiles=(0.1, 0.5, 0.9)) -> None:
    for name in ("mean", "std", "minimum", "maximum"):
        assert np.array_equal(getattr(a, name), getattr(b, name)), name
    for q in quantiles:
        assert np.array_equal(a.quantile(q), b.quantile(q)), q
    for limit in limits:
        assert np.array_equal(a.exceedance(limit), b.exceedance(limit)), limit
    assert a.rejected == b.rejected
    assert a.count == b.count


@pytest.mark.parametrize("sampling", ["latin-hypercube", "monte-carlo"])
def test_a_normal_slope_gives_a_normal_settlement(sampling: str) -> None:
    base = morvex.analyse(morvex.read_json_text(json.dumps(LINEAR))).total.astype(np.float64)
    cov = 0.1
    result = ms.run(study_of(LINEAR, [{"item": "/curves/0/slope", "distribution": "normal", "factor": True,
                                       "mean": 1.0, "sd": cov}],
                             sampling=sampling, limits=[float(base[0])], sensitivity=False))
    assert result.count == 2000 and not result.rejected and result.completed
    # Closed form: S = S0 f with f ~ N(1, cov): mean S0, sd cov S0, P(S > S0) = 1/2.
    tolerance = 0.004 if sampling == "latin-hypercube" else 0.01
    np.testing.assert_allclose(result.mean, base, rtol=tolerance)
    np.testing.assert_allclose(result.std, cov * base, rtol=0.05)
    assert abs(result.exceedance(float(base[0]))[0] - 0.5) < 0.03
    for q in (0.1, 0.9):
        np.testing.assert_allclose(result.quantile(q), base * (1 + cov * NormalDist().inv_cdf(q)), rtol=0.01)
    # The statistics are those of the drawn factors, scaled: the engine is linear here.
    factors = ms.load(study_of(LINEAR, [{"item": "/curves/0/slope", "distribution": "normal", "factor": True,
                                         "mean": 1.0, "sd": cov}], sampling=sampling)).sample_values()[:, 0]
    np.testing.assert_allclose(result.mean, base * factors.mean(), rtol=1e-6)
    np.testing.assert_allclose(result.std, base * factors.std(ddof=1), rtol=1e-5)


@pytest.mark.parametrize("variation, mean, sd, bounds", [
    ({"distribution": "lognormal", "median": 2.0, "cov": 0.3}, 2.0 * np.exp(0.5 * np.log1p(0.09)),
     2.0 * np.exp(0.5 * np.log1p(0.09)) * 0.3, (0, np.inf)),
    ({"distribution": "uniform", "low": 1.0, "high": 3.0}, 2.0, 2.0 / np.sqrt(12.0), (1.0, 3.0)),
    ({"distribution": "triangular", "low": 1.0, "mode": 1.5, "high": 3.0}, 5.5 / 3.0,
     np.sqrt((1 + 2.25 + 9 - 1.5 - 3 - 4.5) / 18.0), (1.0, 3.0)),
    ({"distribution": "normal", "mean": 0.0, "sd": 1.0, "min": 0.0}, np.sqrt(2 / np.pi),
     np.sqrt(1 - 2 / np.pi), (0.0, np.inf)),
])
def test_distributions_draw_their_moments_within_their_bounds(variation, mean, sd, bounds) -> None:
    study = ms.load(study_of(LINEAR, [{"item": "/areas/0/x", **variation}], samples=20000))
    drawn = study.sample_values()[:, 0]
    assert abs(drawn.mean() - mean) < 0.01 * max(1.0, abs(mean))
    assert abs(drawn.std() - sd) < 0.01 * sd + 1e-3
    assert drawn.min() >= bounds[0] and drawn.max() <= bounds[1]
    # Latin hypercube: one draw in each of the 20000 equal-probability strata.
    uniforms = study.uniforms()[:, 0]
    assert np.array_equal(np.sort(np.floor(uniforms * 20000)), np.arange(20000))


def test_the_statistics_do_not_depend_on_the_batches() -> None:
    generator = np.random.default_rng(3)
    rows = (generator.lognormal(0.0, 1.5, size=(600, 7)) * generator.choice([-1, 1], size=7)).astype(np.float32)
    rows[5, 2] = 0.0
    limits = (0.5, 2.0)

    def tally(batches: list[int], keep: bool) -> Tally:
        whole = Tally(points=7, limits=limits, keep_values=keep)
        start = 0
        for size in batches:
            part = Tally(points=7, limits=limits, keep_values=keep)
            part.add(list(range(start + 1, start + size + 1)), rows[start:start + size])
            whole.merge(part)
            start += size
        return whole

    one = tally([600], True)
    mean, std = one.mean_and_std()
    np.testing.assert_allclose(mean, rows.astype(np.float64).mean(axis=0), rtol=1e-14)
    np.testing.assert_allclose(std, rows.astype(np.float64).std(axis=0, ddof=1), rtol=1e-13)
    for batches in ([1] * 600, [37] * 16 + [8], [300, 1, 299]):
        for keep in (True, False):
            other = tally(list(reversed(batches)) if keep else batches, keep)
            assert [a.tobytes() for a in other.mean_and_std()] == [a.tobytes() for a in (mean, std)]
            assert np.array_equal(other.exceedance(2.0), one.exceedance(2.0))
            if not keep:
                assert np.array_equal(other.quantile(0.3), tally([600], False).quantile(0.3))
    # The sketch's quantiles lie within its bins' half width of the exact ones.
    sketch = tally([100] * 6, False)
    for q in (0.0, 0.05, 0.5, 0.9, 1.0):
        exact = np.quantile(rows.astype(np.float64), q, axis=0)
        np.testing.assert_allclose(sketch.quantile(q), exact, rtol=2.0**-7)


def test_a_variant_that_breaks_a_rule_is_reported_and_left_out() -> None:
    variations = [{"item": "/layers/0/unitWeight", "distribution": "normal", "mean": 60.0, "sd": 40.0},
                  {"item": "/curves/0/table/*/strain", "distribution": "uniform", "factor": True, "low": 0.5,
                   "high": 40.0}]
    problem = json.loads(morvex.read_legacy(WAREHOUSE).to_json())
    problem["curves"][0] = {"number": 1, "title": "T", "table": [{"strain": 0.01, "pressure": 0.5},
                                                                 {"strain": 0.03, "pressure": 5.0}]}
    study = ms.load(study_of(problem, variations, samples=200, sensitivity=False))
    result = ms.run(study)
    values = study.sample_values()
    negative = {k + 1 for k in np.flatnonzero(values[:, 0] <= 0.0)}
    too_strained = {k + 1 for k in np.flatnonzero(values[:, 1] * 0.03 >= 1.0)} - negative
    assert negative and too_strained
    rejected = {r.sample: r.reason for r in result.rejected}
    assert set(rejected) == negative | too_strained
    assert all("/layers/0/unitWeight" in rejected[s] and "must be above 0" in rejected[s] for s in negative)
    assert all("100 percent" in rejected[s] or "strain" in rejected[s].lower() for s in too_strained)
    assert result.count == 200 - len(rejected) and result.analysed == 200


@pytest.mark.parametrize("change, expected", [
    ({"samples": 1}, "/samples: an integer from 2"),
    ({"sampling": "sobol"}, "/sampling"),
    ({"variations": []}, "/variations: required"),
    ({"variations": [{"item": "/layers/3/unitWeight", "distribution": "normal", "mean": 1, "sd": 1}]},
     "/variations/0/item: /layers/3/unitWeight: /layers has 1 elements"),
    ({"variations": [{"item": "/layers/0/unitweight", "distribution": "normal", "mean": 1, "sd": 1}]},
     "has no item 'unitweight'"),
    ({"variations": [{"item": "/curves/0/title", "distribution": "normal", "mean": 1, "sd": 1}]}, "is not a number"),
    ({"variations": [{"item": "/curves/0/slope", "distribution": "normal", "mean": 1}]},
     "/variations/0: a normal distribution takes"),
    ({"variations": [{"item": "/curves/0/slope", "distribution": "normal", "mean": 1, "sd": -1}]},
     "/variations/0/sd: must be above 0"),
    ({"variations": [{"item": "/curves/0/slope", "distribution": "normal", "mean": 0, "sd": 1, "min": 50}]},
     "leave (next to) none"),
    ({"variations": [{"item": "/curves/0/slope", "distribution": "beta", "mean": 1, "sd": 1}]}, "/variations/0/distribution"),
    ({"time": 30}, "/time: the problem has no time analysis"),
    ({"limit": [2]}, "/limit: not an item of a study"),
    ({"quantiles": [1.5]}, "/quantiles: an array of fractions"),
])
def test_the_study_document_is_checked(change: dict, expected: str) -> None:
    document = study_of(LINEAR, [{"item": "/curves/0/slope", "distribution": "normal", "mean": 1, "sd": 1}])
    document.update(change)
    with pytest.raises(ms.StudyError) as raised:
        ms.load(document)
    assert expected in str(raised.value)


def test_a_study_file_names_its_problem_relative_to_itself(tmp_path: Path) -> None:
    (tmp_path / "site").mkdir()
    (tmp_path / "site" / "linear.json").write_text(json.dumps(LINEAR))
    document = study_of("linear.json", [{"item": "/curves/0/slope", "distribution": "normal", "factor": True,
                                         "mean": 1.0, "sd": 0.1}], samples=50)
    path = tmp_path / "site" / "linear.study.json"
    path.write_text(json.dumps(document))
    study = ms.load(path)
    assert study.name == "linear" and len(study.problem.points) == 2
    assert ms.run(study).count == 50


def test_a_cancelled_local_study_says_how_far_it_got() -> None:
    study = ms.load(study_of(json.loads(morvex.read_legacy(WAREHOUSE).to_json()),
                             [{"item": "/layers/0/unitWeight", "distribution": "normal", "mean": 115, "sd": 5}],
                             samples=20000, sensitivity=False))
    started = threading.Event()
    handle = ms.start(study, threads=2, progress=lambda done, total: started.set())
    assert started.wait(60)
    handle.cancel()
    with pytest.raises(ms.StudyInterrupted) as raised:
        handle.result()
    partial = raised.value.partial
    assert not partial.completed and 0 < partial.analysed < 20000
    assert partial.count == partial.analysed  # nothing rejected here: every finished sample counts
    assert f"after {partial.analysed} of 20000 samples" in str(raised.value)


# ---- on a local cluster of worker processes ----

@pytest.fixture(scope="module")
@pytest.mark.filterwarnings("ignore::DeprecationWarning")
def client():
    cluster = ms.local_cluster(2)
    with distributed.Client(cluster) as connected:
        yield connected
    cluster.close()


def warehouse_study(samples: int) -> ms.Study:
    problem = json.loads(morvex.read_legacy(WAREHOUSE).to_json())
    return ms.load(study_of(problem, [
        {"item": "/layers/0/unitWeight", "distribution": "normal", "mean": 115, "sd": 8},
        {"item": "/curves/1/table/*/pressure", "distribution": "lognormal", "factor": True, "median": 1.0, "cov": 0.2},
        {"item": "/areas/1/loading", "distribution": "triangular", "factor": True, "low": 0.8, "mode": 1.0, "high": 1.3},
        {"item": "/layers/1/unitWeight", "distribution": "normal", "mean": 20, "sd": 15},
    ], samples=samples, limits=[1.0, 2.0], quantiles=[0.1, 0.9]))


def test_the_cluster_gives_the_local_statistics(client) -> None:
    study = warehouse_study(600)
    local = ms.run(study, threads=1)
    remote = ms.run(study, client=client)
    assert local.rejected and remote.exact_quantiles
    same_statistics(local, remote, limits=(1.0, 2.0))
    assert [e.swing(3) for e in local.ranking()] == [e.swing(3) for e in remote.ranking()]


def test_a_worker_killed_midway_loses_nothing(client) -> None:
    study = warehouse_study(3000)
    undisturbed = ms.run(study, threads=3)
    pids = client.run(os.getpid)
    killed: list[int] = []

    def kill_one(done: int, total: int) -> None:
        # At the first batch in: the busiest worker dies with the batches it holds.
        if not killed:
            busiest = max(client.processing().items(), key=lambda item: len(item[1]))
            assert busiest[1], "no batch left to lose"
            killed.append(pids[busiest[0]])
            os.kill(killed[0], signal.SIGKILL)

    disturbed = ms.run(study, client=client, progress=kill_one)
    assert killed
    client.wait_for_workers(2, timeout=60)
    assert killed[0] not in client.run(os.getpid).values()
    same_statistics(undisturbed, disturbed, limits=(1.0, 2.0))


def test_a_cluster_study_can_be_cancelled(client) -> None:
    study = warehouse_study(20000)
    started = threading.Event()
    handle = ms.start(study, client=client, progress=lambda done, total: started.set())
    assert started.wait(120)
    handle.cancel()
    with pytest.raises(ms.StudyInterrupted) as raised:
        handle.result()
    assert 0 < raised.value.partial.analysed < 20000


def test_the_study_command_writes_the_statistics(cli: Path, tmp_path: Path) -> None:
    import subprocess

    (tmp_path / "linear.json").write_text(json.dumps(LINEAR))
    document = study_of("linear.json", [{"item": "/curves/0/slope", "distribution": "normal", "factor": True,
                                         "mean": 1.0, "sd": 0.1},
                                        {"item": "/layers/0/unitWeight", "distribution": "normal", "mean": 20,
                                         "sd": 20}], samples=300, limits=[1.5], quantiles=[0.5])
    (tmp_path / "linear.study.json").write_text(json.dumps(document))
    finished = subprocess.run([str(cli), "study", str(tmp_path / "linear.study.json"), "--workers", "1", "--outdir",
                               str(tmp_path / "out"), "--no-svg"], capture_output=True, text=True, timeout=300)
    assert finished.returncode == 0, finished.stderr
    assert "rejected" in finished.stdout
    written = json.loads((tmp_path / "out" / "linear.study.json").read_text())
    local = ms.run(ms.load(tmp_path / "linear.study.json"))
    assert written["count"] == local.count and [r["sample"] for r in written["rejected"]] == [
        r.sample for r in local.rejected]
    assert written["mean"] == local.mean.tolist()
    assert written["exceedance"][0]["probability"] == local.exceedance(1.5).tolist()
    mask = os.umask(0)
    os.umask(mask)
    assert (tmp_path / "out" / "linear.study.csv").stat().st_mode & 0o777 == 0o666 & ~mask
    rows = (tmp_path / "out" / "linear.study.csv").read_text().splitlines()
    assert rows[0].startswith("point,x [ft],y [ft],mean [in],std [in]") and rows[0].endswith("P(> 1.5 in)")
    assert len(rows) == 3

    # A study with a fault writes nothing and says where the fault is.
    document["variations"][0]["sd"] = -1
    (tmp_path / "bad.study.json").write_text(json.dumps(document))
    refused = subprocess.run([str(cli), "study", str(tmp_path / "bad.study.json"), "--outdir", str(tmp_path / "bad")],
                             capture_output=True, text=True, timeout=120)
    assert refused.returncode == 1 and "/variations/0/sd: must be above 0" in refused.stderr
    assert not (tmp_path / "bad").exists()


def test_ctrl_c_stops_the_study_command_and_writes_nothing(cli: Path, tmp_path: Path) -> None:
    import subprocess
    import time

    document = study_of(str(WAREHOUSE), [{"item": "/layers/0/unitWeight", "distribution": "normal", "mean": 115,
                                          "sd": 5}], samples=400000)
    (tmp_path / "long.study.json").write_text(json.dumps(document))
    running = subprocess.Popen([str(cli), "study", str(tmp_path / "long.study.json"), "--workers", "1", "--outdir",
                                str(tmp_path / "out")], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                               start_new_session=True)
    time.sleep(6)
    os.killpg(running.pid, signal.SIGINT)  # as a terminal's Ctrl-C: the whole process group
    _, errors = running.communicate(timeout=120)
    assert running.returncode == 130, errors
    assert "interrupted" in errors
    assert not (tmp_path / "out").exists() or not any((tmp_path / "out").iterdir())


def test_the_bundled_study_writes_its_maps(tmp_path: Path) -> None:
    from xml.etree import ElementTree

    from conftest import SOURCE_DIR

    study = ms.load(SOURCE_DIR / "examples" / "warehouse-us" / "warehouse.study.json")
    assert study.name == "warehouse" and len(study.problem.points) == 800 and len(study.variations) == 8
    study.samples = 40
    result = ms.run(study)
    written = ms.write(result, tmp_path)
    assert [p.name for p in written] == ["warehouse.study.csv", "warehouse.study.json", "warehouse.p90.svg",
                                         "warehouse.exceeds-2.svg", "warehouse.exceeds-4.svg"]
    p90 = (tmp_path / "warehouse.p90.svg").read_text()
    exceeds = (tmp_path / "warehouse.exceeds-4.svg").read_text()
    for text in (p90, exceeds):
        ElementTree.fromstring(text)
        assert "Study of 40 samples" in text
    assert "probability of settlement above 4 in" in exceeds and "90th percentile of settlement" in p90
    document = json.loads((tmp_path / "warehouse.study.json").read_text())
    assert [v["name"] for v in document["sensitivity"]["variations"]][0] == result.ranking()[0].name
    assert document["quantiles"][-1]["values"] == result.quantile(0.9).tolist()
    # The ranking names its point by number, as the document does; the old row property warns.
    number = document["sensitivity"]["point"]
    assert number == result.sensitivity_number == result.numbers[result.sensitivity_row]
    assert result.ranking(number) == result.ranking()
    other = int(result.numbers[0])
    assert [e.swing(0) for e in result.ranking(other)] == sorted((e.swing(0) for e in result.sensitivity),
                                                                  reverse=True)
    with pytest.raises(ValueError, match="no point numbered 0 "):
        result.ranking(0)
    with pytest.warns(DeprecationWarning, match="sensitivity_row"):
        assert result.sensitivity_point == result.sensitivity_row


def test_a_study_at_a_time_takes_the_settlement_at_that_time() -> None:
    from conftest import EMBANKMENT

    problem = json.loads(EMBANKMENT.read_text())
    day = problem["consolidation"]["times"][4]
    study = ms.load(study_of(problem, [{"item": "/consolidation/layers/1/cv", "distribution": "lognormal",
                                        "factor": True, "median": 1.0, "cov": 0.5}],
                             samples=5, time=day, sensitivity=False))
    result = ms.run(study)
    by_hand = []
    for factor in study.sample_values()[:, 0]:
        variant = json.loads(json.dumps(problem))
        variant["consolidation"]["layers"][1]["cv"] *= factor
        by_hand.append(morvex.analyse(morvex.read_json_text(json.dumps(variant))).total_at[:, 4])
    by_hand = np.array(by_hand, dtype=np.float64)
    np.testing.assert_allclose(result.mean, by_hand.mean(axis=0), rtol=1e-14)
    assert np.array_equal(result.maximum, by_hand.max(axis=0))
    # Faster consolidation settles more by that day: the spread comes from cv alone.
    assert (result.std > 0).all()

#!/usr/bin/python3
"""The command-line host run as a user runs it: a table of cases, each with its arguments, the
exit status, the files present and absent afterwards, and a line expected on standard error or
standard output; then Ctrl-C in the middle of a long run.

usage: command_line_cases.py MORVEX SOURCE_DIR WORK_DIR
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import time

MORVEX, SOURCE, WORK = sys.argv[1:4]
sys.path.insert(0, os.path.join(SOURCE, "bench"))


def pier_problem():
    """The pier example as a JSON problem, as `morvex convert` writes it."""
    done = subprocess.run([MORVEX, "convert", os.path.join(SOURCE, "examples", "pier-us", "pier.dat"), "-"],
                          capture_output=True, text=True, timeout=120, check=True)
    return json.loads(done.stdout)


PIER = pier_problem()


def write_json(name, document):
    with open(os.path.join(WORK, name), "w") as out:
        json.dump(document, out, indent=2)


def fresh_folder():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    shutil.copytree(os.path.join(SOURCE, "examples"), os.path.join(WORK, "examples"))
    shutil.copy(os.path.join(SOURCE, "examples", "pier-us", "pier.dat"), os.path.join(WORK, "pier.dat"))
    write_json("pier.json", PIER)
    bad = json.loads(json.dumps(PIER))  # two broken references: a curve and a starting layer
    bad["layers"][0]["curve"] = 7
    bad["points"][0]["startLayer"] = 9
    write_json("bad.json", bad)
    slip = json.loads(json.dumps(PIER))  # legal, but the last layer ends off the sublayer grid
    slip["layers"][-1]["bottomDepth"] += 0.2
    write_json("slip.json", slip)
    with open(os.path.join(WORK, "broken.json"), "w") as out:  # ends inside the document
        out.write('{"format": "morvex-problem",\n')
    os.makedirs(os.path.join(WORK, "jobs"))
    write_json("jobs/pier.json", PIER)
    write_json("pj.dat", PIER)  # a JSON problem under an input data file's name
    clay = os.path.join(SOURCE, "examples", "clay-si", "clay.json")
    with open(clay) as source:
        deep = json.load(source)
    deep["layers"][2]["bottomDepth"] = 40.0  # a curve a sublayer: more than the file's 50 curves
    deep["layers"][3]["bottomDepth"] = 45.0
    write_json("deep.json", deep)
    with open(clay) as source:
        timed = json.load(source)
    timed["consolidation"] = {"times": [30], "layers": [{"layer": n, "cv": 1.5} for n in range(1, 5)]}
    write_json("timed.json", timed)
    with open(os.path.join(WORK, "short.dat"), "w") as out:  # ends inside the first layer record
        out.write("T\nT\n1\n1 1 0 0\n1 10.0\n")
    layers = "T\nT\n1\n2 1 1 0\n1 10.0 120 1 1\n2 {} 120 1 1\n1 1\nC\n0.5\n1 0 0 1\n0\n0\n"
    with open(os.path.join(WORK, "comma.dat"), "w") as out:  # a decimal comma shifts the layer record
        out.write(layers.format("8,5"))
    with open(os.path.join(WORK, "order.dat"), "w") as out:  # legal, but the second layer vanishes
        out.write(layers.format("8.5"))


def listing():
    found = set()
    for folder, _, files in os.walk(WORK):
        for name in files:
            found.add(os.path.relpath(os.path.join(folder, name), WORK).replace(os.sep, "/"))
    return found


# (what, arguments, exit status, files that must exist, files that must not, text on stderr,
# text on stdout)
CASES = [
    ("a valid run lists its three files and a summary row naming its input",
     ["pier.dat"], 0, ["pier.out", "pier.plt", "pier.log"], [],
     None, "pier.dat       0       3    3.233         1    in         0"),
    ("a missing input makes no file at all",
     ["nosuch.dat"], 21, [], ["nosuch.out", "nosuch.plt", "nosuch.log"],
     "nosuch.dat: run status 21: THE INPUT DATA FILE DOES NOT EXIST: 'nosuch.dat'", None),
    ("a folder stands for the input data files in it, never for a file named .out",
     ["examples/"], 0, ["examples/pier-us/pier.out", "examples/tanks-si/tanks.plt", "examples/warehouse-us/warehouse.log"],
     ["examples/.out", "examples.out"], None, "3 inputs: 3 completed, 0 failed; 12 warnings"),
    ("--report - writes the report on standard output and no file named -",
     ["pier.dat", "--report", "-"], 0, ["pier.plt", "pier.log"], ["-", "pier.out"],
     "pier.dat: wrote -, pier.plt, pier.log", "A Program for Analysis of Foundation Settlement"),
    ("only the files a failed run wrote are listed; the empty plot file is not made",
     ["short.dat"], 23, ["short.out", "short.log"], ["short.plt"],
     "morvex: `morvex check short.dat` shows where", "short.dat: wrote short.out, short.log"),
    ("one file named for two outputs is refused before anything is written",
     ["pier.dat", "--log", "pier.dat"], 29, [], ["pier.out", "pier.plt"],
     "run status 29: THE RUN NAMES ONE FILE FOR TWO PURPOSES", None),
    ("--outdir gathers the outputs, made when missing; the worst status is the exit status",
     ["run", "pier.dat", "nosuch.dat", "--outdir", "results/all"], 21,
     ["results/all/pier.out", "results/all/pier.plt"], ["results/all/nosuch.out"],
     "nosuch.dat: run status 21", "2 inputs: 1 completed, 1 failed; 0 warnings"),
    ("--csv, --json and --svg write the data outputs beside the legacy ones, the grid only into the picture",
     ["pier.dat", "--csv", "--json", "--svg", "--grid", "30", "20"], 0,
     ["pier.out", "pier.points.csv", "pier.sublayers.csv", "pier.json", "pier.svg"], [],
     None, "pier.dat: wrote pier.out, pier.plt, pier.log, pier.points.csv, pier.sublayers.csv, pier.json, pier.svg"),
    ("a run that stops on a data error writes no data outputs",
     ["short.dat", "--csv", "--svg"], 23, ["short.out"], ["short.points.csv", "short.svg"], None, None),
    ("check reads and writes nothing; the bundled examples are clean",
     ["check", "examples"], 0, [], ["examples/pier-us/pier.out"], None,
     "examples/warehouse-us/warehouse.dat: no data errors, no warnings"),
    ("check quotes a decimal comma at its line and column and exits with the run's status",
     ["check", "comma.dat"], 25, [], ["comma.out"], None, "comma.dat:6:3: warning: '8,5' LOOKS LIKE A DECIMAL COMMA"),
    ("layer bottoms out of order run as before; check warns and still exits 0",
     ["check", "order.dat"], 0, [], ["order.out"], None, "[layer-order]"),
    ("convert writes the input data file's problem as a JSON problem file, and nothing else",
     ["convert", "pier.dat", "pier.json"], 0, ["pier.json"], ["pier.out", "pier.plt"], None, "pier.dat: wrote pier.json"),
    ("convert makes the output's folder, as a run does",
     ["convert", "pier.dat", "jobs/pier.json"], 0, ["jobs/pier.json"], [], None, "pier.dat: wrote jobs/pier.json"),
    ("convert of an input with a data error writes nothing and exits with the run's status",
     ["convert", "short.dat", "short.json"], 23, [], ["short.json"], "run status 23", None),
    ("convert refuses to write over its own input",
     ["convert", "pier.dat", "pier.dat"], 29, [], [], "THE INPUT AND THE OUTPUT ARE ONE FILE", None),
    ("convert writes a JSON problem as an input data file, its soil parameters as the curves they make",
     ["convert", "examples/clay-si/clay.json", "clay.dat"], 0, ["clay.dat"], [], None, "clay.json: wrote clay.dat"),
    ("convert refuses a JSON problem the input data file cannot hold, and writes nothing",
     ["convert", "deep.json", "deep.dat"], 24, [], ["deep.dat"],
     "DOES NOT FIT AN INPUT DATA FILE: NUMBER OF SOIL COMPRESSIBILITIES = 75 IS OUTSIDE 0 TO 50", None),
    ("convert says what the input data file has no place for",
     ["convert", "timed.json", "timed.dat"], 0, ["timed.dat"], [],
     "timed.json: note: the input data file has no place for the time analysis; it is left out", None),
    ("check of a JSON problem lists the soil as the engine takes it",
     ["check", "examples/clay-si/clay.json"], 0, [], [], None,
     "  layer 3 from 5 to 12 m: 6.69 kN/m3 buoyant, curves 6 to 19, one a sublayer\n"),
    ("a JSON problem writes the legacy files and the outputs asked for; its results document is NAME.results.json",
     ["pier.json", "--csv", "--json", "--svg"], 0,
     ["pier.out", "pier.plt", "pier.log", "pier.points.csv", "pier.results.json", "pier.svg"],
     ["pier.time.csv", "pier.time.svg"],
     None, "pier.json       0       3    3.233         1    in         0"),
    ("a JSON problem's data errors are printed each with its JSON pointer, and nothing is written",
     ["bad.json", "--csv"], 25, [], ["bad.out", "bad.plt", "bad.log", "bad.points.csv"],
     "bad.json: run status 25: /layers/0/curve: SOIL LAYER 1: CURVE NUMBER = 7", None),
    ("every data error of a JSON problem is printed, not only the one that sets the status",
     ["bad.json"], 25, [], [], "morvex: bad.json: /points/0/startLayer: SETTLEMENT POINT 1: STARTING LAYER = 9", None),
    ("a JSON problem that is not valid JSON says on which line",
     ["broken.json"], 23, [], ["broken.out"], "run status 23: line 2: not valid JSON", None),
    ("an output named as the JSON problem itself is refused before anything is written",
     ["pier.json", "--report", "pier.json"], 29, [], ["pier.plt", "pier.log"],
     "THE RUN NAMES ONE FILE FOR TWO PURPOSES: 'pier.json'", None),
    ("a folder stands for its input data files alone: JSON problems are named one by one",
     ["jobs"], 2, [], ["jobs/pier.out"], "JSON problems are named one by one", None),
    ("an input data file that holds a JSON problem fails as before, and says how to run it",
     ["pj.dat"], 23, ["pj.out"], [], "THE FILE LOOKS LIKE A JSON PROBLEM: NAME IT *.json", None),
    ("a JSON problem whose results would pass --max-memory writes nothing",
     ["pier.json", "--max-memory", "1K"], 28, [], ["pier.out", "pier.plt", "pier.log"],
     "run status 28: NOTHING WRITTEN: THE RESULTS OF 3 POINTS WOULD NEED", None),
    ("check lists every data error of a JSON problem at its pointer",
     ["check", "bad.json", "pier.json"], 25, [], ["bad.out"], None,
     "bad.json: error: /points/0/startLayer: SETTLEMENT POINT 1: STARTING LAYER = 9 IS OUTSIDE 1 TO 3\n"
     "bad.json: 2 data errors, no warnings\npier.json: no data errors, no warnings"),
    ("check lists the lint of a JSON problem at each item's pointer and exits 0",
     ["check", "slip.json"], 0, [], ["slip.out"], None,
     "slip.json: warning: /layers/{}/bottomDepth: THE SUBLAYERS OF SOIL LAYER {} END AT".format(
         len(PIER["layers"]) - 1, len(PIER["layers"]))),
    ("an unknown option is a usage error and runs nothing",
     ["pier.dat", "--bogus"], 2, [], ["pier.out"], "--bogus", None),
    ("--help describes the commands", ["--help"], 0, [], [], None, "run"),
    ("a section and a limit add the differential outputs to the formats asked for, after the others",
     ["pier.dat", "--csv", "--json", "--svg", "--section", "-10,0 10,0", "--distortion-limit", "1/500"], 0,
     ["pier.distortion.csv", "pier.sections.csv", "pier.rigid.csv", "pier.json", "pier.distortion.svg"], [],
     None, "pier.dat: wrote pier.out, pier.plt, pier.log, pier.points.csv, pier.sublayers.csv, pier.distortion.csv, "
     "pier.sections.csv, pier.rigid.csv, pier.json, pier.svg, pier.distortion.svg"),
    ("--differential without sections writes no sections table; a JSON problem's results document holds the item",
     ["pier.json", "--csv", "--differential"], 0, ["pier.distortion.csv", "pier.rigid.csv"],
     ["pier.sections.csv", "pier.distortion.svg"], None, "pier.json: wrote pier.out, pier.plt, pier.log, "
     "pier.points.csv, pier.sublayers.csv, pier.distortion.csv, pier.rigid.csv"),
    ("differential settlement needs a format to be written in",
     ["pier.dat", "--section", "0,0 10,0"], 2, [], ["pier.out"],
     "differential settlement is written with the outputs asked for: add --csv, --json or --svg", None),
]


def run_case(what, args, status, present, absent, stderr_text, stdout_text):
    fresh_folder()
    before = listing()
    done = subprocess.run([MORVEX] + args, cwd=WORK, capture_output=True, text=True, timeout=120)
    problems = []
    if done.returncode != status:
        problems.append(f"exit status {done.returncode}, expected {status}")
    after = listing()
    for name in present:
        if name not in after:
            problems.append(f"{name} missing")
    for name in absent:
        if name in after and name not in before:
            problems.append(f"{name} was made")
    leftovers = [name for name in after if name.endswith(".part")]
    if leftovers:
        problems.append(f"temporary files left: {leftovers}")
    if stderr_text is not None and stderr_text not in done.stderr:
        problems.append(f"standard error lacks {stderr_text!r}")
    if stdout_text is not None and stdout_text not in done.stdout:
        problems.append(f"standard output lacks {stdout_text!r}")
    if problems:
        return [f"{what}: " + "; ".join(problems) + f"\n  stdout: {done.stdout!r}\n  stderr: {done.stderr!r}"]
    return []


def interrupted_run():
    """Ctrl-C in the middle of a long analysis: exit 130, no output under its final name."""
    import importlib
    capacity = importlib.import_module("capacity-inputs")
    fresh_folder()
    with open(os.path.join(WORK, "circles.dat"), "w") as out:
        out.write(capacity.problem("circles"))
    before = listing()
    child = subprocess.Popen([MORVEX, "circles.dat", "--threads", "1"], cwd=WORK,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    # Wait until the run has made its temporary files, so the signal lands mid-run.
    deadline = time.time() + 30
    while time.time() < deadline and not any(name.endswith(".part") for name in listing()):
        time.sleep(0.05)
    time.sleep(0.3)
    child.send_signal(signal.SIGINT)
    out, err = child.communicate(timeout=60)
    problems = []
    if child.returncode != 130:
        problems.append(f"exit status {child.returncode}, expected 130")
    left = listing() - before
    if left:
        problems.append(f"files left: {sorted(left)}")
    if "interrupted" not in err:
        problems.append(f"standard error lacks 'interrupted': {err!r}")
    return ["Ctrl-C: " + "; ".join(problems)] if problems else []


def full_standard_output():
    """A listing or summary lost to a full disk is a failure (28), said on standard error."""
    problems = []
    for args in (["check", "pier.dat"], ["pier.dat"], ["--version"]):
        fresh_folder()
        with open("/dev/full", "w") as full:
            done = subprocess.run([MORVEX] + args, cwd=WORK, stdout=full, stderr=subprocess.PIPE, text=True,
                                  timeout=120)
        if done.returncode != 28 or "cannot write to standard output: No space left on device" not in done.stderr:
            problems.append(f"{args}: exit status {done.returncode}, stderr {done.stderr!r}")
    return ["standard output on a full disk: " + "; ".join(problems)] if problems else []


def converted_examples():
    """Each bundled example converted to standard output is a JSON problem of its points."""
    import json
    problems = []
    for folder in sorted(os.listdir(os.path.join(SOURCE, "examples"))):
        for name in sorted(os.listdir(os.path.join(SOURCE, "examples", folder))):
            if not name.endswith(".dat"):
                continue
            path = os.path.join(SOURCE, "examples", folder, name)
            done = subprocess.run([MORVEX, "convert", path, "-"], capture_output=True, text=True, timeout=120)
            with open(path) as text:
                points = int(text.read().splitlines()[3].split()[2])  # the counts record's third count
            try:
                document = json.loads(done.stdout)
                good = document["format"] == "morvex-problem" and len(document["points"]) == points
            except (ValueError, KeyError):
                good = False
            if done.returncode != 0 or not good:
                problems.append(f"{name}: exit status {done.returncode}, stdout {done.stdout[:200]!r}")
    return ["convert of the examples: " + "; ".join(problems)] if problems else []


def json_runs_match():
    """Each bundled example converted to a JSON problem and run writes what its input data file's
    run writes: the same report after the preamble (which names the input), the same plot file,
    run log, CSV, plan view and results document (NAME.results.json for NAME.json)."""
    problems = []
    fresh_folder()
    for folder in sorted(os.listdir(os.path.join(WORK, "examples"))):
        for name in sorted(os.listdir(os.path.join(WORK, "examples", folder))):
            if not name.endswith(".dat"):
                continue
            stem = os.path.join(WORK, "examples", folder, name[:-4])
            shutil.copy(stem + ".dat", stem + "-json.dat")  # the same input, its outputs apart
            runs = [
                [MORVEX, "convert", stem + ".dat", stem + ".json"],
                [MORVEX, "run", stem + "-json.dat", "--csv", "--json", "--svg", "-q"],
                [MORVEX, "run", stem + ".json", "--csv", "--json", "--svg", "-q"],
            ]
            statuses = [subprocess.run(run, capture_output=True, timeout=120).returncode for run in runs]
            if statuses != [0, 0, 0]:
                problems.append(f"{name}: exit statuses {statuses}")
                continue
            for dat_suffix, json_suffix in ((".out", ".out"), (".plt", ".plt"), (".log", ".log"),
                                            (".points.csv", ".points.csv"), (".sublayers.csv", ".sublayers.csv"),
                                            (".svg", ".svg"), (".json", ".results.json")):
                with open(stem + "-json" + dat_suffix, "rb") as a, open(stem + json_suffix, "rb") as b:
                    expected, got = a.read(), b.read()
                if dat_suffix == ".out":  # the preamble names the input; the pages start at a form feed
                    expected, got = expected[expected.index(b"\f"):], got[got.index(b"\f"):]
                if expected != got or not expected:
                    problems.append(f"{name}: {json_suffix} differs from the input data file's run")
    return ["JSON problems against their input data files: " + "; ".join(problems)] if problems else []


def time_outputs():
    """The embankment example, a JSON problem with a time analysis, run with every output: the
    time table holds a row per point and output time, the points table and the results document
    agree on t50 and t90, and the drawing has a curve per point and a tag per load stage."""
    import csv
    import xml.dom.minidom
    fresh_folder()
    stem = os.path.join(WORK, "examples", "embankment-si", "embankment")
    done = subprocess.run([MORVEX, stem + ".json", "--csv", "--json", "--svg"], capture_output=True, text=True,
                          timeout=300)
    if done.returncode != 0:
        return [f"time outputs: exit status {done.returncode}: {done.stderr!r}"]
    problems = []
    with open(stem + ".json") as text:
        problem = json.load(text)
    times = problem["consolidation"]["times"]
    numbers = [point["number"] for point in problem["points"]]
    with open(stem + ".time.csv", newline="") as text:
        rows = list(csv.reader(text))
    if rows[0] != ["point", "x [m]", "y [m]", "time [days]", "settlement [mm]", "degree [-]"]:
        problems.append(f"time table header {rows[0]}")
    if [(int(r[0]), float(r[3])) for r in rows[1:]] != [(n, float(t)) for n in numbers for t in times]:
        problems.append("the time table is not a row per point and output time")
    with open(stem + ".results.json") as text:
        results = json.load(text)["results"]
    with open(stem + ".points.csv", newline="") as text:
        points = list(csv.DictReader(text))
    for point, row in zip(results["points"], points):
        for mark in ("t50", "t90"):
            if point[mark] is None or float(row[mark + " [days]"]) != point[mark]:
                problems.append(f"point {point['number']}: {mark} {row[mark + ' [days]']} against {point[mark]}")
        settled = [float(r[4]) for r in rows[1:] if int(r[0]) == point["number"]]
        if settled != point["settlementAt"] or settled != sorted(settled):
            problems.append(f"point {point['number']}: the time table and the results document differ")
    drawing = xml.dom.minidom.parse(stem + ".time.svg").documentElement
    curves = [g for g in drawing.getElementsByTagName("g") if g.getAttribute("class") == "curve"]
    tags = [t.firstChild.data for t in drawing.getElementsByTagName("text") if t.getAttribute("class") == "stage-tag"]
    if sorted(int(g.getAttribute("data-point")) for g in curves) != sorted(numbers) or tags != ["S1", "S2"]:
        problems.append(f"the drawing has curves {[g.getAttribute('data-point') for g in curves]}, stage tags {tags}")
    return ["time outputs: " + "; ".join(problems)] if problems else []


def main():
    failures = []
    for case in CASES:
        failures += run_case(*case)
    failures += converted_examples()
    failures += json_runs_match()
    failures += time_outputs()
    failures += interrupted_run()
    failures += full_standard_output()
    shutil.rmtree(WORK, ignore_errors=True)
    for failure in failures:
        print("FAILED", failure)
    print(f"{len(CASES) + 5 - len(failures)} of {len(CASES) + 5} command-line cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

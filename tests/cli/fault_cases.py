#!/usr/bin/python3
"""The command-line host under faults: a full disk, special files and folders at output paths,
folders it may not read or write, signals, a closed pipe, long names, a memory limit. Each case
checks the exit status, the message, what is under the final names afterwards (an earlier
file kept whole, never zeros) and that no temporary file is left anywhere.

As root the script runs itself again in a private mount namespace (unshare --mount), where it
mounts small tmpfs file systems for the full disk and makes a device node without touching
the machine's /dev; the cases about permissions run the host as `nobody` (setpriv). As an
ordinary user those cases run as that user, and what needs root is reported as not run.

The legacy entry (IMORVEX of the shared library, called through ctypes) is tried on the
full disk too: its outputs must hold exactly the bytes written, never padding.

usage: fault_cases.py MORVEX SOURCE_DIR [LIBRARY]
"""
import importlib
import os
import re
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

MORVEX_BUILT, SOURCE = sys.argv[1:3]
LIBRARY = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
sys.path.insert(0, os.path.join(SOURCE, "bench"))
capacity = importlib.import_module("capacity-inputs")

ROOT = os.geteuid() == 0
IN_NAMESPACE = os.environ.get("MORVEX_FAULTS_NAMESPACE") == "1"
NOT_RUN = []


def rerun_in_namespace():
    """As root: the same script in a private mount namespace, so the mounts vanish with it and
    none reaches the machine. Where none can be made private (in a chroot, whose root is no
    mount point) the script runs without, and says what it could not run."""
    if not ROOT or IN_NAMESPACE or shutil.which("unshare") is None:
        return None
    namespace = ["unshare", "--mount", "--propagation", "private"]
    if subprocess.run(namespace + ["true"], stderr=subprocess.DEVNULL).returncode != 0:
        NOT_RUN.append("a private mount namespace: unshare could not make one here")
        return None
    env = dict(os.environ, MORVEX_FAULTS_NAMESPACE="1")
    return subprocess.run(namespace + [sys.executable] + sys.argv, env=env).returncode


class Work:
    """A scratch folder anyone may enter, with the host copied in (so `nobody` can run it)."""

    def __init__(self):
        self.top = tempfile.mkdtemp(prefix="morvex-faults-")
        os.chmod(self.top, 0o777)
        self.morvex = os.path.join(self.top, "morvex")
        shutil.copy(MORVEX_BUILT, self.morvex)
        os.chmod(self.morvex, 0o755)
        self.tmp = self.folder("tmp")  # TMPDIR of every run: standard output's temporaries
        shutil.copy(os.path.join(SOURCE, "examples", "pier-us", "pier.dat"), self.path("pier.dat"))
        shutil.copy(os.path.join(SOURCE, "examples", "warehouse-us", "warehouse.dat"), self.path("warehouse.dat"))
        with open(self.path("circles.dat"), "w") as out:
            out.write(capacity.problem("circles"))
        for name in ("pier.dat", "warehouse.dat", "circles.dat"):
            os.chmod(self.path(name), 0o644)

    def path(self, *parts):
        return os.path.join(self.top, *parts)

    def folder(self, *parts, mode=0o777):
        folder = self.path(*parts)
        os.makedirs(folder, exist_ok=True)
        os.chmod(folder, mode)
        return folder

    def command(self, args, as_nobody=False):
        command = [self.morvex] + args
        if as_nobody and ROOT:
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + command
        return command

    def run(self, args, as_nobody=False, env=None, **kwargs):
        environment = dict(os.environ, TMPDIR=self.tmp)
        environment.update(env or {})
        return subprocess.run(self.command(args, as_nobody), cwd=self.top, env=environment, capture_output=True,
                              text=True, timeout=300, **kwargs)

    def temporaries(self):
        found = []
        for folder, _, files in os.walk(self.top):
            found += [os.path.join(folder, name) for name in files if ".part" in name]
        return found

    def close(self):
        for folder, subfolders, _ in os.walk(self.top):
            for name in subfolders:
                try:
                    os.chmod(os.path.join(folder, name), 0o777)
                except OSError:
                    pass
        shutil.rmtree(self.top, ignore_errors=True)


def sanitized(path):
    """Built with the address sanitizer: it reserves terabytes of address space, and its
    library cannot be loaded into a Python that was not started with its runtime."""
    with open(path, "rb") as binary:
        return b"__asan_init" in binary.read()


def mount_tmpfs(folder, size):
    return subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size},mode=0777", "tmpfs", folder]).returncode == 0


def full_disk(work, name, what):
    """A folder of the work area on a 64 kB tmpfs, or None (with `what` noted as not run)
    where no private mount namespace lets the script mount one."""
    disk = work.folder(name)
    if IN_NAMESPACE and mount_tmpfs(disk, "64k"):
        return disk
    NOT_RUN.append(f"{what} (needs root and a private mount namespace)")
    return None


def expect(problems, done, status, stderr_text=None, stdout_text=None):
    if done.returncode != status:
        problems.append(f"exit status {done.returncode}, expected {status}")
    if stderr_text is not None and stderr_text not in done.stderr:
        problems.append(f"standard error lacks {stderr_text!r}: {done.stderr!r}")
    if stdout_text is not None and stdout_text not in done.stdout:
        problems.append(f"standard output lacks {stdout_text!r}: {done.stdout!r}")


def full_disk_run(work, problems):
    """A full disk: status 28 naming each output and the reason; the earlier report kept
    byte for byte, nothing zero-filled or cut under a final name, nothing listed as written
    that was not. The same for the input as a JSON problem, whose report, plot file and run
    log the command line renders itself."""
    converted = work.run(["convert", "circles.dat", "circles.json", "-q"])
    expect(problems, converted, 0)
    for name in ("circles.dat", "circles.json"):
        full_disk_input(work, problems, name)


def full_disk_input(work, problems, input_name):
    stem = input_name.split(".")[0]
    reference = work.folder("reference-" + input_name)
    done = work.run([input_name, "--outdir", reference, "-q"])
    expect(problems, done, 0)
    disk = full_disk(work, "disk-" + input_name, f"the command line on a full 64 kB tmpfs ({input_name})")
    if disk is None:
        return
    try:
        with open(os.path.join(disk, stem + ".out"), "wb") as out:
            out.write(b"OLD\r\n")
        done = work.run([input_name, "--outdir", disk])
        expect(problems, done, 28, "No space left on device")
        if "wrote" in done.stdout and stem + ".out" in done.stdout:
            problems.append(f"{input_name}: the summary claims the report was written: {done.stdout!r}")
        for name in sorted(os.listdir(disk)):
            with open(os.path.join(disk, name), "rb") as kept:
                data = kept.read()
            if name == stem + ".out":
                if data != b"OLD\r\n":
                    problems.append(f"{input_name}: the earlier report was not kept: {len(data)} bytes")
                continue
            with open(os.path.join(reference, name), "rb") as whole:
                if data != whole.read():
                    problems.append(f"{input_name}: {name} is under its final name but not whole ({len(data)} bytes)")
    finally:
        subprocess.run(["umount", disk])


def legacy_full_disk(work, problems):
    """The legacy entry on a full disk: status 28, and each output holds exactly the bytes
    the disk took, the start of the whole run's, never padded with zeros to its length."""
    if LIBRARY is None or sanitized(LIBRARY):
        NOT_RUN.append("the legacy entry on a full disk (no shared library given, or a sanitized one)")
        return
    call = ["-c", "import ctypes, sys; sys.exit(ctypes.CDLL(sys.argv[1]).IMORVEX(4, 0))", LIBRARY]
    manifest = "HOST 1.0\nreserved one\nreserved two\n0\n{}\ncircles.out\ncircles.plt\ncircles.log\n"
    reference = work.folder("legacy-reference")
    with open(os.path.join(reference, "names.dat"), "w") as out:
        out.write(manifest.format(work.path("circles.dat")))
    done = subprocess.run([sys.executable] + call, cwd=reference, capture_output=True, timeout=300)
    if done.returncode != 0:
        problems.append(f"the legacy run without a fault ended {done.returncode}: {done.stderr[-400:]!r}")
        return
    disk = full_disk(work, "legacy-disk", "the legacy entry on a full 64 kB tmpfs")
    if disk is None:
        return
    try:
        with open(os.path.join(disk, "names.dat"), "w") as out:
            out.write(manifest.format(work.path("circles.dat")))
        done = subprocess.run([sys.executable] + call, cwd=disk, capture_output=True, timeout=300)
        if done.returncode != 28:
            problems.append(f"exit status {done.returncode}, expected 28")
        for name in ("circles.out", "circles.plt", "circles.log"):
            with open(os.path.join(disk, name), "rb") as written, open(os.path.join(reference, name), "rb") as whole:
                # The report's preamble gives the date and time of each run.
                data, full = (re.sub(rb"Date: .*Time: +[0-9:]+", b"DATE AND TIME", f.read()) for f in (written, whole))
            if not full.startswith(data):
                problems.append(f"{name}: {len(data)} bytes that are not the start of the run's "
                                f"({data.count(0)} NUL bytes)")
    finally:
        subprocess.run(["umount", disk])


def special_outputs(work, problems):
    """A FIFO, a symbolic link, a folder and a device at an output path are refused before
    anything is written, and left as they were."""
    specials = work.folder("specials")
    os.mkfifo(os.path.join(specials, "fifo"))
    os.symlink("/proc/self/fd/1", os.path.join(specials, "link"))
    os.mkdir(os.path.join(specials, "folder"))
    targets = [("--log", "fifo", "FIFO OR SOCKET"), ("--report", "link", "SYMBOLIC LINK"),
               ("--report", "folder", "IS A FOLDER")]
    if IN_NAMESPACE and mount_tmpfs(work.folder("devices"), "1m"):
        device = work.path("devices", "null")
        os.mknod(device, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        targets.append(("--log", device, "IS A DEVICE"))
    else:
        NOT_RUN.append("a device node at an output path (needs root and a private mount namespace)")
    try:
        for option, target, words in targets:
            where = os.path.join(specials, target)
            before = os.lstat(where)
            done = work.run(["pier.dat", option, where])
            expect(problems, done, 22, words)
            after = os.lstat(where)
            if (stat.S_IFMT(after.st_mode), after.st_ino, after.st_size) != \
                    (stat.S_IFMT(before.st_mode), before.st_ino, before.st_size):
                problems.append(f"{option} {target}: the {target} was replaced")
            for made in ("pier.out", "pier.plt", "pier.log"):
                if os.path.exists(work.path(made)):
                    problems.append(f"{option} {target}: {made} was written although the run was refused")
                    os.remove(work.path(made))
    finally:
        if IN_NAMESPACE:
            subprocess.run(["umount", work.path("devices")], stderr=subprocess.DEVNULL)


def unreadable_folder(work, problems):
    """One unreadable folder among eight: named as an error, the seven others run (and
    checked), and the exit status is not 0."""
    tree = work.folder("tree")
    for i in range(1, 9):
        shutil.copy(work.path("pier.dat"), work.folder("tree", f"d{i}") + f"/p{i}.dat")
        os.chmod(work.path("tree", f"d{i}", f"p{i}.dat"), 0o666)
    os.chmod(work.path("tree", "d3"), 0)
    done = work.run(["run", tree], as_nobody=True)
    expect(problems, done, 22, "CANNOT READ THE FOLDER", "8 inputs: 7 completed, 1 failed")
    done = work.run(["check", tree], as_nobody=True)
    expect(problems, done, 22, "CANNOT READ THE FOLDER")
    if done.stdout.count("no data errors") != 7:
        problems.append(f"check did not check the seven readable inputs: {done.stdout!r}")


def unwritable_places(work, problems):
    """A writable output in a folder one cannot write to, and a temporary folder one cannot
    write to with --report -: each refused with the folder and the system's reason."""
    locked = work.folder("locked")
    shutil.copy(work.path("pier.dat"), os.path.join(locked, "pier.dat"))
    with open(os.path.join(locked, "pier.out"), "w") as out:
        out.write("EARLIER\n")
    os.chmod(os.path.join(locked, "pier.out"), 0o666)
    os.chmod(locked, 0o555)
    done = work.run([os.path.join(locked, "pier.dat")], as_nobody=True)
    expect(problems, done, 22, "CANNOT MAKE A NEW FILE IN THE FOLDER")
    with open(os.path.join(locked, "pier.out")) as kept:
        if kept.read() != "EARLIER\n":
            problems.append("the earlier output in the locked folder changed")
    read_only_tmp = work.folder("read-only-tmp", mode=0o555)
    done = work.run(["pier.dat", "--report", "-", "--outdir", work.folder("to-stdout")], as_nobody=True,
                    env={"TMPDIR": read_only_tmp})
    expect(problems, done, 22, "CANNOT WRITE STANDARD OUTPUT")
    if read_only_tmp not in done.stderr:
        problems.append(f"the message does not name the temporary folder: {done.stderr!r}")


def names(work, problems):
    """A 250-byte input name runs (the temporaries are short whatever the name); a link that
    points at itself is reported as such, not as missing."""
    long_name = "a" * 246 + ".dat"
    shutil.copy(work.path("pier.dat"), work.path(long_name))
    done = work.run([long_name, "-q"])
    expect(problems, done, 0)
    if not os.path.exists(work.path("a" * 246 + ".out")):
        problems.append("the long-named input's report is missing")
    os.symlink("loop.dat", work.path("loop.dat"))
    done = work.run(["loop.dat"])
    expect(problems, done, 22, "Too many levels of symbolic links")


def signals(work, problems):
    """SIGINT, SIGTERM, SIGHUP and SIGQUIT mid-run: exit 128 + the signal, no temporary left,
    the finished input's outputs and summary row kept, the message counting both."""
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
        folder = work.folder(f"signal-{number.name}")
        child = subprocess.Popen(work.command(["pier.dat", "circles.dat", "--threads", "1", "--outdir", folder]),
                                 cwd=work.top, env=dict(os.environ, TMPDIR=work.tmp), stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True)
        # One thread: the inputs run one after the other. Wait for the first one's outputs
        # and the second one's temporaries, so the signal lands in the middle of the second.
        deadline = time.time() + 60
        while time.time() < deadline:
            present = os.listdir(folder)
            if "pier.out" in present and any(name.endswith(".part") for name in present):
                break
            time.sleep(0.01)
        child.send_signal(number)
        out, err = child.communicate(timeout=60)
        what = number.name
        if child.returncode != 128 + number:
            problems.append(f"{what}: exit status {child.returncode}, expected {128 + number}")
        if f"interrupted by {what}: 1 of 2 inputs finished" not in err:
            problems.append(f"{what}: the message does not say what finished: {err!r}")
        if "pier.dat" not in out or "stopped" not in out:
            problems.append(f"{what}: no summary of the finished input: {out!r}")
        present = sorted(os.listdir(folder))
        if present != ["pier.log", "pier.out", "pier.plt"]:
            problems.append(f"{what}: files afterwards {present}")


def ignored_hangup(work, problems):
    """Under nohup (SIGHUP ignored when it starts) a hang-up does not stop the run."""
    folder = work.folder("nohup")
    child = subprocess.Popen(work.command(["circles.dat", "--threads", "1", "--outdir", folder, "-q"]), cwd=work.top,
                             env=dict(os.environ, TMPDIR=work.tmp), stderr=subprocess.PIPE, text=True,
                             preexec_fn=lambda: signal.signal(signal.SIGHUP, signal.SIG_IGN))
    deadline = time.time() + 60
    while time.time() < deadline and not any(name.endswith(".part") for name in os.listdir(folder)):
        time.sleep(0.01)
    child.send_signal(signal.SIGHUP)
    _, err = child.communicate(timeout=300)
    if child.returncode != 0 or sorted(os.listdir(folder)) != ["circles.log", "circles.out", "circles.plt"]:
        problems.append(f"exit status {child.returncode}, files {sorted(os.listdir(folder))}: {err!r}")


def closed_pipe(work, problems):
    """--report - into a pipe closed after 100 bytes: the write error is reported (28), and
    every temporary is removed, standard output's included."""
    reader = subprocess.Popen(["head", "-c", "100"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    done = subprocess.run(work.command(["circles.dat", "--report", "-", "--outdir", work.folder("piped")]),
                          cwd=work.top, env=dict(os.environ, TMPDIR=work.tmp), stdout=reader.stdin,
                          stderr=subprocess.PIPE, text=True, timeout=300)
    reader.stdin.close()
    reader.wait()
    expect(problems, done, 28, "Broken pipe")


def memory_limit(work, problems):
    """A grid whose results would exceed --max-memory: refused before any work, with the
    estimate; the other outputs of the run are kept."""
    folder = work.folder("limited")
    started = time.time()
    done = work.run(["warehouse.dat", "--svg", "--grid", "2000", "2000", "--max-memory", "1G", "--outdir", folder])
    expect(problems, done, 28, "WOULD NEED ABOUT")
    if time.time() - started > 20:
        problems.append("the refusal came after the work, not before it")
    present = sorted(os.listdir(folder))
    if present != ["warehouse.log", "warehouse.out", "warehouse.plt"]:
        problems.append(f"files afterwards {present}")


def out_of_memory(work, problems):
    """Memory running out while the SVG's grid is analysed (an address-space limit that lets the
    results' rows in but not the rest): the SVG is named as not written, the report, plot
    file and log finished before it are kept."""
    if sanitized(work.morvex):
        NOT_RUN.append("memory running out under an address-space limit (the sanitizers reserve more)")
        return
    folder = work.folder("short-of-memory")
    limit = lambda: resource.setrlimit(resource.RLIMIT_AS, (1_600_000_000, 1_600_000_000))
    done = work.run(["warehouse.dat", "--svg", "--grid", "1000", "1000", "--outdir", folder], preexec_fn=limit)
    expect(problems, done, 28, "'" + os.path.join(folder, "warehouse.svg") + "': NOT ENOUGH MEMORY TO MAKE IT")
    present = sorted(os.listdir(folder))
    if present != ["warehouse.log", "warehouse.out", "warehouse.plt"]:
        problems.append(f"files afterwards {present}")


CASES = [full_disk_run, legacy_full_disk, special_outputs, unreadable_folder, unwritable_places, names, signals, ignored_hangup, closed_pipe, memory_limit, out_of_memory]


def main():
    status = rerun_in_namespace()
    if status is not None:
        return status
    failures = []
    for case in CASES:
        work = Work()
        problems = []
        try:
            case(work, problems)
        except Exception as error:  # a case that breaks is a failure, with its cause
            problems.append(f"{type(error).__name__}: {error}")
        left = work.temporaries()
        if left:
            problems.append(f"temporary files left: {left}")
        work.close()
        print(f"{'FAIL' if problems else 'ok  '} {case.__name__}")
        failures += [f"{case.__name__}: {problem}" for problem in problems]
    for what in NOT_RUN:
        print(f"NOT RUN: {what}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

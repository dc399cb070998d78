"""morvex.write: the files of a problem built in code, as the command line writes them."""

from __future__ import annotations

import os
import stat
import tempfile
from pathlib import Path
from typing import Iterable

from ._morvex import Problem, Results, _outputs, analyse

FORMATS = ("report", "csv", "json", "svg", "problem")


def _refuse_non_regular(path: Path) -> None:
    """An existing output path must be a regular file: a device, FIFO, socket, symbolic link or
    folder there is refused before anything is written."""
    try:
        mode = os.lstat(path).st_mode
    except FileNotFoundError:
        return
    if not stat.S_ISREG(mode):
        raise IsADirectoryError(f"{path}: not a regular file, so not replaced") if stat.S_ISDIR(mode) else \
            OSError(f"{path}: not a regular file, so not replaced")


def _write_whole(path: Path, data: bytes) -> None:
    """Writes ``data`` under a temporary name in the file's own folder, flushed to the disk, then
    renames it: ``path`` holds the whole new file or, on any failure, what it held before."""
    handle, temporary = tempfile.mkstemp(prefix=f".{path.name}.", suffix=".tmp", dir=path.parent)
    try:
        with os.fdopen(handle, "wb") as file:
            file.write(data)
            file.flush()
            os.fsync(file.fileno())
        os.chmod(temporary, 0o666 & ~_umask())
        os.replace(temporary, path)
    except BaseException:
        try:
            os.unlink(temporary)
        except FileNotFoundError:
            pass
        raise


def _umask() -> int:
    """The process's umask: read where the system shows it (Linux), since setting it to read it
    back would change it for a moment under every other thread."""
    try:
        with open("/proc/self/status", encoding="ascii") as status:
            for line in status:
                if line.startswith("Umask:"):
                    return int(line.split()[1], 8)
    except OSError:
        pass
    mask = os.umask(0o022)
    os.umask(mask)
    return mask


def write(
    problem: Problem,
    results: Results | None = None,
    outdir: str | os.PathLike[str] = ".",
    name: str = "problem",
    formats: Iterable[str] = FORMATS,
) -> list[Path]:
    """Writes the files of ``problem`` and its ``results`` into ``outdir`` (made when missing),
    named as the command line names those of a JSON problem ``NAME.json``:

    - ``"problem"``: ``NAME.json``, the problem as a JSON document (the input the report names);
    - ``"report"``: the legacy report ``NAME.out``, plot file ``NAME.plt`` and run log ``NAME.log``,
      the same records as ``morvex run NAME.json`` writes (the date of the analysis aside);
    - ``"csv"``: ``NAME.points.csv``, ``NAME.sublayers.csv`` and, with a time analysis, ``NAME.time.csv``;
    - ``"json"``: ``NAME.results.json``;
    - ``"svg"``: the plan ``NAME.svg`` and, with a time analysis, ``NAME.time.svg``.

    Without ``results`` the problem is analysed first (``analyse(problem)``); results given must
    be those of this problem as it is now. Every file is written whole under a temporary name
    and then renamed, so a file under a final name is never cut off, and nothing is written at
    all when the problem has data errors (InputError) or an output path is taken by something
    that is not a regular file (OSError). A file that cannot be written (a full disk) raises its
    OSError, noting the files written whole before it. Returns the paths written, in the order
    above.
    """
    wanted = {formats} if isinstance(formats, str) else set(formats)
    unknown = sorted(wanted - set(FORMATS))
    if unknown:
        raise ValueError(f"unknown output format {unknown[0]!r} (report, csv, json, svg or problem)")
    if not name or os.sep in name or (os.altsep and os.altsep in name) or name in (".", ".."):
        raise ValueError(f"name is a file name without a folder, not {name!r}")
    folder = Path(outdir)
    if results is None:
        results = analyse(problem)
    input_path = folder / f"{name}.json"
    outputs = _outputs(problem, results, wanted, os.fspath(input_path), f"{name}.out", f"{name}.plt")
    paths = [folder / f"{name}{suffix}" for suffix, _ in outputs]
    folder.mkdir(parents=True, exist_ok=True)
    for path in paths:
        _refuse_non_regular(path)
    done: list[Path] = []
    for path, (_, data) in zip(paths, outputs):
        try:
            _write_whole(path, data)
        except OSError as error:
            # Say which files were completed before it: the earlier files under the others' names are kept.
            error.add_note("written whole before it: " + (", ".join(map(str, done)) or "none") +
                           f"; {path} and the files after it were not written, any earlier file under those names "
                           "kept")
            raise
        done.append(path)
    return paths

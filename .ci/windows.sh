#!/usr/bin/env bash
# Windows CI: cross-builds morvex.dll for 64-bit (build-win64/) and 32-bit (build-win32/)
# Windows with Debian's mingw-w64 and runs each build's whole test suite under Wine (the
# 64-bit loader for the one, the 32-bit loader of wine32:i386 for the other, each in a prefix
# of its own), the static checks of both DLLs included. Where this kernel cannot execute
# 32-bit programs, the 32-bit suite cannot run: it is built, its static checks run, and the
# log says "32-bit suite NOT RUN" where it happens and in the summary. Runs as root on a
# fresh Debian 12 machine and installs what it lacks (tools/packages.sh windows).
# Arguments, if any, are passed to both ctest runs (e.g. -R Golden). MORVEX_JOBS sets the
# build's and the tests' parallelism (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${MORVEX_JOBS:-$(nproc 2>/dev/null || echo 2)}
started=$SECONDS

bash tools/packages.sh windows

# Where this kernel cannot execute 32-bit programs (seen on some virtual machines), no
# 32-bit Windows program can run under Wine either: the 32-bit DLL and its tests are still
# cross-built and the static checks of the DLL run, the suite does not, and the log says so
# where it happens and in the summary. Where the kernel can, the 32-bit loader must start.
not_run_32="32-bit suite NOT RUN: this kernel cannot execute 32-bit programs"
run32=yes
if ! bash tools/runs-32-bit.sh; then
  run32=no
  echo "== $not_run_32 (only the 32-bit DLL's static checks run)"
fi
[ -x /usr/lib/wine/wine64 ] || { echo "== /usr/lib/wine/wine64 is missing" >&2; exit 1; }
if [ $run32 = yes ] && ! version32=$(/usr/lib/wine/wine --version 2>&1); then
  echo "== the 32-bit Wine loader does not start, yet this kernel executes 32-bit programs: $version32" >&2
  exit 1
fi

# Wine: each architecture's loader called directly, a prefix of each build's own under its
# build directory, a persistent server per prefix started once (each test then starts in a
# fraction of a second).
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=/usr/lib/wine/wineserver
prefix64=$root/build-win64/wineprefix
prefix32=$root/build-win32/wineprefix
watcher=""
stop_wine() {
  # The watch of a suite first, or it would start the server again.
  if [ -n "$watcher" ]; then kill "$watcher" 2>/dev/null || true; fi
  WINEPREFIX=$prefix64 "$wineserver" -k 2>/dev/null || true
  WINEPREFIX=$prefix32 "$wineserver" -k 2>/dev/null || true
}
trap stop_wine EXIT

echo "== [$((SECONDS - started)) s] configuring build-win64 and build-win32"
cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release -DMORVEX_BUILD_TESTS=ON \
  -DMORVEX_WINEPREFIX="$prefix64" >/dev/null
cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=Release -DMORVEX_BUILD_TESTS=ON \
  -DMORVEX_WINEPREFIX="$prefix32" >/dev/null

# Wine's server and the services wineboot starts outlive the commands that start them:
# their output goes to a file, never to a pipe that a reader (ctest, a CI log) would then
# wait on. Started here, before any test, they are not started by a test either. WINEARCH
# is read when a prefix is made: the 32-bit build's is a 32-bit Windows.
start_wine() {  # PREFIX WINEARCH LOADER
  mkdir -p "$1"
  WINEPREFIX=$1 WINEARCH=$2 "$wineserver" -p </dev/null >>"$(dirname "$1")/wine.log" 2>&1
  WINEPREFIX=$1 WINEARCH=$2 "$3" wineboot --init </dev/null >>"$(dirname "$1")/wine.log" 2>&1
}
# Each build's Wine log starts empty; a restart after a crash adds to it.
rm -f build-win64/wine.log build-win32/wine.log
echo "== [$((SECONDS - started)) s] starting Wine in $prefix64"
start_wine "$prefix64" win64 /usr/lib/wine/wine64
if [ $run32 = yes ]; then
  echo "== [$((SECONDS - started)) s] starting Wine in $prefix32"
  start_wine "$prefix32" win32 /usr/lib/wine/wine
fi

echo "== [$((SECONDS - started)) s] building build-win64"
cmake --build build-win64 -j "$jobs"
echo "== [$((SECONDS - started)) s] building build-win32"
cmake --build build-win32 -j "$jobs"

# Wine 8.0's server now and then crashes under load (a client then writes "wineserver
# crashed" to the log): each thread of a process connected to it waits for ever for its
# answer, so the process never ends (ctest sees no end even where its main thread ended),
# and the next test to start finds no server and starts one, whose services inherit
# that test's output pipe, so ctest waits on that test too. The watcher below stops every
# process of the prefix the moment the server ends (a test then fails at once instead of
# at its timeout) and starts the server again, outside ctest; it counts the restarts for
# the summary. A test that failed so is run up to twice more, as is a test whose process
# crashes (a 32-bit one now and then faults on its way out after its test has passed): a
# run again right after a restart has been seen to hang until its timeout.
watch_wine() {  # PREFIX WINEARCH LOADER RESTART_COUNT_FILE
  # A failure here must not end the watch: it runs until the suite ends.
  set +e
  local restarts=0 thread process arguments
  echo 0 >"$4"
  while :; do
    WINEPREFIX=$1 "$wineserver" -w </dev/null >/dev/null 2>&1 || true
    # Each process is looked at through its threads: one whose main thread has ended while
    # another still waits on the dead server shows nothing under its own entry.
    for thread in /proc/[0-9]*/task/[0-9]*; do
      # Wine's own processes only (Windows programs, the server, the loaders), not a shell
      # or a ctest that happens to have the same WINEPREFIX.
      mapfile -d '' arguments <"$thread/cmdline" 2>/dev/null || continue
      [[ "${arguments[*]}" =~ \.exe|/wine/wine ]] || continue
      if tr '\0' '\n' <"$thread/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$1"; then
        process=${thread#/proc/}
        kill -KILL "${process%%/*}" 2>/dev/null || true
      fi
    done
    restarts=$((restarts + 1))
    echo $restarts >"$4"
    echo "== [$((SECONDS - started)) s] Wine's server in $1 ended during the suite (a crash of Wine's own: see $(dirname "$1")/wine.log); its processes stopped, the server started again"
    start_wine "$1" "$2" "$3"
  done
}

# Both suites run whatever the other's result; the script fails if either failed. Each
# ctest's output is kept in its build directory for the summary.
status=0
run_suite() {  # BITS BUILD_DIR PREFIX WINEARCH LOADER [CTEST_ARGUMENTS...]
  local bits=$1 dir=$2 prefix=$3 arch=$4 loader=$5
  shift 5
  echo "== [$((SECONDS - started)) s] $bits-bit: the test suite, the host programs and the static checks under Wine"
  watch_wine "$prefix" "$arch" "$loader" "$dir/wine-restarts" &
  watcher=$!
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 120 --repeat until-pass:3 "$@" 2>&1 | tee ctest.log) ||
    status=1
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  watcher=""
}
run_suite 64 build-win64 "$prefix64" win64 /usr/lib/wine/wine64 "$@"
if [ $run32 = yes ]; then
  run_suite 32 build-win32 "$prefix32" win32 /usr/lib/wine/wine "$@"
else
  # The build registered no test that needs Wine: what runs is the static checks.
  echo "== [$((SECONDS - started)) s] $not_run_32; the 32-bit DLL's static checks"
  (cd build-win32 && ctest --output-on-failure -R '^WindowsDllExportsAndImports$' 2>&1 | tee ctest.log) || status=1
fi

# One line per suite with its counts, for a reader of the CI log.
for bits in 64 32; do
  log=build-win$bits/ctest.log
  counts=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" || echo "no test summary")
  retried=$(grep -cE '\*\*\*(Exception|Failed|Timeout)' "$log" || true)
  if [ "$bits" = 32 ] && [ $run32 = no ]; then
    echo "== $not_run_32; its static checks: $counts"
    continue
  fi
  echo "== $bits-bit suite: $counts, $(grep -c '(Skipped)$' "$log" || true) skipped, $retried test processes run again," \
       "$(cat "build-win$bits/wine-restarts" 2>/dev/null || echo 0) restarts of Wine's server after a crash"
done
echo "== Windows CI done in $((SECONDS - started)) s"
exit $status

#!/usr/bin/env bash
# Windows CI: cross-builds morvex.dll for 64-bit (build-win64/) and 32-bit (build-win32/)
# Windows with Debian's mingw-w64 and runs each build's whole test suite under Wine (the
# 64-bit loader for the one, the 32-bit loader of wine32:i386 for the other, each in a prefix
# of its own), the static checks of both DLLs included. Runs as root on a fresh Debian 12
# machine and installs what it lacks with apt-get.
# Arguments, if any, are passed to both ctest runs (e.g. -R Golden). MORVEX_JOBS sets the
# build's and the tests' parallelism (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${MORVEX_JOBS:-$(nproc 2>/dev/null || echo 2)}
started=$SECONDS

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v make >/dev/null || need+=(make)
command -v i686-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-i686-posix)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64-posix)
command -v x86_64-w64-mingw32-dlltool >/dev/null || need+=(binutils-mingw-w64)
[ -x /usr/lib/wine/wine64 ] || need+=(wine wine64)
if [ ! -x /usr/lib/wine/wine ]; then
  # The 32-bit loader is a package of the i386 architecture, installed beside the 64-bit one.
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  need+=(wine32:i386)
fi
# GoogleTest's sources, which the cross builds compile themselves.
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
if [ ${#need[@]} -gt 0 ]; then
  echo "== installing: ${need[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
# Without a loader a build's tests would be built and not run: fail here instead.
for loader in /usr/lib/wine/wine64 /usr/lib/wine/wine; do
  [ -x "$loader" ] || { echo "== $loader is missing" >&2; exit 1; }
done

# Wine: each architecture's loader called directly, a prefix of each build's own under its
# build directory, a persistent server per prefix started once (each test then starts in a
# fraction of a second).
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=/usr/lib/wine/wineserver
prefix64=$root/build-win64/wineprefix
prefix32=$root/build-win32/wineprefix
stop_wine() {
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
  WINEPREFIX=$1 WINEARCH=$2 "$wineserver" -p </dev/null >"$(dirname "$1")/wine.log" 2>&1
  WINEPREFIX=$1 WINEARCH=$2 "$3" wineboot --init </dev/null >>"$(dirname "$1")/wine.log" 2>&1
}
echo "== [$((SECONDS - started)) s] starting Wine in $prefix64 and $prefix32"
start_wine "$prefix64" win64 /usr/lib/wine/wine64
start_wine "$prefix32" win32 /usr/lib/wine/wine

echo "== [$((SECONDS - started)) s] building build-win64"
cmake --build build-win64 -j "$jobs"
echo "== [$((SECONDS - started)) s] building build-win32"
cmake --build build-win32 -j "$jobs"

# Both suites run whatever the other's result; the script fails if either failed. Each
# ctest's output is kept in its build directory for the summary.
status=0
run_suite() {  # BITS BUILD_DIR [CTEST_ARGUMENTS...]
  local bits=$1 dir=$2
  shift 2
  echo "== [$((SECONDS - started)) s] $bits-bit: the test suite, the host programs and the static checks under Wine"
  # Under load, Wine now and then fails a test process that is not at fault: a 32-bit one
  # faults on its way out after its test has passed, or two processes stall at once without
  # using the processor (each seen about once in three full runs, different tests each time,
  # never when run alone). A test whose process crashes or stalls past the timeout (the
  # slowest test takes under 20 s here) is run once more, and the summary counts the retries.
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 120 --repeat until-pass:2 "$@" 2>&1 | tee ctest.log) ||
    status=1
}
run_suite 64 build-win64 "$@"
run_suite 32 build-win32 "$@"

# One line per suite with its counts, for a reader of the CI log.
for bits in 64 32; do
  log=build-win$bits/ctest.log
  counts=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" || echo "no test summary")
  retried=$(grep -cE '\*\*\*(Exception|Failed|Timeout)' "$log" || true)
  echo "== $bits-bit suite: $counts, $(grep -c '(Skipped)$' "$log" || true) skipped, $retried test processes run again"
done
echo "== Windows CI done in $((SECONDS - started)) s"
exit $status

#!/usr/bin/env bash
# Windows CI: cross-builds morvex.dll for 64-bit (build-win64/) and 32-bit (build-win32/)
# Windows with Debian's mingw-w64, runs the 64-bit test suite under Wine and the static
# checks of both DLLs (the 32-bit one cannot run on this kind of machine). Runs as root on
# a fresh Debian 12 machine and installs what it lacks with apt-get.
# Arguments, if any, are passed to the 64-bit ctest (e.g. -R Golden).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)
started=$SECONDS

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v make >/dev/null || need+=(make)
command -v i686-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-i686-posix)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64-posix)
command -v x86_64-w64-mingw32-dlltool >/dev/null || need+=(binutils-mingw-w64)
[ -x /usr/lib/wine/wine64 ] || need+=(wine wine64)
# GoogleTest's sources, which the cross builds compile themselves.
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
if [ ${#need[@]} -gt 0 ]; then
  echo "== installing: ${need[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

# Wine: the 64-bit loader directly, a prefix of our own under the build directory, a
# persistent server started once (each test then starts in a fraction of a second).
export WINEPREFIX=$root/build-win64/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
stop_wine() { "$wineserver" -k 2>/dev/null || true; }
trap stop_wine EXIT

echo "== [$((SECONDS - started)) s] configuring build-win64 and build-win32"
cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DMORVEX_WINEPREFIX="$WINEPREFIX" >/dev/null
cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null

echo "== [$((SECONDS - started)) s] starting Wine in $WINEPREFIX"
# Wine's server and the services wineboot starts outlive the commands that start them:
# their output goes to a file, never to a pipe that a reader (ctest, a CI log) would then
# wait on. Started here, before any test, they are not started by a test either.
mkdir -p "$WINEPREFIX"
"$wineserver" -p </dev/null >"$root/build-win64/wine.log" 2>&1
"$wine" wineboot --init </dev/null >>"$root/build-win64/wine.log" 2>&1

echo "== [$((SECONDS - started)) s] building build-win64"
cmake --build build-win64 -j "$jobs"
echo "== [$((SECONDS - started)) s] building build-win32"
cmake --build build-win32 -j "$jobs"

# Both suites run whatever the other's result; the script fails if either failed.
status=0
echo "== [$((SECONDS - started)) s] 64-bit: the test suite under Wine, the host programs, the static checks"
(cd build-win64 && ctest --output-on-failure -j "$jobs" --timeout 300 "$@") || status=1
echo "== [$((SECONDS - started)) s] 32-bit: the static checks (no 32-bit runtime here)"
(cd build-win32 && ctest --output-on-failure -V) || status=1
echo "== Windows CI done in $((SECONDS - started)) s"
exit $status

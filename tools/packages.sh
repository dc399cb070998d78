#!/usr/bin/env bash
# The Debian packages morvex needs, in groups, and the one place that lists them. Each entry
# is a probe (a command, a file, a glob or a Python module of /usr/bin/python3) and the
# package that provides it; a package is wanted when its probe fails.
#
#   bash tools/packages.sh GROUP...          install what the groups lack (apt-get, as root)
#   bash tools/packages.sh --list GROUP...   print the groups' packages, installed or not
#
# Groups: run (build and analyse), test (the Linux suite, the Python package and the browser
# that renders the plan view), bench, hostile (sanitizers and libFuzzer), windows (the
# mingw-w64 cross compilers and Wine; the 32-bit Wine loader only where this kernel can
# execute 32-bit programs), all (every group).
# Not root and something missing: the exact apt-get line is printed and the exit status is 1.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# One entry a line: probe kind, probe, package.
entries_of() {
  case $1 in
    run) cat <<'EOF'
command g++ g++
command cmake cmake
command make make
file /usr/include/nlohmann/json.hpp nlohmann-json3-dev
file /usr/include/CLI/CLI.hpp libcli11-dev
EOF
      ;;
    test) cat <<'EOF'
file /usr/include/gtest/gtest.h libgtest-dev
file /usr/include/gmock/gmock.h libgmock-dev
file /usr/include/mpfr.h libmpfr-dev
glob /usr/include/*/gmp.h libgmp-dev
command pkg-config pkgconf
command chromium chromium
file /usr/include/pybind11/pybind11.h pybind11-dev
glob /usr/include/python3*/Python.h python3-dev
module numpy python3-numpy
module matplotlib python3-matplotlib
module pytest python3-pytest
module distributed python3-distributed
EOF
      ;;
    bench) cat <<'EOF'
file /usr/include/benchmark/benchmark.h libbenchmark-dev
EOF
      ;;
    hostile) cat <<'EOF'
command clang++ clang
glob /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a libclang-rt-dev
EOF
      ;;
    windows) cat <<'EOF'
command x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
command i686-w64-mingw32-g++-posix g++-mingw-w64-i686-posix
command x86_64-w64-mingw32-dlltool binutils-mingw-w64
file /usr/lib/wine/wine64 wine64
file /usr/bin/wine wine
file /usr/src/googletest/CMakeLists.txt googletest
EOF
      # The 32-bit loader is a package of the i386 architecture; a kernel that cannot
      # execute 32-bit programs could not start it.
      if bash "$here/runs-32-bit.sh"; then
        echo "file /usr/lib/wine/wine wine32:i386"
      fi
      ;;
    all) for group in run test bench hostile windows; do entries_of "$group"; done ;;
    *) echo "tools/packages.sh: no group '$1' (groups: run test bench hostile windows all)" >&2
       return 2 ;;
  esac
}

present() {  # KIND PROBE
  case $1 in
    command) command -v "$2" >/dev/null 2>&1 ;;
    file) [ -e "$2" ] ;;
    glob) compgen -G "$2" >/dev/null ;;
    module) /usr/bin/python3 -c "import $2" >/dev/null 2>&1 ;;
  esac
}

list=no
if [ "${1:-}" = --list ]; then list=yes; shift; fi
[ $# -gt 0 ] || { echo "usage: tools/packages.sh [--list] GROUP... (run test bench hostile windows all)" >&2; exit 2; }

entries=$(for group in "$@"; do entries_of "$group" || exit 2; done) || exit 2
wanted=()
while read -r kind probe package; do
  [ -n "$kind" ] || continue
  if [ $list = yes ] || ! present "$kind" "$probe"; then
    case " ${wanted[*]} " in *" $package "*) ;; *) wanted+=("$package") ;; esac
  fi
done <<<"$entries"

if [ $list = yes ]; then
  echo "${wanted[*]}"
  exit 0
fi
[ ${#wanted[@]} -gt 0 ] || exit 0

if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
  echo "morvex needs these Debian packages, which are not installed: ${wanted[*]}" >&2
  echo "Install them as root, then run the command again:" >&2
  i386=""
  case " ${wanted[*]} " in *":i386 "*) i386="dpkg --add-architecture i386 && apt-get update && " ;; esac
  echo "  ${i386}apt-get install -y --no-install-recommends ${wanted[*]}" >&2
  exit 1
fi

echo "== installing: ${wanted[*]}"
case " ${wanted[*]} " in
  *":i386 "*) dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386 ;;
esac
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${wanted[@]}" >/dev/null
# What was installed must now be there: a package that does not provide its probe (a
# renamed file, a broken mirror) fails here, not three steps later.
missing=()
while read -r kind probe package; do
  [ -n "$kind" ] || continue
  present "$kind" "$probe" || missing+=("$package ($probe)")
done <<<"$entries"
if [ ${#missing[@]} -gt 0 ]; then
  echo "tools/packages.sh: installed, yet still missing: ${missing[*]}" >&2
  exit 1
fi

#!/usr/bin/env bash
# Hostile-input CI, beside the normal one:
#   1. the whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer (and
#      float-to-integer overflow checks, which GCC's -fsanitize=undefined leaves out), with
#      assertions on, in build-sanitize/;
#   2. each fuzz target for FUZZ_SECONDS seconds (default 60) under libFuzzer with both
#      sanitizers, in build-fuzz/; an input that fails is kept in build-fuzz/artifacts/;
#   3. every input of fuzz/corpus/ replayed once by the replay executables.
# Exits non-zero on any test failure, sanitizer report or fuzzer finding.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
JOBS=${MORVEX_JOBS:-$(nproc 2>/dev/null || echo 2)}

bash tools/packages.sh run test hostile
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "== test suite with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/)"
# Release without NDEBUG: every assertion holds under hostile input too.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Release -DMORVEX_SANITIZE=ON -DMORVEX_BUILD_TESTS=ON -DMORVEX_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=float-cast-overflow" \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g" -DCMAKE_C_FLAGS_RELEASE="-O1 -g" >/dev/null
cmake --build build-sanitize -j "$JOBS"
(cd build-sanitize &&
  ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$JOBS")

echo "== fuzz targets, ${FUZZ_SECONDS} s each (build-fuzz/)"
CXX=clang++ cmake -S fuzz -B build-fuzz >/dev/null
cmake --build build-fuzz -j "$JOBS"
artifacts="$root/build-fuzz/artifacts"
mkdir -p "$artifacts"
failed=()
for target in ListReader InputReader Manifest ProblemJson Lint CApi; do
  # New inputs go to a scratch corpus, the first directory named; fuzz/corpus/ is only read.
  mkdir -p "$scratch/$target"
  log="$root/build-fuzz/$target.log"
  if build-fuzz/${target}Fuzz -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=4096 \
       -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
       "$scratch/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    echo "$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)"
  else
    echo "$target: FINDING (log $log, input in $artifacts/)"
    tail -n 60 "$log"
    failed+=("$target")
  fi
done

echo "== replay of fuzz/corpus/"
(cd build-fuzz && ctest --output-on-failure)

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets with findings: ${failed[*]}"
  exit 1
fi
echo "hostile-input checks passed"

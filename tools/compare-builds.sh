#!/usr/bin/env bash
# Compares two builds of the command-line host byte for byte, to show that a change inside
# the engine leaves every output as it was.
#
# Usage: tools/compare-builds.sh BASE_MORVEX NEW_MORVEX [COUNT] [SEED]
#
# Writes COUNT random inputs (default 300, seed SEED, default 1) with
# tools/random-problems.py, adds the inputs of tests/golden/*/ and examples/*/, and runs
# `morvex INPUT --report R --plot P --log L --echo` of each build on each input, in run
# directories of their own (of equal path length). It then compares the report, plot file,
# run log, standard error (the console echo), standard output and exit status. The report's
# date and time line and its "Path to file locations" line are masked, and the run
# directory is replaced by <RUNDIR> in the report, standard output and standard error;
# everything else must match byte for byte, as must whether a file exists at all. Every
# other generated input starts with plot file and run log already holding a line of
# earlier text, and the golden cases bring their own earlier files, so a run that must
# leave a file untouched is checked too. Prints the number of runs per exit status,
# generated inputs whose status is not the one they were made for (a note on the
# generator, not a difference), and every differing input with its first differing lines.
# Exit status: 0 no difference, 1 differences, 2 bad usage.
# KEEP=1 keeps the work directory (kept anyway when there are differences); RUN_SECONDS
# limits one run (default 300; a run cut off shows exit status 124).
set -uo pipefail

if [ $# -lt 2 ] || [ $# -gt 4 ]; then
  grep -m1 '^# Usage:' "$0" | sed 's/^# //' >&2
  exit 2
fi
for bin in "$1" "$2"; do
  if [ ! -f "$bin" ] || [ ! -x "$bin" ]; then
    echo "compare-builds: not an executable file: $bin" >&2
    exit 2
  fi
done
base=$(realpath "$1")
new=$(realpath "$2")
count=${3:-300}
seed=${4:-1}
case $count$seed in
  *[!0-9]*) echo "compare-builds: COUNT and SEED are whole numbers" >&2; exit 2 ;;
esac
tools=$(cd "$(dirname "$0")" && pwd -P)
root=$(dirname "$tools")
limit=${RUN_SECONDS:-300}

# -P: the physical path, as the engine resolves it.
work=$(cd "$(mktemp -d "${TMPDIR:-/tmp}/morvex-compare.XXXXXX")" && pwd -P)
if ! /usr/bin/python3 "$tools/random-problems.py" --out "$work/inputs" --count "$count" --seed "$seed"; then
  echo "compare-builds: the input generator failed" >&2
  exit 2
fi

# One case a line: label, directory to copy into the run directory (or "-"), input file,
# whether to put earlier text into the plot file and run log first.
cases=$work/cases.txt
: >"$cases"
n=0
for f in "$work"/inputs/*.dat; do
  [ -e "$f" ] || continue
  n=$((n + 1))
  name=$(basename "$f")
  printf '%s\t-\t%s\t%d\n' "generated/${name%.dat}" "$f" $((n % 2)) >>"$cases"
done
golden=0
for d in "$root"/tests/golden/*/ "$root"/examples/*/; do
  for f in "$d"*.dat; do
    [ -e "$f" ] || continue
    name=$(basename "$f")
    [ "$name" = names.dat ] && continue
    golden=$((golden + 1))
    printf '%s\t%s\t%s\t0\n' "${d#"$root"/}${name%.dat}" "${d%/}" "$f" >>"$cases"
  done
done

# Runs one build on one case in DIR; captures go beside DIR.
run_case() {
  local bin=$1 dir=$2 copy=$3 input=$4 seeded=$5
  mkdir -p "$dir"
  if [ "$copy" != - ]; then
    # the case's own files (earlier plot files and logs included), not its expectations
    find "$copy" -maxdepth 1 -type f -exec cp -p {} "$dir"/ \;
  else
    cp -p "$input" "$dir"/
  fi
  local name stem
  name=$(basename "$input")
  stem=${name%.*}
  if [ "$seeded" = 1 ]; then
    printf 'EARLIER CONTENT\r\n' >"$dir/$stem.plt"
    printf 'EARLIER CONTENT\r\n' >"$dir/$stem.log"
  fi
  (cd "$dir" && timeout "$limit" "$bin" "$dir/$name" --report "$dir/$stem.out" --plot "$dir/$stem.plt" \
    --log "$dir/$stem.log" --echo >"$dir.stdout" 2>"$dir.stderr" </dev/null)
  echo $? >"$dir.status"
}

total=$(wc -l <"$cases")
echo "compare-builds: $total inputs ($count generated with seed $seed, $golden golden and example)"
echo "  base: $base"
echo "  new:  $new"
i=0
while IFS=$'\t' read -r label copy input seeded; do
  i=$((i + 1))
  id=$(printf '%04d' "$i")
  run_case "$base" "$work/a/$id" "$copy" "$input" "$seeded"
  run_case "$new" "$work/b/$id" "$copy" "$input" "$seeded"
done <"$cases"

# An extended regular expression matching the string itself.
literal() { printf '%s' "$1" | sed 's/[][\.*^$|/+?(){}]/\\&/g'; }

# Writes FILE masked to OUT: the run directory and, in the report, the date and path lines.
mask() {
  local file=$1 dir=$2 kind=$3 out=$4
  local rules=(-e "s|$(literal "$dir")|<RUNDIR>|g")
  if [ "$kind" = report ]; then
    rules+=(-e 's/^( {15}Date:  )[A-Z][a-z]+ [0-9]{2}, [0-9]{4} {5}Time:  [0-9]{2}:[0-9]{2}:[0-9]{2}(\r?)$/\1<DATE AND TIME>\2/')
    rules+=(-e 's/^( {5}Path to file locations      : )[^\r]*(\r?)$/\1<MASKED>\2/')
  fi
  LC_ALL=C sed -E "${rules[@]}" "$file" >"$out"
}

# Prints a short account of how A and B differ (both exist).
show_diff() {
  local a=$1 b=$2
  LC_ALL=C cmp "$a" "$b" 2>&1 | sed -E -e "s|$(literal "$work")/||g" -e 's/^/      /' | head -n 1
  LC_ALL=C diff -a "$a" "$b" | head -n 12 | cat -v | sed 's/^/      /'
}

differing=0
declare -A base_status new_status
notes=()
report=$work/differences.txt
: >"$report"
i=0
while IFS=$'\t' read -r label copy input seeded; do
  i=$((i + 1))
  id=$(printf '%04d' "$i")
  a=$work/a/$id
  b=$work/b/$id
  name=$(basename "$input")
  stem=${name%.*}
  sa=$(cat "$a.status")
  sb=$(cat "$b.status")
  base_status[$sa]=$((${base_status[$sa]:-0} + 1))
  new_status[$sb]=$((${new_status[$sb]:-0} + 1))
  if [ "$copy" = - ]; then
    intended=$(awk -v f="$name" '$1 == f { print $2 }' "$work/inputs/index.txt")
    [ "$intended" != "$sa" ] && notes+=("$label: made for status $intended, base gives $sa")
  fi

  problems=()
  [ "$sa" != "$sb" ] && problems+=("exit status: base $sa, new $sb")
  for part in report:"$stem.out" plot:"$stem.plt" log:"$stem.log" stderr: stdout:; do
    kind=${part%%:*}
    file=${part#*:}
    case $kind in
      stderr|stdout) fa=$a.$kind; fb=$b.$kind ;;
      *) fa=$a/$file; fb=$b/$file ;;
    esac
    if [ -e "$fa" ] && [ ! -e "$fb" ]; then problems+=("$kind: written by base only"); continue; fi
    if [ ! -e "$fa" ] && [ -e "$fb" ]; then problems+=("$kind: written by new only"); continue; fi
    [ -e "$fa" ] || continue
    case $kind in
      plot|log) ma=$fa; mb=$fb ;;  # byte for byte as written
      *) ma=$a.$kind.masked; mb=$b.$kind.masked
         mask "$fa" "$a" "$kind" "$ma"
         mask "$fb" "$b" "$kind" "$mb" ;;
    esac
    if ! cmp -s "$ma" "$mb"; then
      problems+=("$kind differs:"$'\n'"$(show_diff "$ma" "$mb")")
    fi
  done
  if [ ${#problems[@]} -gt 0 ]; then
    differing=$((differing + 1))
    {
      echo "  $label (run directories a/$id and b/$id)"
      for p in "${problems[@]}"; do echo "    $p"; done
    } >>"$report"
  fi
done <"$cases"

echo
echo "runs per exit status (base / new):"
statuses=$(printf '%s\n' "${!base_status[@]}" "${!new_status[@]}" | sort -n -u)
for s in $statuses; do
  printf '  %3s: %4d / %4d\n' "$s" "${base_status[$s]:-0}" "${new_status[$s]:-0}"
done
if [ ${#notes[@]} -gt 0 ]; then
  echo
  echo "generated inputs not giving the status they were made for (not a difference):"
  printf '  %s\n' "${notes[@]}"
fi
echo
if [ "$differing" -eq 0 ]; then
  echo "no differences in $total inputs"
  if [ "${KEEP:-0}" = 1 ]; then echo "work directory kept: $work"; else rm -rf "$work"; fi
  exit 0
fi
echo "$differing of $total inputs differ:"
cat "$report"
echo
echo "work directory kept: $work"
exit 1

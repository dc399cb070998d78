#!/usr/bin/env bash
# Static checks of a cross-built morvex.dll, for builds that cannot run it (32-bit Windows
# code on this kind of machine) and as a second look at the ones that can:
#   - the export table holds exactly IMORVEX and the C interface of morvex_api.h (listed
#     below), each name pointing at our function of that name;
#   - 32-bit: every return of IMORVEX is `ret $0x8` (__stdcall: the callee pops its two
#     4-byte arguments) and every return of a C interface function a plain `ret` (cdecl: the
#     caller pops); 64-bit: plain `ret` everywhere (the caller owns the stack);
#   - the DLL imports only KERNEL32.dll and msvcrt.dll (C++ runtime linked in statically);
#   - the DLL carries no debug information or symbols, and its .gnu_debuglink names an
#     unstripped twin beside it whose sections hold the same bytes (the functions are found
#     by the twin's symbols);
#   - optionally, a host linked through the import library imports IMORVEX by its plain
#     name from morvex.dll.
# Usage: check-windows-dll.sh OBJDUMP morvex.dll [host-linked-with-morvex.lib.exe]
# OBJDUMP is the toolchain's objdump (i686-w64-mingw32-objdump or x86_64-w64-mingw32-objdump).
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 OBJDUMP DLL [IMPORT_HOST_EXE]" >&2
  exit 2
fi
objdump=$1
dll=$2
host=${3:-}
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

headers=$("$objdump" -p "$dll")
format=$("$objdump" -f "$dll" | sed -n 's/.*file format \(.*\)$/\1/p')
case $format in
  pei-i386) arch=i686; prefix=_; entry_symbol=_IMORVEX@8; entry_ret='ret $0x8' ;;
  pei-x86-64) arch=x86_64; prefix=; entry_symbol=IMORVEX; entry_ret='ret' ;;
  *) echo "FAILED: $dll is not a 32- or 64-bit x86 PE image ($format)" >&2; exit 1 ;;
esac
echo "$dll: $arch ($format)"

# The C interface of include/morvex/morvex_api.h, cdecl everywhere.
c_api="morvex_version
morvex_problem_read_file morvex_problem_read_text morvex_problem_read_json_file
morvex_problem_read_json_text morvex_problem_write_json morvex_problem_free morvex_problem_last_error
morvex_problem_error_count morvex_problem_error morvex_problem_error_item morvex_problem_error_text morvex_problem_error_message
morvex_problem_lint morvex_problem_lint_warning morvex_problem_lint_message
morvex_problem_counts morvex_problem_unit_system morvex_problem_title morvex_problem_points
morvex_problem_set_points
morvex_analyse
morvex_results_free morvex_results_last_error morvex_results_outcome morvex_results_unit_system
morvex_results_state morvex_results_sublayer_count
morvex_results_level_count morvex_results_sublayers morvex_results_level_depths morvex_results_point_count
morvex_results_points morvex_results_totals morvex_results_point_rows morvex_results_stress_increase
morvex_results_time_count morvex_results_times morvex_results_settlement_at morvex_results_degree
morvex_results_time50_90 morvex_results_pore_pressure
morvex_results_warning_count morvex_results_warning morvex_results_error_count morvex_results_error
morvex_results_error_message"
# Each export: its name, the symbol of its function, and the one return instruction allowed.
expected=$(printf '%s %s %s\n' IMORVEX "$entry_symbol" "$entry_ret"
           for name in $c_api; do printf '%s %s %s\n' "$name" "$prefix$name" ret; done)

# Names of the export table, from objdump's "[Ordinal/Name Pointer] Table".
exports=$(awk '
  /^\[Ordinal\/Name Pointer\] Table/ { inside = 1; next }
  inside && NF == 0 { inside = 0 }
  inside { sub(/^[ \t]*\[ *[0-9]+\] /, ""); print }' <<< "$headers")
echo "exports: $(printf '%s' "$exports" | tr '\n' ' ')"
[ "$(sort <<< "$exports")" = "$(cut -d' ' -f1 <<< "$expected" | sort)" ] ||
  fail "the export table must hold exactly IMORVEX and the C interface"
dll_name=$(awk '/^Name[ \t]+[0-9a-fA-F]+ / { print $3; exit }' <<< "$headers")
[ "$dll_name" = "morvex.dll" ] || fail "the export directory names the DLL '$dll_name', not morvex.dll"

# Imported DLLs.
imports=$(sed -n 's/^[ \t]*DLL Name: //p' <<< "$headers" | sort -u)
echo "imports: $(printf '%s' "$imports" | tr '\n' ' ')"
[ -n "$imports" ] || fail "no import table found"
while IFS= read -r name; do
  case $name in
    KERNEL32.dll | msvcrt.dll) ;;
    *) fail "imports $name (only KERNEL32.dll and msvcrt.dll are allowed)" ;;
  esac
done <<< "$imports"

# Stripped: no debug sections, no symbol table, and the twin the debug link names is the
# same image, so its symbols and debug information describe the shipped code.
sections=$("$objdump" -h "$dll" | awk '$1 ~ /^[0-9]+$/ { print $2 }')
debug_sections=$(grep '^\.debug' <<< "$sections" || true)
[ -z "$debug_sections" ] || fail "the DLL carries debug sections: $(printf '%s' "$debug_sections" | tr '\n' ' ')"
"$objdump" -t "$dll" | grep -q '^no symbols$' || fail "the DLL carries a symbol table"
twin_name=$("$objdump" -Wk "$dll" 2>/dev/null | sed -n 's/^ *Separate debug info file: //p' | head -n 1)
twin=$(dirname "$dll")/$twin_name
symbols_from=$dll
if [ -z "$twin_name" ] || [ ! -f "$twin" ]; then
  fail "no unstripped twin named by the DLL's .gnu_debuglink (${twin_name:-none})"
else
  echo "unstripped twin: $twin_name ($(stat -c %s "$twin") bytes; this DLL $(stat -c %s "$dll"))"
  symbols_from=$twin
  for section in $(grep -v -e '^\.gnu_debuglink$' -e '^\.bss$' <<< "$sections"); do
    cmp -s <("$objdump" -s -j "$section" "$dll" | tail -n +4) <("$objdump" -s -j "$section" "$twin" | tail -n +4) ||
      fail "section $section differs between the DLL and $twin_name"
  done
fi

# Each exported address, then the function found there in the disassembly of .text: its
# label must be the export's symbol, and its returns (its .cold part's too) the one allowed.
# A C interface function may end in a tail call instead; IMORVEX must return.
image_base=$(awk '$1 == "ImageBase" { print $2; exit }' <<< "$headers")
declare -A rva_at index_of
# "[i] +base[o] RVA Export RVA" lines, and the name table's "[i] name".
while read -r i rva; do rva_at[$i]=$rva; done < <(awk '/Export RVA$/ { gsub(/[][]/, " "); print $1, $(NF - 2) }' <<< "$headers")
while read -r i name; do index_of[$name]=$i; done <<< "$(awk '
  /^\[Ordinal\/Name Pointer\] Table/ { inside = 1; next }
  inside && NF == 0 { inside = 0 }
  inside { gsub(/[][]/, " "); print $1, $2 }' <<< "$headers")"
targets=
while read -r name symbol allowed; do
  i=${index_of[$name]:-}
  if [ -z "$image_base" ] || [ -z "$i" ] || [ -z "${rva_at[$i]:-}" ]; then
    fail "no export address found for $name"
    continue
  fi
  targets+="$(printf '%x' $((16#$image_base + 16#${rva_at[$i]}))) $name $symbol"$'\n'
done <<< "$expected"
# One pass over the disassembly: "LABEL name label" where an export's address starts a
# function, "RET name instruction" for each return of that function and of its .cold part.
report=$("$objdump" -d --no-show-raw-insn -j .text "$symbols_from" | awk -F'\t' -v targets="$targets" '
  BEGIN {
    n = split(targets, lines, "\n")
    for (k = 1; k <= n; k++) {
      if (split(lines[k], f, " ") < 3) continue
      name_at[f[1]] = f[2]; cold[f[3] ".cold"] = f[2]
    }
  }
  /^[0-9a-f]+ <.*>:$/ {
    split($0, head, " ")
    label = head[2]; sub(/^</, "", label); sub(/>:$/, "", label)
    start = head[1]; sub(/^0+/, "", start)
    current = ""
    if (start in name_at) { current = name_at[start]; print "LABEL", current, label }
    else if (label in cold) current = cold[label]
    next
  }
  current != "" && $2 ~ /^ret/ { ins = $2; gsub(/ +/, " ", ins); sub(/ $/, "", ins); print "RET", current, ins }')
while read -r name symbol allowed; do
  label=$(awk -v n="$name" '$1 == "LABEL" && $2 == n { print $3; exit }' <<< "$report")
  [ "$label" = "$symbol" ] || fail "the export $name points at '${label:-nothing}', not at $symbol"
  returns=$(awk -v n="$name" '$1 == "RET" && $2 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' <<< "$report")
  [ "$name" != IMORVEX ] || echo "returns of $symbol: $(printf '%s' "$returns" | sort | uniq -c | tr -s ' \n' ' ')"
  [ "$name" != IMORVEX ] || [ -n "$returns" ] || fail "no return instruction found in $symbol"
  while IFS= read -r instruction; do
    [ -z "$instruction" ] || [ "$instruction" = "$allowed" ] ||
      fail "$symbol returns with '$instruction', expected '$allowed'"
  done <<< "$returns"
done <<< "$expected"
echo "returns of the C interface's functions checked: $(grep -c '^RET morvex_' <<< "$report" || true) (cdecl: plain ret)"

# A host linked through the import library imports the plain name from morvex.dll.
if [ -n "$host" ]; then
  host_imports=$("$objdump" -p "$host" | awk '
    /^[ \t]*DLL Name: / { inside = ($3 == "morvex.dll"); next }
    inside && /^[ \t]*$/ { inside = 0 }
    inside && /^[ \t]+[0-9a-f]+[ \t]+[0-9]+ +[^ ]+$/ { print $NF }')
  echo "$(basename "$host") imports from morvex.dll: $(printf '%s' "$host_imports" | tr '\n' ' ')"
  [ "$host_imports" = "IMORVEX" ] || fail "$host must import exactly IMORVEX from morvex.dll"
fi

if [ "$failures" -ne 0 ]; then
  echo "$dll: $failures check(s) failed" >&2
  exit 1
fi
echo "$dll: all static checks passed"

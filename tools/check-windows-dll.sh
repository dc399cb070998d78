#!/usr/bin/env bash
# Static checks of a cross-built morvex.dll, for builds that cannot run it (32-bit Windows
# code on this kind of machine) and as a second look at the ones that can:
#   - the export table holds exactly IMORVEX, and it points at our function;
#   - 32-bit: every return of that function is `ret $0x8` (__stdcall: the callee pops its
#     two 4-byte arguments); 64-bit: plain `ret` (the caller owns the stack);
#   - the DLL imports only KERNEL32.dll and msvcrt.dll (C++ runtime linked in statically);
#   - the DLL carries no debug information or symbols, and its .gnu_debuglink names an
#     unstripped twin beside it whose sections hold the same bytes (the function is found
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
  pei-i386) arch=i686; symbol=_IMORVEX@8; ret_expected='ret $0x8' ;;
  pei-x86-64) arch=x86_64; symbol=IMORVEX; ret_expected='ret' ;;
  *) echo "FAILED: $dll is not a 32- or 64-bit x86 PE image ($format)" >&2; exit 1 ;;
esac
echo "$dll: $arch ($format)"

# Names of the export table, from objdump's "[Ordinal/Name Pointer] Table".
exports=$(awk '
  /^\[Ordinal\/Name Pointer\] Table/ { inside = 1; next }
  inside && NF == 0 { inside = 0 }
  inside { sub(/^[ \t]*\[ *[0-9]+\] /, ""); print }' <<< "$headers")
echo "exports: $(printf '%s' "$exports" | tr '\n' ' ')"
[ "$exports" = "IMORVEX" ] || fail "the export table must hold exactly IMORVEX"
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

# The exported address, then the function found there in the disassembly of .text.
image_base=$(awk '$1 == "ImageBase" { print $2; exit }' <<< "$headers")
rva=$(awk '/Export RVA$/ { print $(NF - 2); exit }' <<< "$headers")
if [ -z "$image_base" ] || [ -z "$rva" ]; then
  fail "no image base or export address found"
else
  address=$(printf '%x' $((16#$image_base + 16#$rva)))
  # Lines of the function's blocks: the one at the exported address and its .cold part.
  body=$("$objdump" -d --no-show-raw-insn -j .text "$symbols_from" | awk -v address="$address" -v symbol="$symbol" '
    /^[0-9a-f]+ <.*>:$/ {
      label = $2; sub(/^</, "", label); sub(/>:$/, "", label)
      start = $1; sub(/^0+/, "", start)
      inside = (start == address) || (label == symbol ".cold")
      if (start == address) print "LABEL " label
      next
    }
    inside && NF > 0 { print }')
  label=$(sed -n 's/^LABEL //p' <<< "$body")
  [ "$label" = "$symbol" ] || fail "the export points at '${label:-nothing}', not at $symbol"
  returns=$(awk -F'\t' '$2 ~ /^ret/ { gsub(/ +/, " ", $2); sub(/ $/, "", $2); print $2 }' <<< "$body")
  echo "returns of $symbol: $(printf '%s' "$returns" | sort | uniq -c | tr -s ' \n' ' ')"
  [ -n "$returns" ] || fail "no return instruction found in $symbol"
  while IFS= read -r instruction; do
    [ -z "$instruction" ] || [ "$instruction" = "$ret_expected" ] ||
      fail "$symbol returns with '$instruction', expected '$ret_expected'"
  done <<< "$returns"
fi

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

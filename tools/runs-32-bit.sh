#!/usr/bin/env bash
# Exit status 0 when this kernel executes 32-bit x86 programs, 1 when it cannot (a kernel
# without IA-32 emulation, or with it turned off: such a program then fails with "Exec
# format error"). The probe is the smallest such program, assembled and linked here with
# binutils: it makes the exit system call through the 32-bit gate and returns 0. Pass -v to
# have the answer printed.
set -u
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '.globl _start\n_start:\n  movl $1, %%eax\n  xorl %%ebx, %%ebx\n  int $0x80\n' >"$scratch/probe.s"
if as --32 "$scratch/probe.s" -o "$scratch/probe.o" 2>/dev/null &&
   ld -m elf_i386 "$scratch/probe.o" -o "$scratch/probe" 2>/dev/null &&
   "$scratch/probe" 2>/dev/null; then
  [ "${1:-}" = -v ] && echo "this kernel executes 32-bit programs"
  exit 0
fi
[ "${1:-}" = -v ] && echo "this kernel cannot execute 32-bit programs"
exit 1

#!/usr/bin/env bash
# check_static_exe.sh OBJDUMP EXE: EXE imports only DLLs that come with
# Windows; the mingw runtimes (libstdc++, libgcc, winpthread) are linked in.
set -euo pipefail
objdump=$1 exe=$2

imports=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
[[ -n "$imports" ]] || { echo "FAIL: $exe imports nothing; is it a Windows program?"; exit 1; }
runtimes=$(grep -i '^lib' <<<"$imports" || true)
[[ -z "$runtimes" ]] || { echo "FAIL: $exe needs DLLs that Windows lacks:" $runtimes; exit 1; }

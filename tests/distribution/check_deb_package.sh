#!/usr/bin/env bash
# check_deb_package.sh CPACK_CONFIG BUILT_CLI DLL FILE...: cpack's Debian
# package of the build tree is well formed, holds exactly FILE... under /usr,
# stripped, and its vintrel-cli, unpacked with dpkg -x, lists DLL's exports as
# the built one does.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/expect_files.sh"
config=$1 built_cli=$2 dll=$3
shift 3

fail() { echo "FAIL: $*"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cpack --config "$config" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack could not make the package"; }
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made no single .deb"
deb=${debs[0]}

[[ $(dpkg-deb -f "$deb" Package) == vintrel ]] || fail "the package is not named vintrel"
# No pipe into head: with pipefail, dpkg-deb killed by SIGPIPE would fail the test.
synopsis=$(dpkg-deb -f "$deb" Description)
synopsis=${synopsis%%$'\n'*}
[[ -n "$synopsis" && ${#synopsis} -le 80 ]] || fail "description line '$synopsis' is empty or over 80 characters"
# Versioned dependencies come from dpkg-shlibdeps, not from a hand-written list.
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *"libc6 (>="* && "$depends" == *"libstdc++6 (>="* ]] ||
  fail "Depends '$depends' lacks the C and C++ runtimes"

dpkg -x "$deb" "$scratch/root"
expect_files "$scratch/root/usr" "$@"
[[ ! -x "$scratch/root/usr/bin/vintrel" ||
   ("$depends" == *libqt6widgets6* && "$depends" == *libqt6svg6* && "$depends" == *libqscintilla2-qt6*) ]] ||
  fail "Depends '$depends' lacks Qt's widgets, its SVG plugins or QScintilla for the window"
# libclang reads clang's own headers and mingw-w64's Windows headers at run time.
[[ "$depends" == *libclang1-14* && "$depends" == *libclang-common-14-dev* && "$depends" == *mingw-w64-i686-dev* ]] ||
  fail "Depends '$depends' lacks libclang or the headers it parses with"
for program in "$scratch"/root/usr/bin/*; do
  [[ $(file -b "$program") == *', stripped'* ]] || fail "$program is not stripped"
done

cli=$scratch/root/usr/bin/vintrel-cli
# The header parser is a plugin that no program links: dpkg-shlibdeps must
# have read it to depend on libclang (checked above), and the unpacked
# program must find it.
if [[ -n $(find "$scratch/root" -name vintrel-header.so) ]]; then
  echo 'int Alpha(int a);' >"$scratch/alpha.h"
  filled=$("$cli" table "$dll" --header "$scratch/alpha.h" 2>"$scratch/header.err") || true
  [[ ${filled%%$'\n'*} == $'Function\tAlpha\t0\t(a: LongInt):LongInt; cdecl;' ]] ||
    fail "the packaged vintrel-cli reads no header: $(cat "$scratch/header.err")"
fi
[[ $("$cli" --version) == "$("$built_cli" --version)" ]] || fail "--version differs from the built program"
listing=$("$cli" exports "$dll")
[[ -n "$listing" && "$listing" == "$("$built_cli" exports "$dll")" ]] ||
  fail "exports of $dll is empty or differs from the built program"

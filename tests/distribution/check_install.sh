#!/usr/bin/env bash
# check_install.sh BUILD_DIR FILE...: `cmake --install` into a scratch prefix
# gives exactly FILE..., the installed vintrel-cli runs, and the launcher, its
# icon and the AppStream metainfo fit together.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/expect_files.sh"
build=$1
shift

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
expect_files "$prefix" "$@"
"$prefix/bin/vintrel-cli" --version >/dev/null
# The installed program finds the header parser's plugin from its own folder.
if [[ -n $(find "$prefix" -name vintrel-header.so) ]]; then
  echo 'int Alpha(int a);' >"$prefix/alpha.h"
  filled=$("$prefix/bin/vintrel-cli" table "$build/tests/cli/fixtures/FOO.DLL" --header "$prefix/alpha.h" \
    2>"$prefix/header.err") || true
  [[ ${filled%%$'\n'*} == $'Function\tAlpha\t0\t(a: LongInt):LongInt; cdecl;' ]] ||
    { echo "FAIL: the installed vintrel-cli reads no header: $(cat "$prefix/header.err")"; exit 1; }
fi

# A build without the window installs no launcher: nothing more to check.
[[ -d "$prefix/share/applications" ]] || exit 0
desktop=$(find "$prefix/share/applications" -name '*.desktop')
# The launcher must start an installed program and show an installed icon.
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -x "$prefix/bin/$program" ]] || { echo "FAIL: Exec=$program is not installed"; exit 1; }
[[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ]] || { echo "FAIL: icon $icon is not installed"; exit 1; }
# Checks the metainfo against the launcher it names, as software centres read them.
appstreamcli validate-tree --no-net "$prefix"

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

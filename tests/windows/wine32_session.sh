#!/usr/bin/env bash
# wine32_session.sh start PREFIX SCRIPTS | stop PREFIX SCRIPTS: the session of
# the tests that run 32-bit programs (label win32-run), SCRIPTS being the
# project's scripts/ folder. start builds the 32-bit Wine when its cache is
# missing (scripts/setup-wine32), registers qemu for i386 programs with
# binfmt_misc for as long as this ctest runs, makes the private 32-bit Wine
# prefix once (again when the chroot's Wine changes) and starts the one
# wineserver the run shares. stop ends that wineserver and drops the
# registration (kept only when it was there before the run). A machine that
# cannot run them gets the reason and a failed start, so no test is skipped
# silently.
set -euo pipefail
action=$1 prefix=$2 scripts=$3
cache=$("$scripts/setup-wine32" --print-dir)
# The registration is held for this ctest (start and stop are both its children).
user=ctest-$(echo "$prefix" | md5sum | cut -c1-16)
wine32() { WINEPREFIX=$prefix WINEDLLOVERRIDES="mscoree,mshtml=" "$scripts/wine32" run "$cache/root" --bind "$prefix" -- "$@"; }

case $action in
start)
  "$scripts/setup-wine32"
  trap '"$scripts/wine32" binfmt-off "$user"' ERR
  "$scripts/wine32" binfmt-on "$cache/qemu-i386-static" "$user" "$PPID"
  ready=$prefix/vintrel-ready
  mkdir -p "$prefix"
  version=$(wine32 wine --version)
  if [[ ! -f $ready || $(cat "$ready") != "$version" ]]; then
    rm -rf "$prefix"
    mkdir -p "$prefix"
    wine32 wine wineboot --init >"$prefix/../wine32-wineboot.log" 2>&1 ||
      { cat "$prefix/../wine32-wineboot.log"; exit 1; }
    echo "$version" >"$ready"
  fi
  # Whatever server is left (wineboot's, or one of an interrupted run) makes way for a lasting one.
  wine32 wineserver -k 2>/dev/null || true
  wine32 wineserver -w
  wine32 wineserver -p30 </dev/null >/dev/null 2>&1
  # Wine's own services start with the first program: with this one, not in a test's output.
  wine32 wine cmd /c exit </dev/null >/dev/null 2>&1
  ;;
stop)
  wine32 wineserver -k 2>/dev/null || true
  "$scripts/wine32" binfmt-off "$user"
  ;;
*)
  echo "usage: wine32_session.sh start PREFIX SCRIPTS | stop PREFIX SCRIPTS" >&2
  exit 2
  ;;
esac

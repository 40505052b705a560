#!/usr/bin/env bash
# wine_session.sh start PREFIX SETUP_FPC_WINDOWS | stop PREFIX: the Windows
# tests' session. start builds Free Pascal for Windows when its cache is
# missing, makes the private Wine prefix once (again when Wine's version
# changes) and starts the one wineserver the run shares; -p30 keeps it until
# 30 s after its last program, so programs do not wait for a new one each.
# stop ends that wineserver.
set -euo pipefail
action=$1
export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

case $action in
start)
  "$3"
  ready=$WINEPREFIX/vintrel-ready
  version=$(wine --version)
  if [[ ! -f $ready || $(cat "$ready") != "$version" ]]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wine wineboot --init >"$WINEPREFIX/wineboot.log" 2>&1 || { cat "$WINEPREFIX/wineboot.log"; exit 1; }
    echo "$version" >"$ready"
  fi
  # Whatever server is left (wineboot's, or one of an interrupted run) makes way for a lasting one.
  wineserver -k 2>/dev/null || true
  wineserver -w
  wineserver -p30 </dev/null >/dev/null 2>&1
  # Wine's own services start with the first program: with this one, not in a test's output.
  wine cmd /c exit </dev/null >/dev/null 2>&1
  ;;
stop)
  wineserver -k 2>/dev/null || true
  ;;
*)
  echo "usage: wine_session.sh start PREFIX SETUP_FPC_WINDOWS | stop PREFIX" >&2
  exit 2
  ;;
esac

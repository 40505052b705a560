#!/usr/bin/env bash
# check_man_page.sh CLI MAN_PAGE: the page renders without roff warnings and
# names every command and option that `CLI --help` lists, so the two cannot
# drift apart unnoticed.
set -euo pipefail
cli=$1 page=$2

warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[[ -z "$warnings" ]] || { echo "FAIL: roff warnings in $page:"; echo "$warnings"; exit 1; }

help=$("$cli" --help)
commands=$(sed -n 's/^  \([a-z]\+\) FILE.*/\1/p' <<<"$help")
options=$(grep -oE -- '(^| |\[)--?[a-z]+' <<<"$help" | tr -d ' [' | sort -u)
[[ -n "$commands" && -n "$options" ]] || { echo "FAIL: no commands or options found in --help"; exit 1; }
missing=0
for command in $commands; do
  grep -q "^\.BI $command " "$page" || { echo "FAIL: command $command is not described"; missing=1; }
done
for option in $options; do
  # roff spells a hyphen \-
  grep -qF "${option//-/\\-}" "$page" || { echo "FAIL: option $option is not described"; missing=1; }
done
exit "$missing"

#!/usr/bin/env bash
# check_man_page.sh CLI MAN_PAGE USER_GUIDE: the page renders without roff
# warnings, describes every command of `CLI --help`, and `CLI --help`, the
# page's OPTIONS and the user's guide's Command line section name the same
# options, so the three cannot drift apart unnoticed.
set -euo pipefail
cli=$1 page=$2 guide=$3

warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[[ -z "$warnings" ]] || { echo "FAIL: roff warnings in $page:"; echo "$warnings"; exit 1; }

help=$("$cli" --help)
commands=$(sed -n 's/^  \([a-z]\+\) FILE.*/\1/p' <<<"$help")
[[ -n "$commands" ]] || { echo "FAIL: no commands found in --help"; exit 1; }
missing=0
for command in $commands; do
  grep -q "^\.BI $command " "$page" || { echo "FAIL: command $command is not described in $page"; missing=1; }
done

# Each source's options, one a line, sorted.
# An option: a dash or two, a letter, then letters, digits and dashes (--win32-I).
option='--?[a-zA-Z][a-zA-Z0-9-]*'
help_options=$(grep -oE -- "(^| |\[)$option" <<<"$help" | tr -d ' [' | sort -u)
# The page's: the options in the tags of OPTIONS' paragraphs (.TP, then .B or .BI and the
# option, or two options of one paragraph; roff spells - as \-).
page_options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" |
  awk 'tag { print } { tag = ($0 == ".TP") }' | sed 's/\\-/-/g' | grep -oE -- "(^| )$option" | tr -d ' ' | sort -u)
# The guide's: every option in backticks in its Command line section.
guide_options=$(sed -n '/^## Command line/,/^## [^#]/p' "$guide" |
  grep -oE -- "\`$option[\` ]" | tr -d '` ' | sort -u)
# compare SOURCE OPTIONS: SOURCE names exactly the options of --help.
compare() {
  [[ -n "$2" ]] || { echo "FAIL: no options found in the $1"; return 1; }
  local differences
  differences=$(diff <(echo "$help_options") <(echo "$2") |
    sed -n "s/^</  only in --help:/p; s/^>/  only in the $1:/p" || true)
  [[ -z "$differences" ]] || { echo "FAIL: --help and the $1 name different options:"; echo "$differences"; return 1; }
}
compare page "$page_options" || missing=1
compare guide "$guide_options" || missing=1
exit "$missing"

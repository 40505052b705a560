#!/usr/bin/env bash
# compare_windows_cli.sh LINUX_CLI WINDOWS_CLI FIXTURE...: runs the Windows
# build of vintrel-cli under Wine and the Linux build side by side, each in a
# folder of its own holding the same inputs, and expects the same standard
# output, standard error (Windows writes CR LF there) and exit code for every
# call, and the same files written. Then checks that the Windows build refuses
# a folder and a read-only file as -o with a message, leaving nothing behind.
set -euo pipefail
linux_cli=$1 windows_cli=$2
shift 2

work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

# The same inputs on both sides, named relatively so that messages naming
# files read alike (no Z:\ on one side and / on the other).
inputs=$work/inputs
mkdir -p "$inputs/folder"
cp "$@" "$inputs/"
: >"$inputs/empty.dll"
head -c 1024 "$inputs/FOO.DLL" >"$inputs/damaged.dll"
printf 'Function\tAlpha\t(A: Integer): Integer\r\n# kept as text\r\n\r\nProcedure\tBeta\r\nComment\tGamma\r\n' \
  >"$inputs/foo.decls"
cp -r "$inputs" "$work/linux"
cp -r "$inputs" "$work/windows"

# A new prefix takes Wine a while to set up: once, before the calls, so that
# its notices stay out of the first call's output.
wine wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; exit 1; }

failures=0
# compare ARGS...: with $stdout set (such as /dev/full), standard output goes
# there instead and only the message and the exit code are compared.
compare() {
  local side
  for side in linux windows; do
    local run=("$linux_cli") out=${stdout:-$work/$side.out}
    [[ $side == windows ]] && run=(wine "$windows_cli")
    : >"$work/$side.out"
    (cd "$work/$side" && "${run[@]}" "$@" >"$out" 2>"$work/$side.err"; echo $? >"$work/$side.code") || true
  done
  tr -d '\r' <"$work/windows.err" >"$work/windows.err.lf"
  if ! cmp -s "$work/linux.out" "$work/windows.out" || ! cmp -s "$work/linux.err" "$work/windows.err.lf" ||
     ! cmp -s "$work/linux.code" "$work/windows.code"; then
    echo "FAIL: vintrel-cli $* differs between Linux and Windows (< Linux, > Windows):"
    diff <(cat "$work/linux.code" "$work/linux.err" "$work/linux.out") \
         <(cat "$work/windows.code" "$work/windows.err.lf" "$work/windows.out") | head -n 20 || true
    failures=$((failures + 1))
  fi
}

compare --version
compare --help
for fixture in "$@"; do
  compare exports "$(basename "$fixture")"
  compare exports --all --json "$(basename "$fixture")"
done
compare table FOO.DLL
compare unit FOO.DLL
compare unit FOO.DLL --loader --index --stdcall
compare table FOO.DLL --decls foo.decls
compare table FOO.DLL --decls foo.decls --json
compare unit FOO.DLL --decls foo.decls -o Foo.pas
compare table FOO.DLL --read Foo.pas
compare exports empty.dll
compare exports damaged.dll
compare exports absent.dll
compare exports folder
compare frobnicate FOO.DLL
# Every command's output is checked: a full device is an error on both.
for call in --version --help "exports FOO.DLL" "table FOO.DLL" "unit FOO.DLL"; do
  read -ra words <<<"$call"
  stdout=/dev/full compare "${words[@]}"
done

# The units written with -o, byte for byte, and no temporary files left behind.
diff -r "$work/linux" "$work/windows" || failures=$((failures + 1))

# Targets the writer must refuse, whose messages are the system's own words and
# so differ between the two: exit code 1, one message naming the target, the
# old content kept and nothing else left in the folder.
refused=$work/refused
mkdir -p "$refused/Folder.pas"
cp "$inputs/FOO.DLL" "$refused/"
printf 'old unit' >"$refused/ReadOnly.pas"
chmod a-w "$refused/ReadOnly.pas"
expect_refusal() {
  local target=$1 before
  before=$(cd "$refused" && ls -A && cat ReadOnly.pas)
  (cd "$refused" && wine "$windows_cli" unit FOO.DLL -o "$target" >"$work/refused.out" 2>"$work/refused.err"
   echo $? >"$work/refused.code") || true
  local message
  message=$(tr -d '\r' <"$work/refused.err")
  if [[ $(cat "$work/refused.code") != 1 || -s $work/refused.out ||
        ! $message =~ ^"vintrel-cli: Couldn't write file $target: "[^$'\n']+\.$ ||
        $(cd "$refused" && ls -A && cat ReadOnly.pas) != "$before" ]]; then
    echo "FAIL: Windows vintrel-cli unit -o $target: exit $(cat "$work/refused.code"), said: $message"
    ls -A "$refused"
    failures=$((failures + 1))
  fi
}
expect_refusal Folder.pas
expect_refusal ReadOnly.pas
echo "Windows vintrel-cli under Wine: $failures failures"
[[ $failures -eq 0 ]]

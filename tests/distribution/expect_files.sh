# Sourced by the install and package checks.
# expect_files ROOT FILE...: the regular files under ROOT are exactly FILE...
# (paths relative to ROOT).
expect_files() {
  local root=$1
  shift
  local expected actual
  expected=$(printf '%s\n' "$@" | sort)
  actual=$(cd "$root" && find . -type f -printf '%P\n' | sort)
  if [[ "$expected" != "$actual" ]]; then
    echo "FAIL: the files under $root differ from the expected list (< expected, > found):"
    diff <(echo "$expected") <(echo "$actual") || true
    return 1
  fi
}

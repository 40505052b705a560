#!/usr/bin/env bash
# check_apt_get_waiting.sh APT_GET_WAITING: while another process holds apt's
# locks, plain apt-get fails at once and apt-get-waiting waits for them, for
# the lists' lock (update) and for dpkg's (anything that changes packages),
# and gives up with apt's own message after VINTREL_APT_WAIT seconds.
# Runs apt on a private, empty root of its own (APT_CONFIG), so the machine's
# apt is neither touched nor waited for.
set -euo pipefail
waiting=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vintrel-apt-wait.XXXXXX")
holders=()
trap 'kill "${holders[@]}" 2>/dev/null || true; rm -rf "$scratch"' EXIT

mkdir -p "$scratch/lists/partial" "$scratch/sources.list.d" "$scratch/dpkg"
: >"$scratch/sources.list"
: >"$scratch/dpkg/status"
cat >"$scratch/apt.conf" <<CONF
Dir::Etc::SourceList "$scratch/sources.list";
Dir::Etc::SourceParts "$scratch/sources.list.d";
Dir::State::Lists "$scratch/lists";
Dir::State::status "$scratch/dpkg/status";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
CONF
export APT_CONFIG=$scratch/apt.conf

# hold LOCK SECONDS: holds LOCK as apt and dpkg do (fcntl) for SECONDS, in the background.
hold() {
  local ready=$scratch/ready.$RANDOM
  python3 -c 'import fcntl, sys, time
lock = open(sys.argv[1], "w"); fcntl.lockf(lock, fcntl.LOCK_EX); open(sys.argv[2], "w").close(); time.sleep(float(sys.argv[3]))' \
    "$1" "$ready" "$2" &
  holders+=($!)
  while [[ ! -e $ready ]]; do sleep 0.1; done
}
fail() { echo "FAIL: $*"; exit 1; }

hold "$scratch/lists/lock" 3
apt-get update -q >/dev/null 2>&1 && fail "apt-get update did not see the held lists lock"
"$waiting" update -q >/dev/null || fail "apt-get-waiting update did not wait for the lists lock"

hold "$scratch/dpkg/lock-frontend" 3
apt-get check -q >/dev/null 2>&1 && fail "apt-get check did not see the held dpkg lock"
"$waiting" check -q >/dev/null || fail "apt-get-waiting check did not wait for dpkg's lock"

hold "$scratch/lists/lock" 60
errors=$(VINTREL_APT_WAIT=1 "$waiting" update -q 2>&1 >/dev/null) && fail "apt-get-waiting waited past VINTREL_APT_WAIT"
grep -q "Could not get lock $scratch/lists/lock" <<<"$errors" || fail "the lock is not named: $errors"
echo "apt-get-waiting waits for both locks and gives up in time"

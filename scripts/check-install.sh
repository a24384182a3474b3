#!/bin/sh
# Checks make install: installs the build into a temporary prefix, then
# looks at what a sysop gets there and uses it as the guide says.
#
#   sh scripts/check-install.sh BUILD_DIR SOURCE_DIR
#
# The three programs in bin/ (each answers --version, none carries the kill
# tests' hook), a man page each in
# share/man/man8/ that man renders without a warning, pooldoor(8) naming
# every setting the door reads from its environment, every configuration
# line and every file of the door's directory; the sample installation
# under share/pooldoor/sample/ byte for byte. Then the installed poolsetup
# lays out a door directory from the installed sample (run-pool.sh starting
# the installed pooldoor), makes the sample season from its CSV schedule,
# checks it, lays the sample season out from next week on (new
# --sample-season: no lock already past), and a caller plays a visit
# through run-pool.sh with a DOOR32.SYS. Prints one line per failure and exits 1 when there was any.
set -u
export LC_ALL=C

[ $# -eq 2 ] || { echo "usage: check-install.sh BUILD_DIR SOURCE_DIR" >&2; exit 2; }
build=$1
src=$2
failures=0
fail() {
  printf 'check-install: %s\n' "$*"
  failures=$((failures + 1))
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
if ! cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  fail "cmake --install failed"
  exit 1
fi

for program in pooldoor poolbull poolsetup; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing or not executable"
  # The kill tests' hook (files/testing/killing_observer.cc) is linked only
  # into their own builds (pooldoor_killable, poolsetup_killable), never
  # into what is installed.
  for hook in POOLDOOR_KILL_AT_OPERATION POOLDOOR_OPERATION_TRACE; do
    if grep -qF "$hook" "$prefix/bin/$program"; then
      fail "bin/$program carries the kill tests' hook $hook"
    fi
  done
  version=$("$prefix/bin/$program" --version 2>&1)
  [ "$version" = "$program 3.0" ] || fail "$program --version said: $version"
  page=$prefix/share/man/man8/$program.8
  if [ ! -f "$page" ]; then
    fail "share/man/man8/$program.8 is missing"
  elif command -v man > /dev/null 2>&1; then
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
    [ -z "$warnings" ] || fail "$program.8: $warnings"
  fi
done

# pooldoor(8) names every setting the door takes from its environment (as
# door_startup.cc reads them), every configuration line and every file.
page=$prefix/share/man/man8/pooldoor.8
if [ -f "$page" ]; then
  # The programs' settings are read in these two files (the kill tests'
  # POOLDOOR_KILL_AT_OPERATION and POOLDOOR_OPERATION_TRACE are read only
  # by their own builds of the programs, and are not settings).
  settings=$(cat "$src/door/door_startup.cc" "$src/files/environment_settings.cc" |
    grep -oE '"(POOLDOOR_[A-Z_]+|RETRY_COUNT)"' | tr -d '"' | sort -u)
  for expected in POOLDOOR_NAME RETRY_COUNT POOLDOOR_DELAYS; do
    echo "$settings" | grep -qx "$expected" || fail "the settings' readers no longer name $expected"
  done
  for name in $settings; do
    grep -q "$name" "$page" || fail "pooldoor.8 does not name the setting $name"
  done
  line=1
  while [ $line -le 24 ]; do
    grep -q "^\.B Line $line\$" "$page" || fail "pooldoor.8 does not describe configuration line $line"
    line=$((line + 1))
  done
  for file in pool.cnf options.def WEEK1 teams.all pool.vpm users.vpm users.bak users.tmp \
    teams.vpm results.tmp results.vpm last.vpm points.vpm weekly.vpm weekly.new high.vpm \
    cash.vpm lastweek.vpm view.vpm viewold.vpm maint.vpm hofpts.vpm hofcash.vpm hof.vpm \
    winners.vpm odds.vpm champ.vpm winsort.vp1 winsort.vp2 picks1.vpm select1.vpm next1.vpm \
    pool.jnl pool.lck '$door.err' '$console.log' help help2; do
    grep -qF "$file" "$page" || fail "pooldoor.8 does not name the file $file"
  done
fi

# The sample installation, byte for byte.
sample=$prefix/share/pooldoor/sample
for file in "$src"/sample/*; do
  name=${file##*/}
  cmp -s "$file" "$sample/$name" || fail "share/pooldoor/sample/$name differs from sample/$name"
done
[ -e "$sample/.gitattributes" ] && fail "share/pooldoor/sample holds .gitattributes"
for doc in README.md SYSOP.md standings.schema.json; do
  [ -f "$prefix/share/doc/pooldoor/$doc" ] || fail "share/doc/pooldoor/$doc is missing"
done

# A door directory from the installed programs alone.
door=$tmp/door
if ! "$prefix/bin/poolsetup" new --bbs "Installed BBS" --sysop "Sam Sysop" --level 90 \
  "$door" < /dev/null > "$tmp/new.log" 2>&1; then
  cat "$tmp/new.log"
  fail "the installed poolsetup new failed"
else
  cmp -s "$sample/welcome.ans" "$door/welcome.ans" || fail "new did not take the installed sample's screens"
  grep -qF "exec '$prefix/bin/pooldoor' '$door/pool.cnf' \"\$@\"" "$door/run-pool.sh" ||
    fail "run-pool.sh does not start the installed pooldoor: $(grep exec "$door/run-pool.sh")"
  "$prefix/bin/poolsetup" schedule "$sample/schedule.csv" "$door" > /dev/null 2>&1 ||
    fail "the installed poolsetup could not make the sample season"
  for week in 1 9 17; do
    cmp -s "$sample/WEEK$week" "$door/WEEK$week" || fail "WEEK$week differs from the sample's"
  done
  # The sample season's locks may be past: warnings, but nothing stops the door.
  "$prefix/bin/poolsetup" check --quiet "$door" || fail "poolsetup check found what stops the door"

  # The installed sample's season laid out from next week on: no lock past.
  season=$tmp/season
  if "$prefix/bin/poolsetup" new --sample-season --bbs "Installed BBS" --sysop "Sam Sysop" \
    "$season" < /dev/null > "$tmp/season.log" 2>&1; then
    grep -q "the sample season: WEEK1 to WEEK17" "$tmp/season.log" ||
      fail "new --sample-season said: $(cat "$tmp/season.log")"
    cmp -s "$sample/WEEK1" "$season/WEEK1" && fail "new --sample-season kept the sample's past dates"
    "$prefix/bin/poolsetup" check "$season" > "$tmp/season.check" 2>&1 ||
      fail "poolsetup check on the sample season failed: $(cat "$tmp/season.check")"
    grep -q "already past" "$tmp/season.check" &&
      fail "the installed sample season has locks already past: $(grep -m1 'already past' "$tmp/season.check")"
  else
    fail "the installed poolsetup new --sample-season failed: $(cat "$tmp/season.log")"
  fi

  # A caller on standard input and output through run-pool.sh.
  node=$tmp/node1
  mkdir -p "$node"
  printf '0\r\n-1\r\n38400\r\nInstall check\r\n1\r\nPat Player\r\nPat\r\n10\r\n60\r\n1\r\n1\r\n' > "$node/DOOR32.SYS"
  keys=""
  i=0
  while [ $i -lt 30 ]; do
    keys="$keys\r"
    i=$((i + 1))
  done
  printf "${keys}Q\r" | POOLDOOR_DELAYS=off timeout 60 "$door/run-pool.sh" "$node" > "$tmp/visit.out" 2>&1
  code=$?
  [ $code -eq 0 ] || fail "a visit through run-pool.sh ended with $code"
  grep -q "Vexlowpickmaster - Version 3.0" "$tmp/visit.out" || fail "the visit showed no banner"
  [ "$(cat "$door/users.vpm" 2>/dev/null)" = "$(printf 'PAT PLAYER\r')" ] ||
    fail "users.vpm after the visit: $(cat "$door/users.vpm" 2>/dev/null)"
fi

if [ $failures -gt 0 ]; then
  printf 'check-install: %d failures\n' "$failures"
  exit 1
fi
printf 'check-install: the installation under a prefix is complete\n'

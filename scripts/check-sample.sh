#!/bin/sh
# Checks the sample installation and the lay-out script.
#
#   sh scripts/check-sample.sh [SAMPLE_DIR]
#
# The files: CR LF line ends throughout, the 53-line configuration, the
# two-line options file, team names of at most 13 characters, week files of
# 3 + 2 x games lines with teams of the league and no team twice in a week,
# display lines of at most 79 visible characters, and the welcome screens'
# rows 17 and 20 kept free for the door's banner. Then lays out a play
# directory twice from a fixed date and checks what each run did.
# Prints one line per failure and exits 1 when there was any.
set -u
export LC_ALL=C

top=$(cd "$(dirname "$0")/.." && pwd)
sample=${1:-$top/sample}
layout=$top/scripts/lay-out-play.sh
failures=0

fail() {
  printf 'check-sample: %s\n' "$*"
  failures=$((failures + 1))
}

lines_of() {
  awk 'END { print NR }' "$1"
}

# line FILE N: line N without its CR.
line() {
  sed -n "${2}p" "$1" | tr -d '\r'
}

# CR LF endings: every line ends in CR, no other CR, and the file ends in LF.
check_crlf() {
  f=$1
  [ -s "$f" ] || { fail "$f is empty"; return; }
  bad=$(awk '!/\r$/ { n++ } END { print n + 0 }' "$f")
  [ "$bad" -eq 0 ] || fail "$f: $bad lines without CR LF"
  crs=$(tr -cd '\r' < "$f" | wc -c)
  lfs=$(tr -cd '\n' < "$f" | wc -c)
  [ "$crs" -eq "$lfs" ] || fail "$f: $crs CR but $lfs LF"
  [ "$(tail -c 1 "$f" | od -An -tx1 | tr -d ' ')" = 0a ] || fail "$f: last line has no line end"
  if tr -d '\032' < "$f" | cmp -s - "$f"; then :; else fail "$f holds a Ctrl-Z"; fi
}

# Visible text of a display line: colour codes and ANSI sequences removed.
visible() {
  sed -e 's/@X[0-9A-F][0-9A-F]//g' -e 's/\x1b\[[0-9;]*[A-Za-z]//g' | tr -d '\r'
}

[ -d "$sample" ] || { fail "no sample directory $sample"; exit 1; }

for f in "$sample"/*; do
  [ -f "$f" ] && check_crlf "$f"
done

# --- configuration and options ----------------------------------------
cnf=$sample/pool.cnf
if [ -f "$cnf" ]; then
  [ "$(lines_of "$cnf")" -eq 53 ] || fail "pool.cnf has $(lines_of "$cnf") lines, not 53"
  [ "$(line "$cnf" 25)" = "" ] || fail "pool.cnf line 25 is not empty"
  [ "$(line "$cnf" 26)" = "$(printf '%064d' 0 | tr 0 '~')" ] || fail "pool.cnf line 26 is not 64 tildes"
  [ "$(line "$cnf" 27)" = "Settings of the pool door - change them with poolsetup set DIR KEY VALUE" ] ||
    fail "pool.cnf line 27 is not the defaults heading"
  for n in 2 15 16 17 18 19; do
    line "$cnf" $n | grep -Eq '^-?[0-9]+$' || fail "pool.cnf line $n is not a number"
  done
  [ "$(line "$cnf" 17)" = 0 ] || fail "pool.cnf line 17 is not 0 (a new season)"
  name_len=$(line "$cnf" 3 | awk '{ print length($0) }')
  [ "$name_len" -ge 1 ] && [ "$name_len" -le 21 ] || fail "pool.cnf BBS name is $name_len characters"
  [ "$(line "$cnf" 21 | awk '{ print length($0) }')" -le 20 ] || fail "pool.cnf line 21 is over 20 characters"
  n=1
  while [ $n -le 24 ]; do
    want=$(printf 'Line %2d - ' $n)
    case $(line "$cnf" $((28 + n))) in
      "$want"?*) ;;
      *) fail "pool.cnf line $((28 + n)) is not the comment of line $n" ;;
    esac
    n=$((n + 1))
  done
  [ "$(line "$cnf" 53)" = "" ] || fail "pool.cnf line 53 is not empty"
  for n in 4 5 10; do
    name=$(line "$cnf" $n)
    [ -f "$sample/$name" ] || fail "pool.cnf line $n names $name, which is missing"
  done
else
  fail "no pool.cnf"
fi

opt=$sample/options.def
if [ -f "$opt" ]; then
  [ "$(lines_of "$opt")" -eq 2 ] || fail "options.def has $(lines_of "$opt") lines, not 2"
  line "$opt" 1 | grep -Eq '^[0-9]+$' || fail "options.def line 1 is not a number"
else
  fail "no options.def"
fi

# --- the league and its weeks -------------------------------------------
teams=$sample/teams.all
if [ -f "$teams" ]; then
  long=$(tr -d '\r' < "$teams" | awk 'length($0) > 13 || length($0) == 0')
  [ -z "$long" ] || fail "teams.all names empty or over 13 characters: $long"
  dup=$(tr -d '\r' < "$teams" | tr '[:lower:]' '[:upper:]' | sort | uniq -d)
  [ -z "$dup" ] || fail "teams.all names a team twice: $dup"
  count=$(lines_of "$teams")
  [ "$count" -ge 16 ] && [ "$count" -le 32 ] || fail "teams.all has $count teams"
else
  fail "no teams.all"
fi

weeks=0
for f in "$sample"/WEEK*; do
  [ -f "$f" ] || continue
  weeks=$((weeks + 1))
  games=$(line "$f" 1)
  case $games in
    [1-9] | 1[0-4]) ;;
    *) fail "$f: $games games"; continue ;;
  esac
  [ "$(lines_of "$f")" -eq $((3 + 2 * games)) ] ||
    fail "$f: $(lines_of "$f") lines for $games games"
  line "$f" 2 | grep -Eq '^[0-9]{8}$' || fail "$f: lock date-time is not YYMMDDHH"
  [ -n "$(line "$f" 3)" ] || fail "$f: no lock text"
  names=$(tr -d '\r' < "$f" | sed '1,3d')
  unknown=$(printf '%s\n' "$names" | while IFS= read -r t; do
    tr -d '\r' < "$teams" | grep -Fxq -- "$t" || printf '%s ' "$t"
  done)
  [ -z "$unknown" ] || fail "$f: teams not in teams.all: $unknown"
  twice=$(printf '%s\n' "$names" | sort | uniq -d)
  [ -z "$twice" ] || fail "$f: plays a team twice: $twice"
done
[ "$weeks" -eq 17 ] || fail "$weeks week files, not 17"

# --- display files --------------------------------------------------------
for name in welcome.ans welcome.ansG closing.ans closing.ansG news.txt help help2; do
  f=$sample/$name
  [ -f "$f" ] || { fail "no $name"; continue; }
  wide=$(visible < "$f" | awk 'length($0) > 79 { print NR }' | tr '\n' ' ')
  [ -z "$wide" ] || fail "$name: lines over 79 visible characters: $wide"
  raw=$(tr -d '\r' < "$f" | awk 'length($0) > 240 { print NR }' | tr '\n' ' ')
  [ -z "$raw" ] || fail "$name: lines over 240 characters with their codes: $raw"
  badcode=$(tr -d '\r' < "$f" | grep -n '@X' | sed 's/@X[0-9A-F][0-9A-F]//g' | grep '@X' | cut -d: -f1)
  [ -z "$badcode" ] || fail "$name: colour codes that are not @X + two upper-case hex digits"
done
for name in welcome.ans welcome.ansG; do
  f=$sample/$name
  [ -f "$f" ] || continue
  [ "$(lines_of "$f")" -le 22 ] || fail "$name has $(lines_of "$f") lines (the door's prompt needs rows 23 and 24)"
  for row in 17 20; do
    cols=$(visible < "$f" | sed -n "${row}p" | cut -c14-60 | tr -d ' ')
    [ -z "$cols" ] || fail "$name: row $row is not free in columns 14 to 60"
  done
done

# --- the lay-out script, twice in a row on a new directory ----------------
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
play=$tmp/play
# 2026-12-22 is a Tuesday: week 1 locks on Sunday the 27th, week 17 on
# Sunday, Apr 18 2027.
if note=$(LAYOUT_TODAY=2026-12-22 sh "$layout" "$sample" "$play"); then
  case $note in lay-out-play:*) ;; *) fail "first lay-out printed: $note" ;; esac
  for f in "$sample"/*; do
    [ -f "$play/${f##*/}" ] || fail "first lay-out did not copy ${f##*/}"
  done
  cmp -s "$sample/pool.cnf" "$play/pool.cnf" || fail "first lay-out changed pool.cnf"
  [ "$(line "$play/WEEK1" 2)" = 26122713 ] || fail "WEEK1 locks $(line "$play/WEEK1" 2), not 26122713"
  [ "$(line "$play/WEEK1" 3)" = "Sunday, Dec 27 at 1:00 PM" ] || fail "WEEK1 lock text: $(line "$play/WEEK1" 3)"
  [ "$(line "$play/WEEK2" 2)" = 27010313 ] || fail "WEEK2 locks $(line "$play/WEEK2" 2), not 27010313"
  [ "$(line "$play/WEEK17" 2)" = 27041813 ] || fail "WEEK17 locks $(line "$play/WEEK17" 2), not 27041813"
  [ "$(line "$play/WEEK17" 3)" = "Sunday, Apr 18 at 1:00 PM" ] || fail "WEEK17 lock text: $(line "$play/WEEK17" 3)"
  for f in "$play"/WEEK*; do
    check_crlf "$f"
    src=$sample/${f##*/}
    [ "$(lines_of "$f")" -eq "$(lines_of "$src")" ] || fail "${f##*/} lost lines in the lay-out"
    [ "$(sed '2,3d' "$f" | cksum)" = "$(sed '2,3d' "$src" | cksum)" ] ||
      fail "${f##*/}: lay-out changed more than the lock lines"
  done

  # A visit in between: the season started, a player enrolled, a display
  # file edited by hand.
  sed -e '17s/.*/1\r/' -e '22s/.*/26122713\r/' "$play/pool.cnf" > "$tmp/cnf" && cp "$tmp/cnf" "$play/pool.cnf"
  printf 'player record' > "$play/pool.vpm"
  printf 'changed\r\n' > "$play/help"
  printf 'played\r\n' > "$play/WEEK1"
  cp "$play/pool.cnf" "$tmp/cnf.before"

  if note=$(LAYOUT_TODAY=2026-12-22 sh "$layout" "$sample" "$play"); then
    case $note in *kept*) ;; *) fail "second lay-out printed: $note" ;; esac
    cmp -s "$play/pool.cnf" "$tmp/cnf.before" || fail "second lay-out changed pool.cnf"
    [ "$(cat "$play/pool.vpm")" = "player record" ] || fail "second lay-out changed pool.vpm"
    cmp -s "$sample/help" "$play/help" || fail "second lay-out did not refresh help"
    [ "$(line "$play/WEEK1" 1)" = played ] || fail "second lay-out rewrote the current week's file"
    # Week 1 locks on the 27th: week 2 on the next Sunday, Jan 3.
    [ "$(line "$play/WEEK2" 2)" = 27010313 ] || fail "kept pool: WEEK2 locks $(line "$play/WEEK2" 2), not 27010313"
    [ "$(line "$play/WEEK3" 3)" = "Sunday, Jan 10 at 1:00 PM" ] || fail "kept pool: WEEK3 lock text: $(line "$play/WEEK3" 3)"
  else
    fail "second lay-out failed"
  fi
else
  fail "first lay-out failed"
fi

if LAYOUT_TODAY=someday sh "$layout" "$sample" "$tmp/other" 2> /dev/null; then
  fail "lay-out accepted a date that is none"
fi

# --- make demo's start: the lay-out line stays until Enter ------------------
# A stand-in for the door: where it runs and the first line it reads.
stub=$tmp/bin/pooldoor
mkdir -p "$tmp/bin"
cat > "$stub" <<'STUB'
#!/bin/sh
IFS= read -r first || first="(nothing)"
printf 'door started in %s with %s, first line read: %s\n' "$(basename "$(pwd)")" "$*" "$first"
STUB
chmod +x "$stub"
if shown=$(printf '\nQ\n' | LAYOUT_TODAY=2026-12-22 sh "$top/scripts/start-demo.sh" "$stub" "$tmp/demo"); then
  laid=$(printf '%s\n' "$shown" | grep -n 'week 1 locks Sunday, Dec 27' | cut -d: -f1)
  enter=$(printf '%s\n' "$shown" | grep -n 'Press Enter to start the door' | cut -d: -f1)
  started=$(printf '%s\n' "$shown" | grep -n 'door started in demo with pool.cnf . LOCAL, first line read: Q$' | cut -d: -f1)
  [ -n "$laid" ] || fail "make demo's start did not show the lay-out line: $shown"
  printf '%s\n' "$shown" | grep -q 'a command is a letter and Enter' || fail "make demo's start does not say how to give a command"
  [ -n "$enter" ] && [ -n "$started" ] && [ "$enter" -le "$started" ] ||
    fail "make demo's start did not wait for Enter before the door: $shown"
else
  fail "make demo's start failed: $shown"
fi

# --- make bulletins in a play directory outside the checkout -------------
# A stand-in for poolbull under a build directory named relative to the
# checkout, as BUILD is by default; the program is found wherever PLAY is.
# PLAY is nested as deep as the checkout, so a path taken relative to it
# cannot land on the build directory by climbing past /.
outside=$tmp/outside
for _ in $(printf '%s' "$top" | tr -cd / | sed 's/./x /g'); do outside=$outside/d; done
mkdir -p "$tmp/stubbuild/web" "$outside"
cat > "$tmp/stubbuild/web/poolbull" <<'STUB'
#!/bin/sh
printf 'poolbull ran in %s\n' "$(basename "$(pwd)")"
STUB
chmod +x "$tmp/stubbuild/web/poolbull"
build_rel=$(realpath --relative-to="$top" "$tmp/stubbuild")
if shown=$(env -u MAKEFLAGS -u MAKELEVEL make -s -C "$top" -o programs bulletins \
  BUILD="$build_rel" PLAY="$outside" 2>&1); then
  [ "$shown" = "poolbull ran in $(basename "$outside")" ] || fail "make bulletins printed: $shown"
else
  fail "make bulletins with PLAY outside the checkout failed: $shown"
fi

# --- make demo builds the three programs, make test everything ----------
build_step() {
  env -u MAKEFLAGS -u MAKELEVEL make -n -C "$top" -o deps "$1" 2>&1 | grep 'cmake --build' |
    sed -e 's/ -j[0-9]*//' -e 's/--build [^ ]*/--build BUILD/'
}
demo_build=$(build_step demo)
[ "$demo_build" = "cmake --build BUILD --target pooldoor poolbull poolsetup" ] ||
  fail "make demo builds: $demo_build"
test_build=$(build_step test)
[ "$test_build" = "cmake --build BUILD" ] || fail "make test builds: $test_build"

# --- the README: the two commands first, then how a command is given -------
readme=$top/README.md
[ "$(sed -n 4p "$readme")" = "make demo   # build, lay out ./play from the sample season, start a LOCAL session here" ] ||
  fail "README.md does not start with make demo"
sed -n 5p "$readme" | grep -q '^make test ' || fail "README.md: make test is not the second command"
grep -q 'a command is a letter and Enter' "$readme" || fail "README.md does not say how a command is given"

if [ "$failures" -gt 0 ]; then
  printf 'check-sample: %d failures\n' "$failures"
  exit 1
fi
echo "check-sample: sample installation and lay-out script fine"

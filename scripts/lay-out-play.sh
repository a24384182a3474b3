#!/bin/sh
# Lays out a play directory for a local try-out of the door from a sample
# installation, with the lock dates of the week files set from today.
#
#   sh scripts/lay-out-play.sh SAMPLE_DIR PLAY_DIR
#
# A PLAY_DIR without a pool.cnf gets every file of SAMPLE_DIR. One that has a
# pool.cnf keeps its pool as it stands (configuration, options, players,
# standings, the weeks already played); only the display files, teams.all and
# the week files still to come are copied again.
#
# Week n locks on a Sunday at 1:00 PM: week 1 on the first Sunday at least
# three days from today, every later week seven days after the one before
# (the dates `poolsetup new --sample-season` gives the sample's season).
# In a kept pool the next week to load locks on the first Sunday that is at
# least three days from today and after the current week's lock, and the
# weeks after it follow at seven days.
#
# LAYOUT_TODAY=YYYY-MM-DD stands in for today's date.
set -eu
export LC_ALL=C

display_files="welcome.ans welcome.ansG closing.ans closing.ansG news.txt help help2"

die() {
  printf 'lay-out-play: %s\n' "$*" >&2
  exit 1
}

[ $# -eq 2 ] || die "usage: lay-out-play.sh SAMPLE_DIR PLAY_DIR"
sample=$1
play=$2
[ -f "$sample/pool.cnf" ] || die "$sample holds no pool.cnf"

given=${LAYOUT_TODAY:-$(date +%Y-%m-%d)}
today=$(date -d "$given" +%Y-%m-%d 2>/dev/null) || die "not a date: $given"

# add_days DATE N: the date N days after DATE, as YYYY-MM-DD.
add_days() {
  date -d "$1 +$2 days" +%Y-%m-%d
}

# sunday_on_or_after DATE: the first Sunday on or after DATE.
sunday_on_or_after() {
  weekday=$(date -d "$1" +%u)  # 1 Monday .. 7 Sunday
  add_days "$1" $(((7 - weekday) % 7))
}

# lock_text DATE: the lock as callers read it, "Sunday, Dec 27 at 1:00 PM".
lock_text() {
  date -d "$1" '+%A, %b %-d at 1:00 PM'
}

# write_week SOURCE TARGET DATE: the week file SOURCE with its lock lines
# (2: YYMMDDHH, 3: the text) set to DATE at 13:00, every line ended by CR LF.
write_week() {
  stamp="$(date -d "$3" +%y%m%d)13"
  text=$(lock_text "$3")
  awk -v stamp="$stamp" -v text="$text" '
    { sub(/\r$/, "") }
    NR == 2 { $0 = stamp }
    NR == 3 { $0 = text }
    { printf "%s\r\n", $0 }' "$1" > "$2.tmp"
  mv "$2.tmp" "$2"
}

# config_line N: line N of the play directory's configuration, without its
# line end.
config_line() {
  sed -n "${1}p" "$play/pool.cnf" | tr -d '\r'
}

mkdir -p "$play"

if [ -f "$play/pool.cnf" ]; then
  kept=yes
  for name in $display_files teams.all; do
    [ -f "$sample/$name" ] && cp "$sample/$name" "$play/$name"
  done
  current=$(config_line 17 | tr -cd '0-9')
  [ -n "$current" ] || current=0
  start=$(add_days "$today" 3)
  if [ "$current" -gt 0 ]; then
    # The current week's lock, "YYMMDDHH"; "00000000" once the season is over.
    lock=$(config_line 22 | cut -c1-6)
    case $lock in
      [0-9][0-9][0-9][0-9][0-9][0-9]) ;;
      *) lock=none ;;
    esac
    if lock_day=$(date -d "20$lock" +%Y-%m-%d 2>/dev/null); then
      after=$(add_days "$lock_day" 1)
      if [ "$(echo "$after" | tr -d -)" -gt "$(echo "$start" | tr -d -)" ]; then
        start=$after
      fi
    fi
  fi
else
  kept=no
  for file in "$sample"/*; do
    [ -f "$file" ] || continue
    case ${file##*/} in
      WEEK[0-9]*) ;;
      *) cp "$file" "$play/" ;;
    esac
  done
  current=0
  start=$(add_days "$today" 3)
fi

# The week files from the one after the current week on.
first=$((current + 1))
base=$(sunday_on_or_after "$start")
dated=0
last=0
for file in "$sample"/WEEK*; do
  [ -f "$file" ] || continue
  n=${file##*/WEEK}
  case $n in '' | *[!0-9]*) continue ;; esac
  n=$((n + 0))
  [ "$n" -ge "$first" ] || continue
  write_week "$file" "$play/WEEK$n" "$(add_days "$base" $((7 * (n - first))))"
  dated=$((dated + 1))
  [ "$n" -gt "$last" ] && last=$n
done

if [ "$kept" = no ]; then
  printf 'lay-out-play: %s laid out from %s: %d week files, week 1 locks %s\n' \
    "$play" "$sample" "$dated" "$(lock_text "$base")"
elif [ "$dated" -gt 0 ]; then
  printf 'lay-out-play: %s kept its pool (week %d); display files refreshed, weeks %d-%d re-dated, week %d locks %s\n' \
    "$play" "$current" "$first" "$last" "$first" "$(lock_text "$base")"
else
  printf 'lay-out-play: %s kept its pool (week %d); display files refreshed, no weeks left to date\n' \
    "$play" "$current"
fi

#!/bin/sh
# The weekly run benchmark's comparison of the door's files with the
# floor's: on a board of 300 players both runs leave the same files; a
# floor's file one byte off, one cut short, or one missing is found and
# named with its place. The floor includes only the system's headers.
#
#   sh benchmarks/check-comparison.sh BUILD_DIR
set -u
bench=$1/benchmarks/weekly_run_benchmark
floor=$1/benchmarks/weekly_run_floor
work=$(mktemp -d "${TMPDIR:-/tmp}/pooldoor-comparison.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fault() { echo "check-comparison: $*"; failures=$((failures + 1)); }

source=$(dirname "$0")/weekly_run_floor.cc
grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$source" &&
  fault "weekly_run_floor.cc includes the project's headers (above)"

mkdir "$work/door" "$work/floor"
(cd "$work/door" && "$bench" --lay-out 300) || exit 1
cp "$work/door/"* "$work/floor/"
(cd "$work/door" && "$bench" --door 2>/dev/null) || { echo "check-comparison: the door's run failed"; exit 1; }
(cd "$work/floor" && "$floor" 41 24) || { echo "check-comparison: the floor's run failed"; exit 1; }

"$bench" --compare "$work/door" "$work/floor" 2>"$work/said" ||
  fault "door and floor differ on the board: $(cat "$work/said")"

# expect WHAT STATUS: the comparison's exit status and its message.
expect() {
  "$bench" --compare "$work/door" "$work/floor" 2>"$work/said"
  status=$?
  said=$(cat "$work/said")
  [ "$status" -eq 1 ] || fault "$1: exit $status, not 1"
  [ "$said" = "the floor's $1" ] || fault "said \"$said\", not \"the floor's $1\""
}

keep="$work/kept"
cp "$work/floor/scores.bul" "$keep"
# One byte off in the middle of the ranked bulletin.
size=$(wc -c <"$keep")
at=$((size / 2))
{ head -c "$at" "$keep"; printf 'Z'; tail -c +"$((at + 2))" "$keep"; } >"$work/floor/scores.bul"
cmp -s "$keep" "$work/floor/scores.bul" && fault "the planted byte was already a Z"
expect "scores.bul: differs at byte $at (door $size bytes, floor $size bytes)"
# Cut short by its last line end.
head -c "$((size - 2))" "$keep" >"$work/floor/scores.bul"
expect "scores.bul: differs at byte $((size - 2)) (door $size bytes, floor $((size - 2)) bytes)"
cp "$keep" "$work/floor/scores.bul"

# A file the floor did not write.
rm "$work/floor/viewold.vpm"
expect "viewold.vpm: only the door has it"

[ "$failures" -eq 0 ]

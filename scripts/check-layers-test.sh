#!/bin/sh
# Tests scripts/check-layers.sh on a copy of the sources: the copy as it is
# passes; each planted fault (an include up or sideways, a fixture in code
# that is not a test, a program linking the harness, a folder without a
# layer, ...) fails it with a line that names the file and the fault.
#
#   sh scripts/check-layers-test.sh [SOURCE_DIR]
#
# Prints the check's output for every case and one line per failed case;
# exits 1 when any case failed.
set -u
export LC_ALL=C

top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT INT TERM
failures=0

# A fresh copy of every folder the check reads.
fresh_copy() {
  rm -rf "$work/src"
  mkdir -p "$work/src/scripts"
  cp "$top/scripts/layers.txt" "$top/scripts/check-layers.sh" "$work/src/scripts/"
  for f in "$top"/*/CMakeLists.txt; do
    cp -R "$(dirname "$f")" "$work/src/"
  done
}

# case NAME EXPECTED_EXIT EXPECTED_TEXT PLANT...: the plant is a command run
# in the copy; the check's output must hold EXPECTED_TEXT (empty: be empty).
case_of() {
  name=$1 want_exit=$2 want_text=$3
  shift 3
  fresh_copy
  (cd "$work/src" && eval "$*")
  out=$(sh "$work/src/scripts/check-layers.sh" "$work/src")
  got_exit=$?
  echo "--- $name (exit $got_exit)"
  [ -n "$out" ] && echo "$out"
  if [ "$got_exit" -ne "$want_exit" ]; then
    echo "FAIL: $name: exit $got_exit, wanted $want_exit"
    failures=$((failures + 1))
  elif [ -z "$want_text" ] && [ -n "$out" ]; then
    echo "FAIL: $name: wanted no output"
    failures=$((failures + 1))
  elif [ -n "$want_text" ] && ! printf '%s\n' "$out" | grep -qF -- "$want_text"; then
    echo "FAIL: $name: output lacks: $want_text"
    failures=$((failures + 1))
  fi
}

case_of "the sources as they are" 0 "" true
case_of "the file layer includes the visit" 1 \
  'files/door_files.cc:2: includes door/main_menu.h: door/ is above files/ (scripts/layers.txt)' \
  'sed -i "2i #include \"door/main_menu.h\"" files/door_files.cc'
case_of "a header of the players includes the visit state" 1 \
  'players/player_store.h:' \
  'echo "#include \"visit_state/visit.h\"" >> players/player_store.h'
case_of "picking includes maintenance, on its own layer" 1 \
  'includes maintenance/maintenance_menu.h: maintenance/ is on the same layer as picking/' \
  'echo "#include \"maintenance/maintenance_menu.h\"" >> picking/pick_sheet.cc'
case_of "a test includes a layer above its folder" 1 \
  'players/player_store_test.cc:' \
  'echo "#include \"visit_state/player_file.h\"" >> players/player_store_test.cc'
case_of "a test fixture includes a layer above its folder" 1 \
  'players/testing/pool_file_fixture.h:' \
  'echo "#include \"door/main_menu.h\"" >> players/testing/pool_file_fixture.h'
case_of "code that is not a test includes a fixture" 1 \
  'maintenance/maintenance_menu.cc:' \
  'echo "#include \"visit_state/testing/visit_fixture.h\"" >> maintenance/maintenance_menu.cc'
case_of "code that is not a test includes the harness" 1 \
  'includes testing/fake_clock.h: a test fixture, in code that is not a test' \
  'echo "#include \"testing/fake_clock.h\"" >> services/door_services.cc'
case_of "a test includes the harness and a fixture below it" 0 "" \
  'echo "#include \"testing/fake_clock.h\"" >> week_picks/lock_deadline_test.cc;' \
  'echo "#include \"players/testing/pool_file_fixture.h\"" >> week_picks/lock_deadline_test.cc'
case_of "a program links the harness" 1 \
  'web/CMakeLists.txt:15: links testing: the test harness, in a target that is not a test' \
  'sed -i "s/(poolbull PRIVATE web)/(poolbull PRIVATE web testing)/" web/CMakeLists.txt'
case_of "the harness links a folder on its own layer" 1 \
  'testing/CMakeLists.txt:10: links players: players/ is on the same layer as testing/ (scripts/layers.txt)' \
  'sed -i "s/PUBLIC session services/PUBLIC session services players/" testing/CMakeLists.txt'
case_of "a folder's tests link the harness and a library below it" 0 "" \
  'sed -i "s/DEPS visit_state)/DEPS visit_state TEST_DEPS testing players)/" week_picks/CMakeLists.txt'
case_of "an include without its folder" 1 \
  'includes "door_files.h" without its folder' \
  'echo "#include \"door_files.h\"" >> files/text_file.cc'
case_of "an include of a folder without a layer" 1 \
  'includes extras/x.h: extras/ has no layer' \
  'echo "#include \"extras/x.h\"" >> door/main_menu.cc'
case_of "a new folder without a layer" 1 \
  'extras/: folder has no layer in scripts/layers.txt' \
  'mkdir extras && echo "pool_library(extras DEPS files)" > extras/CMakeLists.txt'
case_of "a layer names a folder that is gone" 1 \
  'scripts/layers.txt: ghosts/ is not a folder with a CMakeLists.txt' \
  'echo ghosts >> scripts/layers.txt'
case_of "a folder on two layers" 1 \
  'picking is named twice' \
  'echo picking >> scripts/layers.txt'

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every case passed"

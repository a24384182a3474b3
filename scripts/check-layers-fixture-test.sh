#!/bin/sh
# Tests scripts/check-layers.sh on the tiny tree of scripts/layers-fixture/
# (a base, and the folders mid and side side by side on it): the tree as it
# is passes; each planted fault (an angle include up or sideways, an include
# path with .., a CMake link up, a link sideways on the same line) fails it
# with the file and line at fault; a comment or a quoted text does not
# hide a link nor make one; a namespace that is not the folder's fails it, the
# folder's own, its testing namespace, an anonymous one and an alias pass.
#
#   sh scripts/check-layers-fixture-test.sh [SOURCE_DIR]
#
# Prints the check's output for every case and one line per failed case;
# exits 1 when any case failed.
set -u
export LC_ALL=C

top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT INT TERM
failures=0

# case_of NAME EXPECTED_EXIT EXPECTED_TEXT PLANT...: the plant is a command
# run in a fresh copy of the tree; the check's output must hold
# EXPECTED_TEXT (empty: be empty).
case_of() {
  name=$1 want_exit=$2 want_text=$3
  shift 3
  rm -rf "$work/src"
  cp -R "$top/scripts/layers-fixture" "$work/src"
  (cd "$work/src" && eval "$*")
  out=$(sh "$top/scripts/check-layers.sh" "$work/src")
  got_exit=$?
  echo "--- $name (exit $got_exit)"
  [ -n "$out" ] && echo "$out"
  if [ "$got_exit" -ne "$want_exit" ]; then
    echo "FAIL: $name: exit $got_exit, wanted $want_exit"
    failures=$((failures + 1))
  elif [ -z "$want_text" ] && [ -n "$out" ]; then
    echo "FAIL: $name: wanted no output"
    failures=$((failures + 1))
  elif [ -n "$want_text" ] && ! printf '%s\n' "$out" | grep -qxF -- "$want_text"; then
    echo "FAIL: $name: no line: $want_text"
    failures=$((failures + 1))
  fi
}

case_of "the tree as it is" 0 "" true
case_of "an angle include up the layers" 1 \
  'base/base.cc:2: includes <mid/mid.h>: mid/ is above base/ (scripts/layers.txt)' \
  'sed -i "2i #include <mid/mid.h>" base/base.cc'
case_of "an angle include sideways" 1 \
  'side/side.cc:1: includes <mid/mid.h>: mid/ is on the same layer as side/ (scripts/layers.txt)' \
  'sed -i "1i #  include  <mid/mid.h>" side/side.cc'
case_of "a quoted include through .. into a folder above" 1 \
  'base/base.cc:3: includes base/../mid/mid.h: a path with .. climbs out of the folders' \
  'sed -i "3i #include \"base/../mid/mid.h\"" base/base.cc'
case_of "an angle include out of the tree" 1 \
  'mid/mid.cc:2: includes <../side/side.h>: a path with .. climbs out of the folders' \
  'sed -i "2i #include <../side/side.h>" mid/mid.cc'
case_of "a library links one above it" 1 \
  'base/CMakeLists.txt:1: links mid: mid/ is above base/ (scripts/layers.txt)' \
  'sed -i "s/(base /(base DEPS mid /" base/CMakeLists.txt'
case_of "a library of another name links one above it" 1 \
  'base/CMakeLists.txt:1: links side_lib: side/ is above base/ (scripts/layers.txt)' \
  'sed -i "s/(base /(base DEPS side_lib /" base/CMakeLists.txt'
case_of "a test links a library above its folder" 1 \
  'base/CMakeLists.txt:1: links side_lib: side/ is above base/ (scripts/layers.txt)' \
  'sed -i "s/GTest::gmock/GTest::gmock side_lib/" base/CMakeLists.txt'
case_of "a link sideways, on the second line of its call" 1 \
  'mid/CMakeLists.txt:3: links side_lib: side/ is on the same layer as mid/ (scripts/layers.txt)' \
  'sed -i "s/DEPS base)/DEPS base side_lib)/" mid/CMakeLists.txt'
case_of "a test links sideways, the command in capitals over three lines" 1 \
  'side/CMakeLists.txt:8: links mid: mid/ is on the same layer as side/ (scripts/layers.txt)' \
  'printf "TARGET_LINK_LIBRARIES(\n  side_test\n  PRIVATE mid)\n" >> side/CMakeLists.txt'
case_of "a link in a comment" 0 "" \
  'echo "# target_link_libraries(base PUBLIC mid)" >> base/CMakeLists.txt'
case_of "a link after a quoted text with a parenthesis and a # in it" 1 \
  'base/CMakeLists.txt:3: links mid: mid/ is above base/ (scripts/layers.txt)' \
  'echo "message(STATUS \"base (the bottom # of the tree\")" >> base/CMakeLists.txt;' \
  'echo "target_link_libraries(base PUBLIC mid)" >> base/CMakeLists.txt'
case_of "the folder's namespaces, an anonymous one and an alias" 0 "" \
  'printf "namespace pool::base {\nnamespace {\n}\nnamespace m = pool::mid;\n}  // namespace pool::base\n" >> base/base.cc;' \
  'printf "namespace pool::side::testing {\n}\n" >> side/side_test.cc'
case_of "code in another folder's namespace" 1 \
  'mid/mid.h:9: namespace pool::base: the code of mid/ lives in pool::mid (or pool::mid::testing)' \
  'printf "namespace pool::base {\n}\n" >> mid/mid.h'
case_of "a namespace nested in the folder's, on the next line" 1 \
  'base/base.h:7: namespace layout: the code of base/ lives in pool::base (or pool::base::testing)' \
  'printf "namespace pool::base {\nnamespace layout\n{\n}\n}\n" >> base/base.h'

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every case passed"

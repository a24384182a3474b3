#!/bin/sh
# clang-tidy with the checks of .clang-tidy over every source of the compile
# database of a build (build/ unless named), one process per core; any
# finding fails the run.
#
#   sh scripts/run-tidy.sh [BUILD_DIR]     (JOBS=N: N processes instead)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || cmake -S . -B "$build" > /dev/null
# g++'s -Wno-restrict is unknown to clang; the sources themselves are
# checked, not the headers of the system.
exec run-clang-tidy -p "$build" -j "${JOBS:-$(nproc)}" -quiet -extra-arg=-Wno-unknown-warning-option \
  "$(pwd)/"

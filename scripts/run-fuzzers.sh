#!/bin/sh
# Builds the fuzz harnesses (fuzz/, clang with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for
# FUZZ_SECONDS (5 unless told) from its seed corpus in fuzz/corpus/. The
# inputs a run finds are kept in build-fuzz/corpus/ for the next run; an
# input that fails a harness is saved in build-fuzz/artifacts/ and the run
# fails. FUZZ_SEED fixes libFuzzer's random seed (CI: 1, so that a run can be
# repeated; unset, each run draws its own). Names on the command line run
# only those harnesses:
#   FUZZ_SECONDS=600 sh scripts/run-fuzzers.sh telnet_codec player_name
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
SECONDS_EACH=${FUZZ_SECONDS:-5}
BUILD=${FUZZ_BUILD:-build-fuzz}
cmake -S fuzz -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$BUILD" -j"$(nproc)" > "$BUILD/build.log" 2>&1 || { cat "$BUILD/build.log"; exit 1; }

if [ $# -gt 0 ]; then
  harnesses="$*"
else
  harnesses=$(ls fuzz/corpus)
fi
mkdir -p "$BUILD/artifacts"
passed=0
failed=0
for name in $harnesses; do
  program="$BUILD/${name}_fuzzer"
  work="$BUILD/corpus/$name"
  log="$BUILD/$name.log"
  mkdir -p "$work"
  if "$program" -max_total_time="$SECONDS_EACH" -seed="${FUZZ_SEED:-0}" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/${name}-" \
      "$work" "fuzz/corpus/$name" > "$log" 2>&1; then
    verdict=ok
    passed=$((passed + 1))
  else
    verdict=FAILED
    failed=$((failed + 1))
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  inputs=$(ls "$work" | wc -l)
  printf 'fuzz: %-16s %10s executions in %ss, %5s inputs kept, %s\n' \
    "$name" "${runs:-?}" "$SECONDS_EACH" "$inputs" "$verdict"
  if [ "$verdict" = FAILED ]; then
    grep -E 'ERROR|property failed|SUMMARY|Test unit written' "$log" | head -n 20 || true
    echo "fuzz: whole report in $log"
  fi
done
echo "fuzz harnesses: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

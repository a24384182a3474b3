# Set-up and everyday commands. `make demo` and `make test` work on a fresh
# Debian 12 machine: missing packages are installed first (as root).
BUILD ?= build
JOBS ?= $(shell nproc)
PLAY ?= play

.PHONY: all deps build programs test test-sanitizers fuzz demo bulletins benchmark clean

all: build

deps:
	@sh scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# The three programs alone, without the tests and benchmarks.
PROGRAMS = pooldoor poolbull poolsetup
programs: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target $(PROGRAMS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The whole suite with AddressSanitizer and UndefinedBehaviorSanitizer; the
# first report ends the program that made it, so the test fails.
SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
test-sanitizers: deps
	@cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" > /dev/null
	@cmake --build $(BUILD)-asan -j$(JOBS)
	@cd $(BUILD)-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
		UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)

# Every fuzz harness of fuzz/ (clang, libFuzzer, ASan and UBSan) for
# FUZZ_SECONDS each (CI: 5); the inputs found are kept in $(BUILD)-fuzz/corpus
# for the next run: make fuzz FUZZ_SECONDS=600
FUZZ_SECONDS ?= 5
fuzz:
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_BUILD=$(BUILD)-fuzz sh scripts/run-fuzzers.sh

# Builds the three programs, lays out a play directory from the sample
# installation (week 1 locking next week, as poolsetup new --sample-season
# lays it out), says so and, after Enter, starts a local session in this
# terminal.
demo: programs
	@sh scripts/start-demo.sh $(abspath $(BUILD))/door/pooldoor $(PLAY)

# The bulletins of the play directory's standings (NOPCB.CNF of the sample
# names them scores.asc, scores.ans, cash.asc and cash.ans). The program's
# path is absolute, so PLAY may be any directory.
bulletins: programs
	@cd $(PLAY) && $(abspath $(BUILD))/web/poolbull

# The weekly run beside its floor on boards of 10,000, 100,000 and
# 1,000,000 players, about two minutes (PLAYERS="n ..." for other sizes,
# RUNS=n for the runs a median is taken of); prints the figures, and fails
# when the floor's files differ from the door's. Then poolbull's web page and JSON beside its four
# bulletins, at 100,000 players unless PLAYERS says. Last a returning and a
# new caller's visit through the built door on a board of 1,000,000 players
# (VISIT_PLAYERS=n) beside the same visits on a board of one player.
PLAYERS ?=
VISIT_PLAYERS ?= 1000000
RUNS ?= 3
benchmark: build
	@$(BUILD)/benchmarks/weekly_run_benchmark --runs $(RUNS) $(PLAYERS)
	@$(BUILD)/benchmarks/page_benchmark --runs $(RUNS) $(if $(PLAYERS),$(PLAYERS),100000)
	@$(BUILD)/benchmarks/visit_benchmark $(BUILD)/door/pooldoor $(VISIT_PLAYERS) $(RUNS)

# The programs, their man pages and the sample installation under PREFIX
# (bin/, share/man/man8/, share/pooldoor/sample/); DESTDIR is honoured.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz $(PLAY)

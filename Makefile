BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test clean

all: build

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-program $(BUILD)/Vantric

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-asan
	$(MAKE) --no-print-directory lint

# The tests again on a build checked by AddressSanitizer and UndefinedBehaviorSanitizer: a report ends the
# test that made it, and so does a leak that tests/lsan.supp does not put down to the platform's libraries.
# valgrind cannot run a program built with AddressSanitizer, so the two memcheck tests sit this round out.
ASAN_BUILD ?= build-asan
SANITIZER_OPTIONS = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1 \
                    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
                    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp

.PHONY: test-asan lint

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTRIC_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(SANITIZER_OPTIONS) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -E '^memcheck'

# clang-tidy over our code as the build compiles it (the checks are in .clang-tidy), then cppcheck over src/.
lint: build
	run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet '^$(CURDIR)/(src|tests)/'
	cppcheck --quiet --error-exitcode=1 --enable=warning,performance,portability --std=c++20 --library=qt \
	         --suppressions-list=tests/cppcheck.supp -I src -j $(JOBS) src

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# Draws afresh the pictures the snapshot test compares with (the windows it lists) and those in the README,
# after a change of look that is meant.
.PHONY: references
references: build
	windows=$$(QT_QPA_PLATFORM=offscreen $(BUILD)/snapshot_test -datatags | \
	           awk '$$2 == "windowMatchesItsReference" { print $$3 }') && \
	test -n "$$windows" && \
	rm -f tests/reference/*.png && \
	QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot tests/reference $$windows && \
	QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot docs Vantric Tin

# Start-up, first paint, memory and click-to-sheet times against a bare Qt window and gperiodic, in a private
# X server and session bus; a table on the terminal, TSV and a PNG chart in $(BUILD)/bench/. Not a test.
# RUNS=N starts each program N times after a warm-up; OPENINGS=N sheet openings for the growth figure.
RUNS ?= 9
OPENINGS ?= 1000
.PHONY: bench
bench:
	@scripts/install-deps bench
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRIC_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target Vantric vantric-floor vantric-bench-buttons vantric-bench-probe
	/usr/bin/python3 bench/run_bench.py --build $(BUILD) --runs $(RUNS) --openings $(OPENINGS)

BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps test-deps long-deps deb-deps configure build run test check clean

all: build

# Each step installs only what it needs besides what the one before it did: see scripts/install-deps.
deps:
	@scripts/install-deps run

test-deps: deps
	@scripts/install-deps test

long-deps: test-deps
	@scripts/install-deps long

deb-deps: deps
	@scripts/install-deps deb

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRIC_WERROR=ON

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-program $(BUILD)/Vantric

# Every test that guards behaviour, the monkey with a short run: a few minutes once built.
test: build test-deps
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE long

# What CI runs: the tests above, then the long runs (the 100,000-action monkey, growth, memcheck, the Debian
# package, the program heard through Orca), the sanitized build and its tests, and static analysis.
check: test deb-deps long-deps
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L long
	$(MAKE) --no-print-directory test-asan
	$(MAKE) --no-print-directory lint

# The tests again on a build checked by AddressSanitizer and UndefinedBehaviorSanitizer: a report ends the
# test that made it, and so does a leak that tests/lsan.supp does not put down to the platform's libraries.
# valgrind cannot run a program built with AddressSanitizer, so the two memcheck tests sit this round out, and
# the Debian package is built without the sanitizers, so its test does too.
ASAN_BUILD ?= build-asan
SANITIZER_OPTIONS = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1 \
                    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
                    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp

.PHONY: test-asan lint

test-asan: long-deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVANTRIC_SANITIZE=ON -DVANTRIC_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(SANITIZER_OPTIONS) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -E '^(memcheck|package_test)'

# clang-tidy over our code as the build compiles it (the checks are in .clang-tidy), then cppcheck over src/.
lint: build test-deps
	run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet '^$(CURDIR)/(src|tests)/'
	cppcheck --quiet --error-exitcode=1 --enable=warning,performance,portability --std=c++20 --library=qt \
	         --suppressions-list=tests/cppcheck.supp -I src -j $(JOBS) src

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# The Debian package, built by dpkg-buildpackage from a copy of the source under $(BUILD)/deb, where it also
# leaves the .deb, since it writes next to the folder it builds.
.PHONY: deb
DEB_DIR = $(BUILD)/deb
DEB_VERSION = $(shell dpkg-parsechangelog -S Version 2>/dev/null)
deb: deb-deps
	rm -rf $(DEB_DIR)
	mkdir -p $(DEB_DIR)/vantric-$(DEB_VERSION)
	tar -cf - --exclude=./.git --exclude='./build*' --exclude=./$(BUILD) . | tar -xf - -C $(DEB_DIR)/vantric-$(DEB_VERSION)
	cd $(DEB_DIR)/vantric-$(DEB_VERSION) && dpkg-buildpackage -us -uc -b
	@echo "The package is $$(realpath $(DEB_DIR)/vantric_$(DEB_VERSION)_$$(dpkg-architecture -qDEB_HOST_ARCH).deb)"

# Draws afresh the pictures the snapshot test compares with (the windows it lists) and those in the README,
# after a change of look that is meant.
.PHONY: references
references: build
	windows=$$(QT_QPA_PLATFORM=offscreen $(BUILD)/snapshot_test -datatags | \
	           awk '$$2 == "windowMatchesItsReference" { print $$3 }') && \
	test -n "$$windows" && \
	windows2x=$$(QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 $(BUILD)/snapshot_test -datatags | \
	             awk '$$2 == "windowMatchesItsReference" { print $$3 }') && \
	test -n "$$windows2x" && \
	rm -f tests/reference/*.png && \
	QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot tests/reference $$windows && \
	QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot --scale 2 tests/reference $$windows2x && \
	QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot docs Vantric Tin && \
	QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot --scale 2 docs Vantric

# Start-up, first paint, memory and click-to-sheet times against a bare Qt window and gperiodic, in a private
# X server and session bus; a table on the terminal, TSV and a PNG chart in $(BUILD)/bench/. Not a test.
# RUNS=N starts each program N times after a warm-up; OPENINGS=N sheet openings for the growth figure.
RUNS ?= 9
OPENINGS ?= 1000
.PHONY: bench
bench: deps
	@scripts/install-deps bench
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRIC_WERROR=ON -DVANTRIC_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target Vantric vantric-floor vantric-bench-buttons vantric-bench-probe
	/usr/bin/python3 bench/run_bench.py --build $(BUILD) --runs $(RUNS) --openings $(OPENINGS)

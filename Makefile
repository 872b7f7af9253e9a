BUILD ?= build
JOBS ?= $(shell nproc)
# ARCH=arm64 (any Debian architecture) builds the program and its tests for it with Debian's cross compiler, and
# they run under qemu-user (cmake/debian-cross.cmake); make test-release ARCH=arm64 does so in a fresh chroot.
ARCH ?=
ifneq ($(ARCH),$(filter $(ARCH),$(shell dpkg --print-architecture)))
CROSS = -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/debian-cross.cmake -DVANTRIC_ARCH=$(ARCH)
INSTALL_DEPS = scripts/install-deps --arch $(ARCH)
else
INSTALL_DEPS = scripts/install-deps
endif

.PHONY: all deps test-deps long-deps deb-deps configure build run test check clean

all: build

# Each step installs only what it needs besides what the one before it did: see scripts/install-deps.
deps:
	@$(INSTALL_DEPS) run

test-deps: deps
	@$(INSTALL_DEPS) test $(if $(CROSS),fuzz)

long-deps: test-deps
	@scripts/install-deps long

deb-deps: deps
	@$(INSTALL_DEPS) deb

# The builds' options are named in CMakePresets.json (cmake --list-presets); the folders here.
configure: deps
	cmake --preset default -B $(BUILD) $(CROSS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-program $(BUILD)/Vantric

# Each run of the tests is checked to leave no process running and nothing mounted (scripts/leave-nothing).
LEAVE_NOTHING = scripts/leave-nothing

# Every test that guards behaviour, the monkey with a short run: a few minutes once built. With ARCH, the fuzz
# targets' corpora besides, run once on that architecture.
test: build test-deps
	$(LEAVE_NOTHING) ctest --preset default --test-dir $(BUILD) -j $(JOBS)
	$(if $(CROSS),$(MAKE) --no-print-directory fuzz-check ARCH=$(ARCH))

# The committed HEAD (or COMMIT=REV) tried on a fresh Debian release, RELEASE=bookworm, trixie or sid: a chroot
# made with mmdebstrap from this machine's own apt sources, a clone, and make test there (see scripts/test-release),
# then the long tests LONG_TESTS names (all, or a pattern of names such as screen_reader_test), stopped after
# TIMEOUT minutes. The log is $(BUILD)/test-release/RELEASE.log; it needs no build here. With ARCH=arm64 (armhf,
# s390x, i386, ppc64el, riscv64, ...), built there for that architecture and tested under qemu-user, stopped after
# 90 minutes; the log is then RELEASE-ARCH.log. With REPEAT=N the long tests run N times, each beside BUSY busy loops
# (2 by default), and the runs that passed are counted (scripts/count-runs). With GOAL=deb, the chroot makes the
# Debian package instead (make deb, for ARCH with the cross compiler) and the record keeps it.
GOAL ?= test
COMMIT ?= HEAD
TIMEOUT ?= $(if $(CROSS),90,45)
LONG_TESTS ?=
# The program for Windows (see scripts/build-windows): Qt built once from Debian's source, for Windows, into
# $(WINDOWS_BUILD)/qt-cache, then one $(WINDOWS_BUILD)/vantric.exe that needs nothing beside it.
WINDOWS_BUILD ?= build-windows
.PHONY: windows windows-deps
windows-deps:
	@scripts/install-deps windows

windows: windows-deps
	JOBS=$(JOBS) scripts/build-windows $(WINDOWS_BUILD)

# Under Wine, the tests that mean something on Windows (see scripts/test-windows): the offscreen pictures, the real
# program driven in private X servers by a test built for this machine, and the installer; what cannot run under
# Wine is counted as skipped, with its reason. With RELEASE=trixie (or another release make test-release takes), the
# same tests of the programs made here run in a fresh chroot of that release under its own Wine, as make test-release
# makes one (GOAL=windows there); the log is $(BUILD)/test-release/RELEASE-windows.log.
.PHONY: test-windows windows-test-programs wine-deps
wine-deps: test-deps
	@scripts/install-deps wine

# The two Windows programs the tests run beside the program: the accessibility checks and a UI Automation client.
windows-test-programs: windows
	nice -n 15 cmake --build $(WINDOWS_BUILD)/program -j $(JOBS) --target windows_accessibility_test ui_automation_client

test-windows: windows-test-programs $(if $(RELEASE),,test-deps)
ifeq ($(RELEASE),)
	scripts/test-windows $(WINDOWS_BUILD)
else
	@TEST_RELEASE_GOAL=windows TEST_RELEASE_WINDOWS="$(WINDOWS_BUILD)" scripts/test-release "$(RELEASE)" "$(BUILD)" "$(COMMIT)" "$(TIMEOUT)"
endif

.PHONY: test-release release-deps
test-release:
	@TEST_RELEASE_REPEAT="$(REPEAT)" TEST_RELEASE_BUSY="$(BUSY)" TEST_RELEASE_GOAL="$(GOAL)" scripts/test-release "$(RELEASE)" "$(BUILD)" "$(COMMIT)" "$(TIMEOUT)" "$(LONG_TESTS)" $(if $(CROSS),"$(ARCH)")

# The Debian package of the committed HEAD (or COMMIT=REV) made and tried as Debian's archive does, on a fresh
# chroot of RELEASE (bookworm, trixie or sid), made with mmdebstrap as for make test-release (see scripts/deb-release):
# make deb-release builds it where only build-essential and its Build-Depends are installed, as a normal user with no
# network, running the tests debian/rules runs (NOCHECK=1 leaves them out), then checks it with lintian, blhc,
# appstreamcli and desktop-file-validate; make deb-reprotest builds it twice under reprotest's variations and
# compares the bytes; make deb-autopkgtest tries the package make deb-release made with autopkgtest (debian/tests)
# on a fresh testbed of RELEASE; with ARCH=arm64, the package make test-release RELEASE=... ARCH=arm64 GOAL=deb
# made, on a testbed wholly of that architecture, whose programs run under qemu-user. Each is stopped after
# DEB_TIMEOUT minutes; what they make and say lands in $(BUILD)/deb-release/.
DEB_TIMEOUT ?= 120
.PHONY: deb-release deb-reprotest deb-autopkgtest
deb-release:
	@scripts/deb-release build "$(RELEASE)" "$(BUILD)" "$(COMMIT)" "$(DEB_TIMEOUT)"

deb-reprotest:
	@scripts/deb-release reprotest "$(RELEASE)" "$(BUILD)" "$(COMMIT)" "$(DEB_TIMEOUT)"

deb-autopkgtest:
	@scripts/deb-release autopkgtest "$(RELEASE)" "$(BUILD)" "$(COMMIT)" "$(DEB_TIMEOUT)" $(if $(CROSS),"$(ARCH)")

# What make test-release needs on this machine (mmdebstrap), installed ahead when it is to run beside make check,
# so that the two never wait for apt's lock at once.
release-deps:
	@scripts/install-deps release

# What CI runs: the tests above, then the long runs (the 100,000-action monkey, growth, memcheck, the Debian
# package, the program heard through Orca), each fuzz target briefly, the sanitized build and its tests, and static
# analysis.
check: test deb-deps long-deps
	$(LEAVE_NOTHING) ctest --preset long --test-dir $(BUILD) -j $(JOBS)
	$(MAKE) --no-print-directory fuzz-check
	$(MAKE) --no-print-directory test-asan
	$(MAKE) --no-print-directory lint

# The tests again on a build checked by AddressSanitizer and UndefinedBehaviorSanitizer: a report ends the
# test that made it, and so does a leak that tests/lsan.supp does not put down to the platform's libraries (the
# sanitizers' options are in the sanitized test preset). A leak it does put down to them passes in silence: the
# tests that read what the program prints would otherwise fail on LeakSanitizer's tally of the suppressions used.
# valgrind cannot run a program built with AddressSanitizer, and the tests that build the program afresh (the
# Debian package, the packager's build) build it without the sanitizers, so the tests labelled valgrind and
# own-build sit this round out.
ASAN_BUILD ?= build-asan

.PHONY: test-asan lint

test-asan: long-deps
	cmake --preset sanitized -B $(ASAN_BUILD)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(LEAVE_NOTHING) ctest --preset sanitized --test-dir $(ASAN_BUILD) -j $(JOBS)

# clang-tidy over our code as the build compiles it (the checks are in .clang-tidy), then cppcheck over it. The
# benchmark's programs are only in a build configured for it, so their compile commands come from one configured
# (not built) under $(BUILD)/lint-bench.
LINT_BENCH = $(BUILD)/lint-bench
lint: build test-deps
	cmake --preset bench -B $(LINT_BENCH) >/dev/null
	run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet '^$(CURDIR)/(src|tests|tools)/'
	run-clang-tidy -p $(LINT_BENCH) -j $(JOBS) -quiet '^$(CURDIR)/bench/'
	cppcheck --quiet --error-exitcode=1 --enable=warning,performance,portability --std=c++20 --library=qt \
	         --suppressions-list=tests/cppcheck.supp -I src -j $(JOBS) src tools bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# The Debian package, built by dpkg-buildpackage from a copy of the source under $(BUILD)/deb, where it also
# leaves the .deb, since it writes next to the folder it builds. Without the tests, which make test runs (and
# make deb-release runs as the package is built): the package is the same either way. With ARCH=arm64, the
# package for that architecture, built with the cross compiler (dpkg-buildpackage -a).
.PHONY: deb
DEB_DIR = $(BUILD)/deb
DEB_VERSION = $(shell dpkg-parsechangelog -S Version 2>/dev/null)
DEB_ARCH = $(if $(CROSS),$(ARCH),$$(dpkg-architecture -qDEB_HOST_ARCH))
deb: deb-deps
	rm -rf $(DEB_DIR)
	mkdir -p $(DEB_DIR)/vantric-$(DEB_VERSION)
	tar -cf - --exclude=./.git --exclude='./build*' --exclude=./$(BUILD) . | tar -xf - -C $(DEB_DIR)/vantric-$(DEB_VERSION)
	cd $(DEB_DIR)/vantric-$(DEB_VERSION) && DEB_BUILD_OPTIONS="nocheck $$DEB_BUILD_OPTIONS" dpkg-buildpackage -us -uc -b -Pnocheck $(if $(CROSS),-a$(ARCH))
	@echo "The package is $$(realpath $(DEB_DIR)/vantric_$(DEB_VERSION)_$(DEB_ARCH).deb)"

# Draws afresh the pictures the snapshot test compares with (the windows it lists, in each look) and those in the
# README, after a change of look that is meant.
.PHONY: references
references: build
	windows=$$(QT_QPA_PLATFORM=offscreen $(BUILD)/snapshot_test -datatags | \
	           awk '$$2 == "windowMatchesItsReference" { print $$3 }') && \
	test -n "$$windows" && \
	windows2x=$$(QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 $(BUILD)/snapshot_test -datatags | \
	             awk '$$2 == "windowMatchesItsReference" { print $$3 }') && \
	test -n "$$windows2x" && \
	rm -f tests/reference/*.png docs/*.png && \
	QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot tests/reference $$(echo "$$windows" | grep -v -- -) && \
	QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot --scale 2 tests/reference $$(echo "$$windows2x" | grep -v -- -) && \
	QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot --keyboard-focus tests/reference \
	    $$(echo "$$windows" | sed -n "s/-keyboard-focus\$$//p" | grep -v -- -) && \
	QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot --scale 2 --keyboard-focus tests/reference \
	    $$(echo "$$windows2x" | sed -n "s/-keyboard-focus\$$//p" | grep -v -- -) && \
	for look in dark high-contrast high-contrast-inverse; do \
	    QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot --look $$look tests/reference \
	        $$(echo "$$windows" | sed -n "s/-$$look\$$//p") && \
	    QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot --look $$look --scale 2 tests/reference \
	        $$(echo "$$windows2x" | sed -n "s/-$$look\$$//p") && \
	    QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot --look $$look --keyboard-focus tests/reference \
	        $$(echo "$$windows" | sed -n "s/-$$look-keyboard-focus\$$//p") && \
	    QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot --look $$look --scale 2 --keyboard-focus tests/reference \
	        $$(echo "$$windows2x" | sed -n "s/-$$look-keyboard-focus\$$//p") && \
	    QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot --look $$look docs Vantric Tin || exit 1; \
	done && \
	QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot docs Vantric Tin && \
	QT_QPA_PLATFORM=offscreen $(BUILD)/vantric-snapshot --scale 2 docs Vantric

# Start-up, first paint, memory and click-to-sheet times against a bare Qt window and gperiodic, in a private
# X server and session bus; a table on the terminal, TSV and a PNG chart in $(BUILD)/bench/. Not a test.
# RUNS=N starts each program N times after a warm-up; OPENINGS=N sheet openings for the growth figure.
RUNS ?= 9
OPENINGS ?= 1000
# The Python the build found, which has the Debian packages' modules (the benchmark's chart needs matplotlib). Read
# when the recipe runs, after the build is configured: on a fresh clone there is no cache before.
BENCH_PYTHON = "$$(sed -n 's/^Python3_EXECUTABLE:[A-Z]*=//p' $(BUILD)/CMakeCache.txt)"
.PHONY: bench
bench: deps
	@scripts/install-deps bench
	cmake --preset bench -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target vantric-bench-programs
	$(BENCH_PYTHON) bench/run_bench.py --build $(BUILD) --runs $(RUNS) --openings $(OPENINGS)

# The fuzz targets (fuzz/): one libFuzzer program for each reader of what comes from outside, built by clang with
# AddressSanitizer and UndefinedBehaviorSanitizer in $(FUZZ_BUILD). `make fuzz` runs each for FUZZ_SECONDS with a
# line on its progress every ten seconds, and keeps what they add to their corpus and any input that broke a
# promise in $(BUILD)/fuzz/TARGET/ (scripts/run-fuzzers); `make fuzz-check`, part of `make check`, runs each over
# its corpus in fuzz/corpus/ and on for a few seconds (ctest in $(FUZZ_BUILD)).
FUZZ_BUILD ?= $(BUILD)/fuzzers
FUZZ_SECONDS ?= 60
.PHONY: fuzz fuzz-build fuzz-check
# With ARCH=s390x (any other architecture), each target is built for it and runs its corpus once under qemu-user,
# through a plain driver, undefined behaviour trapping (VANTRIC_FUZZ_ENGINE=corpus in fuzz/CMakeLists.txt).
FUZZ_OPTIONS = $(if $(CROSS),$(CROSS) -DVANTRIC_CROSS_CLANG=ON -DVANTRIC_FUZZ_ENGINE=corpus,-DCMAKE_CXX_COMPILER=clang++)
fuzz-build:
	@$(INSTALL_DEPS) fuzz
	cmake -S fuzz -B $(FUZZ_BUILD) $(FUZZ_OPTIONS) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	scripts/run-fuzzers $(FUZZ_BUILD) $(BUILD)/fuzz $(FUZZ_SECONDS)

fuzz-check: fuzz-build
	ctest --test-dir $(FUZZ_BUILD) -j $(JOBS) --output-on-failure

# The lines of each reader that the corpus reaches, with what make fuzz added to it: llvm-cov's report per target.
FUZZ_COVERAGE_BUILD ?= $(BUILD)/fuzz-coverage
.PHONY: fuzz-coverage
fuzz-coverage:
	@scripts/install-deps fuzz
	cmake -S fuzz -B $(FUZZ_COVERAGE_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DVANTRIC_FUZZ_COVERAGE=ON >/dev/null
	cmake --build $(FUZZ_COVERAGE_BUILD) -j $(JOBS)
	fuzz/coverage.sh $(FUZZ_COVERAGE_BUILD) $(BUILD)/fuzz

# The two commands of the project: `make run` builds the program alone and starts it, `make test`
# runs every test: first in the normal build, then every suite again built with AddressSanitizer
# and UndefinedBehaviorSanitizer, then with ThreadSanitizer (`make test-plain`, `make test-asan`
# and `make test-tsan` run one of the three). Both install what is missing first (Debian or
# Ubuntu packages): `make run` only what building and running the program needs, `make test`
# everything the tests, benchmarks and fuzz targets need as well.
# `make install` installs the program, its header tool, manual, manual pages, desktop entry,
# document type, metainfo and icons under PREFIX (staged under DESTDIR when given); `make
# uninstall` removes them again from where the last install put them.
BUILD ?= build
# The program alone, as a user builds it: optimised, no tests or benchmarks, warnings shown but
# never fatal. `make run` and `make install` build here, so they never reconfigure the tests'
# build.
PROGRAM_BUILD ?= build-run
PROGRAM_FLAGS = -DCMAKE_BUILD_TYPE=Release -DTALLIS_WERROR=OFF -DTALLIS_BUILD_TESTS=OFF \
	-DTALLIS_BUILD_BENCH=OFF
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps configure build test test-plain test-asan test-tsan run bench fuzz clean format install uninstall

all: build

deps:
	@tools/install-deps.sh test

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DTALLIS_WERROR=ON $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: test-plain test-asan test-tsan

test-plain: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# Any report fails the test that made it; what the suppressions leave out, and why, is written
# in them. The same settings hold while building, since the build runs the resource compiler.
SUPPRESSIONS := $(CURDIR)/tools/sanitizers
ASAN_ENV := ASAN_OPTIONS=detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1 \
	LSAN_OPTIONS=suppressions=$(SUPPRESSIONS)/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
TSAN_ENV := TSAN_OPTIONS="suppressions=$(SUPPRESSIONS)/tsan.supp halt_on_error=0 exitcode=66 second_deadlock_stack=1 report_signal_unsafe=0"

# $(call sanitized,folder,sanitizer,environment): the whole tree built with the sanitizer in the
# folder, and every suite run there.
define sanitized
	@cmake -S . -B $(1) -G Ninja -DTALLIS_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DTALLIS_SANITIZE=$(2) -DTALLIS_BUILD_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@$(3) cmake --build $(1) -j $(JOBS)
	@cd $(1) && $(3) ctest --output-on-failure -j $(JOBS) --timeout 900
endef

test-asan: deps
	$(call sanitized,$(ASAN_BUILD),address,$(ASAN_ENV))

test-tsan: deps
	$(call sanitized,$(TSAN_BUILD),thread,$(TSAN_ENV))

# CMake's default generator: Make is there already, Ninja is one package more. The build's own
# Make is a make of its own, not one inside this (which would name every folder it enters).
run:
	@tools/install-deps.sh run
	@cmake -S . -B $(PROGRAM_BUILD) $(PROGRAM_FLAGS) $(CMAKE_FLAGS) >/dev/null
	@env -u MAKELEVEL cmake --build $(PROGRAM_BUILD) -j $(JOBS) --target tallis
	@$(PROGRAM_BUILD)/app/tallis

# `make bench` runs every benchmark and prints one table, each figure beside its anchor; the
# library's own reports go to $(BUILD)/bench, with the table as markdown (performance.md), whose
# table takes the place of the one in docs/performance.md to refresh it (the notes under it stay).
bench: build
	@mkdir -p $(BUILD)/bench
	@$(BUILD)/bench/startup/tallis-startup 15 --figures $(BUILD)/bench/startup-figures.txt \
		> $(BUILD)/bench/startup.txt
	@$(BUILD)/bench/startup/tallis-paint --figures $(BUILD)/bench/paint-figures.txt \
		> $(BUILD)/bench/paint.txt
	@$(BUILD)/bench/tallis-bench --startup=$(BUILD)/bench/startup-figures.txt \
		--paint=$(BUILD)/bench/paint-figures.txt \
		--markdown=$(BUILD)/bench/performance.md --details=$(BUILD)/bench/benchmarks.txt
	@echo "(details in $(BUILD)/bench; the table as markdown in $(BUILD)/bench/performance.md)"

# The prefix is given to CMake's install as its prefix; the file manager learns of the new type and
# entry at once (never needed when staging under DESTDIR, never a failure when the tools lack).
# The build folder keeps what was installed and where (installed-files.txt, installed-prefix),
# so that `make uninstall` needs no PREFIX.
install:
	@tools/install-deps.sh install
	@cmake -S . -B $(PROGRAM_BUILD) $(PROGRAM_FLAGS) $(CMAKE_FLAGS) >/dev/null
	@env -u MAKELEVEL cmake --build $(PROGRAM_BUILD) -j $(JOBS)
	@tools/install.sh "$(PROGRAM_BUILD)" "$(PREFIX)" "$(DESTDIR)"

# Removes what the last install wrote, under the prefix (and DESTDIR) it was given, and brings
# the desktop's databases there up to date. A PREFIX or DESTDIR given here must be the one the
# install used; without them the install's own are taken.
uninstall:
	@tools/uninstall.sh "$(PROGRAM_BUILD)" \
		"$(if $(filter command line environment,$(origin PREFIX)),$(PREFIX),-)" \
		"$(if $(filter command line environment,$(origin DESTDIR)),$(DESTDIR),-)"

# Builds the fuzz targets with clang, libFuzzer and the address and undefined-behaviour
# sanitizers in their own folder, then runs each for SECONDS seconds on its corpus in
# tests/fuzz/corpus (with the words of tests/fuzz/<target>.dict where there is one). New inputs
# go to $(FUZZ_BUILD)/found, crashes to $(FUZZ_BUILD)/crashes; a crash is printed and fails the
# make.
FUZZ_BUILD ?= build-fuzz
SECONDS ?= 60
FUZZ_TARGETS = document header png xbm xcursor cur ani

fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALLIS_FUZZ=ON \
		-DTALLIS_SANITIZE=address -DTALLIS_BUILD_BENCH=OFF \
		-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
		-DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
		$(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) $(addprefix --target tallis-fuzz-,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_BUILD)/found/$$t $(FUZZ_BUILD)/crashes/$$t || exit 1; \
		echo "fuzzing $$t for $(SECONDS) s"; \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 $(FUZZ_BUILD)/tests/fuzz/tallis-fuzz-$$t \
			-max_total_time=$(SECONDS) -print_final_stats=1 \
			-artifact_prefix=$(FUZZ_BUILD)/crashes/$$t/ \
			$$([ -f tests/fuzz/$$t.dict ] && echo -dict=tests/fuzz/$$t.dict) \
			$(FUZZ_BUILD)/found/$$t tests/fuzz/corpus/$$t || exit 1; \
	done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(PROGRAM_BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)

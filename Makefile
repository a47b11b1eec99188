# The two commands of the project: `make run` starts the program, `make test` runs every test.
# Both install what is missing first (Debian or Ubuntu packages).
# `make install` installs the program, its header tool, manual, desktop entry, document type and
# icons under PREFIX (staged under DESTDIR when given); `make uninstall` removes them again.

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps configure build test run bench fuzz clean format install uninstall

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DTALLIS_WERROR=ON $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

run: build
	@$(BUILD)/app/tallis

bench: build
	@$(BUILD)/bench/tallis-bench
	@$(BUILD)/bench/startup/tallis-startup

# The prefix is given to CMake as the install prefix; the file manager learns of the new type and
# entry at once (never needed when staging under DESTDIR, never a failure when the tools lack).
install: deps
	@cmake -S . -B $(BUILD) -G Ninja -DTALLIS_WERROR=ON -DCMAKE_INSTALL_PREFIX="$(PREFIX)" $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD)
	@cp $(BUILD)/install_manifest.txt $(BUILD)/installed-files.txt
	@[ -n "$(DESTDIR)" ] || tools/update-desktop-databases.sh "$(PREFIX)"

# Removes what the last install wrote (its manifest, kept apart from CMake's own, which the
# install test rewrites: give the same PREFIX and DESTDIR), then the manual's folder, and
# brings the desktop's databases up to date.
uninstall:
	@tools/uninstall.sh "$(BUILD)/installed-files.txt" "$(PREFIX)" "$(DESTDIR)"
	@[ -n "$(DESTDIR)" ] || tools/update-desktop-databases.sh "$(PREFIX)"

# Builds the fuzz targets with clang, libFuzzer and the address and undefined-behaviour
# sanitizers in their own folder, then runs each for SECONDS seconds on its corpus in
# tests/fuzz/corpus (with the words of tests/fuzz/<target>.dict where there is one). New inputs
# go to $(FUZZ_BUILD)/found, crashes to $(FUZZ_BUILD)/crashes; a crash is printed and fails the
# make.
FUZZ_BUILD ?= build-fuzz
SECONDS ?= 60
FUZZ_FLAGS = -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all \
	-fno-omit-frame-pointer -g -O1
FUZZ_TARGETS = document header

fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALLIS_FUZZ=ON \
		-DTALLIS_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
		-DCMAKE_C_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" $(CMAKE_FLAGS) >/dev/null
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
	rm -rf $(BUILD)

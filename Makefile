# The two commands of the project: `make run` starts the program, `make test` runs every test.
# Both install what is missing first (Debian or Ubuntu packages).
# `make install` installs the program, its header tool, manual, desktop entry, document type and
# icons under PREFIX (staged under DESTDIR when given); `make uninstall` removes them again.

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps configure build test run bench clean format install uninstall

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

# `make bench` runs every benchmark and prints one table, each figure beside its anchor; the
# library's own reports go to $(BUILD)/bench, with the table as markdown (performance.md), whose
# table takes the place of the one in docs/performance.md to refresh it (the notes under it stay).
bench: build
	@mkdir -p $(BUILD)/bench
	@$(BUILD)/bench/startup/tallis-startup 15 --figures $(BUILD)/bench/startup-figures.txt \
		> $(BUILD)/bench/startup.txt
	@$(BUILD)/bench/tallis-bench --startup=$(BUILD)/bench/startup-figures.txt \
		--markdown=$(BUILD)/bench/performance.md --details=$(BUILD)/bench/benchmarks.txt
	@echo "(details in $(BUILD)/bench; the table as markdown in $(BUILD)/bench/performance.md)"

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

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)

# Thin wrapper over CMake. `make run` builds the command-line host alone (it needs only the
# compiler, CMake and the JSON library) and analyses a bundled example; `make test` builds
# and runs the Linux test suite (GoogleTest and MPFR needed, a configure error names the
# packages; pkg-config for one test of the installed tree); `make check` runs everything CI
# runs: the Linux suite, the sanitizer suite and the fuzzers, the Windows builds and their
# tests under Wine (the last two install what they need with apt-get, so run them as root).
# `make install` installs into PREFIX (DESTDIR is honoured). CMAKE_FLAGS passes more
# settings to the configure step.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= examples/warehouse-us/warehouse.dat
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

.PHONY: all build test check run bench install clean

all: build

build:
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# Asking for the tests makes missing test libraries a configure error rather than a
# build without tests.
test:
	$(CONFIGURE) -DMORVEX_BUILD_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

check: test
	bash .ci/hostile.sh
	bash .ci/windows.sh

run:
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target morvex_cli
	$(BUILD)/morvex $(EXAMPLE) --report $(BUILD)/example.out --plot $(BUILD)/example.plt --log $(BUILD)/example.log
	@echo "--- settlement totals, from Table 7 of the report ---"
	@tr -d '\r\f' < $(BUILD)/example.out | grep -E 'POINT NO\.|TOTAL\(' | awk '!seen[$$0]++'

bench:
	$(CONFIGURE) -DMORVEX_BUILD_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target morvex_bench
	$(BUILD)/bench/morvex_bench

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz build-win64 build-win32

# Thin wrapper over CMake. Each target first installs the Debian packages it lacks
# (tools/packages.sh, the one list of them: apt-get as root; otherwise it prints the
# apt-get line and stops). `make run` builds the command-line host alone and analyses a
# bundled example; `make test` builds and runs the Linux test suite; `make check` runs
# everything CI runs: the Linux suite, the sanitizer suite and the fuzzers, the Windows
# builds and their tests under Wine. `make install` installs into PREFIX (DESTDIR is
# honoured). CMAKE_FLAGS passes more settings to the configure step; MORVEX_JOBS (or JOBS)
# sets the parallelism of the builds and the tests.
BUILD ?= build
MORVEX_JOBS ?= $(shell nproc 2>/dev/null || echo 2)
JOBS ?= $(MORVEX_JOBS)
export MORVEX_JOBS := $(JOBS)
EXAMPLE ?= examples/warehouse-us/warehouse.dat
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
PACKAGES = bash tools/packages.sh

.PHONY: all build test check run bench install clean

all: build

build:
	$(PACKAGES) run
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# Asking for the tests makes missing test libraries a configure error rather than a
# build without tests.
test:
	$(PACKAGES) run test
	$(CONFIGURE) -DMORVEX_BUILD_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every package first, so that one apt-get run serves all the steps.
check:
	$(PACKAGES) all
	$(MAKE) test
	bash .ci/hostile.sh
	bash .ci/windows.sh

run:
	$(PACKAGES) run
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target morvex_cli
	$(BUILD)/morvex $(EXAMPLE) --report $(BUILD)/example.out --plot $(BUILD)/example.plt --log $(BUILD)/example.log
	@echo "--- settlement totals, from Table 7 of the report ---"
	@tr -d '\r\f' < $(BUILD)/example.out | grep -E 'POINT NO\.|TOTAL\(' | awk '!seen[$$0]++'

bench:
	$(PACKAGES) run bench
	$(CONFIGURE) -DMORVEX_BUILD_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target morvex_bench
	$(BUILD)/bench/morvex_bench

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz build-win64 build-win32

# Thin wrapper over CMake. `make run` builds and analyses a bundled example;
# `make test` builds and runs the Linux test suite; `make check` runs everything CI runs:
# the Linux suite, the sanitizer suite and the fuzzers, the Windows builds and their tests
# under Wine (the last two install what they need with apt-get, so run them as root).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= examples/warehouse-us/warehouse.dat

.PHONY: all build test check run bench clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

check: test
	bash .ci/hostile.sh
	bash .ci/windows.sh

run: build
	$(BUILD)/morvex $(EXAMPLE) --report $(BUILD)/example.out --plot $(BUILD)/example.plt --log $(BUILD)/example.log
	@echo "--- settlement totals, from Table 7 of the report ---"
	@tr -d '\r\f' < $(BUILD)/example.out | grep -E 'POINT NO\.|TOTAL\(' | awk '!seen[$$0]++'

bench: build
	$(BUILD)/bench/morvex_bench

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz build-win64 build-win32

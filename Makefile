# Thin wrapper over CMake. `make run` builds and analyses a bundled example;
# `make test` builds and runs the whole test suite.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= examples/warehouse-us/warehouse.dat

.PHONY: all build test run bench clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	$(BUILD)/morvex $(EXAMPLE) --report $(BUILD)/example.out --plot $(BUILD)/example.plt --log $(BUILD)/example.log
	@echo "--- settlement totals, from Table 7 of the report ---"
	@tr -d '\r\f' < $(BUILD)/example.out | grep -E 'POINT NO\.|TOTAL\(' | awk '!seen[$$0]++'

bench: build
	$(BUILD)/bench/morvex_bench

clean:
	rm -rf $(BUILD)

# Front door: make, make run, make test, make bench.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
WERROR ?= OFF
JOBS ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all run test bench clean configure

all: configure
	cmake --build $(BUILD)

configure: $(BUILD)/build.ninja

$(BUILD)/build.ninja:
	tools/deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DRLCALC_WERROR=$(WERROR) $(CMAKE_ARGS)

run: all
	./$(BUILD)/rlcalc $(ARGS)

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

bench:
	$(MAKE) BUILD=build-release BUILD_TYPE=Release CMAKE_ARGS="-DRLCALC_BENCH=ON -DRLCALC_TESTS=OFF" all
	for b in build-release/bench/*_bench; do $$b || exit 1; done

clean:
	rm -rf build build-release

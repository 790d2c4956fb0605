# The two commands of the README, and a few helpers.
#
#   make run [ARGS="info"]   builds mirel alone and runs it (without ARGS: the palette server)
#   make test                the plain build (g++) with its tests, the sanitizer build
#                            (clang, ASan + UBSan, every library instrumented for libFuzzer)
#                            with its tests and a short run of every fuzz target, and the
#                            example host built as a subproject and against an installed prefix
#   make fuzz FUZZ_TIME=1800 FUZZ_JOBS=4   longer fuzzing over the sanitizer build
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
CLANGXX    ?= clang++
FUZZ_TIME  ?= 600
FUZZ_JOBS  ?= 4
FUZZ_SMOKE_TIME ?= 20
# ccache, where the machine has it, only speeds up rebuilds.
LAUNCHER   := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
EXAMPLE    := examples/minimal-host

.PHONY: all deps configure build run test test-plain test-sanitize test-fuzz-smoke test-example \
        configure-sanitize fuzz bench clean

all: build

deps:
	bash scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIREL_WERROR=ON $(LAUNCHER)

# Configured every time: an older build-asan made with another compiler is set up anew.
# The benchmarks are compiled here too (so clang sees them) but run only in the plain build:
# they count allocations with their own operator new, which the sanitizer's replaces.
configure-sanitize:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
		-DCMAKE_CXX_COMPILER=$(CLANGXX) -DMIREL_SANITIZE=ON -DMIREL_FUZZ=ON -DMIREL_WERROR=ON $(LAUNCHER)

configure: $(BUILD)/build.ninja

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target mirel
	./$(BUILD)/samplehost/mirel $(if $(ARGS),$(ARGS),serve)

test: deps test-plain test-sanitize test-fuzz-smoke test-example

test-plain: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: configure-sanitize
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) --exclude-regex '^bench_'

test-fuzz-smoke: configure-sanitize
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	bash scripts/fuzz --build $(ASAN_BUILD) --time $(FUZZ_SMOKE_TIME) --jobs $(FUZZ_JOBS) --min-cov 100

# The example host against the package installed from the plain build, and with the
# library's source tree as its subproject; each must build and run.
test-example: build
	rm -rf $(BUILD)/install-prefix $(BUILD)/minimal-host-installed
	cmake --install $(BUILD) --prefix $(BUILD)/install-prefix
	cmake -S $(EXAMPLE) -B $(BUILD)/minimal-host-installed $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_PREFIX_PATH=$(abspath $(BUILD)/install-prefix) $(LAUNCHER)
	cmake --build $(BUILD)/minimal-host-installed -j $(JOBS)
	./$(BUILD)/minimal-host-installed/minimal-host
	cmake -S $(EXAMPLE) -B $(BUILD)/minimal-host-subproject $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DMIREL_SOURCE_DIR=$(CURDIR) $(LAUNCHER)
	cmake --build $(BUILD)/minimal-host-subproject -j $(JOBS)
	./$(BUILD)/minimal-host-subproject/minimal-host

fuzz: configure-sanitize
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	bash scripts/fuzz --build $(ASAN_BUILD) --time $(FUZZ_TIME) --jobs $(FUZZ_JOBS)

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do if [ -x "$$b" ]; then "$$b" --benchmark_min_time=0.05 || exit 1; fi; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# Curbside: the two set-up commands and the rest.
#   make play   install what is missing, build, start the game
#   make test   install what is missing, build, run every test (and again under sanitizers)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: play test deps build build-asan unit unit-asan bench clean

# Only the game and what it links: the tests and benchmarks wait for `make test`.
play: deps
	cmake -S . -B build -DCURBSIDE_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target curbside
	./build/curbside $(ARGS)

test: deps build build-asan
	$(MAKE) --no-print-directory unit unit-asan

deps:
	@scripts/install-deps

build:
	cmake -S . -B build -DCURBSIDE_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

# The suite again with address and undefined-behaviour sanitizers, at -O1 so
# that it stays quick on a two-core machine.
build-asan:
	cmake -S . -B build-asan -DCURBSIDE_WERROR=ON -DCURBSIDE_SANITIZE=ON -DCURBSIDE_BENCH=OFF \
	  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)

unit:
	cd build && ctest --output-on-failure -j $(JOBS)

# The proof that the real game wins every level is driven once, in the plain
# build: under the sanitizers the same drives run in the route tests.
unit-asan:
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -E '^Levels/EveryLevel\.'

bench: deps build
	./build/bench/curbside_bench

clean:
	rm -rf build build-asan

# Curbside: the two set-up commands and the rest.
#   make play   install what is missing, build, start the game
#   make test   install what is missing, build, run every test (and again under sanitizers;
#               the ad networks' thread tests also under the thread sanitizer)
#   make install   build the game and install it under PREFIX (DESTDIR honoured)
#   make format / format-check / lint   the style (.clang-format) and the checks (.clang-tidy)
#   make bench-window   the game in a window beside other programs: start-up, memory, CPU, fps
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: play test install deps build build-asan build-tsan unit unit-asan unit-tsan test-tsan bench bench-window clean format \
	format-check lint

# Only the game and what it links: the tests and benchmarks wait for `make test`.
play: deps
	cmake -S . -B build -DCURBSIDE_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target curbside
	./build/curbside $(ARGS)

test: deps build build-asan build-tsan
	$(MAKE) --no-print-directory unit unit-asan unit-tsan

# The game and the simulator only (what cmake/Install.cmake installs), then
# the copy, without the debugging symbols: `make install PREFIX=$HOME/.local`
# or, for a package, `make install PREFIX=/usr DESTDIR=/tmp/root`.
install: deps
	cmake -S . -B build -DCURBSIDE_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target curbside curbside-sim
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)" --strip

deps:
	@scripts/install-deps

build:
	cmake -S . -B build -DCURBSIDE_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

# The suite again with address and undefined-behaviour sanitizers, at -O1 so
# that it stays quick on a two-core machine, and with line tables only (-g1):
# a sanitizer's report still names every frame's file and line.
build-asan:
	cmake -S . -B build-asan -DCURBSIDE_WERROR=ON -DCURBSIDE_SANITIZE=ON -DCURBSIDE_BENCH=OFF \
	  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)

unit:
	cd build && ctest --output-on-failure -j $(JOBS)

# The proof that the real game wins every level is driven once, in the plain
# build: under the sanitizers the same drives run in the route tests.
unit-asan:
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -E '^Levels/EveryLevel\.'

# The ad networks' thread tests under the thread sanitizer, in a build of
# their own that compiles only what they link (about 3 minutes on two cores
# the first time): the workers' hand-over to the game's thread, under load.
build-tsan:
	cmake -S . -B build-tsan -DCURBSIDE_WERROR=ON -DCURBSIDE_TSAN=ON -DCURBSIDE_BENCH=OFF \
	  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" $(CMAKE_FLAGS)
	cmake --build build-tsan -j $(JOBS) --target curbside_tsan_tests

unit-tsan:
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ./build-tsan/tests/curbside_tsan_tests

test-tsan: deps build-tsan
	$(MAKE) --no-print-directory unit-tsan

bench: deps build
	./build/bench/curbside_bench

# The game measured as a player runs it: in a window on a private Xvfb with
# software GL, beside any other program given (bench/bench-window --help).
# Builds only what it runs; options through ARGS, for example
# make bench-window ARGS="--runs 3 --peer '/usr/bin/some-game --flag'".
bench-window:
	@scripts/install-deps --bench
	cmake -S . -B build -DCURBSIDE_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target curbside curbside-sim
	bench/bench-window $(ARGS)

clean:
	rm -rf build build-asan build-tsan

# --- Style and checks --------------------------------------------------------
# The folders whose C++ the format covers, and the ones the lint reads. The
# tests are left out of the lint: it stays near 4 minutes on two cores, and
# their compile uses GCC's precompiled header, which clang-tidy cannot read.
FORMAT_DIRS := src tests tools bench
LINT_DIRS := src tools bench
sources = find $(FORMAT_DIRS) -type f \( -name '*.cpp' -o -name '*.h' \) -print0
lint_paths = $(CURDIR)/($(subst $() ,|,$(LINT_DIRS)))/
# Each layer compiles against its own include root in the build tree (links
# back into src/), so the headers are seen under build/layers/ too.
lint_headers = $(CURDIR)/($(subst $() ,|,$(LINT_DIRS))|build/layers/[a-z]+)/

format: deps
	$(sources) | xargs -0 -r clang-format -i

# Lists every file that `make format` would change, and fails if there is one.
format-check: deps
	@unformatted=$$($(sources) | xargs -0 -r -P $(JOBS) -I{} sh -c 'clang-format "$$1" | cmp -s "$$1" - || echo "$$1"' _ {} | sort); \
	if [ -n "$$unformatted" ]; then \
	  echo "format-check: these files are not as .clang-format has them (make format rewrites them):"; \
	  echo "$$unformatted"; exit 1; \
	fi; \
	echo "format-check: ok"

# clang-tidy over the plain build's compile_commands.json (configured first, so
# that new files are in it). Our compiler's warnings are the build's business
# (-Wno-error): here only the checks of .clang-tidy count, each as an error.
lint: deps
	cmake -S . -B build -DCURBSIDE_WERROR=ON $(CMAKE_FLAGS) >/dev/null
	@bash -o pipefail -c 'run-clang-tidy -quiet -j $(JOBS) -p build \
	  -extra-arg=-Wno-error -extra-arg=-Wno-unknown-warning-option \
	  -header-filter="$(lint_headers)" "$(lint_paths)" 2>&1 \
	  | { grep -v -E "^clang-tidy(-[0-9]+)? |^[0-9]+ warnings?( and [0-9]+ errors?)? generated\.$$" || true; }' \
	  && echo "lint: ok"

# The two commands a newcomer needs: `make play` and `make test`. Each installs what is
# missing first (scripts/install-deps.sh), then configures and builds with CMake presets.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps play test bench format build-dev build-release clean

deps:
	@bash scripts/install-deps.sh

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

# Plays in a window; without a display, runs under a virtual one when xvfb-run exists.
play: build-release
	@./build/release/grabline $(ARGS)

test: build-dev
	@ctest --preset dev -j $(JOBS)

bench: build-release
	@for b in build/release/bench/bench_*; do echo "== $$b"; "$$b"; done

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	@rm -rf build

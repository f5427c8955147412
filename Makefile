# The two commands a newcomer needs: `make play` and `make test`. Each installs what is
# missing first (scripts/install-deps.sh), then configures and builds with CMake presets.
JOBS ?= $(shell nproc)
ARGS ?=
WERROR ?= OFF

.PHONY: deps play test bench package format build-dev build-release clean

deps:
	@bash scripts/install-deps.sh

build-release: deps
	@cmake --preset release -DGRABLINE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-dev: deps
	@cmake --preset dev -DGRABLINE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset dev -j $(JOBS)

# Plays in a window; without a display, runs under a virtual one when xvfb-run exists.
play: build-release
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] || ! command -v xvfb-run >/dev/null; then \
		./build/release/grabline $(ARGS); \
	else \
		echo "no display: playing under xvfb-run"; \
		xvfb-run -a -s "-screen 0 1280x1024x24" ./build/release/grabline $(ARGS); \
	fi

test: build-dev
	@ctest --preset dev -j $(JOBS)

# Every goal figure beside its anchor, in one table (docs/performance.md says how to read it).
bench: build-release
	@python3 bench/run_all.py build/release

# The game as a player gets it, in build/package/, with its size and each part's share.
package: build-release
	@bash scripts/package.sh build/release

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	@rm -rf build

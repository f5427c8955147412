# The two commands a newcomer needs: `make play` and `make test`. Each installs what is
# missing first (scripts/install-deps.sh), then configures and builds with CMake presets.
JOBS ?= $(shell nproc)
ARGS ?=
WERROR ?= OFF
FUZZ_SECONDS ?= 60

.PHONY: deps play test bench package web fuzz soak format field-docs build-dev build-release build-game clean

deps:
	@bash scripts/install-deps.sh

build-release: deps
	@cmake --preset release -DGRABLINE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset release -j $(JOBS)

# Only the game itself: a newcomer's first `make play` does not wait for tests and benchmarks.
build-game: deps
	@cmake --preset release -DGRABLINE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset release -j $(JOBS) --target grabline

build-dev: deps
	@cmake --preset dev -DGRABLINE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset dev -j $(JOBS)

# Plays in a window; without a display, runs under a virtual one when xvfb-run exists.
play: build-game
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

# The game as a player gets it, in build/package/, with its size and each part's share: the
# program built by the package preset (link-time optimised, unused code dropped).
package: deps
	@cmake --preset package -DGRABLINE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset package -j $(JOBS)
	@bash scripts/package.sh build/package-build

# The browser build in build/web/ (page, wasm, data) with Debian's emscripten; its libraries are
# built once from Debian's source packages into build/web-deps/ (README.md: how to open it).
WEB_JOBS ?= $(shell n=$(JOBS); [ $$n -gt 4 ] && n=4; echo $$n)
web: deps
	@JOBS=$(WEB_JOBS) bash scripts/build-web-deps.sh build/web-deps
	@NODE_PATH=/usr/share/nodejs cmake --preset web -DGRABLINE_WERROR=$(WERROR) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(WEB_JOBS)
	@ls -l build/web

# Each libFuzzer target for FUZZ_SECONDS (side by side, one core each), built with clang.
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@bash scripts/run-fuzzers.sh $(FUZZ_SECONDS)

# The long suites: 500 kills of a playing game, every stored solution replayed ten times in one
# process under the sanitizers with its memory growth.
soak: build-dev
	@GRABLINE_SOAK=1 ctest --preset dev -R 'Soak' --timeout 3600 -j 2

# The list of every component's fields in docs/state-dump.md, from the tables.
field-docs: build-dev
	@bash scripts/update-field-docs.sh build/dev/grabline

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	@rm -rf build

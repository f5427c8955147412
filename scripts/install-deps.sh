#!/usr/bin/env bash
# Installs the Debian packages Grabline needs to build, test and play.
# Idempotent: only missing packages are installed; prints what it did.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev libspdlog-dev libfmt-dev
  libfontconfig-dev fonts-dejavu-core libvorbis-dev libogg-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool imagemagick librsvg2-bin python3 vorbis-tools fonttools binutils
  clang-format
  clang-14 libclang-rt-14-dev
  # The browser build (make web): Debian's emscripten, the tools that build its libraries from
  # source packages, and Chromium for the browser test.
  emscripten dpkg-dev tcl chromium nodejs
)

# The browser test's npm package (puppeteer-core, which downloads no browser), into tests/web/
# from its committed lock file. Skipped with a message where npm cannot be had.
install_browser_test_packages() {
  local web_tests
  web_tests="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/web"
  if ! command -v npm >/dev/null; then
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm >/dev/null ||
      { echo "install-deps: npm is missing; the browser test will be skipped"; return 0; }
  fi
  # npm ci leaves its own copy of the lock in node_modules: newer than the lock means current.
  if [ "$web_tests/node_modules/.package-lock.json" -nt "$web_tests/package-lock.json" ]; then
    echo "install-deps: the browser test's npm packages are present"
    return 0
  fi
  if (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error >/dev/null); then
    echo "install-deps: installed the browser test's npm packages into tests/web/node_modules"
  else
    echo "install-deps: npm ci failed in tests/web; the browser test will be skipped"
  fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  install_browser_test_packages
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: installed ${#missing[@]} package(s)"
install_browser_test_packages

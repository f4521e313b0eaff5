#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Quince need,
# only those that are missing. Uses sudo when not run as root.
#   scripts/install-deps.sh          what building and playing need
#   scripts/install-deps.sh --package  also what building the .deb needs
#   scripts/install-deps.sh --test   also what the tests, benchmarks and fuzzing need
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev fonts-dejavu-core
)
# The package: what dpkg-shlibdeps needs to find the libraries it depends on.
if [ "${1:-}" = "--package" ] || [ "${1:-}" = "--test" ]; then
  packages+=(dpkg-dev)
fi
if [ "${1:-}" = "--test" ]; then
  # What checks the installed files and the package.
  packages+=(desktop-file-utils appstream lintian)
  packages+=(libgtest-dev libbenchmark-dev clang libclang-rt-dev)
  # The app in a real window: a virtual display, and a hand for its mouse and keys.
  packages+=(xvfb xdotool)
  # The web page: its compiler, its font cutter, and a browser to play it in.
  # (node and npm are the machine's own where it has them: tests/web/run.sh installs
  # Debian's only where there are none.)
  packages+=(emscripten python3-fonttools python3-brotli chromium)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
# Passed through env: sudo would drop an exported variable, and apt would ask.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Builds Quince and opens it. Any arguments go to the app (try --help).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINCE_TESTS=OFF -DQUINCE_BENCH=OFF >/dev/null
cmake --build build --target quince quince-script
exec build/frontend/sdl/quince "$@"

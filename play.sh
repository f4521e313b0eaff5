#!/usr/bin/env bash
# Builds Quince and opens it. Any arguments go to the app (try --help).
# ./play.sh --web builds the web page instead and serves it on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  # The web page: built into build-web/site and served on this machine only.
  scripts/web.sh
  port=${QUINCE_WEB_PORT:-8080}
  echo "Quince is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
fi
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINCE_TESTS=OFF -DQUINCE_BENCH=OFF >/dev/null
cmake --build build --target quince quince-script
exec build/frontend/sdl/quince "$@"

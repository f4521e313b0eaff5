#!/usr/bin/env bash
# Builds Quince and opens it. Any arguments go to the app (try --help).
# ./play.sh --web builds the web page instead and serves it on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  # The web page: built into build-web/site and served on this machine only.
  scripts/web.sh
  # Served by Caddy, which sends each file's compressed copy to a browser
  # that takes it.
  if ! command -v caddy >/dev/null; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "Installing: caddy"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends caddy
  fi
  export QUINCE_WEB_PORT=${QUINCE_WEB_PORT:-8080} QUINCE_SITE="$PWD/build-web/site"
  echo "Quince is at http://127.0.0.1:$QUINCE_WEB_PORT/ (Ctrl+C stops the server)"
  exec caddy run --adapter caddyfile --config frontend/web/Caddyfile
fi
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINCE_TESTS=OFF -DQUINCE_BENCH=OFF >/dev/null
cmake --build build --target quince quince-script
exec build/frontend/sdl/quince "$@"

#!/usr/bin/env bash
# Builds the web page into one folder that any static host can serve:
# build-web/site/ (index.html, quince.js and .wasm, pictures, fonts, icons,
# manifest, service worker). Uses Debian's emscripten; nothing is fetched.
#   scripts/web.sh            build (installs emscripten and fonttools if missing)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=build-web
site=$out/site

need=()
command -v em++ >/dev/null || need+=(emscripten)
/usr/bin/python3 -c 'import fontTools.subset, brotli' 2>/dev/null || need+=(python3-fonttools python3-brotli)
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || need+=(fonts-dejavu-core)
command -v ninja >/dev/null || need+=(ninja-build)
command -v cmake >/dev/null || need+=(cmake)
if [ ${#need[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  echo "Installing: ${need[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
# Debian's emscripten runs its tools with node; a node that is not Debian's
# finds Debian's acorn only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Built for size: the page's first load is bound to a megabyte, and -Os costs
# the searches a tenth of their speed.
emcmake cmake -S frontend/web -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DQUINCE_WERROR=ON >/dev/null
cmake --build "$out" --target quince-web

rm -rf "$site"
mkdir -p "$site/assets" "$site/fonts" "$site/icons"
cp "$out/quince.js" "$out/quince.wasm" "$site/"
cp frontend/web/index.html frontend/web/page.js frontend/web/search-worker.js frontend/web/manifest.webmanifest "$site/"
cp assets/*.png "$site/assets/"
# The app's own icon, the one the launcher and the window show.
cp packaging/icons/quince.svg "$site/icons/icon.svg"
cp packaging/icons/quince-192.png "$site/icons/icon-192.png"
cp packaging/icons/quince-512.png "$site/icons/icon-512.png"
cp packaging/icons/quince-maskable-192.png "$site/icons/maskable-192.png"
cp packaging/icons/quince-maskable-512.png "$site/icons/maskable-512.png"
/usr/bin/python3 frontend/web/make_font.py "$root" "$out/fonts"
cp "$out"/fonts/*.woff2 "$site/fonts/"

# How long the code is, for the page's bar while it loads.
sed -i "s|@CODE_BYTES@|$(stat -c %s "$site/quince.wasm")|" "$site/index.html"

# The pictures an install dialog shows; no page needs them offline.
mkdir -p "$site/screenshots"
cp docs/menu.png "$site/screenshots/menu.png"
cp docs/culinea-turno.png "$site/screenshots/culinea.png"
cp docs/codigo-acierto.png "$site/screenshots/codigo.png"

# The service worker keeps every file of the site but those, under a version
# that changes whenever any of them does.
files=$(cd "$site" && find . -type f -not -path './screenshots/*' | sed 's|^\./||' | LC_ALL=C sort)
version=$(cd "$site" && sha256sum $files | sha256sum | cut -c1-16)
list="'./'"
for f in $files; do list="$list, './$f'"; done
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" frontend/web/sw.js >"$site/sw.js"

# Each text file compressed beside itself, for a server that sends the
# smaller one to a browser that takes it (./play.sh --web does).
for f in $files sw.js; do
  case "$f" in *.html|*.js|*.wasm|*.webmanifest|*.svg)
    gzip -9 -n -k -f "$site/$f"
    /usr/bin/python3 -c 'import brotli, sys; open(sys.argv[1] + ".br", "wb").write(brotli.compress(open(sys.argv[1], "rb").read(), quality=11))' "$site/$f" ;;
  esac
done

total=$(cd "$site" && cat $files sw.js | wc -c)
echo "Web page built in $site ($total bytes, version $version)"

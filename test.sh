#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; fuzzes
# quince-script input with libFuzzer for a while; builds and runs the tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer; then builds the
# Debian package and has lintian check it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --test
jobs=$(nproc)
# Line tables are all a failing test's or a sanitizer's stack needs; full debug
# information would take a third of the time the builds take.
lines="-O2 -g1 -DNDEBUG"

echo "== build and test"
# Installed as the Debian package installs it (the app in games/), so that the
# package below comes from this same build.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$lines" \
  -DQUINCE_WERROR=ON -DCMAKE_INSTALL_BINDIR=games >/dev/null
cmake --build build-test
(cd build-test && ctest --output-on-failure -j "$jobs")

echo "== quince-script input fuzzed for ${QUINCE_FUZZ_SECONDS:=30} s, saved games and links for a third of that each"
if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: no fuzzing"
else
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$lines" -DQUINCE_WERROR=ON \
    -DQUINCE_FUZZ=ON -DQUINCE_SANITIZE=ON -DQUINCE_FRONTEND=OFF -DQUINCE_TESTS=OFF -DQUINCE_BENCH=OFF >/dev/null
  cmake --build build-fuzz --target script_fuzzer save_fuzzer link_fuzzer
  corpus=$(mktemp -d)
  cp tests/scripts/*.qs "$corpus"/
  if ! build-fuzz/tests/fuzz/script_fuzzer -max_total_time="$QUINCE_FUZZ_SECONDS" -timeout=10 \
    -dict=tests/fuzz/script.dict -artifact_prefix=build-fuzz/ "$corpus" >build-fuzz/fuzz.log 2>&1; then
    tail -n 40 build-fuzz/fuzz.log
    echo "The input that failed is in build-fuzz/ (crash-*, timeout-*): run it with quince-script."
    exit 1
  fi
  # Its last status line: edges (cov) and features (ft) reached, inputs a second.
  grep -E '^#[0-9]+[[:space:]]+DONE' build-fuzz/fuzz.log || tail -n 1 build-fuzz/fuzz.log
  rm -rf "$corpus"
  # Saved games as the app reads them back, from a few real saves.
  corpus=$(mktemp -d)
  cp tests/fuzz/saves/* "$corpus"/
  if ! build-fuzz/tests/fuzz/save_fuzzer -max_total_time="$(( (QUINCE_FUZZ_SECONDS + 2) / 3 ))" \
    -timeout=10 -artifact_prefix=build-fuzz/save- "$corpus" >build-fuzz/save-fuzz.log 2>&1; then
    tail -n 40 build-fuzz/save-fuzz.log
    echo "The saved game that failed is in build-fuzz/ (save-crash-*): restore it with quince-script."
    exit 1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' build-fuzz/save-fuzz.log || tail -n 1 build-fuzz/save-fuzz.log
  rm -rf "$corpus"
  # Links' fragments as a page or the app is handed them, from a few real ones.
  corpus=$(mktemp -d)
  cp tests/fuzz/links/* "$corpus"/
  if ! build-fuzz/tests/fuzz/link_fuzzer -max_total_time="$(( (QUINCE_FUZZ_SECONDS + 2) / 3 ))" \
    -timeout=10 -artifact_prefix=build-fuzz/link- "$corpus" >build-fuzz/link-fuzz.log 2>&1; then
    tail -n 40 build-fuzz/link-fuzz.log
    echo "The link that failed is in build-fuzz/ (link-crash-*): open it with quince-script."
    exit 1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' build-fuzz/link-fuzz.log || tail -n 1 build-fuzz/link-fuzz.log
  rm -rf "$corpus"
fi

echo "== the same under the sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$lines" \
  -DQUINCE_WERROR=ON -DQUINCE_SANITIZE=ON \
  -DQUINCE_FRONTEND=ON -DQUINCE_BENCH=OFF >/dev/null
cmake --build build-asan
(cd build-asan && LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp" \
  ctest --output-on-failure -j "$jobs")

echo "== the Debian package"
# From the tested build, stripped: scripts/deb.sh makes the same from a Release one.
(cd build-test && cpack -G DEB >/dev/null)
deb=$(ls build-test/quince_*.deb)
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
dpkg-deb --contents "$deb" | awk '{print $6}'
# No error from lintian (it says so when run as root; that line is no finding).
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1

echo "== the web page in a browser"
# Builds the site with emscripten and plays it in headless chromium; installs
# what it needs (QUINCE_WEB=0 leaves it out).
if [ "${QUINCE_WEB:-1}" != 0 ]; then
  tests/web/run.sh
fi

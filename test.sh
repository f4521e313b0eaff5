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
  # One fuzzer for SECONDS from a corpus of real inputs; a failure shows the
  # end of its log and where the input that failed is.
  fuzz() { # NAME SECONDS PREFIX CORPUS_FILES... -- EXTRA_OPTIONS... -- WHAT_TO_DO
    local name=$1 seconds=$2 prefix=$3 corpus
    shift 3
    corpus=$(mktemp -d)
    while [ "$1" != -- ]; do cp "$1" "$corpus"/; shift; done
    shift
    local extra=()
    while [ "$1" != -- ]; do extra+=("$1"); shift; done
    shift
    if ! "build-fuzz/tests/fuzz/$name" -max_total_time="$seconds" -timeout=10 "${extra[@]}" \
      -artifact_prefix="build-fuzz/$prefix" "$corpus" >"build-fuzz/$name.log" 2>&1; then
      tail -n 40 "build-fuzz/$name.log"
      echo "The input that failed is in build-fuzz/ (${prefix}crash-*, ${prefix}timeout-*): $1."
      exit 1
    fi
    # Its last status line: edges (cov) and features (ft) reached, inputs a second.
    grep -E '^#[0-9]+[[:space:]]+DONE' "build-fuzz/$name.log" || tail -n 1 "build-fuzz/$name.log"
    rm -rf "$corpus"
  }
  third=$(( (QUINCE_FUZZ_SECONDS + 2) / 3 ))
  fuzz script_fuzzer "$QUINCE_FUZZ_SECONDS" "" tests/scripts/*.qs -- -dict=tests/fuzz/script.dict -- \
    "run it with quince-script"
  # Saved games as the app reads them back, from a few real saves.
  fuzz save_fuzzer "$third" save- tests/fuzz/saves/* -- -- "restore it with quince-script"
  # Links' fragments as a page or the app is handed them, from a few real ones.
  fuzz link_fuzzer "$third" link- tests/fuzz/links/* -- -- "open it with quince-script"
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

#!/usr/bin/env bash
# Builds the Debian package in build-deb/: quince_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --package
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINCE_TESTS=OFF \
  -DQUINCE_BENCH=OFF -DCMAKE_INSTALL_BINDIR=games >/dev/null
cmake --build build-deb --target quince quince_package_texts >/dev/null
(cd build-deb && cpack -G DEB >/dev/null)
ls build-deb/quince_*.deb

#!/usr/bin/env bash
# tools/package.sh: builds Release and makes the Debian package of the suite, build/package/wright_*.deb.
# Installs what is missing first (dpkg-dev brings dpkg-shlibdeps, which works out the package's
# dependencies).
set -euo pipefail
WRIGHT_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$WRIGHT_ROOT/tools/setup.sh"

wright_install dpkg-dev file
build="$WRIGHT_ROOT/build/package"
wright_build "$build" Release -DWRIGHT_TESTS=OFF
(cd "$build" && cpack -G DEB)
ls "$build"/*.deb

#!/usr/bin/env bash
# Builds the Debian package of Quadrill: a release build without tests in build-package/, then
# CPack's DEB generator (dependencies by dpkg-shlibdeps). The .deb lands in the top folder:
#   bash scripts/package.sh && sudo apt-get install ./quadrill_*.deb
# `bash scripts/package.sh rpm` makes the RPM for Fedora instead (needs rpmbuild, package rpm).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="${JOBS:-$(nproc)}"
# Debian keeps games in /usr/games, Fedora in /usr/bin.
bindir=games
[ "${1:-deb}" = rpm ] && bindir=bin
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR="$bindir" -DQUADRILL_TESTS=OFF -DQUADRILL_BENCH=OFF -DQUADRILL_FUZZ=OFF >/dev/null
cmake --build build-package -j "$jobs"
if [ "${1:-deb}" = rpm ]; then
  rm -f build-package/quadrill-*.rpm
  (cd build-package && cpack -G RPM >/dev/null)
  package=$(ls build-package/quadrill-*.rpm)
else
  rm -f build-package/quadrill_*.deb
  (cd build-package && cpack -G DEB >/dev/null)
  package=$(ls build-package/quadrill_*.deb)
fi
cp "$package" .
echo "$(basename "$package")"

#!/usr/bin/env bash
# Builds the Debian package build/package/numblaze_<version>_<arch>.deb with CPack and checks it:
# lintian (no errors or warnings), appstreamcli and desktop-file-validate. The listing's
# screenshots are made by the game's own --screenshot into build/package/screenshots, to be put
# where the metainfo says (NB_SCREENSHOT_URL).
#
# Usage: scripts/package.sh   then: apt install ./build/package/numblaze_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh scripts/packages-debian-package.txt
build=build/package

# The distribution's build flags (hardening, reproducible paths), as a Debian build would use.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_STRIP="$PWD/packaging/debian/strip.sh" \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DNB_SYSTEM_FONT_DIR=/usr/share/fonts/truetype/dejavu -DNB_DEBIAN_DOCS=ON \
  -DNB_TESTS=OFF -DNB_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$build/numblaze_${version}_${arch}.deb
rm -f "$deb"
(cd "$build" && cpack -G DEB >/dev/null)
[[ -f $deb ]] || { echo "package: cpack made no $deb"; exit 1; }

echo "== lintian"
lintian --fail-on error,warning --display-info --suppress-tags-from-file packaging/debian/lintian-suppressed.txt "$deb"
echo "== appstreamcli validate"
appstreamcli validate --no-net --explain "$build/packaging/com.numblaze.game.metainfo.xml"
echo "== desktop-file-validate"
desktop-file-validate packaging/linux/com.numblaze.game.desktop

echo "== screenshots"
shots=$build/screenshots
mkdir -p "$shots"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
game=$build/app/desktop/numblaze
"$game" --settings packaging/screenshots/window.toml --store "$tmp/menu.sqlite3" --screenshot "$shots/menu.png"
"$game" --settings packaging/screenshots/window.toml --store "$tmp/question.sqlite3" \
  --script packaging/screenshots/question.nbs --screenshot "$shots/question.png"
ls "$shots"

echo "package: $deb ($(du -k "$deb" | cut -f1) KiB, installed $(dpkg-deb -f "$deb" Installed-Size) KiB)"

#!/usr/bin/env bash
# The Debian package as installed: builds it (scripts/package.sh, which also runs lintian,
# appstreamcli and desktop-file-validate), unpacks it into a temporary root with dpkg-deb -x and
# runs the programs from there: the game's screenshot tests against the installed game (the
# menu with every label, a question with its dice, flags, data found beside the program),
# numblaze-store and numblaze-sim, and one version everywhere.
#
# Usage: scripts/test-package.sh   (the game's tests come from build/default, built if missing)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/package.sh >"${TMPDIR:-/tmp}/nb-package-$$.log" 2>&1 || {
  cat "${TMPDIR:-/tmp}/nb-package-$$.log"; rm -f "${TMPDIR:-/tmp}/nb-package-$$.log"; exit 1; }
grep -E '^(== |I: |W: |E: |N: |package: )' "${TMPDIR:-/tmp}/nb-package-$$.log" || true
rm -f "${TMPDIR:-/tmp}/nb-package-$$.log"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
deb=build/package/numblaze_${version}_$(dpkg --print-architecture).deb
tests=build/default/tests/desktop/nb_desktop_binary_tests
if [[ ! -x $tests ]]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)" --target nb_desktop_binary_tests
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "test-package: FAILED: $*"; exit 1; }
dpkg-deb -x "$deb" "$root"
bin=$root/usr/games

# Files a desktop and a software centre look for.
for f in usr/share/applications/com.numblaze.game.desktop usr/share/metainfo/com.numblaze.game.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/com.numblaze.game.svg usr/share/man/man6/numblaze.6.gz \
         usr/share/man/man6/numblaze-store.6.gz usr/share/man/man6/numblaze-sim.6.gz \
         usr/share/doc/numblaze/copyright usr/share/doc/numblaze/changelog.gz; do
  [[ -f $root/$f ]] || fail "the package has no /$f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  f=usr/share/icons/hicolor/${size}x${size}/apps/com.numblaze.game.png
  [[ $(file -b "$root/$f") == "PNG image data, $size x $size,"* ]] || fail "/$f is not a $size px PNG"
done

# One version: the package's, the game's, the listing's newest release, the changelog's.
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package is $(dpkg-deb -f "$deb" Version), not $version"
[[ $("$bin/numblaze" --version) == "numblaze $version" ]] || fail "numblaze --version says $("$bin/numblaze" --version)"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/com.numblaze.game.metainfo.xml" \
  || fail "the metainfo has no release $version"
[[ $(zcat "$root/usr/share/doc/numblaze/changelog.gz" | head -n 1) == "numblaze ($version) unstable; urgency=medium" ]] \
  || fail "changelog.gz does not start with $version"

# The fonts are links into fonts-dejavu-core, a dependency: unpacked alone the game says what is
# missing; with that package's two files in the root, as on an installed system, it runs.
out=$("$bin/numblaze" --screenshot "$root/x.png" 2>&1) && fail "the game ran without its fonts"
[[ $out == *"cannot find the game's data (fonts/DejaVuSans.ttf) in $root/usr/share/numblaze"* ]] \
  || fail "no clear message without the fonts: $out"
mkdir -p "$root/usr/share/fonts/truetype/dejavu"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
  "$root/usr/share/fonts/truetype/dejavu/"

NB_TEST_GAME=$bin/numblaze "$tests" --gtest_brief=1 >"$root/tests.log" 2>&1 || { cat "$root/tests.log"; fail "the installed game's tests"; }
tail -n 1 "$root/tests.log"

# The two tools: their help, and each doing its job from the unpacked tree.
help=$("$bin/numblaze-store" --help) || fail "numblaze-store --help exited $?"
[[ $help == "usage: "*"numblaze-store --store PATH"* ]] || fail "numblaze-store --help: $help"
help=$("$bin/numblaze-sim" --help) || fail "numblaze-sim --help exited $?"
[[ $help == "usage: numblaze-sim SCRIPT"* ]] || fail "numblaze-sim --help: $help"
"$bin/numblaze-store" --store "$root/p.sqlite3" set highscore 7
[[ $("$bin/numblaze-store" --store "$root/p.sqlite3" get highscore) == 7 ]] || fail "numblaze-store did not keep a value"
printf 'load MainMenu\nexpect scene = MainMenu\n' | "$bin/numblaze-sim" - || fail "numblaze-sim did not run a script"

# The manual pages render without a warning.
for page in numblaze numblaze-store numblaze-sim; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/$page.6.gz" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man $page: $warnings"
done
echo "test-package: ok ($deb)"

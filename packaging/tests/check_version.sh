#!/usr/bin/env bash
# The version stands once, in project(): a scratch copy of the tree with another
# version is configured, and the title the program is built with, the title the
# end-to-end test expects, the package version and the metainfo release all
# follow it. No other source file may spell a version of its own.
#   check_version.sh SOURCE-DIR
set -euo pipefail
source=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kachirin-version.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# Versions in the sources other than the one in project().
stray=$(grep -rnE 'Ver\.[0-9]|VERSION [0-9]' "$source"/{src,tests,bench,fuzz,packaging,tools} "$source/dev" |
    grep -v "^$source/packaging/tests/check_version.sh:" || true)
[ -z "$stray" ] || fail "a version outside project(): $stray"

mkdir "$tmp/src"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$tmp/src" -xf -
sed -i -E 's/^(project\(kachirin VERSION )[0-9.]+/\19.87/' "$tmp/src/CMakeLists.txt"
grep -q '^project(kachirin VERSION 9.87 ' "$tmp/src/CMakeLists.txt" || fail "no project(kachirin VERSION ...) line"
cmake -S "$tmp/src" -B "$tmp/build" -G Ninja -DKACHIRIN_TESTS=ON >"$tmp/configure.log" 2>&1 ||
    { cat "$tmp/configure.log" >&2; fail "the scratch copy does not configure"; }

b=$tmp/build
while IFS='|' read -r file want; do
    grep -qF -- "$want" "$b/$file" || fail "$file does not hold '$want'"
done <<EOF_WANTED
src/countdown/generated/countdown/version.h|kVersion = "9.87";
src/countdown/generated/countdown/version.h|kApplicationTitle = "Kachirin Ver.9.87";
tests/CTestTestfile.cmake|KACHIRIN_TITLE=Kachirin Ver.9.87
CPackConfig.cmake|set(CPACK_PACKAGE_VERSION "9.87")
packaging/invalid.kachirin.Kachirin.metainfo.xml|<release version="9.87"
EOF_WANTED
echo "version 9.87 in project() reached the title, the package and the metainfo"

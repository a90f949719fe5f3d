#!/usr/bin/env bash
# Builds the Debian package from an already built tree with CPack and checks
# its control fields, its dependencies, its file list and lintian's verdict.
# KACHIRIN_HARDENED=1 says the build has the hardening flags: lintian may then
# name no hardening tag either.
#   check_deb.sh BUILD-DIR PROGRAM VERSION APP-ID
set -euo pipefail
build=$1 program=$2 version=$3 APP_ID=$4
[ -x "$program" ] || { echo "FAIL: the program '$program' is not built" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=layout.sh
. "$here/layout.sh"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kachirin-deb.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
deb=$tmp/kachirin_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$tmp")"
dpkg-deb -I "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
while IFS='|' read -r name want; do
    [ "$(field "$name")" = "$want" ] || fail "$name is '$(field "$name")', not '$want'"
done <<EOF_FIELDS
Package|kachirin
Version|$version
Architecture|$(dpkg --print-architecture)
Section|utils
Priority|optional
Maintainer|Kachirin developers <dev@kachirin.invalid>
EOF_FIELDS

# Linked libraries come from dpkg-shlibdeps; the platform plugin and fonts are
# loaded at run time and must be named by hand.
depends=$(field Depends)
names=$(sed 's/ *([^)]*)//g; s/ *| */\n/g; s/, */\n/g' <<<"$depends")
for dep in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libsdl2-2.0-0 \
    qt6-qpa-plugins fonts-ipafont-gothic fonts-liberation; do
    grep -qxF "$dep" <<<"$names" || fail "Depends lacks $dep: $depends"
done

# Regular files only, owned by root, the program executable and the rest not.
listing=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/')
compare_lists "the package's file list" "$(installed_files)" \
    "$(awk '{print $6}' <<<"$listing" | sed 's|^\./usr/||' | LC_ALL=C sort)"
while read -r mode owner _ _ _ path; do
    [ "$owner" = root/root ] || fail "$path is owned by $owner"
    want=-rw-r--r--
    [ "$path" = ./usr/bin/kachirin ] && want=-rwxr-xr-x
    [ "$mode" = "$want" ] || fail "$path has mode $mode, not $want"
done <<<"$listing"
# Debian's own package checks: no error or warning, each tag shown.
report=$(lintian --display-info --fail-on error,warning "$deb" 2>&1) ||
    { echo "$report" >&2; fail "lintian reports errors or warnings"; }
echo "lintian:"
echo "$report"
# hardening-no-fortify-functions stays: the program is built with
# _FORTIFY_SOURCE=2, but its one fortifiable call (read() into a buffer sized at
# run time) has no size the compiler can check, so no _chk variant is linked.
if [ "${KACHIRIN_HARDENED:-0}" = 1 ] && grep ': hardening-' <<<"$report" | grep -qv ': hardening-no-fortify-functions '; then
    fail "a hardened build, yet lintian names hardening tags"
fi
echo "ok: $(basename "$deb"), Depends: $depends"

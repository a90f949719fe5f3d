#!/usr/bin/env bash
# The Windows program under Wine 10, in a Debian 13 tree with Debian's Wine
# (tests/debian13/wine_packages.txt): the Windows build made here, its tests
# run there by ctest with the build's own test list, so the same harness,
# scripts, arguments and locks as under this machine's Wine 8; then the
# UI Automation test (tests/win32/wine_uia.sh), whose reader is built in the
# tree, as Debian 13's MinGW-w64 declares the UI Automation client.
#   tests/debian/wine.sh BUILD-DIR [CTEST-ARGS...]
# KACHIRIN_WINE10_PARTS picks the parts ("ctest uia", both unless set).
# The tree is kept between runs (tree.sh); each run works in an overlay of its
# own, the build folder too, thrown away after. Logs go to build/wine10/
# (KACHIRIN_WINE10_LOGS names another folder).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
REPO=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: tests/debian/wine.sh BUILD-DIR [CTEST-ARGS...]}" && pwd)
shift
[ -f "$build/CTestTestfile.cmake" ] || { echo "no tests in $build (./dev windows builds them)" >&2; exit 1; }
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
[ -n "$source_dir" ] || { echo "no source folder in $build/CMakeCache.txt" >&2; exit 1; }
out=${KACHIRIN_WINE10_LOGS:-$REPO/build/wine10}
mkdir -p "$out"
parts=" ${KACHIRIN_WINE10_PARTS:-ctest uia} "
# This run's logs only.
[[ $parts != *" ctest "* ]] || rm -f "$out/ctest.log"
[[ $parts != *" uia "* ]] || rm -f "$out"/uia*.log
export TREE_RELEASE=13 TREE_NAME=debian13-wine TREE_LIST=$REPO/tests/debian13/wine_packages.txt
# shellcheck source=tree.sh
. "$here/tree.sh"

t0=$SECONDS
tree_build
t_tree=$((SECONDS - t0))
trap tree_leave EXIT
trap 'exit 130' INT TERM
tree_enter
# The sources at their own path, read only, and the build folder over them
# as an overlay of this run's: ctest's records and the Wine prefix are
# written there, and nothing of them reaches the build.
"${SUDO[@]}" mkdir -p "$ROOT_FS$source_dir" "$RUN_DIR/build-upper" "$RUN_DIR/build-work"
"${SUDO[@]}" mount --bind "$source_dir" "$ROOT_FS$source_dir"
"${SUDO[@]}" mount -o remount,bind,ro "$ROOT_FS$source_dir"
"${SUDO[@]}" mkdir -p "$ROOT_FS$build"
"${SUDO[@]}" mount -t overlay overlay \
    -o "lowerdir=$build,upperdir=$RUN_DIR/build-upper,workdir=$RUN_DIR/build-work" "$ROOT_FS$build"
echo "Wine in the tree: $(in_tree /usr/lib/wine/wine64 --version)"

passed=0 failed=0
result() { # result NAME STATUS
    if [ "$2" -eq 0 ]; then passed=$((passed + 1)); echo "ok: wine10: $1"; else failed=$((failed + 1)); echo "FAIL: wine10: $1"; fi
}

t_ctest=0 t_uia=0

# ---- the build's own tests, as ctest runs them here
t1=$SECONDS
rc=0
[[ $parts != *" ctest "* ]] || in_tree env HOME=/root ctest --test-dir "$build" -j "${KACHIRIN_WINE10_JOBS:-4}" --output-on-failure "$@" \
    >"$out/ctest.log" 2>&1 || rc=$?
if [[ $parts == *" ctest "* ]]; then
    grep -E '^ *[0-9]+/[0-9]+ Test +#' "$out/ctest.log" | sed 's/^ */  /' || true
    grep -E 'tests passed|tests failed' "$out/ctest.log" | sed 's/^/  /' || true
    result "the Windows build's tests" "$rc"
    t_ctest=$((SECONDS - t1))
fi

# ---- UI Automation: the reader built here, then its test in a prefix of its own
uia() {
    local title wine_env
    title=$(sed -n 's/.*KACHIRIN_TITLE=\([^;"]*\).*/\1/p' "$build/tests/win32/CTestTestfile.cmake" | head -n1)
    [ -n "$title" ] || { echo "no application title in $build's tests" >&2; exit 1; }
    rc=0
    in_tree mkdir -p /tmp/uia
    in_tree x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -DUNICODE -D_UNICODE \
        -DWIN32_LEAN_AND_MEAN -DNOMINMAX -D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00 -static \
        -o /tmp/uia/kachirin_uia_reader.exe "$source_dir/tests/win32/uia_reader/uia_reader.cpp" \
        -lole32 -loleaut32 -luuid >"$out/uia_reader.log" 2>&1 || rc=$?
    result "the UI Automation reader builds" "$rc"
    if [ "$rc" -eq 0 ]; then
        wine_env=(env HOME=/root WINEPREFIX=/tmp/uia-prefix KACHIRIN_WINE=/usr/lib/wine/wine64
            KACHIRIN_WINESERVER=/usr/lib/wine/wineserver KACHIRIN_TITLE="$title")
        in_tree "${wine_env[@]}" bash "$source_dir/tests/win32/wine_prefix.sh" up >"$out/uia.log" 2>&1 || rc=$?
        [ "$rc" -ne 0 ] || in_tree "${wine_env[@]}" timeout 600 bash "$source_dir/tests/win32/wine_uia.sh" \
            "$build/kachirin.exe" "$build/tests/win32/reader/kachirin_reader.exe" \
            /tmp/uia/kachirin_uia_reader.exe >>"$out/uia.log" 2>&1 || rc=$?
        in_tree "${wine_env[@]}" bash "$source_dir/tests/win32/wine_prefix.sh" down >>"$out/uia.log" 2>&1 || true
        grep -E '^(ok|note|FAIL)\b' "$out/uia.log" | sed 's/^/  /' || true
        [ "$rc" -eq 0 ] || grep -qE '^FAIL\b' "$out/uia.log" || tail -n 6 "$out/uia.log" | sed 's/^/  | /'
        result "UI Automation: the names, the focus at each Tab, the alert at each expiry" "$rc"
    fi
}
if [[ $parts == *" uia "* ]]; then
    t2=$SECONDS
    uia
    t_uia=$((SECONDS - t2))
fi

echo "Wine 10 leg: tree $t_tree s, the build's tests $t_ctest s, UI Automation $t_uia s, all $((SECONDS - t0)) s"
echo "wine10: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

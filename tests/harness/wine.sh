# shellcheck shell=bash
# The Wine part of the harness: the one prefix of a test run and the Windows
# programs in it. Sourced on its own (tests/win32/wine_run.sh,
# wine_prefix.sh) or after harness.sh by a test of the real program.
#   wine_prefix_up     makes $WINEPREFIX anew, with its server kept running
#   wine_prefix_down   stops that server and everything in the prefix
#   wine_run EXE ARGS  runs a Windows program, its status as the result
#   wine_start LOG EXE ARGS  starts one in the background (WINE_PID)
# ctest sets WINEPREFIX, KACHIRIN_WINE (wine64) and KACHIRIN_WINESERVER.

: "${WINEPREFIX:?WINEPREFIX is not set}"
export WINEPREFIX
export WINELOADER=${KACHIRIN_WINE:-/usr/lib/wine/wine64}
export WINESERVER=${KACHIRIN_WINESERVER:-/usr/lib/wine/wineserver}
# No 32-bit Wine here, and no word about it; no Mono or Gecko to install, and
# no menu entries written to a home.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The test machine's fonts under the names the program asks for: Debian's
# Wine brings none of its own, so Japanese would show as boxes.
wine_font_replacements() {
    local reg=$WINEPREFIX/fonts.reg
    {
        printf 'Windows Registry Editor Version 5.00\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
        printf '"%s"="IPAPGothic"\r\n' "ＭＳ Ｐゴシック" "MS PGothic" "MS UI Gothic" "Yu Gothic UI" "Meiryo UI"
        printf '"%s"="IPAGothic"\r\n' "ＭＳ ゴシック" "MS Gothic"
        printf '"Times New Roman"="Liberation Serif"\r\n'
        printf '"Tahoma"="Liberation Sans"\r\n'
        printf '"Segoe UI"="Liberation Sans"\r\n'
    } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
    "$WINELOADER" regedit /S "$(wine_path "$reg")" </dev/null >/dev/null 2>&1
}

# wine_path UNIX-PATH: the same file as Windows programs name it (drive Z:).
wine_path() {
    local path
    path=$(realpath -m "$1")
    printf 'Z:%s' "${path//\//\\}"
}

# The server stays up between the tests (-p) and every program the prefix
# starts for itself is sent to /dev/null, so that nothing holds ctest's
# output open after a test has ended.
wine_prefix_up() {
    "$WINESERVER" -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    "$WINESERVER" -p </dev/null >/dev/null 2>&1
    "$WINELOADER" wineboot --init </dev/null >/dev/null 2>&1
    wine_font_replacements
    "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
}

wine_prefix_down() {
    "$WINESERVER" -k >/dev/null 2>&1 || true
}

# A test that finds no prefix fails: win.prefix makes it.
wine_need_prefix() {
    [ -d "$WINEPREFIX/drive_c/windows/system32" ] || { echo "FAIL: no Wine prefix at $WINEPREFIX (win.prefix makes it)" >&2; exit 1; }
}

wine_run() {
    wine_need_prefix
    "$WINELOADER" "$@"
}

WINE_PID=
wine_start() {
    local log=$1
    shift
    wine_need_prefix
    "$WINELOADER" "$@" </dev/null >"$log" 2>&1 &
    WINE_PID=$!
    if declare -F xs_track >/dev/null; then xs_track "$WINE_PID"; fi
}

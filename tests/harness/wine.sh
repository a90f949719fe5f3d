# shellcheck shell=bash
# The Wine part of the harness: the one prefix of a test run and the Windows
# programs in it. Sourced on its own (tests/win32/wine_run.sh,
# wine_prefix.sh) or after harness.sh by a test of the real program.
#   wine_prefix_up     makes $WINEPREFIX anew, with its server kept running
#   wine_prefix_down   stops that server and everything in the prefix
#   wine_run EXE ARGS  runs a Windows program, its status as the result; it
#                      refuses anything else (wine_is_pe)
#   wine_start LOG EXE ARGS  starts one in the background (WINE_PID)
#   kw_open PROGRAM READER...  the opening of a test of the Windows program;
#                      kw_state, kw_wait... read it (below)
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
        # The message boxes' font: Windows falls back to a Japanese font
        # for the characters it lacks, Wine does not.
        printf '"%s"="IPAPGothic"\r\n' "Tahoma" "Segoe UI"
    } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
    wine_step "the font replacements" "$WINELOADER" regedit /S "$(wine_path "$reg")"
}

# wine_path UNIX-PATH: the same file as Windows programs name it (drive Z:).
wine_path() {
    local path
    path=$(realpath -m "$1")
    printf 'Z:%s' "${path//\//\\}"
}

# The server stays up between the tests (-p) and every program the prefix
# starts for itself writes to a file, so that nothing holds ctest's output
# open after a test has ended. A step that fails shows what it wrote.
WINE_PREFIX_LOG=${WINEPREFIX%/}.log
wine_step() {
    local what=$1 rc=0
    shift
    "$@" </dev/null >>"$WINE_PREFIX_LOG" 2>&1 || rc=$?
    [ "$rc" -eq 0 ] && return 0
    tail -n 40 "$WINE_PREFIX_LOG" >&2
    echo "FAIL: $what: '$*' ended with $rc" >&2
    exit 1
}
wine_prefix_up() {
    "$WINESERVER" -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    : >"$WINE_PREFIX_LOG"
    wine_step "the prefix's server" "$WINESERVER" -p
    wine_step "the prefix" "$WINELOADER" wineboot --init
    wine_font_replacements
}

# -k only signals the server (SIGINT, then SIGKILL); -w waits until it has
# ended, since the next step may start a server of its own only then.
wine_prefix_down() {
    "$WINESERVER" -k >/dev/null 2>&1 || true
    timeout 60 "$WINESERVER" -w >/dev/null 2>&1 || echo "the Wine server of $WINEPREFIX did not end in 60 s" >&2
}

# A test that finds no prefix fails: win.prefix makes it. When no server
# runs (a test with a display ended the last one), one is started
# persistent and the prefix's own processes with it, their output away
# from the test's: the first program would start them holding the test's
# output open, and ctest would wait for them.
wine_need_prefix() {
    [ -d "$WINEPREFIX/drive_c/windows/system32" ] || { echo "FAIL: no Wine prefix at $WINEPREFIX (win.prefix makes it)" >&2; exit 1; }
    echo "--- $(date +%T.%N) the server for ${XS_TMP:-a test}" >>"$WINE_PREFIX_LOG"
    if "$WINESERVER" -p </dev/null >>"$WINE_PREFIX_LOG" 2>&1; then
        "$WINELOADER" wineboot </dev/null >>"$WINE_PREFIX_LOG" 2>&1 ||
            echo "wineboot ended with $?" >>"$WINE_PREFIX_LOG"
    else
        echo "no new server: -p ended with $?" >>"$WINE_PREFIX_LOG"
    fi
}
# wine_prefix_log: the last starts of the prefix's server, for a failure.
wine_prefix_log() {
    echo "--- the prefix's log" >&2
    tail -n 20 "$WINE_PREFIX_LOG" >&2 2>/dev/null || true
}

# A session of the test's own on its X server: the prefix's desktop (its
# explorer, with the tray) opens on the display of the first program that
# needs it and stays there, so each test with a display starts the prefix's
# processes anew and ends them when it ends (the tests share one lock).
# After harness.sh and xs_start.
wine_session_begin() {
    wine_prefix_down
    trap 'wine_prefix_down; xs_cleanup' EXIT
    wine_need_prefix
}

# wine_is_pe FILE: FILE is a Windows program, an MZ header pointing (at byte
# 60) to a PE signature. Wine starts a Linux program detached and ends with 0
# whatever it does, so a run of one would be a failure reported as success.
wine_is_pe() {
    local at
    [ -f "$1" ] && [ "$(head -c 2 "$1")" = MZ ] || return 1
    at=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    [ -n "$at" ] && [ "$(od -An -c -j"$at" -N4 "$1" | tr -d ' ')" = 'PE\0\0' ]
}

wine_run() {
    wine_is_pe "${1:-}" || {
        echo "FAIL: wine_run: '${1:-}' is not a Windows program; Wine would run it apart and lose its exit status" >&2
        exit 126
    }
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

# ---------------------------------------------------------------- the program under Wine
# kw_open [--before FUNCTION] PROGRAM READER [FILE...] [-- ARGS...]: the
# opening of a test of the Windows program, after its arguments: fails unless
# the program, the reader and each FILE are there (kw_need), starts X
# (1280x800, openbox), runs FUNCTION when given and, from the scratch folder
# (no Chime.wav there: the chime comes from beside the program), starts the
# program with ARGS (kw_start).
kw_open() {
    local files=() before=
    if [ "${1:-}" = --before ]; then
        before=$2
        shift 2
    fi
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        files+=("$1")
        shift
    done
    [ $# -eq 0 ] || shift
    [ "${#files[@]}" -ge 2 ] || fail "kw_open: no program and reader given"
    kw_need "${files[@]}"
    xs_start 1280x800 openbox
    [ -z "$before" ] || "$before"
    cd "$XS_TMP" || fail "no scratch folder $XS_TMP"
    kw_start "${files[0]}" "${files[1]}" "$@"
}
# kw_need FILE...: fails unless each is a file; what a test is handed is made
# by the build, so a missing one is the build's fault, never a skip.
kw_need() {
    local file
    for file in "$@"; do
        [ -f "$file" ] || fail "no file at '$file' (the build makes it)"
    done
}
# After harness.sh and xs_start: kw_start PROGRAM READER starts the Windows
# program (KW_PID, its log KW_LOG) and waits for its main window; kw_state
# reads it through the reader (key=value lines; kw_boxes the message boxes),
# kw_get KEY one value of it,
# kw_is KEY VALUE and kw_wait SECONDS KEY VALUE test and wait for one.
KW_PID=
KW_LOG=
KW_READER=
kw_start() {
    local program=$1
    KW_READER=$2
    shift 2
    KW_LOG=$XS_TMP/program.log
    kw_tray_start
    wine_session_begin
    wine_start "$KW_LOG" "$program" "$@"
    KW_PID=$WINE_PID
    wait_until 60 kw_is main.visible 1 || {
        kw_report
        fail "the main window did not come up"
    }
}
# What a failure to start shows: the program's output, whether it runs, what
# the reader sees (with its own errors) and the X windows.
kw_report() {
    {
        echo "--- the program's output"
        cat "$KW_LOG"
        if kill -0 "$KW_PID" 2>/dev/null; then echo "--- it runs (pid $KW_PID)"; else echo "--- it has ended"; fi
        echo "--- the reader"
        "$WINELOADER" "$KW_READER" state 2>&1 | tr -d '\r'
        "$WINELOADER" "$KW_READER" boxes 2>&1 | tr -d '\r'
        echo "--- the X windows"
        xwininfo -root -children 2>&1 | sed -n 's/^ *\(0x[0-9a-f]* ".*\)$/\1/p'
    } >&2
    wine_prefix_log
}
kw_state() { "$WINELOADER" "$KW_READER" state 2>/dev/null | tr -d '\r'; }
# The words the program shows, from the program's own (src/countdown/texts.h):
# kw_words NAME prints the words of the constant NAME, an array's one a line;
# kw_word NAME [N] the one, or the array's Nth from 1.
KW_TEXTS=$(dirname "${BASH_SOURCE[0]}")/../../src/countdown/texts.h
kw_words() {
    local found
    found=$(sed -n "s|^inline constexpr .* $1 = \(.*\);\( *//.*\)\{0,1\}\$|\1|p" "$KW_TEXTS" |
        grep -o '"[^"]*"' | tr -d '"')
    [ -n "$found" ] || fail "kw_words: no words $1 in $KW_TEXTS"
    printf '%s\n' "$found"
}
kw_word() { kw_words "$1" | sed -n "${2:-1}p"; }
# kw_focus_name CONTROL: the focus as the reader names it on a control of
# the main window (as tab_order.txt names them): a button, the REPEAT box
# or a selector by its caption, the group box and the fields by name.
kw_focus_name() {
    case $1 in
    CheckBox1) kw_word kRepeatCaption ;;
    Button1) kw_word kStartCaption ;;
    Button2) kw_word kStopCaption ;;
    Button3) kw_word kResetCaption ;;
    Button4) kw_word kClearCaption ;;
    RadioButton[123]) kw_word kPresetNames "${1#RadioButton}" ;;
    *) printf '%s\n' "$1" ;;
    esac
}
# kw_boxes: the message boxes open (box.title, box.text, box.button lines).
kw_boxes() { "$WINELOADER" "$KW_READER" boxes 2>/dev/null | tr -d '\r'; }
kw_box_open() { [ -n "$(kw_boxes)" ]; }
kw_no_box() { [ -z "$(kw_boxes)" ]; }
kw_get() { kw_state | sed -n "s/^$1=//p" | head -n1; }
kw_is() { [ "$(kw_get "$1")" = "$2" ]; }
kw_wait() {
    local limit=$1 key=$2 value=$3
    wait_until "$limit" kw_is "$key" "$value" || {
        kw_state | grep -E '^(focus|foreground|notice|main|Button)' >&2
        echo "X focus: $(xdotool getwindowfocus getwindowname 2>&1)" >&2
        fail "$key is '$(kw_get "$key")', not '$value', after $limit s"
    }
}
# kw_wait_state SECONDS KEY=VALUE: waits for a state with that line and keeps
# it in KW_SEEN, so that kw_seen KEY=VALUE tests more of the same moment.
KW_SEEN=
kw_state_has() {
    KW_SEEN=$(kw_state)
    grep -qxF "$1" <<<"$KW_SEEN"
}
kw_wait_state() {
    wait_until "$1" kw_state_has "$2" || { echo "$KW_SEEN" >&2; fail "no $2 after $1 s"; }
}
kw_seen() { grep -qxF "$1" <<<"$KW_SEEN"; }
# kw_back_in_main FOCUS WHAT: after WHAT closed a window of the program's,
# the main window is the active one, for Windows and for X, with the focus
# on FOCUS, and nothing activated by hand.
kw_back_in_main() {
    local main
    main=$(kw_x_main) || fail "no X window for the main window"
    kw_wait 10 focus "$1"
    kw_is main.active 1 || fail "after $2, the active window is $(kw_get foreground)"
    wait_until 10 xs_focused_is "$main" || fail "after $2, the main window has not the X focus: $(xs_focus_report "$main")"
}
# A notification area, as Windows has one: tint2's XEmbed tray. Without one
# Wine puts the icons into a window of its own, which takes the focus as the
# icon changes.
kw_tray_start() {
    need tint2
    ! xdotool search --class '^tint2$' >/dev/null 2>&1 || return 0
    tint2 -c "$(dirname "${BASH_SOURCE[0]}")/../e2e/tray/tint2rc" >"$XS_TMP/tray.log" 2>&1 &
    xs_track $!
    wait_until 30 xdotool search --class '^tint2$' || { cat "$XS_TMP/tray.log" >&2; fail "tint2 did not start"; }
}
# The icon Wine docked into the tray: a window of the tray's, mapped.
kw_tray_icon() {
    local panel w
    for panel in $(xdotool search --class '^tint2$' 2>/dev/null); do
        for w in $(xwininfo -id "$panel" -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
            xs_is_mapped "$w" && { echo "$w"; return 0; }
        done
    done
    return 1
}
# The X windows Wine made for them: the main window (owned, so transient),
# the application window that stands in the task list, and the notice.
kw_x_main() {
    local w
    for w in $(xdotool search --name '^Kachirin Ver\.' 2>/dev/null); do
        xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && { echo "$w"; return 0; }
    done
    return 1
}
kw_x_application() {
    local w
    for w in $(xdotool search --name 'Kachirin Ver\.' 2>/dev/null); do
        xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' || { echo "$w"; return 0; }
    done
    return 1
}
kw_x_notice() { xdotool search --name '^Kachirin$' 2>/dev/null | head -n1; }
# kw_ended_with CODE: the program has ended, with that exit code.
kw_ended_with() {
    wait_until 30 ended "$KW_PID" || fail "the program did not end"
    local rc=0
    wait "$KW_PID" || rc=$?
    [ "$rc" -eq "$1" ] || { cat "$KW_LOG" >&2; fail "exit code $rc, not $1"; }
}
# kw_first_keys: the main window comes up with the keyboard. Now and then
# under openbox it does not: Wine 8's docking of the notification-area icon
# takes the focus as the window maps (never without the icon). The user then
# clicks into the window's bare face (left of REPEAT), as a user would, and
# the test says so.
kw_first_keys() {
    local main
    main=$(kw_x_main) || fail "no X window for the main window"
    wait_until 20 xs_focused_is "$main" && return 0
    echo "note: the main window came up without the keyboard ($(xs_focus_report "$main")); a click into it"
    xdotool mousemove --window "$main" --sync 6 120
    xdotool click 1
    wait_until 20 xs_focused_is "$main" || fail "a click into the main window did not give it the keyboard: $(xs_focus_report "$main")"
}

# kw_scenario_read: the program as the keyboard scenario reads it
# (scenario.sh, keyboard_scenario.txt), from one kw_state.
kw_scenario_read() {
    kw_state | awk -F= '
        { key = $1; value = substr($0, length($1) + 2); v[key] = value }
        /^SpinEdit[1-9]=/ { print }
        END {
            f = v["focus"]
            n["REPEAT (&P)"] = "CheckBox1"; n["START (&S)"] = "Button1"; n["STOP (&S)"] = "Button2"
            n["RESET (&R)"] = "Button3"; n["CLEAR (&C)"] = "Button4"; n["notice:OK"] = "notice.Button1"
            n["設定①"] = "RadioButton1"; n["設定②"] = "RadioButton2"; n["設定③"] = "RadioButton3"
            print "focus=" (f in n ? n[f] : f)
            for (i = 1; i <= 3; i++) if (v["RadioButton" i] == "1") print "selector=" i
            print "repeat=" v["CheckBox1"]
            print "state=" (v["Button2"] == "shown" ? "running" : v["Button1"] == "shown" ? "stopped" : "neither")
            print "display=" v["Label5"] ":" v["Label6"] ":" v["Label7"]
            print "title=" v["application.title"]
            print "notice=" v["notice.visible"]
        }'
}

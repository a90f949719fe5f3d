#!/usr/bin/env bash
# The installer under Wine: installed silently (/S) for the user alone, its
# files, Start-menu entry and uninstall entry in place, the installed program
# starts and ends with 0, and the silent uninstaller takes it all away (it
# restarts itself from %TEMP%, so the test waits for the files to go). The
# zip holds the program, the chime, the licence and the read-me.
# Over a running Kachirin of the folder, the installer and the uninstaller
# close it first (it ends with 0, as when its user closes it) and replace or
# remove it; over one that does not close (STUBBORN, a window of the main
# window's class that ignores WM_CLOSE) each stops with exit code 2 and
# leaves everything as it was.
#   wine_installer.sh SETUP ZIP READER STUBBORN
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
setup=$1 zip=$2 reader=$3 stubborn=$4
kw_need "$setup" "$zip" "$reader" "$stubborn"
need unzip

listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$listing" = "Chime.wav LICENSE.txt README.txt kachirin.exe " ] || fail "the zip holds: $listing"
echo "ok: the zip holds $listing"

xs_start 1024x768 openbox
wine_session_begin
home=$(compgen -G "$WINEPREFIX/drive_c/users/*/AppData" | grep -v Public | head -n1)
[ -n "$home" ] || fail "no user folder in the prefix"
folder=$home/Local/Programs/Kachirin
shortcut="$home/Roaming/Microsoft/Windows/Start Menu/Programs/Kachirin.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kachirin'
[ ! -e "$folder" ] || fail "installed before the test"

"$WINELOADER" "$setup" /S </dev/null >"$XS_TMP/setup.log" 2>&1 || { cat "$XS_TMP/setup.log" >&2; fail "the installer failed"; }
installed() { [ -f "$folder/uninstall.exe" ]; }
wait_until 60 installed || fail "nothing installed at $folder"
for file in kachirin.exe Chime.wav LICENSE.txt README.txt uninstall.exe; do
    [ -f "$folder/$file" ] || fail "no $file installed"
done
cmp -s "$folder/kachirin.exe" <(unzip -p "$zip" kachirin.exe) || fail "the installed program is not the zip's"
[ -f "$shortcut" ] || fail "no Start-menu entry at $shortcut"
entry=$("$WINELOADER" reg query "$key" 2>/dev/null | tr -d '\r')
for expected in "DisplayName    REG_SZ    Kachirin" "DisplayVersion    REG_SZ    1.02"; do
    grep -qF "$expected" <<<"$entry" || { echo "$entry" >&2; fail "the uninstall entry lacks $expected"; }
done
grep -q 'UninstallString.*uninstall.exe' <<<"$entry" || { echo "$entry" >&2; fail "no UninstallString"; }
echo "ok: installed to $folder, with the Start-menu entry and the uninstall entry"

cd "$XS_TMP"
kw_start "$folder/kachirin.exe" "$reader"
kw_is main.caption "$(kp_title)" || fail "the installed program's caption is $(kw_get main.caption)"
xs_activate "$(kw_x_main)" "the installed program's window"
xs_keys alt+F4
kw_ended_with 0
echo "ok: the installed program started and ended with 0"

# An older build running from the folder (the same program with other bytes
# at its end, so that it runs alike and is told apart): the installer closes
# it and puts the new one in its place.
cat "$folder/kachirin.exe" <(printf 'an older build') >"$XS_TMP/older.exe"
cp "$XS_TMP/older.exe" "$folder/kachirin.exe"
# A copy run from another folder is not the installer's to close.
kw_start "$folder/kachirin.exe" "$reader"
mkdir -p "$XS_TMP/elsewhere"
unzip -p "$zip" kachirin.exe >"$XS_TMP/elsewhere/kachirin.exe"
wine_start "$XS_TMP/elsewhere.log" "$XS_TMP/elsewhere/kachirin.exe"
elsewhere=$WINE_PID
main_of() {
    local w
    for w in $(xdotool search --name 'Kachirin Ver\.' 2>/dev/null); do
        [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')" = "$1" ] &&
            xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && xs_is_mapped "$w" && { echo "$w"; return 0; }
    done
    return 1
}
wait_until 60 main_of "$elsewhere" >/dev/null || fail "the copy from another folder did not come up"
"$WINELOADER" "$setup" /S </dev/null >"$XS_TMP/setup.log" 2>&1 || { cat "$XS_TMP/setup.log" >&2; fail "the installer over a running copy failed"; }
kw_ended_with 0
cmp -s "$folder/kachirin.exe" <(unzip -p "$zip" kachirin.exe) || fail "the older program is still in place after the installer"
kill -0 "$elsewhere" 2>/dev/null || fail "the installer ended the copy run from another folder"
xs_close_request "$(main_of "$elsewhere")"
wait_until 30 ended "$elsewhere" || fail "the copy from another folder did not end"
echo "ok: the installer closed the running older copy (exit code 0) and replaced it, and left a copy from another folder alone"

# A Kachirin that does not close: both stop with 2 and change nothing.
location=$(sed -n 's/^ *InstallLocation  *REG_SZ  *//p' <<<"$entry")
[ -n "$location" ] || { echo "$entry" >&2; fail "no InstallLocation"; }
cp "$stubborn" "$folder/kachirin.exe"
wine_start "$XS_TMP/stubborn.log" "$folder/kachirin.exe"
stubborn_pid=$WINE_PID
wait_until 60 xdotool search --name '^Kachirin that does not close$' || fail "the stubborn window did not come up"
unchanged() {
    cmp -s "$folder/kachirin.exe" "$stubborn" || fail "$1: the running program was replaced"
    for file in Chime.wav LICENSE.txt README.txt uninstall.exe; do [ -f "$folder/$file" ] || fail "$1: $file is gone"; done
    [ -f "$shortcut" ] || fail "$1: the Start-menu entry is gone"
    "$WINELOADER" reg query "$key" >/dev/null 2>&1 || fail "$1: the uninstall entry is gone"
    kill -0 "$stubborn_pid" 2>/dev/null || fail "$1: the program that does not close was ended"
}
rc=0
"$WINELOADER" "$setup" /S </dev/null >"$XS_TMP/setup.log" 2>&1 || rc=$?
[ "$rc" -eq 2 ] || fail "the installer over a program that does not close ended with $rc, not 2"
unchanged "the installer"
echo "ok: the installer stopped with 2 over a program that does not close, and changed nothing"
# uninstall.exe alone hands over to a copy of itself and ends with 0 at once;
# with _?= it runs where it is and its own exit code is seen.
rc=0
"$WINELOADER" "$folder/uninstall.exe" /S "_?=$location" </dev/null >"$XS_TMP/uninstall.log" 2>&1 || rc=$?
[ "$rc" -eq 2 ] || fail "the uninstaller over a program that does not close ended with $rc, not 2"
unchanged "the uninstaller"
echo "ok: the uninstaller stopped with 2 over a program that does not close, and removed nothing"
kill "$stubborn_pid"
wait_until 30 ended "$stubborn_pid" || fail "the stubborn program did not end"

"$WINELOADER" "$setup" /S </dev/null >"$XS_TMP/setup.log" 2>&1 || { cat "$XS_TMP/setup.log" >&2; fail "the installer failed once the stubborn program had ended"; }
cmp -s "$folder/kachirin.exe" <(unzip -p "$zip" kachirin.exe) || fail "the program was not installed again"

# The uninstaller with the program running: it closes it, then takes it all away.
kw_start "$folder/kachirin.exe" "$reader"
"$WINELOADER" "$folder/uninstall.exe" /S </dev/null >"$XS_TMP/uninstall.log" 2>&1 || true
gone() { [ ! -e "$folder" ] && [ ! -e "$shortcut" ]; }
wait_until 60 gone || fail "left behind: $(find "$folder" "$shortcut" 2>/dev/null | tr "\n" " ")"
kw_ended_with 0
no_entry() { ! "$WINELOADER" reg query "$key" >/dev/null 2>&1; }
wait_until 30 no_entry || fail "the uninstall entry is still there"
echo "ok: the uninstaller closed the running program (exit code 0) and took the files, the Start-menu entry and the uninstall entry away"
echo "wine installer: all checks passed"

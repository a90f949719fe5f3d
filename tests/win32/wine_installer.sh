#!/usr/bin/env bash
# The installer under Wine: installed silently (/S) for the user alone, its
# files, Start-menu entry and uninstall entry in place, the installed program
# starts and ends with 0, and the silent uninstaller takes it all away (it
# restarts itself from %TEMP%, so the test waits for the files to go). The
# zip holds the program, the chime, the licence and the read-me.
#   wine_installer.sh SETUP ZIP READER
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
setup=$1 zip=$2 reader=$3
for file in "$setup" "$zip" "$reader"; do [ -f "$file" ] || fail "no $file"; done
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

"$WINELOADER" "$folder/uninstall.exe" /S </dev/null >"$XS_TMP/uninstall.log" 2>&1 || true
gone() { [ ! -e "$folder" ] && [ ! -e "$shortcut" ]; }
wait_until 60 gone || fail "left behind: $(find "$folder" "$shortcut" 2>/dev/null | tr "\n" " ")"
no_entry() { ! "$WINELOADER" reg query "$key" >/dev/null 2>&1; }
wait_until 30 no_entry || fail "the uninstall entry is still there"
echo "ok: the uninstaller took the files, the Start-menu entry and the uninstall entry away"
echo "wine installer: all checks passed"

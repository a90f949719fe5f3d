#!/usr/bin/env bash
# Installs the current build tree into a scratch prefix and checks it as a
# user's system would see it: the file layout, a start without a display, and
# under Xvfb that the chime is taken from the installed data folder, with a
# user's own ~/.local/share/kachirin/Chime.wav before it.
#   check_staged_install.sh BUILD-DIR PROGRAM SOURCE-DIR APP-ID
set -euo pipefail
build=$1 program=$2 source=$3 APP_ID=$4
[ -x "$program" ] || { echo "FAIL: the program '$program' is not built" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=layout.sh
. "$here/layout.sh"
# shellcheck source=../../tests/harness/harness.sh
. "$source/tests/harness/harness.sh"

prefix=$XS_TMP/stage/usr
cmake --install "$build" --prefix "$prefix" >"$XS_TMP/install.log" 2>&1 ||
    { cat "$XS_TMP/install.log" >&2; fail "cmake --install failed"; }
compare_lists "the staged tree" "$(installed_files)" \
    "$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
cmp -s "$prefix/share/kachirin/Chime.wav" "$source/resources/Chime.wav" || fail "the installed chime is not ours"
echo "ok: staged tree matches the layout"

# SDL is the chime module's alone: the program loads it at the first chime.
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
! needed "$prefix/bin/kachirin" | grep -q SDL || fail "the program links SDL: $(needed "$prefix/bin/kachirin" | tr '\n' ' ')"
needed "$prefix/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/kachirin/kachirin-chime.so" | grep -q '^libSDL2' || fail "the chime module does not link SDL"
echo "ok: SDL linked by the chime module only"

program=$prefix/bin/kachirin
empty=$XS_TMP/empty
mkdir -p "$empty/home" "$empty/runtime"
chmod 700 "$empty/runtime"

# Without a display: up after a second, then stopped by its process id.
(cd "$empty" && exec env HOME="$empty/home" XDG_RUNTIME_DIR="$empty/runtime" XDG_DATA_DIRS="$prefix/share" \
    QT_QPA_PLATFORM=offscreen "$program") >"$XS_TMP/offscreen.log" 2>&1 &
pid=$!
xs_track "$pid"
sleep 1
kill -0 "$pid" 2>/dev/null || { cat "$XS_TMP/offscreen.log" >&2; fail "the staged program ended within a second"; }
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "ok: the staged program started offscreen"

# A valid WAV of 3 s of silence (22050 Hz, mono, 16 bit): heard as nothing,
# where the built-in chime that stands in for a missing file is heard.
silent_wav() {
    local bytes=$((22050 * 2 * 3))
    le32() { printf '%b' "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }
    {
        printf 'RIFF'
        le32 $((36 + bytes))
        printf 'WAVEfmt '
        le32 16
        printf '\x01\x00\x01\x00'
        le32 22050
        le32 44100
        printf '\x02\x00\x10\x00data'
        le32 "$bytes"
        head -c "$bytes" /dev/zero
    } >"$1"
}

# chime_case NAME INSTALLED-WAV USER-WAV(or "") EXPECT(silent|heard)
chime_case() {
    local name=$1 installed=$2 user=$3 expect=$4
    cp "$installed" "$prefix/share/kachirin/Chime.wav"
    local data_home=$XS_TMP/data-home-$name
    mkdir -p "$data_home"
    [ -z "$user" ] || { mkdir -p "$data_home/kachirin" && cp "$user" "$data_home/kachirin/Chime.wav"; }
    # No chime in the working folder (kp_start gets none) nor beside the program.
    kp_start "$program" "" XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$data_home"
    kp_wait_main >/dev/null
    kp_start_preset1 1
    xs_find_window 30 '^Kachirin$' >/dev/null || { kp_show_log; fail "$name: no time-up window"; }
    local got=silent
    if [ "$expect" = heard ]; then
        wait_until 20 kp_audio_nonsilent && got=heard
    else
        # A second or so of what was played, at any rate SDL may have chosen.
        played() { [ "$(stat -c %s "$KP_AUDIO" 2>/dev/null || echo 0)" -ge 65536 ]; }
        wait_until 20 played ||
            fail "$name: nothing was played"
        ! kp_audio_nonsilent || got=heard
    fi
    [ "$got" = "$expect" ] || fail "$name: the chime was $got, expected $expect"
    kill "$KP_PID"
    wait "$KP_PID" 2>/dev/null || true
    echo "ok: $name: $got"
}

xs_start 1280x800
silent=$XS_TMP/silent.wav
silent_wav "$silent"
chime_case installed-chime-used "$silent" "" silent
chime_case users-chime-first "$silent" "$source/resources/Chime.wav" heard
echo "staged install: all checks passed"

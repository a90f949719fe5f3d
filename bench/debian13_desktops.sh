#!/usr/bin/env bash
# What Plasma 6.3 and GNOME 48 on Wayland (Debian 13) spend on the program's
# behalf, for bench/run: the package installed with apt-get into an overlay of
# the Debian 13 tree (tests/debian/tree.sh), and bench/desktop_cost.sh run
# there on the installed program in each desktop.
#   debian13_desktops.sh PACKAGE.deb SECONDS OUT-DIR plasma|gnome-shell...
# Leaves OUT-DIR/DESKTOP/ as desktop_cost.sh leaves its OUT-DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
REPO=$(cd "$here/.." && pwd)
deb=${1:?usage: debian13_desktops.sh PACKAGE.deb SECONDS OUT-DIR DESKTOP...}
seconds=${2:?} out=${3:?}
shift 3
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
mkdir -p "$out"
# shellcheck source=../tests/debian/tree.sh
. "$REPO/tests/debian/tree.sh"
tree_build
trap tree_leave EXIT
trap 'exit 130' INT TERM
tree_enter
# desktop_cost.sh beside the tests, whose harness it sources; read only.
"${SUDO[@]}" mkdir -p "$ROOT_FS/kachirin/bench"
"${SUDO[@]}" mount --bind "$REPO/bench" "$ROOT_FS/kachirin/bench"
"${SUDO[@]}" mount -o remount,bind,ro "$ROOT_FS/kachirin/bench"

"${SUDO[@]}" cp "$deb" "$ROOT_FS/tmp/"
"${SUDO[@]}" mount --bind "$TREE_CACHE/debs" "$ROOT_FS/var/cache/apt/archives"
# shellcheck disable=SC2016 # expanded by the shell inside the tree
in_tree sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$1"' \
    sh "/tmp/$(basename "$deb")" >"$out/install.log" 2>&1
"${SUDO[@]}" umount "$ROOT_FS/var/cache/apt/archives"
entry=$(in_tree sh -c 'ls /usr/share/applications/*.Kachirin.desktop')

for desk in "$@"; do
    rc=0
    # The program chooses its platform itself, as it does for its users (XWayland).
    in_tree env KP_PLATFORM= timeout $((3 * seconds + 300)) \
        bash /kachirin/bench/desktop_cost.sh /usr/bin/kachirin /kachirin/resources/Chime.wav "$desk-wayland" \
        "$entry" "$seconds" "/tmp/bench/$desk" >"$out/$desk.log" 2>&1 || rc=$?
    mkdir -p "$out/$desk"
    cp -r "$ROOT_FS/tmp/bench/$desk/." "$out/$desk/" 2>/dev/null || true
    [ "$rc" -eq 0 ] || { echo "$desk: desktop_cost.sh ended with $rc: $(tail -n1 "$out/$desk.log")" >&2; exit 1; }
done

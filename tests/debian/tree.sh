# shellcheck shell=bash
# The tree of a later Debian release a leg runs in. Sourced by run, with
# TREE_RELEASE set to the release's number (13 unless set).
#   tree_build        the tree of tests/debianN/packages.txt, made once with
#                     debootstrap from the archive this machine's apt uses and
#                     kept under ~/.cache/kachirin/debianN (TREE); a changed
#                     list makes it anew
#   tree_enter        an overlay of TREE for this run alone (ROOT_FS), with
#                     /proc, /sys, /dev, /run, a cgroup of its own at
#                     /sys/fs/cgroup (TREE_CGROUP, where the system has the
#                     unified hierarchy), and the repository's tests/ and
#                     resources/ (read only, under /kachirin) mounted in it; tree_leave, called
#                     on exit, stops what still runs in it and takes it all down
#   in_tree COMMAND   COMMAND run as root in ROOT_FS, with a clean environment
#   tree_with_archives COMMAND
#                     COMMAND with the kept downloads at the tree's apt cache,
#                     one run at a time
# Nothing of the host's /dev, / or /work is bound writable into the tree, and
# every removal stays on its own file system, so that no rm in or of the tree
# can reach the host.

TREE_RELEASE=${TREE_RELEASE:-13}
# The release's suite, and debootstrap's script for it: Debian 12's debootstrap
# knows trixie, and makes forky (testing) with the script of sid.
case $TREE_RELEASE in
13) TREE_SUITE=trixie TREE_SCRIPT=() TREE_TESTING= ;;
14) TREE_SUITE=forky TREE_SCRIPT=(/usr/share/debootstrap/scripts/sid) TREE_TESTING=1 ;;
*)
    echo "no tree for Debian $TREE_RELEASE" >&2
    return 1
    ;;
esac
# A tree of another name and list (the Wine leg's, wine.sh) when TREE_NAME
# and TREE_LIST are set.
TREE_NAME=${TREE_NAME:-debian$TREE_RELEASE}
TREE_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/kachirin/$TREE_NAME
TREE_LIST=${TREE_LIST:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/debian$TREE_RELEASE/packages.txt}
SUDO=()
[ "$(id -u)" -eq 0 ] || SUDO=(sudo)

# The Debian archive of this machine's own release, as its apt configuration
# names it.
tree_mirror() {
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    # shellcheck disable=SC2016 # apt's own placeholders
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' 2>/dev/null |
        awk -v c="$codename" '$2 == c { print $1; exit }'
}

# The packages of the list, comments left out.
tree_packages() { sed 's/#.*//' "$TREE_LIST" | tr -s ' \t' '\n' | grep .; }

# mounts_under DIR: the mount points at or below DIR.
mounts_under() { awk -v d="$1" '$2 == d || index($2, d "/") == 1 { print $2 }' /proc/mounts; }

# remove_tree DIR: removed, unless something is still mounted in it.
remove_tree() {
    [ -e "$1" ] || return 0
    [ -z "$(mounts_under "$1")" ] || { echo "still mounted in $1: $(mounts_under "$1" | tr '\n' ' ')" >&2; return 1; }
    "${SUDO[@]}" rm -rf --one-file-system "$1"
}

tree_build() {
    local mirror key
    mirror=$(tree_mirror)
    [ -n "$mirror" ] || { echo "no Debian archive in the apt configuration" >&2; return 1; }
    key=$( { echo "$TREE_SUITE"; tree_packages; } | sha256sum | cut -c1-12)
    TREE=$TREE_CACHE/tree-$key
    mkdir -p "$TREE_CACHE/debs"
    # One build at a time on this machine; the others wait and use it.
    exec 8>"$TREE_CACHE/lock"
    flock 8
    if [ -f "$TREE.ready" ]; then
        echo "Debian $TREE_RELEASE tree: $TREE (cached)"
        flock -u 8
        return 0
    fi
    local d
    for d in "$TREE_CACHE"/tree-*; do # trees of earlier lists, and one half made
        [ -d "$d" ] || continue
        # One a run still stands on is left for a later build to take away.
        if grep -qF "lowerdir=$d," /proc/mounts; then continue; fi
        rm -f "$d.ready"
        remove_tree "$d"
    done
    command -v debootstrap >/dev/null || { echo "debootstrap is missing (./dev deps installs it)" >&2; return 1; }
    local t0=$SECONDS
    echo "Debian $TREE_RELEASE tree: debootstrap $TREE_SUITE from $mirror into $TREE"
    "${SUDO[@]}" debootstrap --variant=minbase --cache-dir="$TREE_CACHE/debs" "$TREE_SUITE" "$TREE" "$mirror" "${TREE_SCRIPT[@]}" \
        >"$TREE_CACHE/debootstrap.log" 2>&1 || { tail -n 20 "$TREE_CACHE/debootstrap.log" >&2; return 1; }
    local t1=$SECONDS
    # A tree that is made anew when anything goes wrong needs no fsync at each file.
    echo force-unsafe-io | "${SUDO[@]}" tee "$TREE/etc/dpkg/dpkg.cfg.d/kachirin-unsafe-io" >/dev/null
    # testing's Release file says how long it is valid (a week); a mirror
    # kept from a day past that still serves it, and apt would refuse it.
    [ -z "$TREE_TESTING" ] || echo 'Acquire::Check-Valid-Until "false";' |
        "${SUDO[@]}" tee "$TREE/etc/apt/apt.conf.d/kachirin-valid-until" >/dev/null
    # apt inside keeps its downloads beside debootstrap's, for the next build.
    "${SUDO[@]}" mount --bind "$TREE_CACHE/debs" "$TREE/var/cache/apt/archives"
    "${SUDO[@]}" mount -t proc proc "$TREE/proc"
    local rc=0
    local packages
    mapfile -t packages < <(tree_packages)
    "${SUDO[@]}" chroot "$TREE" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive sh -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends "$@"' \
        sh "${packages[@]}" >"$TREE_CACHE/install.log" 2>&1 || rc=$?
    "${SUDO[@]}" umount "$TREE/proc" "$TREE/var/cache/apt/archives"
    [ "$rc" -eq 0 ] || { tail -n 20 "$TREE_CACHE/install.log" >&2; return 1; }
    touch "$TREE.ready"
    flock -u 8
    echo "Debian $TREE_RELEASE tree: debootstrap $((t1 - t0)) s, $(grep -c '^Setting up' "$TREE_CACHE/install.log") packages" \
        "installed in $((SECONDS - t1)) s, $(du -sh --one-file-system "$TREE" | cut -f1)"
}

tree_enter() {
    RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kachirin-debian$TREE_RELEASE.XXXXXX")
    ROOT_FS=$RUN_DIR/root
    mkdir -p "$RUN_DIR/upper" "$RUN_DIR/work" "$ROOT_FS"
    local m=("${SUDO[@]}" mount)
    "${m[@]}" -t overlay overlay -o "lowerdir=$TREE,upperdir=$RUN_DIR/upper,workdir=$RUN_DIR/work" "$ROOT_FS"
    "${m[@]}" -t proc proc "$ROOT_FS/proc"
    "${m[@]}" -t sysfs -o ro,nosuid,nodev,noexec sysfs "$ROOT_FS/sys"
    "${m[@]}" -t tmpfs -o mode=755,nosuid tmpfs "$ROOT_FS/run"
    # A cgroup of this run's own at the tree's /sys/fs/cgroup, as the unified
    # hierarchy a Debian system mounts there, for the groups a user's service
    # manager makes (GNOME's shell runs as a unit of it). Its name ends in
    # .slice, which systemd's readers of a process's group pass over.
    TREE_CGROUP=
    local cgroup2
    cgroup2=$(findmnt -n -t cgroup2 -o TARGET | head -n 1)
    if [ -n "$cgroup2" ]; then
        TREE_CGROUP=$cgroup2/kachirin-$(basename "$RUN_DIR" | tr . -).slice
        "${SUDO[@]}" mkdir "$TREE_CGROUP"
        "${m[@]}" --bind "$TREE_CGROUP" "$ROOT_FS/sys/fs/cgroup"
    fi
    # /dev of its own: the usual nodes in a tmpfs, ptys of a new instance.
    "${m[@]}" -t tmpfs -o mode=755,nosuid tmpfs "$ROOT_FS/dev"
    local node
    for node in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
        IFS=: read -r name major minor <<<"$node"
        "${SUDO[@]}" mknod -m 666 "$ROOT_FS/dev/$name" c "$major" "$minor"
    done
    "${SUDO[@]}" mkdir -p "$ROOT_FS/dev/pts" "$ROOT_FS/dev/shm"
    "${m[@]}" -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$ROOT_FS/dev/pts"
    "${SUDO[@]}" ln -s pts/ptmx "$ROOT_FS/dev/ptmx"
    "${m[@]}" -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$ROOT_FS/dev/shm"
    "${SUDO[@]}" ln -s /proc/self/fd "$ROOT_FS/dev/fd"
    # X servers' sockets, as the system's start makes the folder.
    "${SUDO[@]}" mkdir -p -m 1777 "$ROOT_FS/tmp/.X11-unix"
    # The tests and the resources they use (the chime, the icon), read only.
    local d
    for d in tests resources; do
        "${SUDO[@]}" mkdir -p "$ROOT_FS/kachirin/$d"
        "${m[@]}" --bind "$REPO/$d" "$ROOT_FS/kachirin/$d"
        "${m[@]}" -o remount,bind,ro "$ROOT_FS/kachirin/$d"
    done
}

# tree_wait_ended TENTHS PID...: true once none of them runs in the tree any
# more (an id the system gave again elsewhere does not count), false when one
# still does after TENTHS tenths of a second.
tree_wait_ended() {
    local tenths=$1 pid
    shift
    while :; do
        for pid in "$@"; do
            [ "$(readlink "/proc/$pid/root" 2>/dev/null)" != "$ROOT_FS" ] || break
        done
        [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$ROOT_FS" ] || return 0
        [ "$tenths" -gt 0 ] || return 1
        tenths=$((tenths - 1))
        sleep 0.1
    done
}

tree_leave() {
    [ -n "${ROOT_FS:-}" ] || return 0
    # What still runs in the tree was started here: stopped by its id.
    local proc pids=()
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/root" 2>/dev/null)" = "$ROOT_FS" ] && pids+=("${proc#/proc/}")
    done
    if [ ${#pids[@]} -gt 0 ]; then
        "${SUDO[@]}" kill -TERM "${pids[@]}" 2>/dev/null || true
        tree_wait_ended 50 "${pids[@]}" || "${SUDO[@]}" kill -KILL "${pids[@]}" 2>/dev/null || true
        tree_wait_ended 50 "${pids[@]}" || true
    fi
    local mp
    # Deepest first.
    for mp in $(mounts_under "$ROOT_FS" | sort -r); do
        "${SUDO[@]}" umount "$mp" 2>/dev/null || "${SUDO[@]}" umount -l "$mp"
    done
    remove_tree "$RUN_DIR" || true
    # The run's groups, emptied above, deepest first.
    [ -z "${TREE_CGROUP:-}" ] || "${SUDO[@]}" find "$TREE_CGROUP" -depth -type d -exec rmdir {} + || true
    ROOT_FS='' TREE_CGROUP=''
}

# tree_with_archives COMMAND...: COMMAND with the downloads kept for the tree
# bound at its apt cache, after every other run's: apt locks that folder, and
# runs that overlap share it (a tree being built holds it too).
tree_with_archives() {
    local rc=0
    exec 7>"$TREE_CACHE/lock"
    flock 7
    "${SUDO[@]}" mount --bind "$TREE_CACHE/debs" "$ROOT_FS/var/cache/apt/archives"
    "$@" 7>&- || rc=$?
    "${SUDO[@]}" umount "$ROOT_FS/var/cache/apt/archives"
    exec 7>&-
    return "$rc"
}

in_tree() {
    "${SUDO[@]}" chroot "$ROOT_FS" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=dumb "$@"
}

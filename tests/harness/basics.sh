# shellcheck shell=bash
# The basics every test uses:
#   fail MESSAGE, need TOOL...      fail the test; fail unless the tools are installed
#   xs_check WHAT FUNCTION..., xs_checks_done
#                                   checks that go on after one fails
#   xs_track PID, xs_track_tree PID stop it (and what it started) at the end
#   stop_pid PID, ended PID         stop a process; true once it is gone
#   wait_until SECONDS COMMAND...   poll until COMMAND holds
# Part of harness.sh, which sources it.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# need TOOL...: fails unless each tool is installed.
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (./dev deps installs it)"
    done
}

# Checks that do not hang on one another: xs_check WHAT FUNCTION... runs them
# in a subshell, so that a failure is told and the test goes on to the next;
# xs_checks_done then fails the test if one failed. A check starts nothing in
# the background: what it gave xs_track would be lost with the subshell.
XS_FAILED=()
xs_check() {
    local what=$1 status
    shift
    set +e
    (
        set -e
        "$@"
    )
    status=$?
    set -e
    [ "$status" -eq 0 ] || { XS_FAILED+=("$what"); echo "FAILED: $what" >&2; }
}
xs_checks_done() { [ ${#XS_FAILED[@]} -eq 0 ] || fail "${#XS_FAILED[@]} failed: $(printf '[%s] ' "${XS_FAILED[@]}")"; }

xs_track() { XS_PIDS+=("$1"); }
# xs_track_tree PID: as xs_track, and what PID started (a bus's services) is
# stopped right before it.
XS_TREES=" "
xs_track_tree() {
    xs_track "$1"
    XS_TREES+="$1 "
}

# stop_pid PID: SIGTERM, up to 5 s to end, then SIGKILL.
stop_pid() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

xs_cleanup() {
    local i child
    for ((i = ${#XS_PIDS[@]} - 1; i >= 0; i--)); do
        if [[ $XS_TREES == *" ${XS_PIDS[i]} "* ]]; then
            for child in $(pgrep -P "${XS_PIDS[i]}" || true); do stop_pid "$child"; done
        fi
        stop_pid "${XS_PIDS[i]}"
    done
    XS_PIDS=()
    rm -rf "$XS_TMP"
}
trap xs_cleanup EXIT

# wait_until SECONDS COMMAND...: polls COMMAND every 0.1 s until it succeeds;
# false when it has not within SECONDS. COMMAND runs in this shell, so it may
# be a function of the test; a new shell (bash -c) would not know them, so it
# is refused.
wait_until() {
    local limit=$1
    shift
    case "$1" in
    bash | sh | */bash | */sh) [ "${2:-}" != -c ] || fail "wait_until $*: give a shell function, not a new shell" ;;
    esac
    local deadline=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# ended PID: true once that process is gone.
ended() { ! kill -0 "$1" 2>/dev/null; }

#!/usr/bin/env bash
# What a whole desktop spends on the program's behalf, for bench/run: over
# SECONDS each, with the desktop alone, with the program started and stopped,
# and with it counting down 設定① = 59 min, the processor time of the
# desktop's shell and window manager (and of the program), what the desktop
# logs, and everything on the session bus (dbus-monitor, which bench/run
# reads). Leaves in OUT-DIR: PHASE.pcap, PHASE.log and figures.txt (lines
# "PHASE NAME VALUE"; "all names" lists the program's connections).
#   desktop_cost.sh PROGRAM CHIME gnome-shell|plasma MENU-ENTRY SECONDS OUT-DIR
# shellcheck source=../tests/harness/harness.sh
. "$(dirname "$0")/../tests/harness/harness.sh"
kp_open "$1" "$2"
desk=$3 entry=$4 seconds=$5 out=$6
need dbus-monitor stdbuf getconf
hz=$(getconf CLK_TCK)
mkdir -p "$out"
figures=$out/figures.txt
: >"$figures"

desk_install "$program" "$entry" "$(dirname "$chime")/icons/kachirin.svg"
xs_start 1280x800 "$desk"
# What the desktop does just after start-up is not its idle.
sleep 10

# cpu_of PID: "NS TICKS": the time its live threads have run, in nanoseconds
# (schedstat, fine, but a thread that ends takes its time away), and the
# whole process's in clock ticks (stat, every thread's, in 10 ms steps).
cpu_of() {
    local ns ticks
    ns=$(cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f", n }')
    ticks=$(awk '{ sub(/.*\) /, ""); split($0, f, " "); print f[12] + f[13] }' "/proc/$1/stat" 2>/dev/null || echo 0)
    echo "$ns $ticks"
}

# sample PHASE PID...: SECONDS of the bus, the log and the processes' time.
# The bus is captured as pcap, whose time stamps tell bench/run which
# messages fall within the sample.
sample() {
    local phase=$1 pid monitor lines0 t0 t1 i=0
    shift
    local before=()
    stdbuf -o0 dbus-monitor --session --pcap >"$out/$phase.pcap" 2>/dev/null &
    monitor=$!
    xs_track "$monitor"
    sleep 1 # the monitor is in place
    lines0=$(wc -l <"$XS_WM_LOG")
    for pid in "$@"; do before+=("$(cpu_of "$pid")"); done
    t0=$(date +%s.%N)
    sleep "$seconds"
    t1=$(date +%s.%N)
    for pid in "$@"; do
        awk -v now="$(cpu_of "$pid")" -v then="${before[i]}" -v hz="$hz" -v a="$t0" -v b="$t1" -v p="$phase" \
            -v w="$(tr '\0' ' ' <"/proc/$pid/cmdline" | awk '{ sub(".*/", "", $1); print $1 }')" '
            BEGIN {
                split(now, n, " "); split(then, o, " ")
                printf "%s cpu_ms_per_s:%s %.3f\n", p, w, (n[2] - o[2]) * 1000 / hz / (b - a)
                printf "%s cpu_ms_per_s_schedstat:%s %.3f\n", p, w, (n[1] - o[1]) / 1e6 / (b - a)
            }' >>"$figures"
        i=$((i + 1))
    done
    sleep 0.5
    stop_pid "$monitor"
    # (less the bus's notes of the monitors' own comings and goings)
    tail -n +"$((lines0 + 1))" "$XS_WM_LOG" | grep -v 'Monitoring connection' >"$out/$phase.log" || true
    {
        echo "$phase from $t0"
        echo "$phase to $t1"
        echo "$phase log_lines $(wc -l <"$out/$phase.log")"
    } >>"$figures"
}

desktop_pids=("$XS_SHELL_PID")
[ "$XS_WM_PID" = "$XS_SHELL_PID" ] || desktop_pids+=("$XS_WM_PID")
sample alone "${desktop_pids[@]}"

kp_start "$program" "$chime"
main=$(kp_wait_main)
wait_until 30 sni_item_of "$KP_PID" || fail "the program registered no tray item"
names=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames |
    sed -n 's/.*string "\(:.*\)"/\1/p' | while read -r name; do
    if [ "$(bus_pid_of "$name")" = "$KP_PID" ]; then echo "$name"; fi
done | tr '\n' ' ')
echo "all names $names" >>"$figures"
sleep 2
sample stopped "${desktop_pids[@]}" "$KP_PID"

# As a user would: 59 minutes in preset 1, START; REPEAT's box is focused
# again after (Alt+P twice), out of the field whose cursor would blink.
kp_type_presets 1m=59
xs_keys alt+s
counting() { xs_prop "$main" _NET_WM_ICON_NAME | grep -q '0:5[0-9]:[0-9]*①'; }
wait_until 20 counting || fail "the countdown did not start"
xs_keys alt+p alt+p
sleep 2
sample counting "${desktop_pids[@]}" "$KP_PID"
# Figures of a desktop that had dropped the item would leave its cost out.
sni_item_of "$KP_PID" >/dev/null || fail "the desktop no longer lists the program's tray item after the samples"
kp_stop

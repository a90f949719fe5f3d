# shellcheck shell=bash
# The harness of every test of the real program. Sourced as the first line of
# a test script:
#     . "$(dirname "$0")/../harness/harness.sh"
# it sets bash's strict mode, a scratch folder ($XS_TMP) and an exit trap that
# stops, by process id and newest first, everything the test started through
# it (xs_track PID adds one), and sources its parts, each with an index of
# its own at its top:
#   basics.sh     fail, need TOOL..., stop_pid, ended PID, wait_until, xs_check
#   x11.sh        xs_start [WxH] [WM] (Xvfb and a window manager), the windows'
#                 properties, the focus, keys, screenshots
#   bus.sh        bus_start, bus_has_name, bus_pid_of; status-notifier items
#   desktops.sh   whole desktops, GNOME Shell and Plasma, on X11 (desk_start)
#                 and on Wayland (wl_start), one set-up of each
#   sound.sh      ss_start (a PipeWire session, through sound_server), ss_heard...
#   a11y.sh       a11y_start, a11y_on
#   orca.sh       sr_start (speech-dispatcher and Orca), sr_spoken, sr_said
#   program.sh    kp_open, kp_start, kp_wait_main, kp_type_presets (the Tab
#                 path to each field from tab_order.txt)...
#   expiries.sh   kp_watch_expiries, kp_next_expiry, kp_showings_in_place
#   scenario.sh   ks_run (the one keyboard scenario, keyboard_scenario.txt)
# The bench and the soak have the same in Python (harness.py beside this
# file), but for the whole desktops, which the bench starts through this one.

set -euo pipefail

XS_PIDS=()
XS_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kachirin-xs.XXXXXX")
export LC_ALL=C.UTF-8 # xprop prints UTF8_STRING properties as text only in a UTF-8 locale

XS_HARNESS=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/harness/basics.sh
. "$XS_HARNESS/basics.sh"
# shellcheck source=tests/harness/x11.sh
. "$XS_HARNESS/x11.sh"
# shellcheck source=tests/harness/bus.sh
. "$XS_HARNESS/bus.sh"
# shellcheck source=tests/harness/desktops.sh
. "$XS_HARNESS/desktops.sh"
# shellcheck source=tests/harness/sound.sh
. "$XS_HARNESS/sound.sh"
# shellcheck source=tests/harness/a11y.sh
. "$XS_HARNESS/a11y.sh"
# shellcheck source=tests/harness/orca.sh
. "$XS_HARNESS/orca.sh"
# shellcheck source=tests/harness/program.sh
. "$XS_HARNESS/program.sh"
# shellcheck source=tests/harness/expiries.sh
. "$XS_HARNESS/expiries.sh"
# shellcheck source=tests/harness/scenario.sh
. "$XS_HARNESS/scenario.sh"

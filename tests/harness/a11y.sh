# shellcheck shell=bash
# The accessibility bus:
#   a11y_start    a private bus with its launcher, switched on
#   a11y_on       switched on for the session xs_start started
#   a11y_status   org.a11y.Status's properties
# Part of harness.sh, which sources it.

# a11y_start: a private session bus, Debian's accessibility bus launcher on it
# with folders and settings of its own, and accessibility switched on the way
# the desktop's own switch does it: IsEnabled of org.a11y.Status on the
# launcher's object. Qt reads the switch once, at start-up, so call it before
# starting the program.
a11y_status() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties."$1" \
        "${@:2}"
}

a11y_start() {
    local launcher=/usr/libexec/at-spi-bus-launcher
    [ -x "$launcher" ] || fail "$launcher is missing (Debian package at-spi2-core)"
    need dbus-send
    bus_start
    local runtime=$XS_TMP/a11y-runtime
    mkdir -p "$runtime"
    chmod 700 "$runtime"
    XDG_RUNTIME_DIR=$runtime GSETTINGS_BACKEND=memory "$launcher" >"$XS_TMP/launcher.log" 2>&1 &
    xs_track $!
    wait_until 30 a11y_status Get string:org.a11y.Status string:IsEnabled ||
        { cat "$XS_TMP/launcher.log" >&2; fail "the accessibility bus launcher did not answer"; }
    a11y_status Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
    a11y_status Get string:org.a11y.Status string:IsEnabled | grep -q 'boolean true' ||
        fail "IsEnabled did not stay on"
}

# a11y_on: accessibility on for the session xs_start started: a whole
# desktop's bus (it has a shell, XS_SHELL_PID) starts the launcher on demand,
# so there only the switch is turned; a bare window manager gets a11y_start's
# launcher.
a11y_on() {
    if [ -n "$XS_SHELL_PID" ]; then
        a11y_status Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
            fail "the accessibility switch on the desktop's bus did not answer"
    else
        a11y_start
    fi
}

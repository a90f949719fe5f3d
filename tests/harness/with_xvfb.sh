#!/bin/sh
# with_xvfb.sh COMMAND...: runs COMMAND against a private Xvfb on a free
# display, then stops that server by its process id.
set -eu
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (package xvfb)" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
tries=0
while [ ! -s "$dir/display" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$dir/log" >&2
        exit 1
    fi
    sleep 0.1
done
status=0
DISPLAY=:$(cat "$dir/display") "$@" || status=$?
kill "$server"
wait "$server" 2>/dev/null || true
exit $status

#!/usr/bin/env bash
# wine_display.sh EXE ARGS...: a Windows program of the build on a private X
# server (no window manager), in the prefix's own session; its exit status
# is the program's.
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
xs_start 1024x768 none
wine_session_begin
"$WINELOADER" "$@"

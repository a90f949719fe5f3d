#!/usr/bin/env bash
# with_xvfb.sh COMMAND...: runs COMMAND against a private Xvfb on a free
# display (no window manager), then stops that server by its process id; the
# exit status is COMMAND's.
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
xs_start 1024x768 none
"$@"

#!/usr/bin/env bash
# with_a11y_bus.sh COMMAND...: runs COMMAND in a private X session with a
# private accessibility bus switched on, so that Qt's accessibility is active
# in it; everything is stopped afterwards, and the exit status is COMMAND's.
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
xs_start 1024x768
a11y_start
"$@"

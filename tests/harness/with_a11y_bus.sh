#!/usr/bin/env bash
# with_a11y_bus.sh COMMAND...: runs COMMAND in a private X session with a
# private accessibility bus switched on (a11y_session.sh), so that Qt's
# accessibility is active in it; everything is stopped afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/xsession.sh
. "$here/../e2e/xsession.sh"
# shellcheck source=../a11y/a11y_session.sh
. "$here/../a11y/a11y_session.sh"
xs_start 1024x768
a11y_start
"$@"

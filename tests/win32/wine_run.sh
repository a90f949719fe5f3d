#!/usr/bin/env bash
# wine_run.sh EXE ARGS...: a Windows program of the build in the run's Wine
# prefix; its exit status is the program's. Anything else is refused (126).
set -euo pipefail
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
wine_run "$@"

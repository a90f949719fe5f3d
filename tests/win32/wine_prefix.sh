#!/usr/bin/env bash
# wine_prefix.sh up|down: makes the run's Wine prefix (before the Windows
# tests) or stops its server (after them).
set -euo pipefail
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
case ${1:-} in
up)
    wine_prefix_up
    wine_need_prefix
    ;;
down) wine_prefix_down ;;
*)
    echo "usage: $0 up|down" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Runs pyflakes over every Python file of the project: each *.py that git
# knows of, and each file whose first line runs python. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v pyflakes3 >/dev/null || { echo "FAIL: pyflakes3 is missing (./dev deps installs it)" >&2; exit 1; }
# shellcheck source=tests/habits/files.sh
. tests/habits/files.sh
habit_files .py '^#!.*python'
pyflakes3 "${HABIT_FILES[@]}"
echo "pyflakes: ${#HABIT_FILES[@]} files clean"

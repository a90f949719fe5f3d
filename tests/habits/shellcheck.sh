#!/usr/bin/env bash
# Runs shellcheck over every shell script of the project: each *.sh that git
# knows of, and each file whose first line runs sh or bash. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v shellcheck >/dev/null || { echo "FAIL: shellcheck is missing (./dev deps installs it)" >&2; exit 1; }
# shellcheck source=tests/habits/files.sh
. tests/habits/files.sh
habit_files .sh '^#!.*([/ ]|^#!)(ba)?sh\b'
# Sourced files are followed from the folder of the script that sources them.
shellcheck --external-sources --source-path=SCRIPTDIR "${HABIT_FILES[@]}"
echo "shellcheck: ${#HABIT_FILES[@]} scripts clean"

#!/usr/bin/env bash
# Runs shellcheck over every shell script of the project: each *.sh that git
# knows of, and each file whose first line runs sh or bash. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v shellcheck >/dev/null || { echo "FAIL: shellcheck is missing (./dev deps installs it)" >&2; exit 1; }
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "FAIL: not a git checkout" >&2; exit 1; }
scripts=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    if [[ $file == *.sh ]] || head -n1 "$file" | grep -Eq '^#!.*([/ ]|^#!)(ba)?sh\b'; then
        scripts+=("$file")
    fi
done < <(git ls-files -z --cached --others --exclude-standard)
[ ${#scripts[@]} -gt 0 ] || { echo "FAIL: no shell scripts found" >&2; exit 1; }
# Sourced files are followed from the folder of the script that sources them.
shellcheck --external-sources --source-path=SCRIPTDIR "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts clean"

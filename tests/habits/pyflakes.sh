#!/usr/bin/env bash
# Runs pyflakes over every Python file of the project: each *.py that git
# knows of, and each file whose first line runs python. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v pyflakes3 >/dev/null || { echo "FAIL: pyflakes3 is missing (./dev deps installs it)" >&2; exit 1; }
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "FAIL: not a git checkout" >&2; exit 1; }
files=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    if [[ $file == *.py ]] || head -n1 "$file" | grep -Eq '^#!.*python'; then
        files+=("$file")
    fi
done < <(git ls-files -z --cached --others --exclude-standard)
[ ${#files[@]} -gt 0 ] || { echo "FAIL: no Python files found" >&2; exit 1; }
pyflakes3 "${files[@]}"
echo "pyflakes: ${#files[@]} files clean"

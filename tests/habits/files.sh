# shellcheck shell=bash
# habit_files ENDING SHEBANG-REGEX: the files git knows of (added ones too)
# that end in ENDING or whose first line matches SHEBANG-REGEX, into the
# array HABIT_FILES; fails when there is none. Run from the project's root.
habit_files() {
    local ending=$1 shebang=$2 file
    git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "FAIL: not a git checkout" >&2; exit 1; }
    HABIT_FILES=()
    while IFS= read -r -d '' file; do
        [ -f "$file" ] || continue
        if [[ $file == *"$ending" ]] || head -n1 "$file" | grep -Eq "$shebang"; then
            HABIT_FILES+=("$file")
        fi
    done < <(git ls-files -z --cached --others --exclude-standard)
    [ ${#HABIT_FILES[@]} -gt 0 ] || { echo "FAIL: no $ending files found" >&2; exit 1; }
}

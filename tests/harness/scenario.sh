# shellcheck shell=bash
# The one keyboard scenario of every front end (keyboard_scenario.txt):
#   ks_run READER MAIN   runs it; READER prints what the front end shows as
#                        keyboard_scenario.txt names it (KEY=VALUE lines),
#                        MAIN is the main window's X id
# Part of harness.sh, which sources it.

KS_TABLE=$(dirname "${BASH_SOURCE[0]}")/keyboard_scenario.txt

# ks_holds READER EXPECTED...: one read of READER has every KEY=VALUE.
KS_SEEN=
ks_holds() {
    local reader=$1 want
    shift
    KS_SEEN=$("$reader")
    for want in "$@"; do
        grep -qxF "$want" <<<"$KS_SEEN" || return 1
    done
}

# ks_do MAIN KEYS...: one step's keys, typed text and clicks, in order.
ks_do() {
    local main=$1 key
    shift
    for key in "$@"; do
        case $key in
        -) ;;
        type:*) xs_type "${key#type:}" ;;
        click:*)
            local at=${key#click:}
            xdotool mousemove --window "$main" --sync "${at%,*}" "${at#*,}" && xdotool click 1
            ;;
        *) xs_keys "$key" ;;
        esac
    done
}

ks_run() {
    local reader=$1 main=$2 title line number=0 keys want fields field
    title=$(kp_title)
    while IFS= read -r line; do
        number=$((number + 1))
        [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
        IFS='|' read -r -a fields <<<"$line"
        read -r -a keys <<<"${fields[0]}"
        want=()
        for field in "${fields[@]:1}"; do
            field=${field#"${field%%[![:space:]]*}"}
            field=${field%"${field##*[![:space:]]}"}
            want+=("${field//\{title\}/$title}")
        done
        ks_do "$main" "${keys[@]}"
        wait_until 20 ks_holds "$reader" "${want[@]}" || {
            echo "$KS_SEEN" >&2
            fail "keyboard scenario line $number ($line): not all of ${want[*]}"
        }
    done <"$KS_TABLE"
    echo "ok: the keyboard scenario, $number lines of $KS_TABLE"
}

#!/usr/bin/env bash
# The bash completion, sourced into bash with bash-completion's helpers and
# asked as the shell asks it. Usage: brelta_completion_test.sh COMPLETION
# Exit status 77 (skipped) where bash-completion is not installed.
set -u
helpers=/usr/share/bash-completion/bash_completion
[ -r "$helpers" ] || { echo "bash-completion is not installed"; exit 77; }
# shellcheck disable=SC1090
source "$helpers"
# shellcheck disable=SC1090
source "$1"

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir folder
touch A.ZVN b.zvn C.ZvN.draft D.ZVN.bak notes.txt ./-x.zvn

# The candidates for the last word of the command line, sorted, on one line.
candidates() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _brelta brelta "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' ' -
}

failed=0
expect() { # expect WANTED WORD...
    local wanted=$1
    shift
    local got
    got=$(candidates "$@")
    if [ "$got" != "$wanted" ]; then
        echo "FAIL: $* -> '$got', wanted '$wanted'"
        failed=1
    fi
}

expect '-- --check --help --no-mouse --nodelist --version -V -h' brelta -
expect '--help' brelta --h
expect '-- --no-mouse' brelta --no-mouse -
expect '-- --no-mouse' brelta A.ZVN -
expect '' brelta --help ''
expect '' brelta -V ''
# Application files and drafts in any case, and folders; nothing else. A
# name that starts with - comes as ./NAME, which the program takes as FILE.
expect './-x.zvn A.ZVN C.ZvN.draft b.zvn folder' brelta ''
expect 'A.ZVN' brelta --no-mouse A
expect './-x.zvn' brelta ./-
expect './-x.zvn A.ZVN C.ZvN.draft b.zvn folder' brelta --no-mouse ''
# After -- a name that starts with - is a file, as it is.
expect '-x.zvn' brelta -- -
expect '-x.zvn A.ZVN C.ZvN.draft b.zvn folder' brelta -- ''
# One FILE only: after it the options, and no second file.
expect '-- --no-mouse' brelta A.ZVN ''
expect '' brelta -- A.ZVN ''
expect '' brelta --no-mouse A.ZVN -- ''
# --check takes files, as many as given, and -- but no other option.
expect '--' brelta --check -
expect './-x.zvn A.ZVN C.ZvN.draft b.zvn folder' brelta --check A.ZVN ''
expect '-x.zvn' brelta --check -- -
expect '-- --no-mouse' brelta A.ZVN --check -
# --nodelist the same.
expect '--nodelist' brelta --nod
expect './-x.zvn A.ZVN C.ZvN.draft b.zvn folder' brelta --nodelist A.ZVN ''
expect '-x.zvn' brelta --nodelist -- -
# --segment right after --nodelist: the segment is a file of any name, then
# the application files as before.
expect '-- --segment' brelta --nodelist -
expect '--segment' brelta --nodelist --s
expect '-x.zvn A.ZVN C.ZvN.draft D.ZVN.bak b.zvn folder notes.txt' brelta --nodelist --segment ''
expect './-x.zvn A.ZVN C.ZvN.draft b.zvn folder' brelta --nodelist --segment notes.txt ''
expect '--' brelta --nodelist --segment notes.txt -
expect '-x.zvn' brelta --nodelist --segment notes.txt -- -
expect '--' brelta --nodelist A.ZVN -
exit "$failed"

#!/bin/sh
# Fails when a file in src/ includes a header of a layer above its own. The
# layers, from the bottom: text and system side by side <- screen <- forms <- app. Every library exports
# all of src/, so the compiler would not notice. Also fails when curses is
# included outside the curses terminal's own files.
set -eu
cd "$(dirname "$0")/../src"

status=0
check() { # check LAYER HIGHER-LAYER...
    layer=$1; shift
    for higher in "$@"; do
        if grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]([^>\"]*/)?$higher/" \
                -r --include='*.h' --include='*.cpp' "$layer"; then
            echo "check-layers: src/$layer must not include src/$higher (above)" >&2
            status=1
        fi
    done
}

check text system screen forms app
check system text screen forms app
check screen forms app
check forms app

# Curses stays behind the terminal: only src/screen/curses_* may include it.
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<([a-z]*/)?(n?curses[a-z]*|term|terminfo)\.h>' \
        -r --include='*.h' --include='*.cpp' . | grep -v '^\./screen/curses_[a-z_]*\.\(h\|cpp\):'; then
    echo "check-layers: only src/screen/curses_* may include curses" >&2
    status=1
fi
[ "$status" = 0 ] && echo "check-layers: every include points down the layers; curses only in screen/curses_*"
exit "$status"

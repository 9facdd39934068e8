#!/bin/sh
# Fails when a file in src/ includes a header of a layer above its own. The
# layers, from the bottom: text <- screen <- forms <- app. Every library exports
# all of src/, so the compiler would not notice.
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

check text screen forms app
check screen forms app
check forms app
[ "$status" = 0 ] && echo "check-layers: every include points down the layers"
exit "$status"

#!/bin/sh
# What the compiler does not check of the layers (text and system side by side
# <- screen <- forms <- app). Each layer's library compiles with its own include
# root and those of the layers below (cmake/Layers.cmake), so an include up the
# layers in any .cpp fails to build, and the Layers.IncludeRoots tests show it.
# Left for this script:
#  - a header up the layers that no file of its own layer includes: it is only
#    ever compiled from above, where the include is found;
#  - a relative include ("../"), which reaches past the include roots;
#  - curses outside the curses terminal's own files (src/screen/curses_*).
set -eu
cd "$(dirname "$0")/../src"

status=0
check() { # check LAYER HIGHER-LAYER...
    layer=$1; shift
    for higher in "$@"; do
        if grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]([^>\"]*/)?$higher/" \
                -r --include='*.h' "$layer"; then
            echo "check-layers: src/$layer must not include src/$higher (above)" >&2
            status=1
        fi
    done
}

check text system screen forms app
check system text screen forms app
check screen forms app
check forms app

# Every include names its layer ("layer/file.h") or a file beside it, never a path up.
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]*\.\./' \
        -r --include='*.h' --include='*.cpp' .; then
    echo "check-layers: no relative include reaching up (\"../\"); name the layer" >&2
    status=1
fi

# Curses stays behind the terminal: only src/screen/curses_* may include it.
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<([a-z]*/)?(n?curses[a-z]*|term|terminfo)\.h>' \
        -r --include='*.h' --include='*.cpp' . | grep -v '^\./screen/curses_[a-z_]*\.\(h\|cpp\):'; then
    echo "check-layers: only src/screen/curses_* may include curses" >&2
    status=1
fi
[ "$status" = 0 ] && echo "check-layers: no header includes up the layers, no \"../\" include, curses only in screen/curses_*"
exit "$status"

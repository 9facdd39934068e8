#!/bin/sh
# clang-tidy over src/, tests/ and fuzz/ with the checks of .clang-tidy, every
# finding an error.
# It reads the compile database of a build folder (the first argument, build
# by default), so run it after make build. As root clang-tidy is installed
# when missing; otherwise this prints the apt-get line to run and fails.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}

if ! command -v clang-tidy >/dev/null 2>&1 || ! command -v run-clang-tidy >/dev/null 2>&1; then
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
        echo "Installing clang-tidy"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q >/dev/null
        apt-get install -y -q --no-install-recommends clang-tidy >/dev/null
    else
        echo "scripts/tidy.sh needs clang-tidy. Please run:" >&2
        echo "  sudo apt-get install clang-tidy" >&2
        exit 1
    fi
fi
if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy: no $build/compile_commands.json; run make build first" >&2
    exit 1
fi

# JOBS jobs (make passes its own), or one a core.
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
echo "clang-tidy over src/, tests/ and fuzz/ ($jobs jobs)"
# The last arguments pick the files of the database by path: the program's, its
# tests' and the fuzz targets' (which the test build compiles as corpus replays).
if run-clang-tidy -quiet -j "$jobs" -p "$build" "$PWD/src/" "$PWD/tests/" "$PWD/fuzz/" \
        >"$build/tidy.log" 2>&1; then
    echo "tidy: no findings"
else
    # The findings alone, without the colours this clang-tidy always adds.
    esc=$(printf '\033')
    sed "s/$esc\[[0-9;]*m//g" "$build/tidy.log" |
        grep -v '^clang-tidy\|warnings\? generated\.$\|^Suppressed \|^Use -header-filter' >&2 || true
    echo "tidy: findings above (all of the output: $build/tidy.log)" >&2
    exit 1
fi

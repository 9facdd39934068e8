#!/bin/sh
# Makes sure the tools and libraries the build needs are on this machine.
# As root it installs what is missing with apt-get; otherwise it prints the
# one apt-get line to run and fails.
set -eu

missing=""
need() { # need PACKAGE TEST...
    pkg=$1; shift
    if ! "$@" >/dev/null 2>&1; then missing="$missing $pkg"; fi
}
header() { [ -e "$1" ]; }
entry() { infocmp "$1"; }

need g++ command -v g++
need cmake command -v cmake
need make command -v make
need libncurses-dev header /usr/include/ncursesw/curses.h
need libgtest-dev header /usr/include/gtest/gtest.h
need tmux command -v tmux
need pkg-config command -v pkg-config
need bash-completion header /usr/share/bash-completion/bash_completion  # the completion's test
# libFuzzer's FuzzedDataProvider header, which the suite's replays of the fuzz
# corpora read their inputs through (clang itself is not needed for them).
provider() { ls /usr/lib/llvm-*/lib/clang/*/include/fuzzer/FuzzedDataProvider.h; }
need libclang-rt-dev provider
# The terminfo entries the terminal tests and the benchmark read. Both come
# with ncurses-base, which every Debian system has; before Debian 11 the tmux
# entry was in ncurses-term.
need ncurses-base entry xterm-256color
need ncurses-term entry tmux-256color

[ -z "$missing" ] && exit 0

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing ninja-build >/dev/null
    exit 0
fi

echo "Missing prerequisites. Please run:" >&2
echo "  sudo apt-get install$missing" >&2
exit 1

#!/bin/sh
# make package needs dpkg-deb (the .deb itself) and dpkg-shlibdeps (its
# dependencies), both in dpkg-dev, and file, by which cpack finds the programs
# whose libraries dpkg-shlibdeps reads (a minimal system has none). As root
# what is missing is installed; otherwise this prints the apt-get line to run
# and fails.
set -eu
missing=""
{ command -v dpkg-deb && command -v dpkg-shlibdeps; } >/dev/null 2>&1 || missing="$missing dpkg-dev"
command -v file >/dev/null 2>&1 || missing="$missing file"
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing what builds the .deb:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing >/dev/null
    exit 0
fi
echo "make package needs$missing. Please run:" >&2
echo "  sudo apt-get install$missing" >&2
exit 1

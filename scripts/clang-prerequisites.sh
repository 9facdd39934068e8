#!/bin/sh
# make test-clang builds with clang++. As root it is installed when missing;
# otherwise this prints the apt-get line to run and fails.
set -eu
command -v clang++ >/dev/null 2>&1 && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing clang, the second compiler"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    apt-get install -y -q --no-install-recommends clang >/dev/null
    exit 0
fi
echo "make test-clang needs clang++. Please run:" >&2
echo "  sudo apt-get install clang" >&2
exit 1

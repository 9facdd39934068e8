#!/bin/sh
# make package needs dpkg-deb (the .deb itself) and dpkg-shlibdeps (its
# dependencies), both in dpkg-dev. As root it is installed when missing;
# otherwise this prints the apt-get line to run and fails.
set -eu
command -v dpkg-deb >/dev/null 2>&1 && command -v dpkg-shlibdeps >/dev/null 2>&1 && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing dpkg-dev, which builds the .deb"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    apt-get install -y -q --no-install-recommends dpkg-dev >/dev/null
    exit 0
fi
echo "make package needs dpkg-dev. Please run:" >&2
echo "  sudo apt-get install dpkg-dev" >&2
exit 1

#!/bin/sh
# The benchmark's peer is dialog. As root it is installed when missing; otherwise the
# benchmark runs without it and says so.
command -v dialog >/dev/null 2>&1 && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing dialog, the benchmark's peer"
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q --no-install-recommends dialog >/dev/null 2>&1 ||
        { apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends dialog >/dev/null; } ||
        echo "Could not install dialog; measuring without it"
else
    echo "dialog is not installed (sudo apt-get install dialog); measuring without it"
fi
exit 0

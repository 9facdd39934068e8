#!/bin/sh
# make uninstall: removes the files that make install listed in LIST, and the
# program's documentation folder once it is empty. A file that an installed
# package owns stays (installing the .deb over make install's files makes
# them the package's), so the package is never broken behind dpkg's back.
# The folders listed in DIRS (those make install made) go too once empty.
# Usage: scripts/uninstall.sh LIST [DIRS]
set -eu
list=$1
dirs=${2:-}
# Nothing installed by make install is no error: what uninstall is for holds
# already (after the .deb alone, say, which dpkg removes).
if [ ! -f "$list" ]; then
    echo "nothing to uninstall: $list is missing (make install writes it)"
    exit 0
fi

owned_by_package() {
    command -v dpkg-query >/dev/null 2>&1 && dpkg-query -S "$1" >/dev/null 2>&1
}

kept=0
# cmake ends the list without a line feed.
while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    # Removed already (the .deb purged over it, say): nothing to do, and said so.
    if [ ! -e "$file" ] && [ ! -L "$file" ]; then
        echo "already gone: $file"
        continue
    fi
    if owned_by_package "$file"; then
        echo "kept $file: it belongs to an installed package" >&2
        kept=1
        continue
    fi
    echo "removing $file"
    rm -f -- "$file"
done < "$list"
# The documentation folder is the program's own; the others are shared.
sed -n 's|/copyright$||p' "$list" | while IFS= read -r dir || [ -n "$dir" ]; do
    rmdir --ignore-fail-on-non-empty -- "$dir" 2>/dev/null || true
done
# Deepest first, so a folder's own empty folders are gone before it.
if [ -n "$dirs" ] && [ -f "$dirs" ]; then
    LC_ALL=C sort -r "$dirs" | while IFS= read -r dir || [ -n "$dir" ]; do
        [ -n "$dir" ] && rmdir -- "$dir" 2>/dev/null && echo "removing $dir/"
    done || true
fi
# The lists stay while anything of them is left, so a later uninstall still knows.
[ "$kept" = 1 ] || rm -f -- "$list" ${dirs:+"$dirs"}

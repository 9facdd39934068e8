#!/bin/sh
# make uninstall: removes the files that make install listed in LIST, and the
# program's documentation folder once it is empty. A file that an installed
# package owns stays (installing the .deb over make install's files makes
# them the package's), so the package is never broken behind dpkg's back.
# Usage: scripts/uninstall.sh LIST
set -eu
list=$1
if [ ! -f "$list" ]; then
    echo "nothing to uninstall: $list is missing (make install writes it)" >&2
    exit 1
fi

owned_by_package() {
    command -v dpkg-query >/dev/null 2>&1 && dpkg-query -S "$1" >/dev/null 2>&1
}

kept=0
# cmake ends the list without a line feed.
while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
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
# The list stays while anything of it is left, so a later uninstall still knows.
[ "$kept" = 1 ] || rm -f -- "$list"

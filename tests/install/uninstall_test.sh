#!/bin/sh
# make uninstall's script on a staged install: the listed files go, and of the
# folders only those make install listed as made by it, once empty; a folder
# that was there before stays, even empty. Usage: uninstall_test.sh UNINSTALL
set -u
uninstall=$1
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
stage=$scratch/stage
failed=0
fail() { echo "FAIL: $*"; failed=1; }

mkdir -p "$stage/bin" "$stage/share/doc/brelta" "$stage/share/bash-completion/completions" \
    "$stage/share/man/man1"
touch "$stage/bin/brelta" "$stage/share/doc/brelta/copyright" \
    "$stage/share/bash-completion/completions/brelta" "$stage/share/man/man1/brelta.1.gz" \
    "$stage/share/man/man1/other.1.gz"
# cmake ends the list without a line feed.
printf '%s\n%s\n%s\n%s' "$stage/bin/brelta" "$stage/share/doc/brelta/copyright" \
    "$stage/share/bash-completion/completions/brelta" "$stage/share/man/man1/brelta.1.gz" \
    > "$scratch/files"
# bin was there before the install (not listed); man1 was made but holds another file now.
printf '%s\n' "$stage/share" "$stage/share/bash-completion" "$stage/share/bash-completion/completions" \
    "$stage/share/doc" "$stage/share/doc/brelta" "$stage/share/man" "$stage/share/man/man1" \
    > "$scratch/dirs"

# One listed file is gone already, as after the package was purged.
rm "$stage/share/bash-completion/completions/brelta"

sh "$uninstall" "$scratch/files" "$scratch/dirs" > "$scratch/out" 2>&1 || fail "exit status $?: $(cat "$scratch/out")"
gone=$stage/share/bash-completion/completions/brelta
grep -qxF "already gone: $gone" "$scratch/out" || fail "no 'already gone' for $gone: $(cat "$scratch/out")"
if grep -qxF "removing $gone" "$scratch/out"; then fail "said it removed $gone"; fi
grep -qxF "removing $stage/bin/brelta" "$scratch/out" || fail "no 'removing': $(cat "$scratch/out")"
left=$(cd "$stage" && find . | LC_ALL=C sort | paste -sd ' ' -)
[ "$left" = ". ./bin ./share ./share/man ./share/man/man1 ./share/man/man1/other.1.gz" ] ||
    fail "left: $left"
if [ -e "$scratch/files" ] || [ -e "$scratch/dirs" ]; then fail "the lists stay after a full uninstall"; fi

# Without a list there is nothing to do, and it says so without failing.
sh "$uninstall" "$scratch/files" "$scratch/dirs" > "$scratch/out" 2>&1 || fail "no list, exit status $?"
grep -q 'nothing to uninstall' "$scratch/out" || fail "no list: $(cat "$scratch/out")"
exit "$failed"

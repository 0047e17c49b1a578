#!/usr/bin/env bash
# Installs the build into two scratch prefixes, one of them holding an empty bin/ and a folder
# of its own already, and takes each out again with the uninstall script that it left: each
# prefix must then be exactly as it was, the other's install in the build tree's manifest
# notwithstanding. A file put into an installed folder afterwards keeps that folder.
#   uninstall_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "$*" >&2; status=1; }
# Every entry below the scratch folder, with its kind and mode (GNU find's -printf '%y %m %p').
tree() {
    (cd "$scratch" && perl -MFile::Find -e 'find({ no_chdir => 1, wanted => sub {
        my @status = lstat;
        printf "%s %o %s\n", -l _ ? "l" : -d _ ? "d" : "f", $status[2] & 07777, $File::Find::name } }, ".")' | sort)
}

lived_in="$scratch/lived in"
mkdir -p "$lived_in/bin" "$lived_in/share/applications"
echo mine > "$lived_in/share/applications/other.desktop"
fresh="$scratch/fresh/prefix"
before=$(tree)

cmake --install "$build_dir" --prefix "$lived_in" > /dev/null
# The later install rewrites the build tree's install_manifest.txt.
cmake --install "$build_dir" --prefix "$fresh" > /dev/null
for prefix in "$lived_in" "$fresh"; do
    [[ -x $prefix/libexec/zelvane/uninstall ]] || fail "$prefix: no uninstall script"
done
"$lived_in/libexec/zelvane/uninstall" || fail "uninstall of $lived_in: exit status $?"
# Started as sh starts it, from a folder that is neither the prefix's nor the script's.
(cd "$scratch" && sh fresh/prefix/libexec/zelvane/uninstall) || fail "uninstall of $fresh: exit status $?"
after=$(tree)
[[ $after == "$before" ]] || { fail "the prefixes differ from before the installs:"; diff <(echo "$before") <(echo "$after") >&2 || true; }

# A folder of the install that holds something else by then stays, with that; the script says so.
cmake --install "$build_dir" --prefix "$fresh" > /dev/null
echo notes > "$fresh/share/zelvane/notes.txt"
uninstall_status=0
"$fresh/libexec/zelvane/uninstall" 2> "$scratch/err" || uninstall_status=$?
[[ $uninstall_status != 0 ]] || fail "uninstall with a file of the user's: exit status 0"
grep -qF "$fresh/share/zelvane holds more than Zelvane put there" "$scratch/err" ||
    fail "uninstall does not say which folder stays: $(cat "$scratch/err")"
left=$(cd "$scratch/fresh" && find . -type f)
[[ $left == ./prefix/share/zelvane/notes.txt ]] || fail "left after uninstall besides the user's file: $left"
exit $status

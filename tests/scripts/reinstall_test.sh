#!/bin/sh
# Upgrading by installing again, and the prefixes an install must refuse:
# - each scratch prefix, installed three times and then taken out by its uninstall script, is as
#   it was before: one that was lived in already (an empty folder of its own among the rest), and
#   one that the install made with a parent of it; the latter first installed as an earlier
#   version would have, with its older record and a file that later versions no longer install;
#   and one named relative to the working folder;
# - a record's entry that names anything outside the prefix is left alone, and said;
# - a prefix or a DESTDIR whose name holds a line break, ';', '[', ']' or '\' is refused before
#   anything is copied; a prefix moved to such a name afterwards is not the one its record names,
#   and its uninstall removes nothing, not even the files of the folder its name seems to hold
#   after the line break;
# - an install staged with DESTDIR leaves neither the uninstall script nor its record.
#   reinstall_test.sh BUILD_DIR
set -eu
build_dir=$1
scratch=$(mktemp -d)
status=0
fail() {
    printf '%s\n' "$*" >&2
    status=1
}
newline='
'
# Every entry below the scratch folder, with its kind and mode.
tree() {
    (cd "$scratch" && find . -exec sh -c 'for entry; do
        printf "%s %s\n" "$(ls -ldq -- "$entry" | cut -c1-10)" "$entry"; done' sh {} +) | LC_ALL=C sort
}
# Fails, showing the differences, unless the scratch folder is as tree() found it into $1.
same_tree() {
    tree > "$scratch.now"
    diff "$1" "$scratch.now" > "$scratch.diff" || fail "$2: the scratch folder differs from before:$newline$(cat "$scratch.diff")"
    rm -f "$scratch.now" "$scratch.diff"
}
install_into() {
    cmake --install "$build_dir" --prefix "$1" > /dev/null 2> "$scratch.err"
}
trap 'rm -rf "$scratch" "$scratch.before" "$scratch.now" "$scratch.diff" "$scratch.err"' EXIT

lived_in=$scratch/lived\ in
mkdir -p "$lived_in/bin" "$lived_in/share/applications" "$lived_in/share/empty"
echo mine > "$lived_in/share/applications/other.desktop"
fresh=$scratch/fresh/prefix
tree > "$scratch.before"

install_into "$lived_in" || fail "install into $lived_in: $(cat "$scratch.err")"
install_into "$fresh" || fail "install into $fresh: $(cat "$scratch.err")"
# The earlier version's record named the prefix by an empty name and the folders above it with a
# slash at the end; it installed a file and a folder that this one does not.
record=$fresh/libexec/zelvane/installed
mkdir "$fresh/share/zelvane/retired"
echo old > "$fresh/share/zelvane/retired/topic.txt"
{
    echo "file share/zelvane/retired/topic.txt"
    sed -e 's|^folder \.$|folder |' -e 's|^folder \.\.$|folder ../|' "$record"
    echo "folder share/zelvane/retired"
} > "$record.earlier"
mv "$record.earlier" "$record"
for round in 2 3; do
    for prefix in "$lived_in" "$fresh"; do
        install_into "$prefix" || fail "install $round into $prefix: $(cat "$scratch.err")"
    done
done
"$lived_in/libexec/zelvane/uninstall" || fail "uninstall of $lived_in: exit status $?"
# Started as sh starts it, from a folder that is neither the prefix's nor the script's.
(cd "$scratch" && sh fresh/prefix/libexec/zelvane/uninstall) || fail "uninstall of $fresh: exit status $?"
same_tree "$scratch.before" "after three installs and an uninstall"
# A relative prefix is taken from the working folder.
(cd "$scratch" && install_into relative/prefix) || fail "install into relative/prefix: $(cat "$scratch.err")"
[ -x "$scratch/relative/prefix/bin/zelvane" ] || fail "install into relative/prefix: no $scratch/relative/prefix/bin/zelvane"
"$scratch/relative/prefix/libexec/zelvane/uninstall" || fail "uninstall of relative/prefix: exit status $?"
same_tree "$scratch.before" "after an install into a relative prefix and an uninstall"

# Entries of a record that lead out of the prefix name what the install cannot have put there.
install_into "$fresh" || fail "install into $fresh: $(cat "$scratch.err")"
echo mine > "$scratch/fresh/outside.txt"
mkdir "$scratch/fresh/sibling"
# With the outside file's own checksum, so that only where it lies can keep it.
sum=$(cksum < "$scratch/fresh/outside.txt")
for entry in "file $sum ../outside.txt" "file $sum $scratch/fresh/outside.txt" "file $sum share/../../outside.txt" \
             "folder ../sibling" "folder $scratch/fresh/sibling" "folder ../../fresh/sibling"; do
    printf '%s\n' "$entry" >> "$fresh/libexec/zelvane/installed"
done
uninstall_status=0
"$fresh/libexec/zelvane/uninstall" 2> "$scratch.err" || uninstall_status=$?
[ "$uninstall_status" != 0 ] || fail "uninstall with entries outside the prefix: exit status 0"
grep -qF "the record names ../outside.txt, which is not inside" "$scratch.err" ||
    fail "uninstall does not say which entry it left alone: $(cat "$scratch.err")"
{ [ -f "$scratch/fresh/outside.txt" ] && [ -d "$scratch/fresh/sibling" ]; } ||
    fail "uninstall removed what the record names outside the prefix"
[ ! -e "$fresh" ] || fail "uninstall left $fresh"
rm -rf "$scratch/fresh/outside.txt" "$scratch/fresh/sibling"

# A user's own files where the part of the name after a line break points.
victim=$scratch/t/victim
mkdir -p "$victim/bin" "$victim/share/zelvane/lessons"
echo mine > "$victim/bin/zelvane"
echo mine > "$victim/share/zelvane/lessons/print.txt"
tree > "$scratch.before"
# A backslash would be taken for a folder separator: back\slash installed into back/slash, and
# names/\ into names/ itself.
for prefix in "$scratch/t/nl$newline$victim" "$scratch/t/semi;colon/prefix" "$scratch/t/bracket[/prefix" \
              "$scratch/t/bracket]/prefix" "$scratch/t/back\\slash" "$scratch/t/names/\\"; do
    install_status=0
    install_into "$prefix" || install_status=$?
    [ "$install_status" != 0 ] || fail "install into '$prefix': exit status 0"
    grep -q "^ *zelvane: nothing was installed: the prefix holds " "$scratch.err" ||
        fail "install into '$prefix' does not say why it is refused: $(cat "$scratch.err")"
    same_tree "$scratch.before" "refused install into '$prefix'"
done
for destdir in "$scratch/t/stage$newline$victim" "$scratch/t/stage;d" "$scratch/t/back\\stage"; do
    install_status=0
    DESTDIR=$destdir install_into "$scratch/final" || install_status=$?
    [ "$install_status" != 0 ] || fail "install with DESTDIR '$destdir': exit status 0"
    grep -q "^ *zelvane: nothing was installed: DESTDIR holds " "$scratch.err" ||
        fail "install with DESTDIR '$destdir' does not say why it is refused: $(cat "$scratch.err")"
    same_tree "$scratch.before" "refused install with DESTDIR '$destdir'"
done
# Installed under a plain name and moved to the other afterwards, the prefix is no longer the one
# its record names: nothing is removed, neither there nor where its name seems to point.
moved=$scratch/t/nl$newline$victim
install_into "$scratch/t/nl" || fail "install into $scratch/t/nl: $(cat "$scratch.err")"
mkdir -p "${moved%/*}"
mv "$scratch/t/nl" "$moved"
tree > "$scratch.moved"
uninstall_status=0
"$moved/libexec/zelvane/uninstall" 2> "$scratch.err" || uninstall_status=$?
[ "$uninstall_status" != 0 ] || fail "uninstall of the moved prefix: exit status 0"
grep -qF "is not the record of the install it names: nothing was removed" "$scratch.err" ||
    fail "uninstall of the moved prefix does not say why it removes nothing: $(cat "$scratch.err")"
same_tree "$scratch.moved" "uninstall of a prefix moved to a name that holds a line break"
rm -rf "$scratch/t/nl$newline" "$scratch.moved"
same_tree "$scratch.before" "a prefix whose name holds a line break, removed"

# A staged install is the package manager's to take out. Its prefix lies in the scratch folder
# too, so that nothing is written outside it, whatever the install does.
DESTDIR=$scratch/stage install_into "$scratch/final" || fail "install with DESTDIR: $(cat "$scratch.err")"
staged=$scratch/stage$scratch/final/libexec/zelvane
[ -x "$staged/zelvane" ] || fail "install with DESTDIR: no program in $staged"
for file in uninstall installed; do
    [ ! -e "$staged/$file" ] || fail "install with DESTDIR: $file was installed"
done
[ ! -e "$scratch/final" ] || fail "install with DESTDIR wrote into the final prefix"
exit $status

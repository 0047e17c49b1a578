#!/usr/bin/env bash
# Installs and uninstalls where folders of the prefix are symbolic links, as when ~/.local/bin is
# kept as ~/bin or ~/.local/libexec elsewhere. In each case the installed command answers
# --version and --help, and the uninstall takes out what the install put there and nothing of the
# user's: every file outside the prefix is as it was, no folder is removed through a link, and the
# uninstall names the folders it leaves.
#   install_links_test.sh BUILD_DIR VERSION
set -euo pipefail
build_dir=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "$*" >&2; status=1; }
# Every entry below the scratch folder with its kind, and a file's contents or a link's target.
tree() {
    (cd "$scratch" && find . -path ./err -prune -o -print | while IFS= read -r entry; do
        if [[ -L $entry ]]; then
            echo "link $entry -> $(readlink "$entry")"
        elif [[ -d $entry ]]; then
            echo "folder $entry"
        else
            echo "file $entry: $(cksum < "$entry")"
        fi
    done) | LC_ALL=C sort
}

# The user's own folders: one laid out as a prefix, with files named as the install's are, and a
# bin of their own.
user_folders() {
    mkdir -p "$scratch/user/bin" "$scratch/user/share/zelvane/lessons" "$scratch/user/libexec" "$scratch/home/bin"
    echo "my own script" > "$scratch/user/bin/zelvane"
    echo "my own notes" > "$scratch/user/share/zelvane/lessons/print.txt"
    echo "my own tool" > "$scratch/home/bin/tool"
}

# Each case: the folder of the prefix that is a link, the user's folder it leads to, whether it is
# made before the install or after it (replacing what the install made), and the folders that the
# install made and that stay, reached through the link, which the uninstall must name.
#   name | link in the prefix | its target | made | folders that stay
cases=(
    "linked bin|bin|home/bin|before|"
    "linked libexec|libexec|user/libexec|before|libexec/zelvane"
    "share/zelvane replaced by a link|share/zelvane|user/share/zelvane|after|share/zelvane/lessons share/zelvane"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name link target when stays <<< "$case"
    rm -rf "${scratch:?}"/*
    prefix=$scratch/prefix
    user_folders
    mkdir -p "$prefix/$(dirname "$link")"
    [[ $when == after ]] || ln -s "$scratch/$target" "$prefix/$link"
    # What must be left: the tree before the install, with the link, and the folders that stay.
    expected=$(tree)
    cmake --install "$build_dir" --prefix "$prefix" > /dev/null || { fail "$name: the install failed"; continue; }
    if [[ $when == after ]]; then
        rm -rf "${prefix:?}/$link"
        ln -s "$scratch/$target" "$prefix/$link"
        expected+=$'\n'"link ./prefix/$link -> $scratch/$target"
    else
        for folder in $stays; do
            expected+=$'\n'"folder ./$target/${folder#"$link"/}"
        done
    fi
    expected=$(LC_ALL=C sort <<< "$expected")
    [[ $("$prefix/bin/zelvane" --version 2>&1) == "zelvane $version" ]] ||
        fail "$name: zelvane --version: $("$prefix/bin/zelvane" --version 2>&1)"
    help=$("$prefix/bin/zelvane" --help 2>&1) || true
    [[ $when == after || ($help == *$'\n'"  $prefix/share/zelvane/lessons"$'\n'* && $help != *"are missing"*) ]] ||
        fail "$name: zelvane --help does not name the installed documents: $help"
    uninstall_status=0
    "$prefix/libexec/zelvane/uninstall" 2> "$scratch/err" || uninstall_status=$?
    after=$(tree)
    [[ $after == "$expected" ]] || fail "$name: after the uninstall:"$'\n'"$(diff <(echo "$expected") <(echo "$after"))"
    for folder in $stays; do
        grep -qF "$prefix/$folder " "$scratch/err" || fail "$name: the uninstall does not say that $folder stays: $(cat "$scratch/err")"
    done
    [[ -z $stays || $uninstall_status != 0 ]] || fail "$name: the uninstall left folders and ended with 0"
    [[ -n $stays || $uninstall_status == 0 ]] || fail "$name: the uninstall ended with $uninstall_status: $(cat "$scratch/err")"
done
exit $status

#!/usr/bin/env bash
# Absolute install folders, as rpmbuild passes them (-DCMAKE_INSTALL_LIBEXECDIR=%{_libexecdir}):
# configured so in a scratch build, the program installed into its prefix and staged with DESTDIR
# answers --version and names its documents, there, in --help; the prefix install is taken out
# again by its uninstaller. The installs into another prefix than the one configured are the
# other install tests'.
#   absolute_folders_test.sh SOURCE_DIR VERSION GENERATOR
set -euo pipefail
source_dir=$1
version=$2
generator=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "$*" >&2; status=1; }

prefix="$scratch/o pt"
cmake -S "$source_dir" -B "$scratch/build" -G "$generator" -DCMAKE_BUILD_TYPE=Release -DZELVANE_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBEXECDIR="$prefix/libexec" -DCMAKE_INSTALL_DATADIR="$prefix/share" \
    > "$scratch/log" 2>&1 || { cat "$scratch/log" >&2; exit 1; }
cmake --build "$scratch/build" --target zelvane > "$scratch/log" 2>&1 || { cat "$scratch/log" >&2; exit 1; }

# $1: the root the install was put under ("" for none).
check_command() {
    local where=$1$prefix label=${1:+staged with DESTDIR}
    label=${label:-installed into its prefix}
    [[ $("$where/bin/zelvane" --version 2>&1) == "zelvane $version" ]] ||
        fail "$label: zelvane --version: $("$where/bin/zelvane" --version 2>&1)"
    local help
    help=$("$where/bin/zelvane" --help 2>&1) || true
    [[ $help == *$'\n'"  $where/share/zelvane/lessons"$'\n'* && $help != *"are missing"* ]] ||
        fail "$label: zelvane --help does not name the installed documents: $help"
}

cmake --install "$scratch/build" > /dev/null
check_command ""
"$prefix/libexec/zelvane/uninstall" || fail "uninstall: exit status $?"
[[ ! -e $prefix ]] || fail "uninstall left $(cd "$prefix" && find .)"
DESTDIR=$scratch/stage cmake --install "$scratch/build" > /dev/null
check_command "$scratch/stage"
exit $status

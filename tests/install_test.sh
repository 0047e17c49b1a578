#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that everything a user needs arrives.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" > /dev/null
status=0
check() { [[ -f $prefix/$1 ]] || { echo "missing after install: $1" >&2; status=1; }; }
[[ -x $prefix/bin/zelvane ]] || { echo "missing after install: bin/zelvane" >&2; status=1; }
for document in python print objects_operators modules functions lists_dictionaries while_if; do
    check "share/zelvane/lessons/$document.txt"
done
check share/man/man1/zelvane.1
exit $status

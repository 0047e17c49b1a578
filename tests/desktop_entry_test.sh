#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the app-menu entry: the entry, its
# metainfo and its icon arrive under one id, and the entry starts, in a terminal, a command that
# the same install put in bin/.
#   desktop_entry_test.sh BUILD_DIR APP_ID
set -euo pipefail
build_dir=$1
id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" > /dev/null

entry=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml
for file in "$entry" "$metainfo" "share/icons/hicolor/scalable/apps/$id.svg"; do
    [[ -f $prefix/$file ]] || { echo "missing after install: $file" >&2; exit 1; }
done

status=0
fail() { echo "$*" >&2; status=1; }
value() { sed -n "s/^$1=//p" "$prefix/$entry"; }
read -r command _ <<< "$(value Exec)"
[[ -n $command && $command != */* && -f $prefix/bin/$command && -x $prefix/bin/$command ]] ||
    fail "$entry: Exec=$(value Exec) names no command installed in bin/"
[[ $(value Terminal) == true ]] || fail "$entry: Terminal=$(value Terminal), not true"
[[ $(value Icon) == "$id" ]] || fail "$entry: Icon=$(value Icon), not the installed icon $id"
grep -qF "<id>$id</id>" "$prefix/$metainfo" || fail "$metainfo: its id is not $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/$metainfo" ||
    fail "$metainfo: it launches no $id.desktop"
grep -qF "<binary>$command</binary>" "$prefix/$metainfo" || fail "$metainfo: it provides no binary $command"
exit $status

#!/usr/bin/env bash
# Builds a package from the build tree and checks what it holds.
#   package_test.sh deb|zip BUILD_DIR VERSION CPACK
# deb: the file list, the control fields, the change log's version, and lintian without errors.
# zip: one folder with the program, the lesson documents beside it, a README.txt and the
# licence; every text with CRLF line ends, for Notepad, and otherwise as in the sources.
set -euo pipefail
# shellcheck source=script_helpers.sh
. "$(dirname "$0")/script_helpers.sh"
kind=$1
build_dir=$2
version=$3
cpack=$4
skip() { echo "skipped: $*"; exit 77; }
case $kind in
deb) for tool in dpkg-deb dpkg-parsechangelog lintian; do
         command -v "$tool" > /dev/null || skip "$tool is not installed"
     done ;;
zip) command -v unzip > /dev/null || skip "unzip is not installed" ;;
*) echo "unknown kind of package: $kind" >&2; exit 2 ;;
esac
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
generator=$(printf %s "$kind" | tr '[:lower:]' '[:upper:]')
"$cpack" -G "$generator" --config "$build_dir/CPackConfig.cmake" -B "$scratch" > "$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; exit 1; }
shopt -s nullglob
packages=("$scratch"/*."$kind")
[[ ${#packages[@]} == 1 ]] || { echo "cpack made ${#packages[@]} .$kind files" >&2; exit 1; }
package=${packages[0]}
status=0
fail() { echo "$*" >&2; status=1; }
same() { # label expected actual
    [[ $2 == "$3" ]] || { fail "$1 differs:"; diff <(echo "$2") <(echo "$3") >&2 || true; }
}
# The lesson documents, as the build read them from the program's lesson table.
documents=()
lines_of documents "$build_dir/lesson_documents.txt"

if [[ $kind == zip ]]; then
    folder=zelvane-$version-win64
    expected=$(for name in "${documents[@]}" README.txt LICENSE.txt LICENSE-Unicode.txt zelvane.exe; do echo "$folder/$name"; done)
    expected=$(sort <<< "$expected")
    same "the zip's files" "$expected" "$(unzip -Z1 "$package" | grep -v '/$' | sort)"
    sources=$(dirname "$0")/../..
    while read -r text; do
        name=${text##*/}
        unzip -p "$package" "$text" > "$scratch/$name"
        [[ -s $scratch/$name ]] || fail "$name is empty"
        perl -ne 'exit 1 unless /\r\n\z/ && !/\r.*\r\n\z/' "$scratch/$name" || fail "$name has a line not ended by CRLF"
        case $name in
        README.txt) continue ;;  # filled in with the version
        LICENSE.txt) source=$sources/LICENSE ;;
        LICENSE-Unicode.txt) source=$build_dir/licences/Unicode-DFS-2016.txt ;;
        *) source=$sources/lessons/$name ;;
        esac
        cmp -s <(tr -d '\r' < "$scratch/$name") "$source" || fail "$name differs from $source in more than its line ends"
    done < <(unzip -Z1 "$package" | grep '\.txt$')
    exit $status
fi

# Where every file of the installed package lies.
expected=$(cat <<LIST
./usr/bin/zelvane
./usr/libexec/zelvane/zelvane
./usr/share/applications/io.github.zelvane.Zelvane.desktop
./usr/share/doc/zelvane/changelog.Debian.gz
./usr/share/doc/zelvane/copyright
./usr/share/icons/hicolor/scalable/apps/io.github.zelvane.Zelvane.svg
./usr/share/man/man1/zelvane.1.gz
./usr/share/metainfo/io.github.zelvane.Zelvane.metainfo.xml
$(printf './usr/share/zelvane/lessons/%s\n' "${documents[@]}" | sort)
LIST
)
same "the package's files" "$expected" "$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sort)"
field() { dpkg-deb -f "$package" "$1"; }
same Section education "$(field Section)"
same Recommends xdg-utils "$(field Recommends)"
# Loaded once a terminal is found, the line editor is no library that shlibdeps could see.
[[ $(field Depends) == *libedit* ]] || fail "Depends does not name the line editor's library: $(field Depends)"
[[ $(field Maintainer) =~ ^[^\<\>]+\ \<[^@\<\>\ ]+@[^@\<\>\ ]+\>$ ]] || fail "Maintainer is not Name <address>: $(field Maintainer)"
[[ $(field Description | wc -l) -gt 2 ]] || fail "the description has no extended part"
[[ $(field Version) == "$version"-* ]] || fail "package version $(field Version) is not of $version"
changelog=$(dirname "$0")/../../packaging/debian/changelog
same "the change log's latest version" "$(field Version)" "$(dpkg-parsechangelog -l "$changelog" -S Version)"
# Every finding is shown; only errors fail.
lintian_status=0
lintian --fail-on error "$package" > "$scratch/lintian" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$scratch/lintian" || true
[[ $lintian_status == 0 ]] || fail "lintian found errors (exit status $lintian_status)"
exit $status

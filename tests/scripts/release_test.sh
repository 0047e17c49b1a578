#!/bin/sh
# The release's version and date, as every file that states them gives them: NEWS's first
# heading names project()'s version; the manual page's .TH line, the metainfo's newest release
# and the Debian change log's newest entry give that version with NEWS's date, whatever day the
# build was made; --version prints it.
#   release_test.sh VERSION SOURCE_DIR BUILD_DIR PROGRAM METAINFO
set -u
version=$1
source_dir=$2
build_dir=$3
program=$4
metainfo=$5
status=0
fail() {
    printf '%s\n' "$*" >&2
    status=1
}

heading=$(grep -m 1 -E '^Zelvane [0-9.]+, [0-9]+-[0-9]+-[0-9]+$' "$source_dir/NEWS")
date=${heading#*, }
[ "$heading" = "Zelvane $version, $date" ] || fail "NEWS: its first heading is '$heading', not for $version"
month=$(LC_ALL=C date -u -d "$date" '+%B %Y')
th=$(head -n 1 "$build_dir/packaging/manual/zelvane.1")
[ "$th" = ".TH ZELVANE 1 \"$month\" \"Zelvane $version\" \"User Commands\"" ] ||
    fail "the manual page: $th, not for $version of $month"
release=$(grep -m 1 '<release ' "$metainfo" | sed 's/^ *//')
[ "$release" = "<release version=\"$version\" date=\"$date\"/>" ] ||
    fail "$metainfo: its newest release is $release, not $version of $date"
changelog=$source_dir/packaging/debian/changelog
deb_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
deb_date=$(date -u -d "@$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" +%F)
{ [ "${deb_version%-*}" = "$version" ] && [ "$deb_date" = "$date" ]; } ||
    fail "$changelog: its newest entry is $deb_version of $deb_date, not $version of $date"
answer=$("$program" --version)
[ "$answer" = "zelvane $version" ] || fail "--version: $answer"
exit $status

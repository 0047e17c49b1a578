#!/usr/bin/env bash
# The package preset built in two build folders of different paths, each packed as a .deb and a
# tarball with the same SOURCE_DATE_EPOCH: each package must be the same bytes from both, as
# distributions that rebuild packages to check them expect. A difference is shown member by member.
# Neither build has the tests, which the preset turns off by BUILD_TESTING.
#   reproducible_package_test.sh SOURCE_DIR CPACK
set -euo pipefail
source_dir=$1
cpack=$2
command -v dpkg-deb > /dev/null || { echo "skipped: dpkg-deb is not installed" >&2; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SOURCE_DATE_EPOCH=1766275200
status=0
fail() { echo "$*" >&2; status=1; }

builds=("$scratch/one" "$scratch/a much/longer path/two")
for build in "${builds[@]}"; do
    { cmake -S "$source_dir" --preset package -B "$build" && cmake --build "$build" &&
        "$cpack" -G "DEB;TGZ" --config "$build/CPackConfig.cmake" -B "$build/packages"; } > "$scratch/log" 2>&1 ||
        { cat "$scratch/log" >&2; exit 1; }
    # The preset sets BUILD_TESTING=OFF, as distributions' CMake macros do.
    [[ ! -e $build/tests ]] || fail "BUILD_TESTING=OFF: the tests were configured in $build"
done
# What each package holds, file by file with its checksum, and the .deb's control files.
contents() {
    case $1 in
    *.deb)
        dpkg-deb -I "$1"
        dpkg-deb --fsys-tarfile "$1" | tar -tv
        mkdir -p "$scratch/x" && dpkg-deb -x "$1" "$scratch/x"
        ;;
    *) tar -tvzf "$1" && mkdir -p "$scratch/x" && tar -xzf "$1" -C "$scratch/x" ;;
    esac
    (cd "$scratch/x" && find . -type f -exec cksum {} + | sort -k 3)
    rm -rf "$scratch/x"
}
for package in "${builds[0]}"/packages/*.deb "${builds[0]}"/packages/*.tar.gz; do
    name=${package##*/}
    other=${builds[1]}/packages/$name
    [[ -f $other ]] || { fail "$name: made in one build folder only"; continue; }
    cmp -s "$package" "$other" && continue
    fail "$name differs between the build folders:"
    diff <(contents "$package") <(contents "$other") >&2 || true
done
exit $status

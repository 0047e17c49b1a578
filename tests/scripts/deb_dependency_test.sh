#!/bin/sh
# Packages made where the build found no Debian package holding libedit to depend on: cpack
# refuses the .deb, saying why, and makes the other kinds of package as ever.
#   deb_dependency_test.sh CPACK BUILD_DIR
set -u
cpack=$1
build_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "$*" >&2; status=1; }
# package GENERATOR: cpack's status, making that kind of package without a dependency on libedit.
package() {
    "$cpack" -G "$1" --config "$build_dir/CPackConfig.cmake" -B "$scratch/$1" -D CPACK_DEBIAN_PACKAGE_DEPENDS= \
        > "$scratch/$1.log" 2>&1
}

if package DEB; then
    fail "the .deb was made without a dependency on libedit"
elif ! grep -q 'would not depend on libedit' "$scratch/DEB.log"; then
    cat "$scratch/DEB.log" >&2
    fail "the .deb was refused for another reason"
fi
set -- "$scratch"/DEB/*.deb
[ ! -e "$1" ] || fail "a .deb was left: $1"

package TGZ || { cat "$scratch/TGZ.log" >&2; fail "the .tar.gz was refused"; }
set -- "$scratch"/TGZ/*.tar.gz
[ -f "$1" ] || fail "no .tar.gz was made"
exit $status

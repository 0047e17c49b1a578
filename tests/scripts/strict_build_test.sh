#!/bin/sh
# Configures the sources afresh, into scratch folders, as other CIs and packagers do, with CI=true
# in the environment: cmake --preset default makes no warning an error, and cmake --preset windows
# where wine is missing still configures, its tests that need wine left out. Then with
# ZELVANE_STRICT=ON, as this project's own CI configures: warnings are errors, and the missing wine
# fails the configuration.
#   strict_build_test.sh CMAKE SOURCE_DIR WINDOWS_TOOLCHAIN_FILE
set -u
cmake=$1
source_dir=$2
toolchain=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "$*" >&2; status=1; }

# configure NAME STRICT(ON, or empty for unset) CMAKE_ARGUMENTS...: the configuration's status.
configure() {
    name=$1
    strict=$2
    shift 2
    (
        # As dpkg-buildpackage runs the tests: with the distribution's flags for the host's
        # compiler in the environment, which are not the cross-compiler's (-Wl,-z,relro).
        unset ZELVANE_STRICT CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
        [ -z "$strict" ] || { ZELVANE_STRICT=$strict && export ZELVANE_STRICT; }
        CI=true "$cmake" -S "$source_dir" -B "$scratch/$name" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" \
            > "$scratch/$name.log" 2>&1
    )
}
warnings_fail() { grep -q -- '-Werror' "$scratch/$1/compile_commands.json"; }

configure native '' --preset default || { cat "$scratch/native.log" >&2; fail "CI=true: the configuration failed"; }
{ [ -f "$scratch/native/compile_commands.json" ] && ! warnings_fail native; } ||
    fail "CI=true: warnings are errors"
configure native-strict ON --preset default || { cat "$scratch/native-strict.log" >&2; fail "ZELVANE_STRICT=ON: the configuration failed"; }
{ [ -f "$scratch/native-strict/compile_commands.json" ] && warnings_fail native-strict; } ||
    fail "ZELVANE_STRICT=ON: warnings are not errors"

compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER \([^ )]*\))$/\1/p' "$toolchain")
if ! command -v "$compiler" > /dev/null 2>&1; then
    echo "skipped, the Windows configurations: $compiler is not installed" >&2
    [ $status = 0 ] && exit 77
    exit $status
fi
no_wine="$scratch/no such folder/wine64"
configure windows '' --preset windows "-DCMAKE_CROSSCOMPILING_EMULATOR=$no_wine" ||
    { cat "$scratch/windows.log" >&2; fail "CI=true, Windows without wine: the configuration failed"; }
if configure windows-strict ON --preset windows "-DCMAKE_CROSSCOMPILING_EMULATOR=$no_wine"; then
    fail "ZELVANE_STRICT=ON, Windows without wine: the configuration passed"
elif ! grep -q 'no test may be skipped' "$scratch/windows-strict.log"; then
    cat "$scratch/windows-strict.log" >&2
    fail "ZELVANE_STRICT=ON, Windows without wine: the configuration failed for another reason"
fi
exit $status

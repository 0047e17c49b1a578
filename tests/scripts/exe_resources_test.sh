#!/usr/bin/env bash
# Reads the Windows program's resources back with wrestool (Debian: icoutils): an icon group
# with the sizes Explorer and the taskbar ask for, the version information of the project's
# version, with its name, description and licence, and a manifest that asks for no elevation.
#   exe_resources_test.sh EXE VERSION
set -euo pipefail
exe=$1
version=$2
for tool in wrestool icotool perl; do
    command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed" >&2; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "$*" >&2; status=1; }

wrestool -x -t 14 "$exe" > "$scratch/icon.ico" 2> /dev/null || true
sizes=$(icotool -l "$scratch/icon.ico" 2> /dev/null | sed -n 's/.*--width=\([0-9]*\) .*/\1/p' | sort -n | tr '\n' ' ')
for size in 16 32 48 256; do
    [[ " $sizes" == *" $size "* ]] || fail "the icon group has no ${size}x$size icon: sizes ${sizes:-none}"
done

wrestool -x --raw -t 16 "$exe" > "$scratch/version" 2> /dev/null || true
[[ -s $scratch/version ]] || { echo "the program has no version information" >&2; exit 1; }
# The numbers from the fixed part, after its signature; then each string as "key=value".
IFS=. read -r major minor patch <<< "$version"
perl -0777 -ne '
    my $at = index($_, pack("V", 0xFEEF04BD));
    die "no fixed version part\n" if $at < 0;
    my ($file_high, $file_low, $product_high, $product_low) = unpack "V4", substr($_, $at + 8, 16);
    printf "numbers=%d.%d.%d.%d %d.%d.%d.%d\n", $file_high >> 16, $file_high & 0xFFFF,
        $file_low >> 16, $file_low & 0xFFFF, $product_high >> 16, $product_high & 0xFFFF,
        $product_low >> 16, $product_low & 0xFFFF;
    use Encode;
    my $text = decode("UTF-16LE", $_);
    for my $key (qw(ProductName FileDescription FileVersion ProductVersion LegalCopyright)) {
        print "$key=$1\n" if $text =~ /\Q$key\E\0+([^\0]*)\0/;
    }' "$scratch/version" > "$scratch/strings" || fail "the version information cannot be read"
value() { sed -n "s/^$1=//p" "$scratch/strings"; }
expect() { [[ $(value "$1") == "$2" ]] || fail "$1 is '$(value "$1")', not $2"; }
expect numbers "$major.$minor.$patch.0 $major.$minor.$patch.0"
expect ProductName Zelvane
[[ $(value FileDescription) == Zelvane*Python ]] || fail "FileDescription is '$(value FileDescription)', not Zelvane...Python"
expect FileVersion "$version"
expect ProductVersion "$version"
copyright=$(head -n 1 "$(dirname "$0")/../../LICENSE")
[[ $(value LegalCopyright) == *"$copyright"* ]] || fail "LegalCopyright is '$(value LegalCopyright)', without $copyright"

wrestool -x --raw -t 24 "$exe" > "$scratch/manifest" 2> /dev/null || true
grep -q '<requestedExecutionLevel level="asInvoker"' "$scratch/manifest" ||
    fail "the manifest does not ask to run as the invoker: $(cat "$scratch/manifest")"
exit $status

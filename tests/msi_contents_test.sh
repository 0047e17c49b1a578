#!/usr/bin/env bash
# Reads the installer package's tables back with msiinfo (Debian: msitools) and checks that it
# puts the program and the lesson documents into one folder under Program Files, with a
# Start-menu shortcut that starts the program in that folder, and that it carries the project's
# version and the upgrade code that lets a newer package replace an older one.
#   msi_contents_test.sh MSI VERSION
set -euo pipefail
msi=$1
version=$2
# Never to be changed: Windows Installer knows the packages of one product by this code.
upgrade_code='{3883A592-D282-41AC-A5D3-AA471B5DC3AA}'
command -v msiinfo > /dev/null || { echo "skipped: msiinfo (msitools) is not installed" >&2; exit 77; }

# One table as tab-separated rows, without its three header lines; none where it is missing.
table() { { msiinfo export "$msi" "$1" || true; } | tail -n +4 | tr -d '\r'; }
# The long name from a "short|long" name.
column() { awk -F'\t' -v key="$2" -v at="$3" '$1 == key { n = split($at, name, "|"); print name[n] }' <<< "$1"; }
files=$(table File)
components=$(table Component)
directories=$(table Directory)
shortcuts=$(table Shortcut)
properties=$(table Property)

status=0
fail() { echo "$*" >&2; status=1; }
feature_components=$(table FeatureComponents | cut -f 2)
# The folder a file is installed to, if a feature installs it.
folder_of() {
    local component
    component=$(column "$files" "$1" 2)
    grep -qxF "$component" <<< "$feature_components" && column "$components" "$component" 3
}

install_folder=$(folder_of zelvane.exe) || true
[[ -n $install_folder ]] || { echo "the package installs no zelvane.exe" >&2; exit 1; }
[[ $(column "$directories" "$install_folder" 2) == ProgramFiles64Folder &&
   $(column "$directories" "$install_folder" 3) == Zelvane ]] ||
    fail "zelvane.exe goes to folder $install_folder, not to Zelvane under Program Files"
# The lesson documents, as the build read them from the program's lesson table.
mapfile -t documents < "$ZELVANE_DOCUMENT_LIST"
for document in "${documents[@]}"; do
    file=$(awk -F'\t' -v name="$document" '{ n = split($3, long, "|") } long[n] == name { print $1 }' <<< "$files")
    [[ -n $file ]] || { fail "the package holds no $document"; continue; }
    [[ $(folder_of "$file") == "$install_folder" ]] || fail "the package does not install $document beside zelvane.exe"
done

shortcut=$(awk -F'\t' '$2 == "ProgramMenuFolder"' <<< "$shortcuts")
if [[ $(wc -l <<< "$shortcut") != 1 || -z $shortcut ]]; then
    fail "the package has not one shortcut in the Start menu: ${shortcut:-none}"
else
    name=$(cut -f 3 <<< "$shortcut")
    name=${name#*|}
    target=$(cut -f 5 <<< "$shortcut")
    working_folder=$(cut -f 12 <<< "$shortcut")
    [[ $name == Zelvane ]] || fail "the Start-menu shortcut is named $name"
    [[ $target == '[#zelvane.exe]' || $target == "[$install_folder]zelvane.exe" ]] ||
        fail "the Start-menu shortcut starts $target, not the installed zelvane.exe"
    [[ $working_folder == "$install_folder" ]] ||
        fail "the Start-menu shortcut starts in folder ${working_folder:-(none)}, not in $install_folder"
fi

[[ $(column "$properties" ProductVersion 2) == "$version" ]] ||
    fail "ProductVersion is $(column "$properties" ProductVersion 2), not $version"
[[ $(column "$properties" UpgradeCode 2) == "$upgrade_code" ]] ||
    fail "UpgradeCode is $(column "$properties" UpgradeCode 2), not $upgrade_code"
# An older package of the same product is found (not only detected: attribute bit 2), then removed.
awk -F'\t' -v code="$upgrade_code" -v version="$version" \
    '$1 == code && $2 == "" && $3 == version && int($5 / 2) % 2 == 0 { found = 1 } END { exit !found }' \
    <<< "$(table Upgrade)" || fail "the package does not look for older versions of the product"
grep -q '^RemoveExistingProducts' <<< "$(table InstallExecuteSequence)" ||
    fail "the package does not remove the older version it finds"
exit $status

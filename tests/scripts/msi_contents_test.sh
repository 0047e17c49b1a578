#!/usr/bin/env bash
# Reads the installer package's tables back with msiinfo (Debian: msitools) and checks that it
# installs for one user without elevation: the program, README.txt, the licences and the
# lesson documents into one folder of the user's own programs, with a Start-menu shortcut that
# starts the program in that folder; that Apps shows its icon and install location; that it
# carries the project's version and the upgrade code that lets a newer package replace an older
# one; and, unpacked with msiextract, that every text it ships has CRLF line ends.
#   msi_contents_test.sh MSI VERSION
set -euo pipefail
# shellcheck source=script_helpers.sh
. "$(dirname "$0")/script_helpers.sh"
msi=$(realpath "$1")
version=$2
# Never to be changed: Windows Installer knows the packages of one product by this code.
upgrade_code='{3883A592-D282-41AC-A5D3-AA471B5DC3AA}'
for tool in msiinfo msiextract; do
    command -v $tool > /dev/null || { echo "skipped: $tool (msitools) is not installed" >&2; exit 77; }
done

# One table as tab-separated rows, without its three header lines; none where it is missing.
# msiinfo writes a table's binary streams, such as the icon, into a folder of the working one.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
table() { { (cd "$scratch" && msiinfo export "$msi" "$1") || true; } | tail -n +4 | tr -d '\r'; }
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
# %LOCALAPPDATA%\Programs\Zelvane
programs=$(column "$directories" "$install_folder" 2)
[[ $(column "$directories" "$install_folder" 3) == Zelvane && $(column "$directories" "$programs" 3) == Programs &&
   $(column "$directories" "$programs" 2) == LocalAppDataFolder ]] ||
    fail "zelvane.exe goes to folder $install_folder, not to Zelvane in the user's Programs folder"
# The lesson documents, as the build read them from the program's lesson table.
documents=()
lines_of documents "$ZELVANE_DOCUMENT_LIST"
shipped=("${documents[@]}" README.txt LICENSE.txt LICENSE-Unicode.txt)
for document in "${shipped[@]}"; do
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
    icon=$(cut -f 9 <<< "$shortcut")
    [[ $name == Zelvane ]] || fail "the Start-menu shortcut is named $name"
    [[ $target == '[#zelvane.exe]' || $target == "[$install_folder]zelvane.exe" ]] ||
        fail "the Start-menu shortcut starts $target, not the installed zelvane.exe"
    [[ $working_folder == "$install_folder" ]] ||
        fail "the Start-menu shortcut starts in folder ${working_folder:-(none)}, not in $install_folder"
    [[ -n $icon && $icon == "$(column "$properties" ARPPRODUCTICON 2)" ]] ||
        fail "the Start-menu shortcut shows icon ${icon:-(none)}, not the product's"
fi

# Settings, Apps: the product's icon, one of the package's own, and the install location, set
# by a property-setting action (type 51, immediate) once the folders are known and before the
# product is registered.
product_icon=$(column "$properties" ARPPRODUCTICON 2)
{ [[ -n $product_icon ]] && cut -f 1 <<< "$(table Icon)" | grep -qxF "$product_icon"; } ||
    fail "ARPPRODUCTICON is '${product_icon}', not an icon of the package"
sequence() { awk -F'\t' -v action="$1" '$1 == action { print $3 }' <<< "$(table InstallExecuteSequence)"; }
location_action=$(awk -F'\t' -v folder="[$install_folder]" '$3 == "ARPINSTALLLOCATION" && $4 == folder { print $1 "\t" $2 }' \
                  <<< "$(table CustomAction)")
IFS=$'\t' read -r action type <<< "$location_action"
if [[ -z $location_action ]]; then
    fail "no action sets ARPINSTALLLOCATION to [$install_folder]"
elif ((type != 51)) || ! (($(sequence CostFinalize) < $(sequence "$action") &&
                          $(sequence "$action") < $(sequence RegisterProduct))); then
    fail "ARPINSTALLLOCATION is set by action $action of type $type at $(sequence "$action"), not by type 51 between CostFinalize and RegisterProduct"
fi

# No elevation: the Word Count of the summary (msiinfo calls it Source, after what its other
# flags say) holds flag 8, and ALLUSERS does not ask for a per-machine install.
word_count=$(msiinfo suminfo "$msi" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
(( (word_count & 8) != 0 )) || fail "the summary's Word Count is ${word_count:-missing}: elevation is asked for"
[[ -z $(column "$properties" ALLUSERS 2) ]] || fail "ALLUSERS is $(column "$properties" ALLUSERS 2)"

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
# Every text file as Notepad gets it.
(cd "$scratch" && msiextract "$msi" > /dev/null)
texts=()
lines_of texts <(find "$scratch" -type f -name '*.txt')
[[ ${#texts[@]} == "${#shipped[@]}" ]] || fail "msiextract gives ${#texts[@]} .txt files, not ${#shipped[@]}"
for text in "${texts[@]}"; do
    [[ -s $text ]] || { fail "${text##*/} is empty"; continue; }
    perl -ne 'exit 1 unless /\r\n\z/ && !/\r.*\r\n\z/' "$text" || fail "${text##*/} has a line not ended by CRLF"
done
exit $status

#!/usr/bin/env bash
# Installs the installer package under wine into a scratch wine prefix and checks what a user
# gets: the program, README.txt, the licences and the lesson documents in one folder of the user's
# own programs, the product registered for this user with its icon and install location, a
# Start-menu shortcut that starts the program in that folder, a scripted session with the
# installed program started as the shortcut starts it, in which its lesson document opens; then
# that a newer package replaces this one, and that uninstalling leaves nothing behind. Wine asks
# no one for elevation, so what shows that none is needed is where everything went.
#   msi_install_test.sh WINE MSI PROGRAM TEXTS CASE_DIR NEXT_VERSION SOURCE_DIR WIXL_COMMAND...
# PROGRAM and TEXTS (README.txt, the licences and lessons/) are what the package was built from;
# CASE_DIR a scripted case (its input and expected output) of the end-to-end tests that opens
# while_if.txt; the newer package is built by WIXL_COMMAND, run from SOURCE_DIR, with version
# NEXT_VERSION.
set -euo pipefail
# shellcheck source=script_helpers.sh
. "$(dirname "$0")/script_helpers.sh"
wine=$1
msi=$(realpath "$2")
program=$3
texts=$4
case_dir=$5
next_version=$6
source_dir=$7
shift 7
wixl_command=("$@")
[[ -x $wine ]] || { echo "skipped: $wine is not installed" >&2; exit 77; }
wineserver=$(dirname "$wine")/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver) ||
    { echo "skipped: wineserver is not installed" >&2; exit 77; }
# The lesson documents, as the build read them from the program's lesson table.
documents=()
lines_of documents "$ZELVANE_DOCUMENT_LIST"

scratch=$(mktemp -d)
# Wine's work goes on in its server's processes after a command returns; waiting for the server
# to end is waiting for that work.
settle() { "$wineserver" -w; }
trap '"$wineserver" -k 2> /dev/null || true; settle; rm -rf "$scratch"' EXIT
mkdir "$scratch/home"
# No Mono or Gecko to install, and no menu entries made on the host's own desktop.
export WINEPREFIX=$scratch/prefix HOME=$scratch/home WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
msiexec() {
    "$wine" msiexec "$1" "$(windows_path "$2")" /qn || { echo "msiexec $1 $2 failed: status $?" >&2; exit 1; }
    settle
}
unix_path() { local path=${1//\\//}; printf '%s/drive_c/%s' "$WINEPREFIX" "${path#[Cc]:/}"; }

(cd "$source_dir" && "${wixl_command[@]}" -D Version="$next_version" -o "$scratch/next.msi")
"$wine" cmd /c exit
# Opening a text document records its full name, where a desktop would show it.
"$wine" reg add 'HKCR\.txt' /ve /d txtfile /f > /dev/null
"$wine" reg add 'HKCR\txtfile\shell\open\command' /ve /d "cmd /c echo %1> \"$(windows_path "$scratch/opened")\"" /f > /dev/null
settle

local_app_data=$("$wine" cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
[[ $local_app_data == [Cc]:\\* ]] || { echo "%LOCALAPPDATA% is '$local_app_data'" >&2; exit 1; }
install_folder="$local_app_data\\Programs\\Zelvane"
installed=$(unix_path "$install_folder")
check_installed_files() {
    local expected=zelvane.exe
    cmp "$program" "$installed/zelvane.exe"
    for text in README LICENSE LICENSE-Unicode; do
        cmp "$texts/$text.txt" "$installed/$text.txt"
        expected+=$'\n'$text.txt
    done
    for document in "${documents[@]}"; do
        cmp "$texts/lessons/$document" "$installed/$document"
        expected+=$'\n'$document
    done
    diff <(sort <<< "$expected") <(cd "$installed" && printf '%s\n' * | sort) || { echo "$1: other files in $installed" >&2; exit 1; }
}

msiexec /i "$msi"
check_installed_files "after install"

# Registered for this user: among the user's products (HKCU), with its icon, and not among the
# machine's. The list of Settings, Apps is the Uninstall key, which wine keeps under HKLM even
# for a product of one user; there it names the install folder.
registry_key() { # file, start of key: the values, one a line, of each key that starts so
    start=$2 awk '/^\[/ { inside = index($0, ENVIRON["start"]) == 1; next } inside' "$WINEPREFIX/$1"
}
# shellcheck disable=SC1003 # the keys' backslashes, doubled as the registry's files write them
user_product=$(registry_key user.reg '[Software\\Microsoft\\Installer\\Products\\')
grep -qxF '"ProductName"="Zelvane"' <<< "$user_product" ||
    { echo "Zelvane is not among the user's products (HKCU)" >&2; exit 1; }
product_icon=$(sed -n 's/^"ProductIcon"="\(.*\)"$/\1/p' <<< "$user_product" | sed 's/\\\\/\\/g')
[[ $product_icon == *.ico && -f $(unix_path "$product_icon") ]] ||
    { echo "the product's icon is '${product_icon}', not an installed icon" >&2; exit 1; }
# shellcheck disable=SC1003 # as above
registry_key system.reg '[Software\\Classes\\Installer\\Products\\' | grep -qxF '"ProductName"="Zelvane"' &&
    { echo "Zelvane is among the machine's products (HKLM)" >&2; exit 1; }
location=$(cat "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg" |
           awk '/^\[/ { uninstall = /\\\\Uninstall\\\\/ } uninstall && /^"InstallLocation"=/' | sort -u)
[[ $location == "\"InstallLocation\"=\"${install_folder//\\/\\\\}\\\\\"" ]] ||
    { echo "the install location registered is ${location:-none}, not $install_folder" >&2; exit 1; }

shortcuts=$(find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/*.lnk')
[[ $shortcuts == */Zelvane.lnk && $(wc -l <<< "$shortcuts") == 1 ]] ||
    { echo "not one Zelvane.lnk in the Start menu: ${shortcuts:-none}" >&2; exit 1; }
# A shell link: its target's local path in the link information, its working folder among the
# strings after it (UTF-16 when the unicode flag is set).
{ read -r target; read -r working_folder; } < <(perl -0777 -ne '
    use Encode;
    my $flags = unpack "V", substr($_, 20, 4);
    my $at = 76;
    $at += 2 + unpack "v", substr($_, $at, 2) if $flags & 0x1;
    my $target = "";
    if ($flags & 0x2) {
        my ($size, $header, $info_flags, $volume, $base) = unpack "V5", substr($_, $at, 20);
        $target = unpack "Z*", substr($_, $at + $base) if $info_flags & 0x1;
        $at += $size;
    }
    my %string;
    for my $bit (0x4, 0x8, 0x10) {
        next unless $flags & $bit;
        my $length = unpack "v", substr($_, $at, 2);
        my $bytes = $flags & 0x80 ? 2 * $length : $length;
        $string{$bit} = substr($_, $at + 2, $bytes);
        $string{$bit} = decode("UTF-16LE", $string{$bit}) if $flags & 0x80;
        $at += 2 + $bytes;
    }
    print "$target\n", $string{0x10} // "", "\n";' "$shortcuts")
working_folder=${working_folder%\\}
[[ $target == "$install_folder\\zelvane.exe" ]] || { echo "the shortcut starts $target" >&2; exit 1; }
[[ $working_folder == "$install_folder" ]] || { echo "the shortcut starts in ${working_folder:-no folder}" >&2; exit 1; }

(cd "$(unix_path "$working_folder")" && "$wine" "$target" < "$case_dir/input" > "$scratch/output")
settle
if ! cmp -s <(perl -0pe 's/<clear>//g' "$case_dir/expected") "$scratch/output"; then
    echo "the installed program's output differs from $case_dir/expected:" >&2
    diff <(perl -0pe 's/<clear>//g' "$case_dir/expected") "$scratch/output" | head -20 >&2
    exit 1
fi
opened=$(tr -d '\r' < "$scratch/opened" 2> /dev/null) || opened=
[[ $opened == "$install_folder\\while_if.txt" ]] ||
    { echo "the session opened ${opened:-nothing}, not the installed while_if.txt" >&2; exit 1; }

# The newer package takes the older one's place: one product among the installed programs, the
# newer. Their list, as Windows shows it, is the Uninstall key: here the versions named Zelvane.
registered() {
    cat "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg" |
    awk '/^\[/ { if (zelvane) print version; zelvane = 0; version = "?"; uninstall = /\\\\Uninstall\\\\/ }
         uninstall && /^"DisplayName"="Zelvane"$/ { zelvane = 1 }
         uninstall && /^"DisplayVersion"=/ { version = $0; sub(/^[^=]*="/, "", version); sub(/"$/, "", version) }
         END { if (zelvane) print version }'
}
msiexec /i "$scratch/next.msi"
[[ $(registered) == "$next_version" ]] ||
    { echo "after installing $next_version over the first package, installed are: $(registered | tr '\n' ' ')" >&2; exit 1; }
check_installed_files "after the upgrade"

msiexec /x "$scratch/next.msi"
# The test's own handler names the scratch folder, whatever that is called.
"$wine" reg delete 'HKCR\txtfile\shell\open\command' /f > /dev/null
settle
left=$(find "$WINEPREFIX" -iname '*zelvane*'; grep -rlia zelvane "$WINEPREFIX" || true)
[[ -z $left ]] || { echo "left after uninstall:"$'\n'"$left" >&2; exit 1; }

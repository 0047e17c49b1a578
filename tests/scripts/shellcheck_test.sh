#!/bin/sh
# Runs shellcheck over every shell script that git tracks, found by its first line (#! naming sh,
# bash or dash), following the helpers they source, and over the scripts that the build configures
# from packaging/*.sh.in, as they are installed.
#   sh shellcheck_test.sh SOURCE_DIR CONFIGURED_SCRIPT...
set -u
source_dir=$1
shift
command -v shellcheck > /dev/null || { echo "skipped: shellcheck is not installed" >&2; exit 77; }
{ command -v git > /dev/null && git -C "$source_dir" rev-parse --git-dir > /dev/null 2>&1; } ||
    { echo "skipped: $source_dir is not a git checkout" >&2; exit 77; }
scripts=$(mktemp)
trap 'rm -f "$scripts"' EXIT
git -C "$source_dir" ls-files | while IFS= read -r file; do
    first_line=$(head -n 1 "$source_dir/$file" 2> /dev/null) || continue
    case $first_line in
    '#!'*[/\ ]sh | '#!'*[/\ ]sh\ * | '#!'*[/\ ]bash | '#!'*[/\ ]bash\ * | '#!'*[/\ ]dash | '#!'*[/\ ]dash\ *)
        printf '%s\n' "$file" ;;
    esac
done > "$scripts"
[ -s "$scripts" ] || { echo "no shell script found in $source_dir" >&2; exit 1; }
status=0
# A name a line: the tracked paths are git's own, without line breaks.
(cd "$source_dir" && tr '\n' '\0' < "$scripts" | xargs -0 shellcheck -x --source-path=SCRIPTDIR) || status=1
shellcheck -s sh "$@" || status=1
[ $status = 0 ] && echo "clean: $(wc -l < "$scripts") tracked scripts and $# configured ones"
exit $status

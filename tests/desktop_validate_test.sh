#!/usr/bin/env bash
# Runs the desktop's own validators on the app-menu entry and its metainfo. Errors and warnings
# fail; hints and notes are shown but pass.
#   desktop_validate_test.sh ENTRY METAINFO
set -uo pipefail
entry=$1
metainfo=$2
for tool in desktop-file-validate appstreamcli; do
    command -v $tool > /dev/null || { echo "skipped: $tool is not installed" >&2; exit 77; }
done

status=0
# Each prints one finding a line: "FILE: error: ..." and "E: id:line: tag", "W: ...".
report=$(desktop-file-validate "$entry" 2>&1) || status=1
printf '%s\n' "$report"
grep -qE ': (error|warning): ' <<< "$report" && status=1
report=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || status=1
printf '%s\n' "$report"
grep -qE '^[EW]: ' <<< "$report" && status=1
exit $status

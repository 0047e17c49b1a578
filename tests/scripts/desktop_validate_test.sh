#!/usr/bin/env bash
# Runs the desktop's own validators on the app-menu entry and its metainfo, as software centres
# and distributions' checks run them. Errors and warnings fail, and so do desktop-file-validate's
# hints (two main categories, say, would show the entry twice) and a metainfo without releases;
# appstreamcli's other pedantic findings and its infos are shown but pass: each AppStream release
# adds its own (0.16 knows no <developer> yet, and takes the app id's capitals for a fault).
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
grep -qE ': (error|warning|hint): ' <<< "$report" && status=1
appstream_status=0
report=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) || appstream_status=$?
printf '%s\n' "$report"
grep -qE '^[EW]: |releases-info-missing' <<< "$report" && status=1
# A failure that no finding explains (the tool itself broke) fails too.
((appstream_status == 0)) || grep -qE '^[EW]: ' <<< "$report" || status=1
exit $status

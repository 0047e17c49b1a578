#!/usr/bin/env bash
# The program whose output can no longer be written, for the builds whose process tests do not
# run here (Windows, under wine): a full disk, and a reader that has gone while more output comes.
# Each must end with status 1 and say why on standard error.
#   write_failure_test.sh COMMAND...
set -uo pipefail
# shellcheck source=script_helpers.sh
. "$(dirname "$0")/script_helpers.sh"
command=("$@")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
printf '7\n\nmain()\n' > "$scratch/lesson7"
# Far more refusals than a pipe holds, so that writing goes on after the reader has gone.
yes 'not a number' | head -n 20000 > "$scratch/refusals"

with_deadline 120 "${command[@]}" < "$scratch/lesson7" > /dev/full 2> "$scratch/err"
run_status=$?
[[ $run_status == 1 ]] || { echo "to a full disk: exit status $run_status" >&2; status=1; }
grep -q '^zelvane: cannot write output: ' "$scratch/err" || { echo "to a full disk: $(cat "$scratch/err")" >&2; status=1; }

# The reader takes one byte and goes; where SIGPIPE is ignored, the write fails instead.
trap '' PIPE
with_deadline 120 "${command[@]}" < "$scratch/refusals" 2> "$scratch/err" | head -c 1 > /dev/null
run_status=${PIPESTATUS[0]}
[[ $run_status == 1 ]] || { echo "to a closed pipe: exit status $run_status" >&2; status=1; }
grep -q '^zelvane: cannot write output: ' "$scratch/err" || { echo "to a closed pipe: $(cat "$scratch/err")" >&2; status=1; }
exit $status

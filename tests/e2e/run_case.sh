#!/usr/bin/env bash
# Runs the real program on one scripted case and compares its whole output, byte for byte.
#   run_case.sh ZELVANE CASE_DIR
# CASE_DIR holds the typed input, as `input` or as a script `input.sh` that prints it;
# `expected`, the whole output, where <clear> stands for the clear-screen sequence;
# and `opened`, if anything is to be opened: one name a line, in order.
# A fake xdg-open on PATH records what the program asked the desktop to open.
set -euo pipefail
zelvane=$(realpath "$1")
case_dir=$(realpath "$2")
clear_sequence=${ZELVANE_CLEAR_SEQUENCE-$'\e[H\e[2J\e[3J'}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/work"
cat > "$scratch/bin/xdg-open" <<FAKE
#!/bin/sh
printf '%s\n' "\$1" >> "$scratch/opened"
FAKE
chmod +x "$scratch/bin/xdg-open"

if [[ -f $case_dir/input.sh ]]; then
    bash "$case_dir/input.sh" > "$scratch/input"
else
    cp "$case_dir/input" "$scratch/input"
fi

started=$(date +%s.%N)
status=0
(cd "$scratch/work" && PATH="$scratch/bin:/usr/bin:/bin" timeout 120 "$zelvane" < "$scratch/input" > "$scratch/output") || status=$?
if [[ $status != 0 ]]; then
    echo "exit status $status" >&2
    exit 1
fi

# A case that really waits names the least time it must take, in seconds.
if [[ -f $case_dir/min_seconds ]]; then
    elapsed=$(awk -v from="$started" -v to="$(date +%s.%N)" 'BEGIN { print to - from }')
    if ! awk -v took="$elapsed" -v least="$(cat "$case_dir/min_seconds")" 'BEGIN { exit !(took >= least) }'; then
        echo "took $elapsed s, less than $(cat "$case_dir/min_seconds") s" >&2
        exit 1
    fi
fi

# The expected file marks each clear; put the real sequence in its place.
CLEAR=$clear_sequence perl -0pe 's/<clear>/$ENV{CLEAR}/g' "$case_dir/expected" > "$scratch/expected"
if ! cmp -s "$scratch/expected" "$scratch/output"; then
    echo "output differs from $case_dir/expected:" >&2
    diff <(cat -A "$scratch/expected") <(cat -A "$scratch/output") | head -40 >&2
    exit 1
fi

# The viewers are not waited for: give them a moment to record what they were given.
expected_opened=$case_dir/opened
[[ -f $expected_opened ]] || expected_opened=/dev/null
for _ in $(seq 50); do
    cmp -s "$expected_opened" "$scratch/opened" 2>/dev/null && exit 0
    [[ -s $expected_opened ]] || { [[ -e $scratch/opened ]] || exit 0; }
    sleep 0.1
done
echo "opened differs from $expected_opened:" >&2
diff "$expected_opened" "$scratch/opened" >&2 || true
exit 1

#!/usr/bin/env bash
# Runs the real program on one scripted case and compares its whole output, byte for byte.
#   run_case.sh CASE_DIR COMMAND...
# COMMAND starts the program (for Windows: wine and the .exe). With ZELVANE_E2E_PLATFORM=windows
# the screen is cleared by the command interpreter, which writes nothing to a pipe, and line ends
# are compared after CRLF is turned into LF; what the desktop opens is not recorded there.
# CASE_DIR holds the typed input, as `input` or as a script `input.sh` that prints it;
# `expected`, the whole output, where <clear> stands for the clear-screen sequence;
# and `opened`, if anything is to be opened: one name a line, in order.
# A fake xdg-open on PATH records what the program asked the desktop to open.
set -euo pipefail
case_dir=$(realpath "$1")
shift
command=("$@")
command[-1]=$(realpath "${command[-1]}")
windows=false
[[ ${ZELVANE_E2E_PLATFORM-} == windows ]] && windows=true
clear_sequence=$'\e[H\e[2J\e[3J'
$windows && clear_sequence=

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
(cd "$scratch/work" && PATH="$scratch/bin:/usr/bin:/bin" timeout 120 "${command[@]}" < "$scratch/input" > "$scratch/output") || status=$?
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

$windows && perl -pi -e 's/\r\n/\n/g' "$scratch/output"

# The expected file marks each clear; put the real sequence in its place.
CLEAR=$clear_sequence perl -0pe 's/<clear>/$ENV{CLEAR}/g' "$case_dir/expected" > "$scratch/expected"
if ! cmp -s "$scratch/expected" "$scratch/output"; then
    echo "output differs from $case_dir/expected:" >&2
    diff <(cat -A "$scratch/expected") <(cat -A "$scratch/output") | head -40 >&2
    exit 1
fi

$windows && exit 0

# The viewers are not waited for: give them a moment to record what they were given. Viewers
# started one right after the other may record in either order, so the names are compared
# sorted; the order of the openings is the in-process tests' affair.
expected_opened=$case_dir/opened
[[ -f $expected_opened ]] || expected_opened=/dev/null
sort "$expected_opened" > "$scratch/expected_opened"
for _ in $(seq 50); do
    [[ -e $scratch/opened ]] && sort "$scratch/opened" | cmp -s "$scratch/expected_opened" - && exit 0
    [[ -s $expected_opened ]] || { [[ -e $scratch/opened ]] || exit 0; }
    sleep 0.1
done
echo "opened differs from $expected_opened:" >&2
diff "$scratch/expected_opened" <(sort "$scratch/opened" 2>/dev/null) >&2 || true
exit 1

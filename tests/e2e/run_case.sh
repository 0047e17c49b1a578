#!/usr/bin/env bash
# Runs the real program on one scripted case and compares its whole output, byte for byte.
#   run_case.sh CASE_DIR COMMAND...
# COMMAND starts the program (for Windows: wine and the .exe). The output is compared as it is,
# line ends included, on Windows too. What differs there by design, the runner states as it runs
# (ZELVANE_E2E_PLATFORM=windows): the screen is cleared by the command interpreter's cls, which
# writes nothing to a pipe, and wine opens documents with its own viewer, so only the web
# addresses reach the desktop's opener. On Windows itself (ZELVANE_E2E_DESKTOP=real) whatever the
# program opens reaches the user's own viewers, where nothing records it: a case that opens
# anything is skipped there. The web build (ZELVANE_E2E_PLATFORM=web, COMMAND: node and
# zelvane.js) records what it opens itself, in the file that ZELVANE_WEB_OPENED names, as it has
# no desktop's opener under node.
# CASE_DIR holds the typed input, as `input` or as a script `input.sh` that prints it;
# `expected`, the whole output, where <clear> stands for the clear-screen sequence;
# and `opened`, if anything is to be opened: one name a line, in order.
# A fake xdg-open on PATH (and open, for macOS) records what the program asked the desktop to open.
set -euo pipefail
# shellcheck source=../scripts/script_helpers.sh
. "$(dirname "$0")/../scripts/script_helpers.sh"
case_dir=$(realpath "$1")
shift
command=("$@")
last=$((${#command[@]} - 1))
command[last]=$(realpath "${command[last]}")
windows=false
web=false
[[ ${ZELVANE_E2E_PLATFORM-} == windows ]] && windows=true
[[ ${ZELVANE_E2E_PLATFORM-} == web ]] && web=true
clear_sequence=$'\e[H\e[2J\e[3J'
if $windows; then
    clear_sequence=
    echo "windows: each <clear> is cls, which writes nothing to a pipe; of the openings only web addresses are checked, wine opens documents itself"
fi
if [[ ${ZELVANE_E2E_DESKTOP-} == real && -s $case_dir/opened ]]; then
    echo "skipped: on Windows itself this case would open $(tr '\n' ' ' < "$case_dir/opened")in the user's own viewers"
    exit 77
fi

scratch=$(mktemp -d)
# A viewer that records late may still be writing while the folder goes: try again, and never let
# the clean-up decide the outcome of the case.
# shellcheck disable=SC2317 # run by the trap below
clean_up() {
    for _ in 1 2 3; do
        rm -rf "$scratch" 2>/dev/null && return
        sleep 0.2
    done
    echo "note: could not remove $scratch" >&2
}
trap 'clean_up || true' EXIT
mkdir "$scratch/bin" "$scratch/work"
cat > "$scratch/bin/xdg-open" <<FAKE
#!/bin/sh
printf '%s\n' "\$1" >> "$scratch/opened"
FAKE
chmod +x "$scratch/bin/xdg-open"
ln -s xdg-open "$scratch/bin/open"

if [[ -f $case_dir/input.sh ]]; then
    bash "$case_dir/input.sh" > "$scratch/input"
else
    cp "$case_dir/input" "$scratch/input"
fi

# Started by a path inside the scratch folder, so that the program's forks and the viewers it starts
# can be told from those of other cases running at the same time. The web build's loader finds its
# .wasm beside its .js, and node is looked for before PATH is narrowed.
if $web; then
    command[0]=$(command -v "${command[0]}")
    export ZELVANE_WEB_OPENED=$scratch/opened
elif ! $windows; then
    ln -s "${command[last]}" "$scratch/bin/zelvane"
    command[last]=$scratch/bin/zelvane
fi

started=$(now)
status=0
(cd "$scratch/work" && PATH="$scratch/bin:/usr/bin:/bin" with_deadline 120 "${command[@]}" < "$scratch/input" > "$scratch/output") || status=$?
if [[ $status != 0 ]]; then
    echo "exit status $status" >&2
    exit 1
fi

# A case that really waits names the least time it must take, in seconds.
if [[ -f $case_dir/min_seconds ]]; then
    elapsed=$(awk -v from="$started" -v to="$(now)" 'BEGIN { print to - from }')
    if ! awk -v took="$elapsed" -v least="$(cat "$case_dir/min_seconds")" 'BEGIN { exit !(took >= least) }'; then
        echo "took $elapsed s, less than $(cat "$case_dir/min_seconds") s" >&2
        exit 1
    fi
fi

# The expected file marks each clear; put the real sequence in its place.
CLEAR=$clear_sequence perl -0pe 's/<clear>/$ENV{CLEAR}/g' "$case_dir/expected" > "$scratch/expected"
if ! cmp -s "$scratch/expected" "$scratch/output"; then
    echo "output differs from $case_dir/expected:" >&2
    diff <(shown "$scratch/expected") <(shown "$scratch/output") | head -40 >&2
    exit 1
fi

# Viewers are started detached and record what they were given in their own time, under wine
# even after the program has ended. Wait, up to a deadline, until the records hold what was
# expected and no viewer can add to them: on POSIX systems once no process started by this case
# is left (every viewer is started before the program ends); under wine, whose viewers cannot be
# told apart, or without ps, once no record has come for half a second (a rule of thumb: a
# viewer later than that goes unseen there). Viewers started one
# right after the other may record in either order, so the names are compared sorted; the order
# of the openings is the in-process tests' affair.
expected_opened=$case_dir/opened
[[ -f $expected_opened ]] || expected_opened=/dev/null
if $windows; then
    { grep '://' "$expected_opened" || true; } | sort > "$scratch/expected_opened"
else
    sort "$expected_opened" > "$scratch/expected_opened"
fi
expected=$(cat "$scratch/expected_opened")

recorded() { sort "$scratch/opened" 2>/dev/null || true; }
processes_of_this_case() {
    ps -A -ww -o args= | MARK="$scratch/bin/" awk 'index($0, ENVIRON["MARK"]) { found = 1 } END { exit !found }'
}

# The web build recorded each opening before it went on, so before it ended.
if $web; then
    [[ $(recorded) == "$expected" ]] && exit 0
    echo "opened differs from $expected_opened:" >&2
    diff "$scratch/expected_opened" <(recorded) >&2 || true
    exit 1
fi

watch_processes=false
! $windows && ps -A -o pid= > /dev/null 2>&1 && watch_processes=true

last=$(recorded)
quiet_polls=0
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)); do
    now=$(recorded)
    if [[ $now == "$last" ]]; then
        quiet_polls=$((quiet_polls + 1))
    else
        last=$now
        quiet_polls=0
    fi
    if ! $watch_processes; then
        [[ $now == "$expected" ]] && ((quiet_polls >= 10)) && exit 0
    elif ! processes_of_this_case; then
        now=$(recorded)
        [[ $now == "$expected" ]] && exit 0
        break
    fi
    sleep 0.05
done
echo "opened differs from $expected_opened:" >&2
diff "$scratch/expected_opened" <(recorded) >&2 || true
exit 1

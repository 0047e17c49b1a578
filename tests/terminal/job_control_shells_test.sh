#!/bin/sh
# The tutorial as a job of the real shells, bash and dash, in tmux, where the screen itself can be
# read: Ctrl-Z then bg and fg (bash's fg hands the terminal to a job that runs without a SIGCONT),
# kill %1 and a closed terminal while stopped in the pager or in the background, and the line
# drawn once after a resize or a stop, counted on tmux's screen.
# Usage: job_control_shells_test.sh ZELVANE LESSONS_FOLDER LESS
set -u
# shellcheck source=../scripts/script_helpers.sh
. "$(dirname "$0")/../scripts/script_helpers.sh"
zelvane=$(realpath "$1") lessons=$(realpath "$2") less=$3
for tool in tmux bash dash; do
    command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

scratch=$(mktemp -d)
# A server of its own for each case: one just killed may still hold its socket.
cases=0
tm() { tmux -S "$scratch/tmux-$cases" -f /dev/null "$@"; }
# What a failure leaves running is ended with the test.
left_running() {
    [ -f "$scratch/started" ] || return 0
    while read -r pid; do kill -9 "$pid" 2> /dev/null; done < "$scratch/started"
}
trap 'tm kill-server 2> /dev/null; left_running; rm -rf "$scratch"' EXIT

# No opener on PATH: the documents are read in less.
mkdir "$scratch/bin"
ln -s "$less" "$scratch/bin/less"
cat > "$scratch/start" << EOF
#!/bin/sh
echo \$\$ > '$scratch/pid'
cd '$lessons' && exec '$zelvane'
EOF
chmod +x "$scratch/start"

failures=0
fail() {
    echo "FAIL under $shell, $case: $*"
    tm capture-pane -p -t t 2> /dev/null | sed 's/^/  | /'
    failures=$((failures + 1))
}

# within SECONDS COMMAND...: whether COMMAND holds within SECONDS, looked at every 20 ms.
within() {
    within_end=$(awk -v now="$(now)" -v limit="$1" 'BEGIN { printf "%.6f\n", now + limit }')
    shift
    while ! "$@"; do
        awk -v now="$(now)" -v end="$within_end" 'BEGIN { exit !(now > end) }' && return 1
        sleep 0.02
    done
}

screen() { tm capture-pane -p -t t; }
shows() { screen | grep -F -q -- "$1"; }
# shown_after MARK TEXT: how many times TEXT is shown below the last row holding MARK.
shown_after() {
    screen | awk -v mark="$1" -v text="$2" '
        index($0, mark) { n = 0; next }
        { for (row = $0; (at = index(row, text)) > 0; row = substr(row, at + length(text))) n++ }
        END { print n + 0 }'
}

program() { cat "$scratch/pid"; }
pager() { pgrep -P "$(program)" | head -n 1; }
state_of() { sed 's/.*) //' "/proc/$1/stat" 2> /dev/null | cut -c1; }
ended() { state=$(state_of "$1"); [ -z "$state" ] || [ "$state" = Z ]; }
# Running again in the background, where it waits for the terminal.
waits_in_background() { [ "$(state_of "$(program)")" = S ]; }

# Starts $shell in a fresh tmux, and the program in it.
start() {
    tm kill-server 2> /dev/null
    cases=$((cases + 1))
    rm -f "$scratch/pid"
    case $shell in
        bash) set -- "$(command -v bash)" --norc --noprofile -i ;;
        dash) set -- "$(command -v dash)" -i ;;
    esac
    tm new-session -d -x 80 -y 24 -s t env -i HOME="$scratch" TERM=xterm PATH="$scratch/bin" PS1='$ ' \
        LESS= "$@"
    tm send-keys -t t "$scratch/start" Enter
    within 10 shows "Selection:" || fail "no menu"
    within 10 test -s "$scratch/pid" || fail "no process id"
    program >> "$scratch/started"
}
stop() {
    tm send-keys -t t C-z
    within 10 shows "Stopped" || fail "no stop"
}
command_line() { tm send-keys -t t "$1" Enter; }
open_document() {
    tm send-keys -t t 2 Enter
    within 10 shows "================" || fail "no document"
    pager >> "$scratch/started"
}
background() {
    command_line bg
    within 10 shows "\$ bg" || fail "no bg"
    within 10 waits_in_background || fail "not waiting in the background"
}
both_end_within_a_second() {
    program_pid=$(program) pager_pid=$1
    shift
    "$@"
    within 1 ended "$program_pid" || fail "the program still runs"
    [ -z "$pager_pid" ] || within 1 ended "$pager_pid" || fail "the pager still runs"
}

for shell in bash dash; do

    case="bg and fg at the menu, the line drawn once"
    start
    tm send-keys -t t ab
    within 10 shows "Selection:  ab" || fail "no line typed"
    stop
    background
    command_line fg
    tm send-keys -t t c
    within 5 shows "Selection:  abc" || fail "the next key was not read"
    [ "$(shown_after '$ fg' Selection:)" = 1 ] || fail "not drawn once"

    case="a resize mid-line, the line drawn once"
    start
    tm send-keys -t t ab
    within 10 shows "Selection:  ab" || fail "no line typed"
    tm resize-window -t t -x 60
    tm send-keys -t t c
    within 5 shows "Selection:  abc" || fail "the next key was not read"
    [ "$(shown_after 'to choose.' Selection:)" = 1 ] || fail "not drawn once"

    for continuing in fg "bg fg"; do
        case="Ctrl-Z in the pager, $continuing, then q"
        start
        open_document
        stop
        for word in $continuing; do
            if [ "$word" = bg ]; then background; else command_line "$word"; fi
        done
        within 10 shows "================" || fail "less did not draw again"
        tm send-keys -t t q
        within 5 shows "press enter to continue.." || fail "the lesson did not go on"
        [ "$(shown_after '$ fg' 'press enter')" = 1 ] || fail "not drawn once"
    done

    # dash's kill, unlike bash's, leaves a stopped job stopped until fg continues it.
    case="Ctrl-Z in the pager, then kill %1"
    start
    open_document
    stop
    both_end_within_a_second "$(pager)" command_line "kill %1$([ $shell = dash ] && echo '; fg')"

    for before in "" bg; do
        case="Ctrl-Z in the pager, ${before:+$before, }then the terminal closed"
        start
        open_document
        stop
        [ -z "$before" ] || background
        both_end_within_a_second "$(pager)" tm kill-server
    done

    case="bg at the menu, then the terminal closed"
    start
    stop
    background
    both_end_within_a_second "" tm kill-server
done

[ "$failures" = 0 ]

#!/usr/bin/env bash
# The program's own options through pipes: what each writes, its exit status, and that it ends
# by itself while its input stays open, where the tutorial would wait for a choice.
#   program_options_test.sh VERSION posix|windows COMMAND...
# COMMAND starts the program (for Windows: wine and the .exe); ZELVANE_LESSONS_DIR names the
# folder of the lesson documents.
set -euo pipefail
# shellcheck source=script_helpers.sh
. "$(dirname "$0")/script_helpers.sh"
version=$1
system=$2
shift 2
command=("$@")
last=$((${#command[@]} - 1))
program=$(realpath "${command[last]}")
command[last]=$program
scratch=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$scratch"' EXIT
mkfifo "$scratch/input"
# Open for reading and writing, it never ends and never gives anything.
exec 3<> "$scratch/input"
status=0
fail() { echo "$*" >&2; status=1; }
refusal() { printf "zelvane: %s\nTry 'zelvane --help' for more information.\n" "$1"; }

# The folder the usage names: the program's own on Windows, as Windows itself (through cygpath)
# or wine spells it; elsewhere the working folder.
if [[ $system == windows ]]; then
    documents=$(dirname "$program")
    if command -v cygpath > /dev/null; then
        documents=$(cygpath -w "$documents")
    else
        documents="Z:${documents//\//\\}"
    fi
    system_help=(0 usage "")
else
    documents=$scratch
    system_help=(2 "" "$(refusal "unrecognized argument '/?'")")
fi

#   arguments (one a line) | status | standard output | standard error
# "usage" stands for the usage, checked by its first line and the documents' folder.
cases=(
    "--version|0|zelvane $version|"
    "--help|0|usage|"
    "/?|${system_help[0]}|${system_help[1]}|${system_help[2]}"
    "--bogus|2||$(refusal "unrecognized argument '--bogus'")"
    # Beyond ASCII and beyond the code page: Windows passes arguments in UTF-16.
    "--中é|2||$(refusal "unrecognized argument '--中é'")"
    $'--help\n--version|2||'"$(refusal "too many arguments")"
)
for case in "${cases[@]}"; do
    IFS='|' read -r -d '' arguments want_status want_out want_err < <(printf '%s\0' "$case") || true
    args=()
    while IFS= read -r argument; do args+=("$argument"); done <<< "$arguments"
    label="zelvane$(printf ' %q' "${args[@]}")"
    run_status=0
    (cd "$scratch" && with_deadline 60 "${command[@]}" "${args[@]}" <&3 > "$scratch/out" 2> "$scratch/err") || run_status=$?
    [[ $run_status != "$deadline_passed" ]] || { fail "$label: still running after 60 s"; continue; }
    [[ $run_status == "$want_status" ]] || fail "$label: exit status $run_status, not $want_status"
    if [[ $want_out == usage ]]; then
        [[ $(head -n 1 "$scratch/out") == "Usage: zelvane [--help | --version]" ]] ||
            fail "$label: no usage: $(cat "$scratch/out")"
        grep -qxF "  $documents" "$scratch/out" || fail "$label: does not name $documents: $(cat "$scratch/out")"
    else
        [[ $(cat "$scratch/out") == "$want_out" ]] || fail "$label: standard output: $(cat "$scratch/out")"
    fi
    [[ $(cat "$scratch/err") == "$want_err" ]] || fail "$label: standard error: $(cat "$scratch/err")"
done

# The build's program names its working folder, with or without the documents in it.
if [ "$system" = posix ]; then
    (cd "$scratch" && "${command[@]}" --help < /dev/null > "$scratch/out") || fail "--help in $scratch: exit status $?"
    grep -qxF "but are not there: start zelvane in the folder that holds them." "$scratch/out" ||
        fail "--help in a folder without the documents does not say so: $(cat "$scratch/out")"
    lessons=$(cd "$ZELVANE_LESSONS_DIR" && pwd -P)
    (cd "$lessons" && "${command[@]}" --help < /dev/null > "$scratch/out") || fail "--help in $lessons: exit status $?"
    { grep -qxF "  $lessons" "$scratch/out" && ! grep -q "not there" "$scratch/out"; } ||
        fail "--help in the documents' folder does not name it as theirs: $(cat "$scratch/out")"
fi
exit $status

#!/usr/bin/env bash
# Installs the build into a scratch prefix (with a space in its path) and uses it as a user
# would: the zelvane command started from another folder, by name on PATH, by a relative path,
# through a chain of symbolic links and as "sh zelvane", must start the program where its
# documents are, so that every document handed to the desktop's opener exists from the opener's
# working folder. Then the options, and an installation whose documents are gone.
# Given the app id, also the app-menu entry: the entry, its metainfo and its icon arrive under
# that id, and the entry starts, in a terminal, a command that the same install put in bin/.
#   install_test.sh BUILD_DIR VERSION [APP_ID]
set -euo pipefail
# shellcheck source=script_helpers.sh
. "$(dirname "$0")/script_helpers.sh"
build_dir=$1
version=$2
id=${3-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/install root"
cmake --install "$build_dir" --prefix "$prefix" > /dev/null
status=0
fail() { echo "$*" >&2; status=1; }

# The lesson documents, as the build read them from the program's lesson table.
documents=()
lines_of documents "$build_dir/lesson_documents.txt"
for file in bin/zelvane libexec/zelvane/zelvane share/man/man1/zelvane.1.gz share/doc/zelvane/copyright \
            share/doc/zelvane/changelog.Debian.gz "${documents[@]}"; do
    [[ $file == */* ]] || file=share/zelvane/lessons/$file
    [[ -f $prefix/$file ]] || fail "missing after install: $file"
done
[[ -x $prefix/libexec/zelvane/zelvane ]] || fail "the program is not executable"
[[ $(head -c 9 "$prefix/bin/zelvane") == '#!/bin/sh' ]] || fail "bin/zelvane is not the sh launcher"

if [[ -n $id ]]; then
    entry=share/applications/$id.desktop
    metainfo=share/metainfo/$id.metainfo.xml
    for file in "$entry" "$metainfo" "share/icons/hicolor/scalable/apps/$id.svg"; do
        [[ -f $prefix/$file ]] || fail "missing after install: $file"
    done
    value() { sed -n "s/^$1=//p" "$prefix/$entry" 2> /dev/null; }
    read -r command _ <<< "$(value Exec)"
    [[ -n $command && $command != */* && -f $prefix/bin/$command && -x $prefix/bin/$command ]] ||
        fail "$entry: Exec=$(value Exec) names no command installed in bin/"
    [[ $(value Terminal) == true ]] || fail "$entry: Terminal=$(value Terminal), not true"
    [[ $(value Icon) == "$id" ]] || fail "$entry: Icon=$(value Icon), not the installed icon $id"
    grep -qF "<id>$id</id>" "$prefix/$metainfo" || fail "$metainfo: its id is not $id"
    grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/$metainfo" ||
        fail "$metainfo: it launches no $id.desktop"
    grep -qF "<binary>$command</binary>" "$prefix/$metainfo" || fail "$metainfo: it provides no binary $command"
fi

# The opener runs detached from the program: it records where it ran and what it was given.
mkdir -p "$scratch/opener" "$scratch/home" "$scratch/links/deeper" "$scratch/more links" "$scratch/bash as sh"
cat > "$scratch/opener/xdg-open" <<FAKE
#!/bin/sh
printf '%s\t%s\n' "\$PWD" "\$1" >> "\$ZELVANE_TEST_RECORD"
FAKE
chmod +x "$scratch/opener/xdg-open"
# A relative link is read from its own folder, which is neither the working folder's sibling
# nor the launcher's.
ln -s "../../install root/bin/zelvane" "$scratch/links/deeper/zelvane"
ln -s "$scratch/links/deeper/zelvane" "$scratch/more links/start"
# Where sh is bash, "sh zelvane" finds the script on PATH when the working folder has none;
# dash does not look there.
ln -s "$(command -v bash)" "$scratch/bash as sh/sh"

# How the command is started: the working folder, the folders put on PATH first (if any), the
# command, and the shell that is given it as a script (if any).
ways=(
    "$scratch/home|$prefix/bin|zelvane|"
    "$scratch/home||../install root/bin/zelvane|"
    "$scratch/home|$scratch/more links|start|"
    "$prefix/bin||zelvane|sh"
    "$scratch/home|$scratch/bash as sh:$prefix/bin|zelvane|sh"
)
lessons_dir=$(cd -P "$prefix/share/zelvane/lessons" && pwd)
# Each topic's input up to the opening of its document; the end of input then ends the
# tutorial. The first topic opens the video, then its document after two more Enters.
topic_inputs=($'1\n\n\n' 2 3 4 5 6 7)
for way_number in "${!ways[@]}"; do
    IFS='|' read -r work_dir path_dirs command shell <<< "${ways[way_number]}"
    label="${shell:+$shell }$command in ${work_dir#"$scratch/"}"
    record="$scratch/opened $way_number"
    export ZELVANE_TEST_RECORD=$record
    cd "$work_dir"
    for input in "${topic_inputs[@]}"; do
        run_status=0
        PATH="${path_dirs:+$path_dirs:}$scratch/opener:/usr/bin:/bin" with_deadline 60 ${shell:+"$shell"} "$command" \
            <<< "$input" > /dev/null || run_status=$?
        [[ $run_status == 0 ]] || fail "$label, topic ${input:0:1}: exit status $run_status"
    done
    # Seven documents and the first topic's video.
    for _ in $(seq 200); do
        [[ -f $record && $(wc -l < "$record") -ge 8 ]] && break
        sleep 0.05
    done
    [[ -f $record ]] || { fail "$label: nothing was opened"; continue; }
    opened=()
    while IFS=$'\t' read -r dir name; do
        [[ $name == *://* ]] && continue
        opened+=("$name")
        [[ $dir == "$lessons_dir" ]] || fail "$label: $name was handed over in $dir, not in $lessons_dir"
        [[ -f $dir/$name ]] || fail "$label: $name was handed over in $dir, where it does not exist"
    done < "$record"
    expected=$(printf '%s\n' "${documents[@]}" | sort)
    actual=$(printf '%s\n' ${opened[@]+"${opened[@]}"} | sort)
    [[ $actual == "$expected" ]] || fail "$label: opened"$'\n'"$actual"$'\n'"instead of"$'\n'"$expected"
done

# The options: what each must print and the exit status; nothing here starts the tutorial.
#   arguments (one a line) | status | text that standard output holds | text that standard error holds
# An empty text means the stream must be empty.
option_cases=(
    "--help|0|Usage: zelvane|"
    "--version|0|zelvane $version|"
    "--bogus|2||unrecognized argument '--bogus'"
    "-h|2||Try 'zelvane --help'"
    "|2||unrecognized argument ''"
    $'--help\n--version|2||too many arguments'
)
export PATH="$prefix/bin:$scratch/opener:/usr/bin:/bin"
for case in "${option_cases[@]}"; do
    # shellcheck disable=SC2034 # read through ${!want} below
    IFS='|' read -r -d '' arguments want_status want_out want_err < <(printf '%s\0' "$case") || true
    args=()
    lines_of args <(printf '%s\n' "$arguments")
    run_status=0
    zelvane "${args[@]}" < /dev/null > "$scratch/out" 2> "$scratch/err" || run_status=$?
    label="zelvane$(printf ' %q' "${args[@]}")"
    [[ $run_status == "$want_status" ]] || fail "$label: exit status $run_status, not $want_status"
    for stream in out err; do
        want=want_$stream
        if [[ -z ${!want} ]]; then
            [[ ! -s $scratch/$stream ]] || fail "$label: unexpected std$stream: $(cat "$scratch/$stream")"
        else
            grep -qF -- "${!want}" "$scratch/$stream" || fail "$label: std$stream lacks '${!want}': $(cat "$scratch/$stream")"
        fi
    done
done
[[ $(zelvane --version) == "zelvane $version" ]] || fail "--version prints more than 'zelvane $version'"
(cd "$scratch" && zelvane --help) | grep -qxF "  $lessons_dir" || fail "--help does not say where the documents are"
zelvane --help | grep -qF "man zelvane" || fail "--help does not name the manual page"

# A broken installation says what is missing instead of starting a tutorial that opens nothing.
broken="$scratch/broken"
cp -R "$prefix" "$broken"
rm -r "$broken/share/zelvane/lessons"
run_status=0
"$broken/bin/zelvane" <<< 2 > "$scratch/out" 2> "$scratch/err" || run_status=$?
[[ $run_status != 0 ]] || fail "missing documents: exit status 0"
[[ ! -s $scratch/out ]] || fail "missing documents: the tutorial started"
# The launcher's own message, not the shell's complaint about a failed cd.
[[ $(head -n 1 "$scratch/err") == "zelvane: "*"$broken/share/zelvane/lessons"* ]] ||
    fail "missing documents: stderr does not say which folder is missing: $(cat "$scratch/err")"
# The options need no documents: they are answered as ever.
run_status=0
"$broken/bin/zelvane" --bogus > "$scratch/out" 2> "$scratch/err" || run_status=$?
[[ $run_status == 2 && ! -s $scratch/out ]] || fail "missing documents, --bogus: exit status $run_status, not 2"
grep -qF -- "unrecognized argument '--bogus'" "$scratch/err" ||
    fail "missing documents, --bogus: stderr lacks the refusal: $(cat "$scratch/err")"
[[ $("$broken/bin/zelvane" --version) == "zelvane $version" ]] || fail "missing documents: --version does not answer"
# The usage names the folder the command looked in, not the working folder, even one that holds
# documents, and says that they are gone.
(cd "$lessons_dir" && "$broken/bin/zelvane" --help < /dev/null > "$scratch/out") || fail "missing documents: --help: exit status $?"
{ grep -qxF "  $broken/share/zelvane/lessons" "$scratch/out" && grep -qxF "but are missing: reinstall Zelvane." "$scratch/out"; } ||
    fail "missing documents: --help does not say where they were looked for: $(cat "$scratch/out")"
exit $status

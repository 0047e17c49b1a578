#!/usr/bin/env bash
# Whole-process benchmarks: makes the workloads, runs the program beside its baselines in the
# same run, and prints the figures with their ratios against the goals.
#   bench/run.sh [BUILD_DIR [PACKAGE_BUILD_DIR]]
# BUILD_DIR defaults to build-bench, from `cmake --preset bench`; given PACKAGE_BUILD_DIR, the
# program built there (`cmake --workflow --preset package`, with the shared C++ runtime) has its
# empty run measured beside.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build-bench}")
zelvane=$build/zelvane
measure=$build/bench/measure
paste=$build/bench/paste
[[ -x $zelvane && -x $measure && -x $paste ]] || { echo "build first: cmake --preset bench && cmake --build --preset bench" >&2; exit 2; }
shared=
if [[ -n ${2-} ]]; then
    shared=$(realpath "$2")/zelvane
    [[ -x $shared ]] || { echo "build first: cmake --workflow --preset package" >&2; exit 2; }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# No opener on PATH: nothing is started, and only absolute paths run.
run() { PATH=/nonexistent "$measure" "$@"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v value="$1" -v limit="$2" 'BEGIN { print (value <= limit ? "met" : "MISSED") }'; }
row() { printf '%-48s %14s %14s %8s  %s\n' "$@"; }

echo "making workloads..."
perl -e '
    my @junk = ("abc", "", "9" x 30, "it'"'"'s", "caf\xc3\xa9", "x" x 300, " 3.5 ", "\xe4\xb8\x80 two");
    print $junk[$_ % @junk], "\n" for 0 .. 199_999;' > junk.txt
perl -e 'print "7\n\nmain()\n" x 100_000' > trips_100000.txt
perl -e 'print "7\n\nmain()\n" x 10' > trips_10.txt
perl -e 'print "a" x (64 * 1024 * 1024), "\n"' > line_64mib.txt
perl -e 'print "1", "0" x 9_999_999, "\n"' > digits_10m.txt
: > empty.txt

echo "running..."
"$zelvane" < junk.txt > junk_output.txt
read -r junk_s _ < <(run 5 junk.txt "$zelvane")
read -r cat_s _ < <(run 5 junk_output.txt /bin/cat)
# Start-up is short beside the machine's noise: alternate the programs, keeping the best of each.
empty_s=1 true_s=1 shared_s=1
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b < a ? b : a) }'; }
for _ in $(seq 10); do
    read -r s _ < <(run 50 empty.txt "$zelvane")
    empty_s=$(least "$empty_s" "$s")
    read -r s _ < <(run 50 empty.txt /bin/true)
    true_s=$(least "$true_s" "$s")
    [[ -z $shared ]] && continue
    read -r s _ < <(run 50 empty.txt "$shared")
    shared_s=$(least "$shared_s" "$s")
done
read -r _ trips_kib < <(run 5 trips_100000.txt "$zelvane")
read -r _ trips10_kib < <(run 15 trips_10.txt "$zelvane")
read -r line_s line_kib < <(run 3 line_64mib.txt "$zelvane")
read -r digits_s _ < <(run 3 digits_10m.txt "$zelvane")
"$zelvane" < digits_10m.txt | grep -q "Choose between 1 and 7" || { echo "10,000,000 digits: wrong answer" >&2; exit 1; }
read -r paste_s paste_cat_s < <("$paste" 5 $((1024 * 1024)) "$zelvane" "$(command -v cat)")

line_mib=64
echo
row "workload" "program" "baseline" "ratio" "goal"
row "1. 200,000 refused choices vs cat of the output" "${junk_s}s" "${cat_s}s" "$(ratio "$junk_s" "$cat_s")" \
    "<= 3: $(verdict "$(ratio "$junk_s" "$cat_s")" 3)"
row "2. empty run vs /bin/true" "${empty_s}s" "${true_s}s" "$(ratio "$empty_s" "$true_s")" \
    "<= 1.25: $(verdict "$(ratio "$empty_s" "$true_s")" 1.25)"
[[ -z $shared ]] || row "2. ... with the shared C++ runtime (package)" "${shared_s}s" "${true_s}s" "$(ratio "$shared_s" "$true_s")" \
    "a figure"
row "3. 100,000 lesson-7 trips, peak memory" "${trips_kib}KiB" "4096KiB" "$(ratio "$trips_kib" 4096)" \
    "<= 1: $(verdict "$trips_kib" 4096)"
row "3. ... against 10 trips" "${trips_kib}KiB" "${trips10_kib}KiB" "$(ratio "$trips_kib" "$trips10_kib")" \
    "<= 1.1: $(verdict "$(ratio "$trips_kib" "$trips10_kib")" 1.1)"
row "4. one 64 MiB line, time" "${line_s}s" "0.25s" "$(ratio "$line_s" 0.25)" "<= 1: $(verdict "$line_s" 0.25)"
row "4. ... peak memory against the line" "${line_kib}KiB" "$((line_mib * 1024))KiB" \
    "$(ratio "$line_kib" $((line_mib * 1024)))" "<= 2.5: $(verdict "$(ratio "$line_kib" $((line_mib * 1024)))" 2.5)"
row "5. a choice of 10,000,000 digits, time" "${digits_s}s" "0.3s" "$(ratio "$digits_s" 0.3)" \
    "<= 1: $(verdict "$digits_s" 0.3)"
row "6. a 1 MiB line pasted at a terminal vs cat -icanon -echo" "${paste_s}s" "${paste_cat_s}s" \
    "$(ratio "$paste_s" "$paste_cat_s")" "<= 10: $(verdict "$(ratio "$paste_s" "$paste_cat_s")" 10)"

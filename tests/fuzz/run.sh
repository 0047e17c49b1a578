#!/usr/bin/env bash
# Fuzzes each target for a set time, starting from its seed corpus.
#   tests/fuzz/run.sh [SECONDS]        (default 60; build first: cmake --build --preset fuzz)
# A failing input is kept in build-fuzz/findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
build=$root/build-fuzz
mkdir -p "$build/findings"
for target in notation dialogue document; do
    corpus=$(mktemp -d)
    cp "$root/tests/fuzz/corpus/$target/"* "$corpus/"
    echo "fuzzing $target for ${seconds}s"
    status=0
    "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -artifact_prefix="$build/findings/$target-" "$corpus" > "$build/findings/$target.log" 2>&1 || status=$?
    rm -rf "$corpus"
    grep -E '^Done|stat::' "$build/findings/$target.log" || true
    if [[ $status != 0 ]]; then
        tail -n 60 "$build/findings/$target.log"
        exit 1
    fi
done

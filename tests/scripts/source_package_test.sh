#!/usr/bin/env bash
# The source package as cpack makes it holds the sources alone: every file git tracks, and nothing
# that git ignores (build folders, npm's node_modules) or keeps for itself (.git).
#   source_package_test.sh BUILD_DIR SOURCE_DIR CPACK
set -euo pipefail
build_dir=$1
source_dir=$2
cpack=$3
{ command -v git > /dev/null && git -C "$source_dir" rev-parse --git-dir > /dev/null 2>&1; } ||
    { echo "skipped: $source_dir is not a git checkout" >&2; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$cpack" --config "$build_dir/CPackSourceConfig.cmake" -B "$scratch" > "$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; exit 1; }
packages=("$scratch"/*.tar.gz)
[[ -f ${packages[0]} ]] || { echo "cpack made no source package" >&2; exit 1; }
# Its files, without the package's top folder.
tar -tzf "${packages[0]}" | grep -v '/$' | sed 's|^[^/]*/||' | LC_ALL=C sort > "$scratch/packed"
status=0
outside=$(cd "$source_dir" && { grep -E '(^|/)\.git(/|$)' "$scratch/packed" || true
    git check-ignore --no-index --stdin < "$scratch/packed" || true; })
[[ -z $outside ]] || { echo "the source package holds what is no source:" >&2; head -n 20 <<< "$outside" >&2; status=1; }
missing=$(git -C "$source_dir" ls-files | LC_ALL=C sort | LC_ALL=C comm -23 - "$scratch/packed")
[[ -z $missing ]] || { echo "the source package lacks:" >&2; echo "$missing" >&2; status=1; }
echo "$(wc -l < "$scratch/packed") files, $(wc -c < "${packages[0]}") bytes"
exit $status

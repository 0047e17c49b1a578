#!/usr/bin/env bash
# Runs every interpreter example in a lesson document with the given interpreter (python3 by
# default); skipped (77) where that interpreter is absent.
document=$1
python=${2:-python3}
command -v "$python" > /dev/null || { echo "$python is not installed: skipped"; exit 77; }
exec "$python" -m doctest "$document"

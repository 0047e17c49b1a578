#!/usr/bin/env bash
# Runs every interpreter example in a lesson document; skipped (77) where python3 is absent.
command -v python3 > /dev/null || { echo "python3 is not installed: skipped"; exit 77; }
exec python3 -m doctest "$1"

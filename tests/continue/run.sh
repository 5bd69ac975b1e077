#!/usr/bin/env sh
# Plays BEFORE, then AFTER as the program started again on the same saved files.
#   tests/continue/run.sh PLAYTEST
set -eu
here=$(dirname "$0")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$1" --data "$data" "$here/before.play"
"$1" --data "$data" "$here/after.play"

#!/usr/bin/env bash
# Plays a script of many runs in one process, each ending at the title with a `state`, and fails unless the last run
# ends with about the objects and memory of the first: at most 1% more objects, a quarter more memory.
#   tools/soak/growth.sh PLAYTEST SCRIPT LOG
# SANITIZED=1 compares the objects alone, since the address sanitizer keeps freed memory aside for a while.
set -uo pipefail
playtest=$1 script=$2 log=$3
name=$(basename "$script" .play)
states=$(timeout 3600 "$playtest" "$script" 2>"$log" | grep '^{') || { echo "FAILED $name (see $log)"; exit 1; }
first=$(echo "$states" | head -1 | grep -o '"objects":[0-9]*,"memory":[0-9]*' | grep -o '[0-9]*' | xargs)
last=$(echo "$states" | tail -1 | grep -o '"objects":[0-9]*,"memory":[0-9]*' | grep -o '[0-9]*' | xargs)
echo "$name: objects and megabytes after the first run: $first, after the last: $last"
if echo "$first $last" | awk -v sanitized="${SANITIZED:-}" '{ exit !($3 <= $1 * 1.01 && (sanitized || $4 <= $2 * 1.25)) }'; then
    echo "passed $name"
else
    echo "FAILED $name: it grew"
    exit 1
fi

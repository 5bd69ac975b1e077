#!/usr/bin/env bash
# Builds the fuzzers under tests/fuzz and runs them side by side, each from its seeds in tests/fuzz/seeds/ if it has any.
#   tools/fuzz.sh [SECONDS [NAME...]]    20 seconds and every fuzzer by default; PRESET=sanitize also checks the game
# What a fuzzer finds is kept in a folder of the run's own under build*/fuzz-findings/, with its log, so that two runs
# that share a build folder leave each other's findings be.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
preset=${PRESET:-release}
folder=build-$preset
[ "$preset" != release ] || folder=build

if [ $# -gt 0 ]; then
    fuzzers=("$@")
else
    mapfile -t fuzzers < <(find tests/fuzz -maxdepth 1 -name '*_fuzzer.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! tools/prepare.sh "$preset" "${fuzzers[@]}" > "$work/build.log" 2>&1; then
    tail -40 "$work/build.log"
    exit 1
fi

mkdir -p "$folder/fuzz-findings"
findings=$(mktemp -d "$folder/fuzz-findings/$(date +%Y%m%d-%H%M%S)-XXXX")
pids=()
for fuzzer in "${fuzzers[@]}"; do
    mkdir -p "$work/$fuzzer"
    seeds=tests/fuzz/seeds/${fuzzer%_fuzzer}
    [ -d "$seeds" ] || seeds=
    "$folder/bin/$fuzzer" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/$fuzzer-" "$work/$fuzzer" $seeds > "$findings/$fuzzer.log" 2>&1 &
    pids+=("$!")
done

found=0
for i in "${!fuzzers[@]}"; do
    fuzzer=${fuzzers[$i]}
    if wait "${pids[$i]}"; then
        echo "$fuzzer: $(sed -n 's/^stat::number_of_executed_units: *//p' "$findings/$fuzzer.log") inputs in ${seconds} s, no finding"
        rm "$findings/$fuzzer.log"
    else
        found=1
        echo "$fuzzer found a fault; its input and log are in $findings:"
        grep -E 'ERROR|SUMMARY|broken|Base64' "$findings/$fuzzer.log" | head -20
    fi
done
# A run that found nothing leaves nothing behind.
[ "$found" = 1 ] || rmdir "$findings"
exit "$found"

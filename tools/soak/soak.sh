#!/usr/bin/env bash
# Plays the first road on many seeds, and as many runs of random input, looking for errors, hangs and sanitizer reports.
#   tools/soak/soak.sh [RUNS]        20 of each by default
# PRESET=sanitize runs them under AddressSanitizer and UndefinedBehaviorSanitizer; JOBS sets how many run at once.
# Then ten runs in one process must end with about the objects and memory of the first.
# Logs go to build-soak/, one for each run; the last line counts what passed and failed.
set -uo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-20}
preset=${PRESET:-release}
jobs=${JOBS:-4}
folder=build-$preset
[ "$preset" != release ] || folder=build

tools/prepare.sh "$preset" playtest archives >/dev/null || exit 1
logs=build-soak
rm -rf "$logs" && mkdir -p "$logs"

# One run: SCRIPT SEED. Ten minutes of real time is far beyond any run, so a run that takes longer has hung.
play() {
    local script=$1 seed=$2 name
    name=$(basename "$script" .play)-$seed
    if timeout 600 "$folder/bin/playtest" --seed "$seed" "$script" >"$logs/$name.log" 2>&1; then
        echo "passed $name"
    else
        echo "FAILED $name (exit $?, see $logs/$name.log)"
    fi
}
export -f play
export folder logs

for seed in $(seq 1 "$runs"); do
    echo "tests/scenarios/road_to_the_boss.play $seed"
    echo "tools/soak/random_input.play $seed"
done | xargs -P "$jobs" -n 2 bash -c 'play "$0" "$1"' | tee "$logs/summary.txt"

# Ten runs in one process end with about the objects and memory of the first.
SANITIZED=$([ "$preset" = sanitize ] && echo 1) tools/soak/growth.sh "$folder/bin/playtest" tools/soak/ten_runs.play \
    "$logs/ten_runs.log" | tee -a "$logs/summary.txt"

passed=$(grep -c '^passed' "$logs/summary.txt")
failed=$(grep -c '^FAILED' "$logs/summary.txt")
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

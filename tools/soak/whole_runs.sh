#!/usr/bin/env bash
# Whole runs: the bot, kept from harm, plays the road to the ending from the town on seeds that no test plays, and for
# each seed tells how it ended and the longest that the player stood within a unit of one spot, in seconds of game
# time. A run that stands still for more than a minute has got stuck somewhere, even if it ends well.
#   tools/soak/whole_runs.sh [FIRST_SEED [RUNS]]        seeds 5001 to 5020 by default
# JOBS sets how many run at once (3), FOLDER the build (build-dev). Logs go to build-soak/whole-runs/.
set -uo pipefail
cd "$(dirname "$0")/../.."
first=${1:-5001}
runs=${2:-20}
logs=build-soak/whole-runs
script=tests/scenarios/road_to_the_ending.play
source tools/soak/seed_runs.sh

# One run: SEED. It prints the seed, "ended" or the line that failed, and the longest stand-still with where it began.
# An hour of real time is far beyond any run, so a run that takes longer has hung.
play() {
    local seed=$1 status outcome still
    timeout 3600 "$folder/bin/playtest" --seed "$seed" "$script" >"$logs/$seed.log" 2>&1
    status=$?
    if [ "$status" -eq 0 ]; then
        outcome=ended
    else
        outcome="stopped ($(grep -o "road_to_the_ending.play:[0-9]*:.*" "$logs/$seed.log" | head -1 || echo "exit $status"))"
    fi
    still=$(grep -o "stood still for [0-9.]* s at most, from frame [0-9]*" "$logs/$seed.log" |
        awk '$4 > most { most = $4; from = $10 } END { printf "%.1f s from frame %d", most, from }')
    echo "$seed $outcome, stood still $still"
}

play_seeds
ended=$(grep -c ' ended,' "$logs/summary.txt")
stuck=$(awk '{ for (i = 1; i <= NF; ++i) if ($i == "still" && $(i + 1) > 60) ++n } END { print n + 0 }' \
    "$logs/summary.txt")
echo "$ended of $runs runs reached the ending; $stuck stood still for more than 60 s"

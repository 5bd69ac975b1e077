#!/usr/bin/env bash
# How far a new player gets: the bot plays the first tier from the town, mortal and with the starting kit, on seeds
# that no test plays, and counts the seeds on which it cleared the first floor and beat the tier's boss.
#   tools/soak/first_tier.sh [FIRST_SEED [RUNS]]        seeds 1001 to 1010 by default
# JOBS sets how many run at once (3). Logs go to build-soak/first-tier/.
set -uo pipefail
cd "$(dirname "$0")/../.."
first=${1:-1001}
runs=${2:-10}
logs=build-soak/first-tier
script=tools/soak/first_tier.play
source tools/soak/seed_runs.sh

# One run: SEED. It prints the seed and how far it got: "won", "cleared" (the first floor only) or "lost", with the
# line that failed. Twenty-five minutes of real time is far beyond any run, so a run that takes longer has hung.
play() {
    local seed=$1 status line cleared
    timeout 1500 "$folder/bin/playtest" --seed "$seed" "$script" >"$logs/$seed.log" 2>&1
    status=$?
    line=$(grep -o "first_tier.play:[0-9]*:" "$logs/$seed.log" | head -1 | tr -dc 0-9)
    cleared=$(grep -n 'expect stage == 2' "$script" | cut -d: -f1)
    if [ "$status" -eq 0 ]; then
        echo "$seed won"
    elif [ -z "$line" ]; then
        echo "$seed lost (exit $status)"
    elif [ "$line" -gt "$cleared" ]; then
        echo "$seed cleared (line $line)"
    else
        echo "$seed lost (line $line)"
    fi
}

play_seeds
cleared=$(grep -cE ' (won|cleared)' "$logs/summary.txt")
won=$(grep -c ' won$' "$logs/summary.txt")
echo "first floor cleared on $cleared of $runs seeds, first tier won on $won"

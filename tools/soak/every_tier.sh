#!/usr/bin/env bash
# Plays past the first road, looking for errors, hangs and sanitizer reports: the invulnerable road to the ending on
# seeds 1 to 5, random input on each tier's floors and in each boss's hall, alone and with a second player on this
# device, the two-device games (co-op, versus, the last hall, a partner lost at each stage) in namespaces of their own,
# on loopback and, with LOSSY=1, behind a lossy, delaying link; last, ten runs in one process across the tiers, which
# must not grow.
#   tools/soak/every_tier.sh [RUNS]        random input on seeds 1 to RUNS (3 by default)
# PRESET=sanitize runs them under AddressSanitizer and UndefinedBehaviorSanitizer (its build must be there already);
# JOBS sets how many run at once (3). Logs go to build-soak/every-tier/; the last line counts what passed and failed.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
root=$PWD
runs=${1:-3}
preset=${PRESET:-release}
jobs=${JOBS:-3}
folder=build-$preset
[ "$preset" != release ] || folder=build
playtest=$root/$folder/bin/playtest
logs=$root/build-soak/every-tier
[ -x "$playtest" ] || { echo "no $playtest: build the playtest target of the $preset preset first"; exit 1; }
rm -rf "$logs" && mkdir -p "$logs/scripts"

floors="Fire Air Earth Ice Lightning"
halls="FireBossLevel AirBossLevel EarthBossLevel IceBossLevel LightningBossLevel FinalBossLevel"
for scene in $floors $halls; do
    printf 'scene %s\nmash 12000\n' "$scene" > "$logs/scripts/alone-$scene.play"
    printf 'scene %s\nsecond-player\nmash 6000\nbot 6000\n' "$scene" > "$logs/scripts/together-$scene.play"
done

# One run: NAME SEED COMMAND... It fails on a non-zero exit, or on a sanitizer's report in its log that the exit missed.
# An hour of real time is far beyond any run, so a run that takes longer has hung.
run() {
    local name=$1 log=$logs/$1.log
    shift
    if timeout 3600 "$@" > "$log" 2>&1 && ! grep -qE '^(==[0-9]+==ERROR|SUMMARY: .*Sanitizer)|runtime error:' "$log"; then
        echo "passed $name"
    else
        echo "FAILED $name (see $log)"
    fi
}
export -f run
# Under load, and under the sanitizers, the two-device scripts need longer than their own limit.
export QUORVANE_TIME_LIMIT=${QUORVANE_TIME_LIMIT:-1500}
export logs

{
    for seed in 1 2 3 4 5; do
        echo "ending-$seed $playtest --seed $seed tests/scenarios/road_to_the_ending.play"
    done
    for seed in $(seq 1 "$runs"); do
        for scene in $floors $halls; do
            echo "alone-$scene-$seed $playtest --seed $seed $logs/scripts/alone-$scene.play"
            echo "together-$scene-$seed $playtest --seed $seed $logs/scripts/together-$scene.play"
        done
    done
    echo "two-devices tests/two_devices/run.sh $playtest tests/two_devices $logs/two-devices"
    echo "versus tests/two_devices/versus.sh $playtest tests/two_devices $logs/versus"
    echo "last-hall tests/last_hall_together/run.sh $playtest $logs/last-hall"
    # A peer that goes away at each stage. The case killed in the middle of a save preloads a library of its own, which
    # the address sanitizer's runtime will not share the start with, so under it that case is left out.
    cases="room-host room-guest home-host home-guest floor-host floor-guest loading-guest"
    [ "$preset" = sanitize ] || cases="$cases saving-host"
    echo "partner-lost tests/partner_lost/run.sh $playtest $root/$folder/lib/libdie_while_saving.so $logs/partner-lost $cases"
    [ "${LOSSY:-}" != 1 ] || echo "lossy-link tools/lossy_link/run.sh $playtest $logs/lossy-link"
} | xargs -P "$jobs" -L 1 bash -c 'run "$@"' run | tee "$logs/summary.txt"

# Ten runs in one process across the tiers' floors and halls end with about the objects and memory of the first.
SANITIZED=$([ "$preset" = sanitize ] && echo 1) tools/soak/growth.sh "$playtest" tools/soak/ten_floors.play \
    "$logs/ten_floors.log" | tee -a "$logs/summary.txt"

# The two-device scripts' own logs hold the sanitizers' reports of the processes that they start.
for dir in two-devices versus last-hall partner-lost lossy-link; do
    [ -d "$logs/$dir" ] && grep -rlE '^==[0-9]+==ERROR|runtime error:' "$logs/$dir" | sed 's/^/FAILED sanitizer report in /'
done | tee -a "$logs/summary.txt"

passed=$(grep -c '^passed' "$logs/summary.txt")
failed=$(grep -c '^FAILED' "$logs/summary.txt")
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

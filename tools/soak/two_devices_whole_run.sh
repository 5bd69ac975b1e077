#!/usr/bin/env bash
# Two devices play the whole run, from the hub through every tier's two floors and its boss and the last hall into the
# ending (tests/two_devices/whole_run: the host's bot plays, both players kept from harm but in each duel after a
# boss), on several seeds over loopback and then on the first of them again behind a link that loses 5% of the
# datagrams each way and holds each back 100 ms (tools/lossy_link). Each run checks all that the two-device tests
# check, and ends on the guest's word that every digest of what both share agreed, once a second all the way.
#   tools/soak/two_devices_whole_run.sh [SEED...]        seeds 7, 3 and 5 by default
# PRESET=dev plays the everyday build (release by default); LOSSY=0 leaves out the lossy link, which plays in real time
# and so takes some twenty minutes. Needs root, as the two-device tests do. Logs go to
# build-soak/two-devices-whole-run/; the last line counts what passed and failed.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
seeds=${*:-7 3 5}
preset=${PRESET:-release}
folder=build-$preset
[ "$preset" != release ] || folder=build
playtest=$PWD/$folder/bin/playtest
logs=$PWD/build-soak/two-devices-whole-run
[ -x "$playtest" ] || { echo "no $playtest: build the playtest target of the $preset preset first"; exit 1; }
rm -rf "$logs" && mkdir -p "$logs"

# One run: NAME, then the command; the driver's own limit ends a run that has hung. A run that passed tells the host's
# frames and the digests that its guest compared.
run() {
    local name=$1 out=$logs/$1
    shift
    if "$@" > "$out.log" 2>&1; then
        frames=$(grep -o '"frame": *[0-9]*' "$out/open_room.out" | tail -1 | tr -dc 0-9)
        compared=$(grep -o '"compared": *[0-9]*' "$out/join_room.out" | tail -1 | tr -dc 0-9)
        echo "passed $name: $frames frames, $compared digests compared, none apart"
    else
        echo "FAILED $name (see $out.log and $out/)"
    fi
}
export -f run
export logs

whole=tests/two_devices/whole_run
{
    for seed in $seeds; do
        echo "seed-$seed env SEED=$seed QUORVANE_TIME_LIMIT=5400 tests/two_devices/run.sh $playtest $whole" \
            "$logs/seed-$seed"
    done
    first=${seeds%% *}
    [ "${LOSSY:-1}" = 0 ] ||
        echo "lossy-seed-$first env SEED=$first tools/lossy_link/run.sh $playtest $logs/lossy-seed-$first $whole"
} | xargs -P "${JOBS:-4}" -L 1 bash -c 'run "$@"' run | tee "$logs/summary.txt"

passed=$(grep -c '^passed' "$logs/summary.txt")
failed=$(grep -c '^FAILED' "$logs/summary.txt")
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/bin/sh
# Plays a two-device game with real processes: a host, its guest and a third device that is turned away. It runs in a
# network namespace of its own, which has nothing but loopback, so no datagram leaves the machine.
#   run.sh PLAYTEST SCRIPTS_DIR [OUT_DIR]
set -u
playtest=$(realpath "$1")
scripts=$(realpath "$2")
out=${3:-$(mktemp -d)}
mkdir -p "$out"

if [ "${QUORVANE_IN_NAMESPACE:-}" != 1 ]; then
    QUORVANE_IN_NAMESPACE=1 exec unshare --net "$0" "$playtest" "$scripts" "$out"
fi
ip link set lo up
cd "$out"

play() { timeout 600 "$playtest" --seed 7 "$scripts/$1.play" > "$1.out" 2> "$1.log"; }
play open_room & host=$!
play intruder & intruder=$!
play join_room
guest=$?
wait $host; host=$?
wait $intruder; intruder=$?

status=0
for side in open_room join_room intruder; do
    grep "^error:" "$side.log" | sed "s/^/$side: /"
done
[ $host -eq 0 ] && [ $guest -eq 0 ] && [ $intruder -eq 0 ] || status=1

# Both devices built one floor and see both players at the same places.
key() { grep -o '"floorKey":"[^"]*"' "$1.out" | tail -1; }
places() { grep -o '"players":\[[^]]*\]' "$1.out" | tail -1 | grep -o '"x":[-0-9.]*,"y":[-0-9.]*'; }
if [ $status -eq 0 ]; then
    [ -n "$(key open_room)" ] && [ "$(key open_room)" = "$(key join_room)" ] || { echo "the floors differ"; status=1; }
    [ "$(places open_room)" = "$(places join_room)" ] || { echo "the players stand apart"; status=1; }
fi
echo "two devices: $([ $status -eq 0 ] && echo passed || echo failed), pictures and logs in $out"
exit $status

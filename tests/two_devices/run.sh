#!/bin/sh
# Plays a two-device game with real processes: a host, its guest and a third device that is turned away. It runs in a
# network namespace of its own, which has nothing but loopback, so no datagram leaves the machine. With "apart", the
# guest has a second namespace, joined to the host's by a virtual cable, so that it finds the room by a real broadcast.
#   run.sh PLAYTEST SCRIPTS_DIR [OUT_DIR] [apart]
set -u
playtest=$(realpath "$1")
scripts=$(realpath "$2")
out=$(realpath -m "${3:-$(mktemp -d)}")
apart=${4:-}
mkdir -p "$out"

if [ "${QUORVANE_IN_NAMESPACE:-}" != 1 ]; then
    QUORVANE_IN_NAMESPACE=1 exec unshare --net "$0" "$playtest" "$scripts" "$out" "$apart"
fi
ip link set lo up
cd "$out"

play() { timeout 600 "$playtest" --seed 7 "$scripts/$1.play" > "$1.out" 2> "$1.log"; }
guestSide=""
if [ "$apart" = apart ]; then
    unshare --net sleep 900 &
    apartment=$!
    trap 'kill $apartment' EXIT
    sleep 0.2
    ip link add qhost type veth peer name qguest
    ip link set qguest netns $apartment
    ip addr add 10.77.0.1/24 dev qhost && ip link set qhost up
    nsenter -t $apartment -n sh -c 'ip link set lo up && ip addr add 10.77.0.2/24 dev qguest && ip link set qguest up &&
        ip route add default dev qguest' || exit 1
    guestSide="nsenter -t $apartment -n"
fi
play open_room & host=$!
play intruder & intruder=$!
if [ -n "$guestSide" ]; then
    $guestSide timeout 600 "$playtest" --seed 7 "$scripts/join_room.play" > join_room.out 2> join_room.log
else
    play join_room
fi
guest=$?
wait $host; host=$?
wait $intruder; intruder=$?

status=0
for side in open_room join_room intruder; do
    grep "^error:" "$side.log" | sed "s/^/$side: /"
done
[ $host -eq 0 ] && [ $guest -eq 0 ] && [ $intruder -eq 0 ] || status=1

# Both devices built one floor, and agree on the players' health and (within half a unit) their places as they arrive,
# and on the gold after the fight: the first and second `state` of each script.
stateAt() { sed -n "$2p" "$1.out"; }
key() { stateAt "$1" 1 | grep -o '"floorKey":"[^"]*"'; }
players() { stateAt "$1" 1 | sed 's/.*"players":\(.*\),"enemies".*/\1/'; }
numbers() { players "$1" | grep -o "\"$2\":[-0-9.]*" | cut -d: -f2; }
gold() { stateAt "$1" 2 | grep -o '"gold":[0-9]*'; }
near() { paste "$1" "$2" | awk '{ d = $1 - $2; if (d < -0.5 || d > 0.5) bad = 1 } END { exit bad || NR == 0 }'; }
if [ $status -eq 0 ]; then
    [ -n "$(key open_room)" ] && [ "$(key open_room)" = "$(key join_room)" ] || { echo "the floors differ"; status=1; }
    [ "$(gold open_room)" = "$(gold join_room)" ] || { echo "the gold differs"; status=1; }
    [ "$(numbers open_room health)" = "$(numbers join_room health)" ] || { echo "the health differs"; status=1; }
    for axis in x y; do
        numbers open_room $axis > host.$axis
        numbers join_room $axis > guest.$axis
        near host.$axis guest.$axis || { echo "the players stand apart in $axis"; status=1; }
    done
fi
[ "$apart" = apart ] && ! grep -q -- "--10.77.0.1--" join_room.log && { echo "the room was not found across the cable"; status=1; }
echo "two devices: $([ $status -eq 0 ] && echo passed || echo failed), pictures and logs in $out"
exit $status

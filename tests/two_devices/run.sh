#!/bin/sh
# Plays a two-device game with real processes: a host, its guest and, where the scripts have one, a third device that is
# turned away. It runs in a network namespace of its own, which has nothing but loopback, so no datagram leaves the
# machine. With "apart", the guest has a second namespace, joined to the host's by a virtual cable, so that it finds the
# room by a real broadcast.
#   run.sh PLAYTEST SCRIPTS_DIR [OUT_DIR] [apart]
# SIZE=WxH gives all three devices a screen of that size (playtest's own by default), SEED=N another seed than 7, and
# GUEST_SEED=N the guest a seed of its own.
# A side that fails stops the others, which would wait for its next word until their time limit ran out.
set -u
playtest=$(realpath "$1")
scripts=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
out=$(realpath -m "${3:-$(mktemp -d)}")
apart=${4:-}
mkdir -p "$out"

if [ "${QUORVANE_IN_NAMESPACE:-}" != 1 ]; then
    QUORVANE_IN_NAMESPACE=1 exec unshare --net "$0" "$playtest" "$scripts" "$out" "$apart"
fi
ip link set lo up
# Both devices share this namespace's ports: a port that one takes for itself, as a guest's search for rooms does, must
# not be the room's, which the host could then not open.
echo 47777-47778 > /proc/sys/net/ipv4/ip_local_reserved_ports
cd "$out"
# The scripts tell one another of their steps by files here (playtest's `tell` and `heard`).
rm -f ./*.told ./*.ended

# A longer run outside CI (tools/lossy_link/run.sh) gives the devices more time and other options, and the guest a
# namespace that it has joined to this one itself.
limit=${QUORVANE_TIME_LIMIT:-600}
flags="${QUORVANE_PLAYTEST_FLAGS:-}${SIZE:+ --size $SIZE}"
# Both devices start from one seed, unless the guest is given its own: the host tells it what both share.
seedOf() { if [ "$1" = join_room ]; then echo "${GUEST_SEED:-${SEED:-7}}"; else echo "${SEED:-7}"; fi; }
# Each side leaves its exit status in SIDE.ended.
play() {
    ${2:-} timeout "$limit" "$playtest" $flags --seed $(seedOf $1) "$scripts/$1.play" > "$1.out" 2> "$1.log"
    echo $? > "$1.ended"
}
guestSide=${QUORVANE_GUEST_SIDE:-}
if [ "$apart" = apart ] && [ -z "$guestSide" ]; then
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
sides=open_room
[ -f "$scripts/intruder.play" ] && sides="$sides intruder"
sides="$sides join_room"
players=
for side in $sides; do
    if [ $side = join_room ]; then play $side "$guestSide" & else play $side & fi
    players="$players $!"
done
# Until every side has ended, or one has failed.
ended() { [ -s "$1.ended" ]; }
failed() { ended $1 && [ "$(cat "$1.ended")" != 0 ]; }
while :; do
    stop= running=
    for side in $sides; do
        failed $side && stop=$side
        ended $side || running=1
    done
    [ -z "$running" ] && break
    if [ -n "$stop" ]; then
        echo "$stop failed: the others are stopped"
        for each in $players; do pkill -TERM -P $each 2> /dev/null; done
        break
    fi
    sleep 0.2
done
# shellcheck disable=SC2086
wait $players
statusOf() { if ended $1; then cat "$1.ended"; else echo 1; fi; }
host=$(statusOf open_room) guest=$(statusOf join_room) intruder=
case $sides in *intruder) intruder=$(statusOf intruder) ;; esac

status=0
for side in open_room join_room ${intruder:+intruder}; do
    grep "^error:" "$side.log" | sed "s/^/$side: /"
done
[ $host -eq 0 ] && [ $guest -eq 0 ] && [ "${intruder:-0}" -eq 0 ] || status=1

# Both devices saw the same floor, enemies, health, relics, places and gold at each moment that their scripts look.
[ $status -eq 0 ] && { "$here/agree.py" open_room.out join_room.out || status=1; }
[ "$apart" = apart ] && ! grep -q "A room answered from 10.77.0.1$" join_room.log && { echo "the room was not found across the cable"; status=1; }
echo "two devices: $([ $status -eq 0 ] && echo passed || echo failed), pictures and logs in $out"
exit $status

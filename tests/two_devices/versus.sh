#!/bin/sh
# Plays a versus match with two real processes, a host and its guest, in a network namespace of its own that has
# nothing but loopback: from the room screens through the lobby into the arena, five rounds to the end of the match.
# Both devices must see the same rounds, wins and winner at each look, and the guest's answer to leave leads both back
# to the lobby. Then the two meet again, and the guest is killed in the middle of the second round: the host must say
# so and go back to the title.
#   versus.sh PLAYTEST SCRIPTS_DIR [OUT_DIR]
set -u
playtest=$(realpath "$1")
scripts=$(realpath "$2")
out=$(realpath -m "${3:-$(mktemp -d)}")
mkdir -p "$out"

if [ "${QUORVANE_IN_NAMESPACE:-}" != 1 ]; then
    QUORVANE_IN_NAMESPACE=1 exec unshare --net "$0" "$playtest" "$scripts" "$out"
fi
ip link set lo up
# Both devices share this namespace's ports: a port that one takes for itself, as a guest's search for rooms does, must
# not be the room's, which the host could then not open.
echo 47777-47778 > /proc/sys/net/ipv4/ip_local_reserved_ports
limit=${QUORVANE_TIME_LIMIT:-600}
status=0
fail() { echo "$1"; status=1; }

# The whole match.
mkdir -p "$out/match" && cd "$out/match" && rm -f ./*.told
cat "$scripts/versus/host_arena.play" "$scripts/versus/host_match.play" > host.play
cat "$scripts/versus/guest_arena.play" "$scripts/versus/guest_match.play" > guest.play
timeout "$limit" "$playtest" --seed 7 host.play > host.out 2> host.log & host=$!
timeout "$limit" "$playtest" --seed 7 guest.play > guest.out 2> guest.log
guest=$?
wait $host
host=$?
[ $host -eq 0 ] || fail "match: the host failed: $(grep '^error:' host.log | tail -1)"
[ $guest -eq 0 ] || fail "match: the guest failed: $(grep '^error:' guest.log | tail -1)"
[ $status -eq 0 ] && { "$scripts/agree.py" host.out guest.out || fail "match: the devices disagree"; }

# The guest lost in the middle of the match.
mkdir -p "$out/lost" && cd "$out/lost" && rm -f ./*.told
cat "$scripts/versus/host_arena.play" "$scripts/versus/lost.play" > host.play
cat "$scripts/versus/guest_arena.play" "$scripts/versus/victim.play" > guest.play
timeout "$limit" "$playtest" --seed 7 host.play > host.out 2> host.log & host=$!
timeout "$limit" "$playtest" --seed 7 guest.play > guest.out 2> guest.log & guest=$!
while [ ! -e mid-match.told ] && kill -0 $guest 2> /dev/null; do sleep 0.1; done
[ -e mid-match.told ] || fail "lost: the guest never reached the second round: $(grep '^error:' guest.log | tail -1)"
{ pkill -KILL -P $guest || kill -KILL $guest; } 2> /dev/null
wait $host || fail "lost: the host did not see the guest go: $(grep '^error:' host.log | tail -1)"
wait $guest 2> /dev/null

echo "versus on two devices: $([ $status -eq 0 ] && echo passed || echo failed), pictures and logs in $out"
exit $status

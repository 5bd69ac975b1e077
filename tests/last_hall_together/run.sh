#!/bin/sh
# Two devices play the last hall together: the host takes its guest from home straight to the last boss, beats it
# through its forms, wins the duel and walks on into the ending, and both devices must agree at each moment that
# their scripts look. It runs in a network namespace of its own, which has nothing but loopback.
#   run.sh PLAYTEST [OUT_DIR [third]]
# With "third" the two have beaten it before and break the aisle's lamps, and it rises a third time.
# SEED=N plays another seed than 7, and GUEST_SEED=N gives the guest a seed of its own.
set -u
here=$(dirname "$(realpath "$0")")
playtest=$(realpath "$1")
out=$(realpath -m "${2:-$(mktemp -d)}")
variant=${3:+_$3}
mkdir -p "$out"

if [ "${QUORVANE_IN_NAMESPACE:-}" != 1 ]; then
    QUORVANE_IN_NAMESPACE=1 exec unshare --net "$0" "$playtest" "$out" "${3:-}"
fi
ip link set lo up
# Both devices share this namespace's ports: a port that one takes for itself, as a guest's search for rooms does, must
# not be the room's, which the host could then not open.
echo 47777-47778 > /proc/sys/net/ipv4/ip_local_reserved_ports
cd "$out" || exit 1
limit=${QUORVANE_TIME_LIMIT:-600}
play() { timeout "$limit" "$playtest" --seed "$2" "$here/$1.play" > "$1.out" 2> "$1.log"; }
rm -f ./*.told
play host$variant "${SEED:-7}" & host=$!
play guest$variant "${GUEST_SEED:-${SEED:-7}}"
guest=$?
wait $host; host=$?

status=0
for side in host$variant guest$variant; do
    grep "^error:" "$side.log" | sed "s/^/$side: /"
done
[ $host -eq 0 ] && [ $guest -eq 0 ] || status=1
[ $status -eq 0 ] && { "$here/../two_devices/agree.py" host$variant.out guest$variant.out || status=1; }
echo "the last hall on two devices: $([ $status -eq 0 ] && echo passed || echo failed), pictures and logs in $out"
exit $status

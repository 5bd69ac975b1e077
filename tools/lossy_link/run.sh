#!/bin/sh
# Plays the two-device game of tests/two_devices in real time, as on two screens, with the guest's device behind a link
# that delays every datagram by DELAY_MS milliseconds each way (100 by default) and loses LOSS percent of them in each
# direction (5), and checks all that the two-device test checks; BANDWIDTH=N lets it carry at most N bytes a second each
# way. The link is a virtual switch and a wire filter between two network namespaces of its own, so nothing leaves the
# machine. It takes as long as the game takes on a screen, so CI does not run it. Needs root, and the packages
# vde-switch and vde-wirefilter. SIZE=WxH sets the devices' screens.
#   tools/lossy_link/run.sh PLAYTEST [OUT_DIR [SCRIPTS_DIR]]
# SCRIPTS_DIR is a folder of two-device scripts, tests/two_devices by default (tests/two_devices/whole_run plays the
# whole run); SEED=N plays another seed than 7.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
playtest=$(realpath "$1")
out=$(realpath -m "${2:-$(mktemp -d)}")
games=$(realpath "${3:-$root/tests/two_devices}")
delay=${DELAY_MS:-100}
loss=${LOSS:-5}
band=${BANDWIDTH:+-b $BANDWIDTH}
mkdir -p "$out"

if [ "${QUORVANE_IN_NAMESPACE:-}" != 1 ]; then
    QUORVANE_IN_NAMESPACE=1 exec unshare --net "$0" "$playtest" "$out" "$games"
fi
ip link set lo up

# The guest's device: a namespace held open by a sleeper, whose only way out is the filtered wire.
unshare --net sleep infinity &
apartment=$!
link=$out/link
cleanup() {
    [ -f "$out/filter.group" ] && kill -- "-$(cat "$out/filter.group")" 2> /dev/null
    [ -f "$out/switch.pid" ] && kill "$(cat "$out/switch.pid")" 2> /dev/null
    kill $apartment
}
trap cleanup EXIT
sleep 0.2
awaitDevice() {
    for _ in $(seq 50); do $1 ip link show "$2" > /dev/null 2>&1 && return 0; sleep 0.1; done
    echo "no device $2"
    exit 1
}

# The host's end is the switch's tap, the guest's the wire filter's; the filter holds each datagram back and drops some.
rm -rf "$link"
vde_switch --daemon --hub --tap qhost --sock "$link" --pidfile "$out/switch.pid" < /dev/null > "$out/switch.log" 2>&1
awaitDevice "" qhost
ip addr add 10.77.0.1/24 dev qhost && ip link set qhost up || exit 1
nsenter -t $apartment -n setsid -f sh -c "echo \$\$ > '$out/filter.group'; sleep infinity |
    wirefilter -v '$link:tap://qguest' -d $delay -l $loss $band" < /dev/null > "$out/filter.log" 2>&1
awaitDevice "nsenter -t $apartment -n" qguest
nsenter -t $apartment -n sh -c 'ip link set lo up && ip addr add 10.77.0.2/24 dev qguest && ip link set qguest up &&
    ip route add default dev qguest' || exit 1
echo "the guest is $delay ms away each way, and $loss% of datagrams are lost in each direction${BANDWIDTH:+, over a wire of $BANDWIDTH bytes a second}"

# The scripts count frames, which two devices in real time run apart by the link's delay and their own frame times. So
# the guest looks at its state a second later than they say, and the host holds still for two seconds after each look,
# before it changes what the guest's look must agree on.
scripts=$out/scripts
mkdir -p "$scripts" && cp "$games"/*.play "$scripts"/ || exit 1
sed -i '/^look$/a wait 120' "$scripts/open_room.play"
sed -i '/^look$/i wait 60' "$scripts/join_room.play"
QUORVANE_GUEST_SIDE="nsenter -t $apartment -n" QUORVANE_PLAYTEST_FLAGS=--real-time QUORVANE_TIME_LIMIT=5400 \
    "$root/tests/two_devices/run.sh" "$playtest" "$scripts" "$out" apart

#!/bin/sh
# Records what a host sends its guest in a two-device game of tests/two_devices, as a stream for the guest's fuzzer
# (tests/fuzz/host_streams/): the guest plays under gdb, which notes every packet that it takes in and the frame it
# came in. Needs root, as the two-device games do, and gdb. LAST_FRAME ends the stream at that frame of it.
#   tools/host_stream/record.sh PLAYTEST SCRIPTS_DIR OUT.stream [LAST_FRAME]
set -eu
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
RECORDING="$work/taken_in" QUORVANE_GUEST_SIDE="$here/guest_under_gdb.sh" \
    "$root/tests/two_devices/run.sh" "$1" "$2" "$work/game"
python3 "$here/recorder.py" "$work/taken_in" "$3" ${4:-}

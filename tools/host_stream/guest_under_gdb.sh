#!/bin/sh
# Runs the guest's playtest under gdb with the recorder; the two-device driver calls it as `timeout LIMIT PLAYTEST ARGS`.
shift 2
exec gdb -q -batch -x "$(dirname "$(realpath "$0")")/recorder.py" --args "$@"

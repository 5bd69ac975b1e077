#!/bin/sh
# Kills the host or the guest of a two-device game at several stages, and checks that the other device says so and
# goes back (to the title in a game, to the list or the waiting room in the rooms), and that both devices' saved files
# are whole: a reader written apart from the game reads them, and the game starts on them again without complaint.
# Each case runs in a network namespace of its own, which has nothing but loopback.
#   run.sh PLAYTEST DIE_WHILE_SAVING_LIBRARY [OUT_DIR [CASE...]]
# A case is STAGE-VICTIM: STAGE is room, home or floor, VICTIM host or guest; or saving-host, as the guest keeps the
# host's game data unsaved; or loading-guest, the guest killed while both load the hub and the host waits for its map.
# A case silent-STAGE-VICTIM, with STAGE room or floor, stops the victim's process instead, as a device that drops off
# the network says nothing more: the other must show it as not answering and go on alone, and in the room a third
# device then joins.
# A case leave-STAGE-VICTIM, with STAGE home or floor, has the victim leave for the title through the options
# instead: the other must say at once that its partner is gone, while the victim's device waits on at the title.
set -u
here=$(dirname "$(realpath "$0")")
playtest=$(realpath "$1")
library=$(realpath -m "$2")
out=$(realpath -m "${3:-$(mktemp -d)}")
shift $(($# < 3 ? $# : 3))
cases=${*:-room-host room-guest home-host home-guest floor-host floor-guest saving-host loading-guest}
mkdir -p "$out"
# The loader passes over a library that it cannot open with a word on standard error, and the save would go on whole.
[ -f "$library" ] || { echo "partner lost: failed, $library is not built"; exit 1; }

# The script of one side: the stages up to the one of the case, then what that side does there.
script() {
    side=$1 stage=$2
    shift 2
    cat "$here/${side}_room.play"
    [ "$stage" = room ] || cat "$here/${side}_home.play"
    [ "$stage" = floor ] && cat "$here/${side}_floor.play"
    for ending in "$@"; do cat "$here/$ending.play"; done
}

# One case, inside its namespace.
play_case() {
    silent=$(case $1 in silent-*) echo yes ;; esac)
    leaves=$(case $1 in leave-*) echo yes ;; esac)
    name=${1#silent-}
    name=${name#leave-}
    stage=${name%-*} victim=${name#*-}
    dir=$out/$1
    rm -rf "$dir" && mkdir -p "$dir/host" "$dir/guest" && cd "$dir" || return 1
    ip link set lo up
    # Both devices share this namespace's ports: a port that one takes for itself, as a guest's search for rooms does, must
    # not be the room's, which the host could then not open.
    echo 47777-47778 > /proc/sys/net/ipv4/ip_local_reserved_ports
    survivor=$([ "$victim" = host ] && echo guest || echo host)
    case $silent$stage-$victim in
        yesroom-*) doomed=victim lost=silent_in_${survivor}_room ;;
        yes*) doomed=victim lost=silent_in_game ;;
        room-*) doomed=victim lost=lost_in_${survivor}_room ;;
        saving-host) doomed=victim_leaving_home lost=lost_in_game ;;
        loading-guest) doomed=victim_loading lost="leaving_home lost_in_game" ;;
        *) doomed=victim lost=lost_in_game ;;
    esac
    [ "$leaves" ] && doomed=leaving lost=left_in_game
    # shellcheck disable=SC2086
    script "$survivor" "$stage" $lost > "$survivor.play"
    script "$victim" "$stage" "$doomed" > "$victim.play"
    preload=$([ "$stage" = saving ] && echo "$library" || true)
    env LD_PRELOAD="$preload" timeout 900 "$playtest" --seed 3 --data "$dir/$victim" "$victim.play" \
        > "$victim.out" 2> "$victim.log" &
    doomedPid=$!
    timeout 900 "$playtest" --seed 3 --data "$dir/$survivor" "$survivor.play" > "$survivor.out" 2> "$survivor.log" &
    survivorPid=$!
    # A newcomer joins the room that a silent guest has left, once the host has gone on alone. It waits in real time: a
    # device with no partner plays its frames as fast as it can, tens of thousands a second, and the list's entries, which
    # last three seconds of its game, would vanish whenever the host answered a few milliseconds late.
    if [ "$silent$stage" = yesroom ]; then
        mkdir -p "$dir/newcomer"
        sed 's|^click "ListPanel/Buttons/Join"|real-time\nheard alone 600s\nuntil room.listed >= 1 600\n&|' \
            "$here/guest_room.play" > newcomer.play
        timeout 900 "$playtest" --seed 3 --data "$dir/newcomer" newcomer.play > newcomer.out 2> newcomer.log &
        newcomerPid=$!
    fi

    # The doomed side says when it has arrived; in the middle of a save it is only armed, and dies by itself. It waits
    # for the word that it is armed before it goes on to the save. One that leaves the game goes by itself.
    while [ ! -s "$victim.out" ] && kill -0 $doomedPid 2> /dev/null; do sleep 0.1; done
    if [ "$stage" = saving ]; then
        { pkill -USR1 -P $doomedPid || kill -USR1 $doomedPid; } 2> /dev/null
        touch armed.told
    elif [ "$silent" ]; then
        { pkill -STOP -P $doomedPid || kill -STOP $doomedPid; } 2> /dev/null
        touch stopped.told
    elif [ -z "$leaves" ]; then
        { pkill -KILL -P $doomedPid || kill -KILL $doomedPid; } 2> /dev/null
    fi
    wait $survivorPid
    survived=$?
    # One that was not killed as it should have been is not waited for.
    { pkill -KILL -P $doomedPid || kill -KILL $doomedPid; } 2> /dev/null
    wait $doomedPid 2> /dev/null
    if [ "${newcomerPid:-}" ]; then
        { pkill -KILL -P $newcomerPid || kill -KILL $newcomerPid; } 2> /dev/null
        wait $newcomerPid 2> /dev/null
    fi

    status=0
    fail() { echo "$1: $2"; status=1; }
    [ -s "$victim.out" ] || fail "$1" "the $victim never reached the $stage"
    [ $survived -eq 0 ] || fail "$1" "the $survivor did not see the $victim go: $(grep '^error:' "$survivor.log" | tail -1)"
    if [ "$stage" = saving ]; then
        grep -q '^die_while_saving: cut ' "$victim.log" ||
            fail "$1" "the $victim was not killed in the middle of a save$(grep -m1 'ld.so' "$victim.log" | sed 's/^/: /')"
    fi
    for side in host guest; do
        saved=$(find "$side" -maxdepth 1 -type f ! -name '*.tmp' ! -name '*.sum' | sort)
        [ -n "$saved" ] || { fail "$1" "the $side saved nothing"; continue; }
        # shellcheck disable=SC2086
        python3 "$here/../game/independent_nrbf_reader.py" $saved > "$side.saved" 2>&1 ||
            fail "$1" "the $side's saved files cannot be read: $(grep -v -m1 '^{' "$side.saved")"
        timeout 300 "$playtest" --data "$dir/$side" "$here/reboot.play" > "$side.again.out" 2> "$side.again.log" ||
            fail "$1" "the $side does not start again on its saved files"
        grep -E "Error in reading|file error|Data invalid|unusable" "$side.again.log" > /dev/null &&
            fail "$1" "the $side's saved files are damaged: $(grep -E 'Error in reading|file error|Data invalid|unusable' "$side.again.log" | head -1)"
    done
    [ $status -eq 0 ] && echo "$1: passed"
    return $status
}

if [ "${QUORVANE_CASE:-}" ]; then
    play_case "$QUORVANE_CASE"
    exit
fi

# Three cases at a time, each in its own namespace.
status=0
running=""
for name in $cases; do
    QUORVANE_CASE=$name unshare --net "$0" "$playtest" "$library" "$out" > "$out/$name.result" 2>&1 &
    running="$running $!"
    if [ "$(echo $running | wc -w)" -ge 3 ]; then
        for pid in $running; do wait "$pid" || status=1; done
        running=""
    fi
done
for pid in $running; do wait "$pid" || status=1; done
for name in $cases; do cat "$out/$name.result"; done
echo "partner lost: $([ $status -eq 0 ] && echo passed || echo failed), pictures and logs in $out"
exit $status

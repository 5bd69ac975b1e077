#!/usr/bin/env bash
# Plays the real program in a window on a virtual X server, driven by keys and the mouse as a person would: from the
# title on into a floor, a fight, resizing, full screen, losing the focus and closing by the window's close button; then it
# starts again from what it saved. What it plays is captured to a file and must hold music and effects.
#   tests/window/window_test.sh PROGRAM [--speed]
# With --speed it also fails unless play keeps 57 frames a second or more. The frame rates are printed either way.
set -euo pipefail
program=$(realpath "$1")
speed=${2:-}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
runs=0
log=$work/log.0
pid=""

cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    [ -z "${server:-}" ] || kill "$server" 2>/dev/null || true
    [ -n "${KEEP:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    echo "--- the program's log:" >&2
    tail -40 "$log" >&2 || true
    exit 1
}

# Waits up to SECONDS for a line of the log that matches PATTERN.
await() {
    local pattern=$1 tenths=$(($2 * 10))
    until grep -Eq "$pattern" "$log"; do
        ((tenths--)) || fail "no line \"$pattern\" in the log"
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for \"$pattern\""
        sleep 0.1
    done
}

seconds_since_start() { awk -v now="$(date +%s.%N)" -v then="$started" 'BEGIN { printf "%.2f", now - then }'; }

# Starts the program with a log and a sound capture of its own for this run.
start() {
    runs=$((runs + 1))
    log=$work/log.$runs
    printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$work/sound.$runs.wav" >"$work/alsoft.conf"
    "$program" >"$log" 2>&1 &
    pid=$!
    started=$(date +%s.%N)
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quorvane$' | head -1) || fail "no window opened"
}

# Closes the window as its close button would, and checks that the program ends cleanly and at once.
close() {
    python3 "$here/close_window.py" "$window" || fail "could not ask the window to close"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end within ten seconds of closing its window"
    wait "$pid" || fail "the program ended with status $?"
    pid=""
}

mkdir -p "$work/home" "$work/data"
export HOME=$work/home XDG_DATA_HOME=$work/data LANG=en_GB.UTF-8 ALSOFT_CONF=$work/alsoft.conf

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "the virtual X server did not start"
export DISPLAY=:$(cat "$work/display")

# A player who has been through the museum, so that the keys lead to a floor and the arcana cast. Music is kept low and
# effects loud, so that the capture tells them apart.
printf 'boot\nwait 30\nfirst-tier Fire\nscene Fire\nlevel-summary Fire\npad tap Action1\nwait 100\npad tap Action1\nuntil stage == 2 10\nuntil loading == false 2000\nvolume 0.25 1\n' | "$(dirname "$program")/playtest" --data "$work/data/Quorvane" >/dev/null 2>&1 ||
    fail "the settings could not be written"

# The title, with its music.
start
await "Scene TitleScreen loaded" 30
sleep 4
title_end=$(seconds_since_start)

# Into play by the keyboard alone.
xdotool windowfocus --sync "$window"
xdotool key --delay 1500 Return Return
await "Scene (Fire|Tutorial|PlayerRoomTutorial|PlayerRoom|Hub) loaded" 30
sleep 5
fight_start=$(seconds_since_start)
fight_lines=$(grep -c "frames in" "$log" || true)

# A short fight: walk about and cast, each sound of a cast on its own.
xdotool mousemove --window "$window" 900 300
for direction in d s a w d s; do
    xdotool keydown "$direction" sleep 0.6 keyup "$direction"
    xdotool click 1 sleep 0.35 click 1 sleep 0.35 key space sleep 0.4 key q sleep 0.3 key e
done
sleep 1
fight_end=$(seconds_since_start)
# The lines read "300 frames in 5.0 s, median ...".
rates=$(tail -n +$((fight_lines + 1)) "$log" | grep "^[0-9]* frames in" | awk '{ printf "%.1f ", $1 / $4 }')

# Resizing, full screen and back.
xdotool windowsize "$window" 1024 768
await "The window is 1024 x 768" 10
xdotool key alt+Return
await "Full screen on" 10
await "The window is 1920 x 1080" 10
xdotool key alt+Return
await "Full screen off" 10

# Losing the focus to another window, and getting it back.
xmessage -geometry +0+0 "another window" &
other=$!
other_window=$(timeout 10 xdotool search --sync --onlyvisible --name '^xmessage$' | head -1) || fail "no second window"
xdotool windowfocus --sync "$other_window"
await "The window lost the focus" 10
kill "$other" 2>/dev/null || true
xdotool windowfocus --sync "$window"
await "The window has the focus" 10
sleep 1
close

# Starting again reads what was saved and reaches the title.
saved=$(find "$work/data/Quorvane" -maxdepth 1 -type f ! -name '*.sum' | sort)
[ -n "$saved" ] || fail "nothing was saved"
# shellcheck disable=SC2086
python3 "$here/../game/independent_nrbf_reader.py" $saved >/dev/null || fail "a saved file cannot be read"
start
await "Scene TitleScreen loaded" 30
sleep 2
close

grep -E "^error" "$work"/log.* && fail "errors were logged"
python3 "$here/sound_check.py" "$work/sound.1.wav" "$title_end" "$fight_start" "$fight_end" || fail "the sound is wrong"

echo "frames a second in the fight: $rates"
if [ "$speed" = --speed ]; then
    for rate in $rates; do
        awk -v r="$rate" 'BEGIN { exit !(r >= 57) }' || fail "play fell to $rate frames a second"
    done
fi
echo "The program opened, played, resized, went full screen, lost the focus, closed and started again."

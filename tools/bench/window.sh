#!/usr/bin/env bash
# Times the game's window drawing a crowded fight, as a player's machine without a graphics card draws it: a Fire floor,
# the player kept from harm, twenty foes of the six neutral kinds four to six units round it, then FRAMES frames
# (1,800 by default). Prints the frames' times by the clock and by the game's thread, and the processor time that the
# whole process, the game's thread and the graphics driver's threads took, each for one frame, and the memory that the
# process held, in all and by part (the heap, the driver's shader compiler, memory mapped without a file, and the
# rest). It needs Xvfb; CI does not run it.
#   tools/bench/window.sh                         1280x720, this tree's build
#   SIZE=2560x1080 PLAYTEST=/other/bin/playtest tools/bench/window.sh
#   KEEP_LOG=fight.log tools/bench/window.sh    keeps the game's log
#   KINDS="FlameKnight FlameArcher FlameMage FlameRogue FlameLancer FlameSummoner" tools/bench/window.sh
#                                                 the foes of those kinds, in turn, where the six neutral ones were
# Run two builds in turn, in the same minutes: the machine's other work moves every figure.
set -euo pipefail
cd "$(dirname "$0")/../.."
playtest=$(realpath "${PLAYTEST:-build/bin/playtest}")
size=${SIZE:-1280x720}
frames=${FRAMES:-1800}
seed=${SEED:-1}
[ -x "$playtest" ] || { echo "No $playtest: build it with tools/prepare.sh release playtest archives" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "This needs Xvfb" >&2; exit 1; }

work=$(mktemp -d)
display=
cleanup() {
    [ -z "${xvfb:-}" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for number in $(seq 90 140); do
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] || { display=:$number; break; }
done
Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

read -r -a kinds <<<"${KINDS:-Knight Archer SkeletonMage Rogue Lancer Summoner}"
{
    echo window
    echo "scene Fire"
    echo invulnerable
    echo "difficulty 2"
    for i in $(seq 0 19); do
        # Round the player, four to six units off.
        python3 -c "import math; a = $i * math.tau / 20; r = 4 + $i % 3; print(f'spawn ${kinds[i % ${#kinds[@]}]} {r * math.cos(a):.2f} {r * math.sin(a):.2f}')"
    done
    echo "wait 60"
    echo "tell start"
    echo frame-times
    echo "wait $frames"
    echo state
    echo "tell end"
    echo "heard done 120s"
} >"$work/fight.play"

# What every thread of the process has run, in clock ticks, as "name ticks" lines.
threads() {
    for task in /proc/"$1"/task/*; do
        local stat name
        stat=$(cat "$task/stat" 2>/dev/null) || continue
        name=$(cat "$task/comm" 2>/dev/null)
        # The fields after the name in brackets: utime and stime are the 12th and 13th of them.
        read -r -a fields <<<"${stat##*) }"
        echo "${task##*/} $name $((fields[11] + fields[12]))"
    done
}

(cd "$work" && DISPLAY=$display SDL_AUDIODRIVER=dummy exec "$playtest" --seed "$seed" --size "$size" fight.play \
    >"$work/out.txt" 2>"$work/log.txt") &
game=$!
until [ -e "$work/start.told" ]; do
    kill -0 "$game" 2>/dev/null || { cat "$work/log.txt" >&2; exit 1; }
    sleep 0.05
done
threads "$game" >"$work/before.txt"
until [ -e "$work/end.told" ]; do
    kill -0 "$game" 2>/dev/null || { cat "$work/log.txt" >&2; exit 1; }
    sleep 0.05
done
threads "$game" >"$work/after.txt"
grep -E '^(VmRSS|VmHWM)' "/proc/$game/status" >"$work/memory.txt"
cp "/proc/$game/smaps" "$work/smaps.txt"
touch "$work/done.told"
wait "$game" || { tail -20 "$work/log.txt" >&2; exit 1; }
[ -z "${KEEP_LOG:-}" ] || cp "$work/log.txt" "$KEEP_LOG"

python3 - "$work" "$frames" "$(getconf CLK_TCK)" "$game" <<'PYTHON'
import json, pathlib, sys
work, frames, tick, game = pathlib.Path(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
def read(name):
    return {line.split()[0]: (line.split()[1], int(line.split()[2])) for line in (work / name).read_text().splitlines()}
before, after = read("before.txt"), read("after.txt")
spent = {tid: (name, ticks - before.get(tid, (name, 0))[1]) for tid, (name, ticks) in after.items()}
ms = lambda ticks: ticks * 1000 / tick / frames
state = json.loads([line for line in (work / "out.txt").read_text().splitlines() if line.startswith("{")][-1])
times = state["frameTimes"]["all"]
memory = dict(line.split(":") for line in (work / "memory.txt").read_text().splitlines())
whole = sum(ticks for _, ticks in spent.values())
own = spent.get(game, ("", 0))[1]
driver = sum(ticks for name, ticks in spent.values() if name.startswith("llvmpipe"))
print(f"frames {times['frames']}: median {times['median']:.2f} ms, p99 {times['p99']:.2f}, worst {times['worst']:.2f}, "
      f"worst by the thread {times['worstThread']:.2f}, slow {times['slow']}")
print(f"cpu a frame: process {ms(whole):.2f} ms, game thread {ms(own):.2f}, driver threads {ms(driver):.2f}, "
      f"other threads {ms(whole - own - driver):.2f}")
print(f"memory: resident {memory['VmRSS'].strip()}, peak {memory['VmHWM'].strip()}")
# Where the resident memory lies, by mapping: the heap, the driver's shader compiler, the driver, the game's own code,
# and the memory mapped without a file (the threads' heaps and stacks, and the blocks too large for the heap).
parts = {}
name = ""
for line in (work / "smaps.txt").read_text().splitlines():
    fields = line.split()
    if "-" in fields[0] and len(fields) >= 5:
        name = fields[5] if len(fields) > 5 else "[anonymous]"
    elif fields[0] == "Rss:":
        own = "libgame" in name or "libengine" in name or name.endswith("/playtest")
        part = ("heap" if name == "[heap]" else "shader compiler" if "libLLVM" in name
                else "driver" if "/dri/" in name or "gallium" in name else "game's code" if own
                else "anonymous" if name == "[anonymous]" else "other")
        parts[part] = parts.get(part, 0) + int(fields[1])
largest = sorted(parts.items(), key=lambda item: -item[1])
print("resident by part: " + ", ".join(f"{part} {kb / 1024:.1f} MB" for part, kb in largest))
PYTHON

#!/usr/bin/env bash
# Takes one set of screenshots with two builds and compares them pair by pair, as a change to the drawing must leave the
# pictures as they were: the title, the hub, on a floor of each of the five tiers twenty foes of the six neutral kinds
# four to six units round the player kept from harm (as they stand, the player just struck, and the corner map
# revealed), the Fire boss's fight and the ending, at 1280x720, 640x360 and 1680x720 (SIZES=), three runs at a time.
# For each pair that is not the same byte for byte it prints how many pixels differ, how many of them by more than a
# sixteenth in some channel, the most that one moved and the rectangle that holds them (x and y from the top left), and
# writes a picture of where they lie under differences/: the second build's, greyed, the differing pixels in magenta.
# A shot is always drawn off screen; with WINDOW=1 each run opens the game's window on a virtual X server of its own
# (Xvfb), and the shots are drawn by the window's own device, through the passes that draw a player's frames. CI does
# not run it.
#   tools/bench/shots.sh OTHER_PLAYTEST [FOLDER]    this tree's build (or PLAYTEST=) against another's; the pictures
#                                                   go in FOLDER/first and FOLDER/second (a fresh folder by default)
#   SIZES="1920x1080 1366x768" tools/bench/shots.sh build/bin/playtest    one build against itself, at other sizes
#   WINDOW=1 tools/bench/shots.sh OTHER_PLAYTEST                         drawn by the live window
#   tools/bench/shots.sh --compare FOLDER_A FOLDER_B                     only compares two folders' pictures
set -euo pipefail

compare() {
    python3 - "$1" "$2" <<'PYTHON'
import glob, multiprocessing, os, struct, sys, zlib

def decode(path):
    """The rows of an 8-bit RGB or RGBA PNG, unfiltered."""
    data, at, idat = open(path, "rb").read(), 8, bytearray()
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + size]
        at += 12 + size
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
        elif kind == b"IDAT":
            idat += chunk
    bpp = {2: 3, 6: 4}[colour]
    stride, raw = width * bpp, zlib.decompress(idat)
    low, high = int.from_bytes(b"\x7f" * stride, "little"), int.from_bytes(b"\x80" * stride, "little")
    rows, prev = [], bytes(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 2:  # bytewise sums of whole rows at once, carries kept within each byte
            a, b = int.from_bytes(line, "little"), int.from_bytes(prev, "little")
            line = bytearray((((a & low) + (b & low)) ^ ((a ^ b) & high)).to_bytes(stride, "little"))
        elif kind == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif kind == 3:
            for x in range(stride):
                line[x] = (line[x] + ((line[x - bpp] if x >= bpp else 0) + prev[x]) // 2) & 255
        elif kind == 4:
            for x in range(stride):
                if x < bpp:
                    line[x] = (line[x] + prev[x]) & 255
                    continue
                a, b, c = line[x - bpp], prev[x], prev[x - bpp]
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows

def write(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(b"".join(b"\0" + row for row in rows), 6)) + chunk(b"IEND", b""))

def judge(pair):
    first, second, shown = pair
    name = os.path.basename(first)
    if not os.path.exists(second):
        return name, "missing in the second"
    if open(first, "rb").read() == open(second, "rb").read():
        return name, None
    (width, height, bpp, a), (width2, height2, bpp2, b) = decode(first), decode(second)
    if (width, height) != (width2, height2):
        return name, f"is {width}x{height} against {width2}x{height2}"
    count, plain, most, box, picture = 0, 0, 0, [width, height, -1, -1], []
    channels = bpp if bpp == bpp2 else 3  # with alpha against without: the colours alone
    for y in range(height):
        grey = [sum(b[y][x * bpp2:x * bpp2 + 3]) // 6 + 64 for x in range(width)]
        row = bytearray(bytes(value for value in grey for _ in range(3)))
        if a[y] != b[y]:
            for x in range(width):
                pa, pb = a[y][x * bpp:x * bpp + channels], b[y][x * bpp2:x * bpp2 + channels]
                if pa != pb:
                    moved = max(abs(p - q) for p, q in zip(pa, pb))
                    count, plain, most = count + 1, plain + (moved > 16), max(most, moved)
                    box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
                    row[x * 3:x * 3 + 3] = b"\xff\x00\xff"
        picture.append(bytes(row))
    if count:
        write(os.path.join(shown, name), width, height, picture)
        return name, f"differs in {count} pixels ({plain} by more than 16), most {most}, in {box[:2]} to {box[2:]}"
    return name, "differs in its bytes, not in its pixels"

first, second = sys.argv[1], sys.argv[2]
shown = os.path.join(os.path.dirname(os.path.abspath(second)), "differences")
os.makedirs(shown, exist_ok=True)
pairs = [(path, os.path.join(second, os.path.basename(path)), shown) for path in sorted(glob.glob(first + "/*.png"))]
with multiprocessing.Pool(3) as pool:
    verdicts = pool.map(judge, pairs)
for name, verdict in verdicts:
    if verdict:
        print(name, verdict)
same = sum(verdict is None for _, verdict in verdicts)
print(f"{same} of {len(pairs)} pairs the same byte for byte; where they differ: {shown}")
PYTHON
}

if [ "${1:-}" = --compare ]; then
    [ $# -eq 3 ] || { echo "usage: $0 --compare FOLDER_A FOLDER_B" >&2; exit 1; }
    compare "$2" "$3"
    exit
fi
[ $# -ge 1 ] || { echo "usage: $0 OTHER_PLAYTEST [FOLDER]" >&2; exit 1; }
second=$(realpath "$1")
folder=$(realpath -m "${2:-$(mktemp -d)}")
[ -z "${PLAYTEST:-}" ] || first=$(realpath "$PLAYTEST")
cd "$(dirname "$0")/../.."
first=${first:-$(realpath build/bin/playtest)}
for program in "$first" "$second"; do
    [ -x "$program" ] || { echo "No $program: build it with tools/prepare.sh release playtest archives" >&2; exit 1; }
done

# The script for one size, whose pictures go to the folder that it runs in.
scene_script() {
    local kinds=(Knight Archer SkeletonMage Rogue Lancer Summoner) tier i
    [ -z "${WINDOW:-}" ] || echo window
    echo boot
    echo "wait 120"
    echo "shot title.png"
    echo "scene Hub"
    echo "wait 90"
    echo "shot hub.png"
    for tier in Fire Ice Earth Air Lightning; do
        echo "scene $tier"
        echo invulnerable
        echo "difficulty 2"
        for i in $(seq 0 19); do
            python3 -c "import math; a = $i * math.tau / 20; r = 4 + $i % 3; print(f'spawn ${kinds[i % 6]} {r * math.cos(a):.2f} {r * math.sin(a):.2f}')"
        done
        echo "wait 20"
        echo "shot $tier.png"
        echo "strike 0 10"
        echo "wait 4"
        echo "shot $tier-hurt.png"
        echo reveal-map
        echo "wait 30"
        echo "shot $tier-map.png"
    done
    echo "scene Ending"
    echo "wait 200"
    echo "shot ending.png"
}

# The boss's fight, in a process of its own: how she fights follows from all that was played before, which two builds
# whose crowds played out otherwise would not share. Into her hall through its door, her words read through with the
# pad, and a few seconds into her fight.
boss_script() {
    local i
    [ -z "${WINDOW:-}" ] || echo window
    echo "scene FireBossLevel"
    echo invulnerable
    echo "teleport 0 16"
    echo "pad stick 0 1"
    echo "wait 50"
    echo "pad stick 0 0"
    echo "wait 150"
    for i in $(seq 14); do
        echo "pad tap Action1"
        echo "wait 25"
    done
    echo "wait 420"
    echo "shot boss.png"
}

# A virtual X server of the size given, on a display that none holds; prints the display.
servers=()
trap '[ ${#servers[@]} -eq 0 ] || kill "${servers[@]}" 2>/dev/null || true' EXIT
start_server() {
    local number
    [ "${WINDOW:-}" ] || return 0
    command -v Xvfb >/dev/null || { echo "WINDOW=1 needs Xvfb" >&2; exit 1; }
    for number in $(seq 90 140); do
        [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] || break
    done
    Xvfb ":$number" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
    servers+=($!)
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
    echo ":$number"
}

# Each build's sizes run side by side; a size's pictures are named after it.
failed=0
for side in first second; do
    program=${!side}
    runs=()
    for size in ${SIZES:-1280x720 640x360 1680x720}; do
        run="$folder/$side/$size"
        mkdir -p "$run"
        scene_script >"$run/shots.play"
        boss_script >"$run/boss.play"
        start_server "$size" >"$run/display"
        (cd "$run" && { [ ! -s display ] || { DISPLAY=$(<display) && export DISPLAY SDL_AUDIODRIVER=dummy; }; } &&
            "$program" --seed 1 --size "$size" shots.play >out.txt 2>log.txt &&
            "$program" --seed 1 --size "$size" boss.play >boss.txt 2>boss.log) &
        runs+=($!)
    done
    for job in "${runs[@]}"; do
        wait "$job" || failed=1
    done
    [ ${#servers[@]} -eq 0 ] || kill "${servers[@]}" 2>/dev/null || true
    servers=()
    for run in "$folder/$side"/*/; do
        size=$(basename "$run")
        for picture in "$run"*.png; do mv "$picture" "$folder/$side/$size-$(basename "$picture")"; done
    done
done
[ "$failed" = 0 ] || { echo "A run failed: see the logs under $folder" >&2; exit 1; }
compare "$folder/first" "$folder/second"

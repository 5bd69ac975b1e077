#!/usr/bin/env python3
"""Checks a capture of the game's sound: music under the title, and effects in the fight above the music.

    sound_check.py CAPTURE.wav TITLE_END FIGHT_START FIGHT_END      (seconds from the start of the capture)

Music is steady sound under the title. An effect is an onset that stands out of the music: a 20 ms stretch at least
four times as loud as the title's music and three times as loud as the half second before it. The fight must hold
several, and many more than the title.
"""

import array
import math
import struct
import sys

WINDOW = 0.02


def read_capture(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path} is no capture")
    at, channels, rate, bits, is_float = 12, 0, 0, 0, False
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if kind == b"fmt ":
            tag, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            if tag == 0xFFFE:
                tag = struct.unpack("<H", body[24:26])[0]
            is_float = tag == 3
        elif kind == b"data":
            samples = array.array("f" if is_float else "h")
            usable = len(body) - len(body) % samples.itemsize
            samples.frombytes(body[:usable])
            if not is_float:
                samples = array.array("f", (value / 32768 for value in samples))
            if bits not in (16, 32):
                sys.exit(f"{bits}-bit samples are not read here")
            return samples, channels, rate
        at += 8 + size + size % 2
    sys.exit(f"{path} holds no sound")


def loudness(samples, channels, rate):
    """The root-mean-square level of each 20 ms window, all channels together."""
    step = int(rate * WINDOW) * channels
    levels = []
    for start in range(0, len(samples) - step + 1, step):
        chunk = samples[start:start + step]
        levels.append(math.sqrt(sum(value * value for value in chunk) / len(chunk)))
    return levels


def onsets(levels, start, end, floor):
    first, last = int(start / WINDOW), min(int(end / WINDOW), len(levels))
    before = int(0.5 / WINDOW)
    count, quiet_until = 0, 0
    for index in range(max(first, before), last):
        if index < quiet_until:
            continue
        earlier = sum(levels[index - before:index]) / before
        if levels[index] > floor and levels[index] > 3 * earlier:
            count += 1
            quiet_until = index + int(0.15 / WINDOW)
    return count


def main(path, title_end, fight_start, fight_end):
    samples, channels, rate = read_capture(path)
    levels = loudness(samples, channels, rate)
    title = levels[int(1 / WINDOW):int(title_end / WINDOW)]
    if not title:
        sys.exit("the capture is shorter than the title")
    title_level = math.sqrt(sum(level * level for level in title) / len(title))
    title_onsets = onsets(levels, 1, title_end, 4 * title_level)
    fight_onsets = onsets(levels, fight_start, fight_end, 4 * title_level)
    print(f"music under the title at {title_level:.4f}; effects above it: {title_onsets} under the title, "
          f"{fight_onsets} in the fight")
    if title_level < 0.003:
        sys.exit("no music under the title")
    if fight_onsets < max(5, 3 * title_onsets + 1):
        sys.exit("no effects were heard in the fight")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], *map(float, sys.argv[2:5])))

"""Under gdb, notes each packet that the guest's NetManager takes in, after the frame count, into $RECORDING.
Run by python3 as `recorder.py RECORDING OUT [LAST_FRAME]`, it makes of that the host's stream: each packet after the
frame of the stream that it came in and its length, without the beats and marks, which the guest's fuzzer does not
heed, nor the rest of a packet that the guest took in again once it had passed a mark."""
import re
import struct
import sys


def envelopes(packet):
    at = 0
    while at + 4 <= len(packet):
        (size,) = struct.unpack_from("<I", packet, at)
        yield packet[at + 4 : at + 4 + size]
        at += 4 + size


def packets(path):
    data = open(path, "rb").read()
    at = 0
    while at < len(data):
        frame, size = struct.unpack_from("<II", data, at)
        yield frame, data[at + 8 : at + 8 + size]
        at += 8 + size


BEAT, MARK = 7, 8


def convert(recording, out, last_frame=None):
    taken_again = set()
    first = None
    with open(out, "wb") as stream:
        for frame, packet in packets(recording):
            first = frame if first is None else first
            if last_frame is not None and frame - first > last_frame:
                break
            if packet in taken_again:
                taken_again.discard(packet)
                continue
            kept, at = b"", 0
            for envelope in envelopes(packet):
                at += 4 + len(envelope)
                if envelope[:1] == bytes([MARK]) and at < len(packet):
                    taken_again.add(packet[at:])
                if envelope and envelope[0] not in (BEAT, MARK):
                    kept += struct.pack("<I", len(envelope)) + envelope
            if kept:
                stream.write(struct.pack("<II", frame - first, len(kept)) + kept)


def record():
    import os

    import gdb

    out = open(os.environ["RECORDING"], "wb")
    frames = [0]

    class Frame(gdb.Breakpoint):
        def stop(self):
            frames[0] += 1
            return False

    class Packet(gdb.Breakpoint):
        # At the entry, before the prologue: on x86-64 the two halves of the packet's view are in these registers.
        def stop(self):
            size = int(gdb.parse_and_eval("$rsi"))
            data = int(gdb.parse_and_eval("$rdx"))
            bytes_ = bytes(gdb.selected_inferior().read_memory(data, size)) if size else b""
            out.write(struct.pack("<II", frames[0], size) + bytes_)
            out.flush()
            return False

    def entry(name):
        return "*" + re.search(r"0x[0-9a-f]+", str(gdb.parse_and_eval("&" + name))).group(0)

    for command in ("set pagination off", "set confirm off", "handle SIGPIPE SIGUSR1 SIGUSR2 nostop noprint pass",
                    "break main", "run"):
        gdb.execute(command)
    Frame(entry("Engine::RunFrame"), internal=True)
    Packet(entry("NetManager::ReceivePacket"), internal=True)
    gdb.execute("delete 1")
    gdb.execute("continue")


if __name__ == "__main__":
    if "gdb" in sys.modules or sys.argv[0] == "":
        record()
    else:
        convert(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else None)

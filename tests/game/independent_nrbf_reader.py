#!/usr/bin/env python3
"""A reader of binary serialization streams written apart from the game, from the published record format alone.

It shares no code or tables with the game's own reader, so a stream that both accept is the published format and not
merely what our writer and reader agree on. For each file it prints one line of JSON: the root object with every
reference resolved, classes as {"$class": name, member: value}. It exits with 1, naming the file and offset, when a
stream has an unknown record, a dangling reference, or bytes before or after its end record.
"""

import json
import struct
import sys

PRIMITIVE_SIZES = {1: "<?", 2: "<B", 6: "<d", 7: "<h", 8: "<i", 9: "<q", 10: "<b", 11: "<f", 12: "<q", 13: "<Q",
                   14: "<H", 15: "<I", 16: "<Q"}


class Malformed(Exception):
    pass


class Reference:
    def __init__(self, target):
        self.target = target


class Stream:
    def __init__(self, data):
        self.data = data
        self.at = 0
        self.objects = {}
        self.class_metadata = {}
        self.libraries = {}
        self.root_id = None

    def take(self, count):
        if count < 0 or self.at + count > len(self.data):
            raise Malformed(f"reads past the end at {self.at}")
        chunk = self.data[self.at:self.at + count]
        self.at += count
        return chunk

    def unpack(self, layout):
        return struct.unpack(layout, self.take(struct.calcsize(layout)))[0]

    def byte(self):
        return self.unpack("<B")

    def int32(self):
        return self.unpack("<i")

    def string(self):
        length, shift = 0, 0
        for _ in range(5):
            part = self.byte()
            length |= (part & 0x7F) << shift
            shift += 7
            if not part & 0x80:
                break
        else:
            raise Malformed(f"a string length runs over five bytes at {self.at}")
        return self.take(length).decode("utf-8")

    def primitive(self, kind):
        if kind in PRIMITIVE_SIZES:
            return self.unpack(PRIMITIVE_SIZES[kind])
        if kind == 3:  # one UTF-8 character
            first = self.data[self.at] if self.at < len(self.data) else 0
            width = 1 if first < 0x80 else 2 if first < 0xE0 else 3 if first < 0xF0 else 4
            return self.take(width).decode("utf-8")
        if kind in (5, 18):  # decimal and string are written as text
            return self.string()
        if kind == 17:
            return None
        raise Malformed(f"unknown primitive type {kind} at {self.at}")

    def register(self, object_id, value):
        if object_id in self.objects:
            raise Malformed(f"object {object_id} is defined twice")
        self.objects[object_id] = value
        return value

    # Member type information: one kind byte for each member, then what each kind needs.
    def member_types(self, count):
        kinds = [self.byte() for _ in range(count)]
        extra = []
        for kind in kinds:
            if kind in (0, 7):
                extra.append(self.byte())
            elif kind == 3:
                extra.append(self.string())
            elif kind == 4:
                extra.append((self.string(), self.int32()))
            elif kind in (1, 2, 5, 6):
                extra.append(None)
            else:
                raise Malformed(f"unknown member type {kind} at {self.at}")
        return list(zip(kinds, extra))

    def class_record(self, record, metadata=None):
        if metadata is None:
            object_id = self.int32()
            name = self.string()
            names = [self.string() for _ in range(self.int32())]
            types = self.member_types(len(names)) if record in (4, 5) else [(2, None)] * len(names)
            if record in (3, 5):
                library = self.int32()
                if library not in self.libraries:
                    raise Malformed(f"class {name} names library {library}, which was never declared")
            metadata = (name, names, types)
            self.class_metadata[object_id] = metadata
        else:
            object_id = self.int32()
            metadata_id = self.int32()
            if metadata_id not in self.class_metadata:
                raise Malformed(f"object {object_id} reuses the class of {metadata_id}, which has none")
            metadata = self.class_metadata[metadata_id]
        name, names, types = metadata
        value = self.register(object_id, {"$class": name})
        for member, (kind, extra) in zip(names, types):
            value[member] = self.primitive(extra) if kind == 0 else self.value()
        return value

    def elements(self, count, kind=None, extra=None):
        items = []
        while len(items) < count:
            if kind == 0:
                items.append(self.primitive(extra))
                continue
            record = self.byte()
            if record in (13, 14):
                nulls = self.byte() if record == 13 else self.int32()
                items.extend([None] * nulls)
            else:
                items.append(self.record(record))
        if len(items) != count:
            raise Malformed(f"a run of nulls overruns its array at {self.at}")
        return items

    def value(self):
        return self.record(self.byte())

    def record(self, record):
        if record in (2, 3, 4, 5):
            return self.class_record(record)
        if record == 1:
            return self.class_record(record, metadata=True)
        if record == 6:
            object_id = self.int32()
            return self.register(object_id, self.string())
        if record == 7:
            object_id = self.int32()
            shape = self.byte()
            rank = self.int32()
            lengths = [self.int32() for _ in range(rank)]
            if shape in (3, 4, 5):
                [self.int32() for _ in range(rank)]
            kind, extra = self.member_types(1)[0]
            total = 1
            for length in lengths:
                total *= length
            items = self.register(object_id, [])
            items.extend(self.elements(total, kind, extra))
            return items
        if record == 8:
            return self.primitive(self.byte())
        if record == 9:
            return Reference(self.int32())
        if record == 10:
            return None
        if record == 12:
            library = self.int32()
            self.libraries[library] = self.string()
            return self.value()
        if record in (15, 16, 17):
            object_id = self.int32()
            length = self.int32()
            items = self.register(object_id, [])
            if record == 15:
                kind = self.byte()
                items.extend(self.primitive(kind) for _ in range(length))
            else:
                items.extend(self.elements(length))
            return items
        raise Malformed(f"unknown record {record} at {self.at - 1}")

    def read(self):
        if self.byte() != 0:
            raise Malformed("the stream does not open with a header record")
        self.root_id = self.int32()
        self.int32()
        if (self.int32(), self.int32()) != (1, 0):
            raise Malformed("the header names another format version")
        while True:
            record = self.byte()
            if record == 11:
                break
            if record == 12:
                library = self.int32()
                self.libraries[library] = self.string()
                continue
            self.record(record)
        if self.at != len(self.data):
            raise Malformed(f"{len(self.data) - self.at} bytes follow the end record")
        if self.root_id not in self.objects:
            raise Malformed(f"the root object {self.root_id} is never defined")
        return self.resolve(self.objects[self.root_id], set())

    def resolve(self, value, path):
        if isinstance(value, Reference):
            if value.target not in self.objects:
                raise Malformed(f"a reference to object {value.target}, which is never defined")
            if value.target in path:
                return {"$cycle": value.target}
            return self.resolve(self.objects[value.target], path | {value.target})
        if isinstance(value, dict):
            return {key: self.resolve(item, path) for key, item in value.items()}
        if isinstance(value, list):
            return [self.resolve(item, path) for item in value]
        return value


def main(paths):
    failed = False
    for path in paths:
        with open(path, "rb") as file:
            data = file.read()
        try:
            print(json.dumps({"file": path, "root": Stream(data).read()}, ensure_ascii=False))
        except (Malformed, UnicodeDecodeError, struct.error) as fault:
            print(f"{path}: {fault}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

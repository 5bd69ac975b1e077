/*
 * Turns a byte stream into an NrbfGraph in one forward pass and a short second one. Parse reads
 * the header, then top-level records up to the end record; ReadObject, ReadValues and ReadValue
 * call one another to follow objects nested inside others, and finished objects land in
 * graph.objects. References may precede their objects, so links carry stream ids until
 * ResolveLinks swaps them for indices. A failure throws NrbfError and drops the half-built graph.
 */
#include <bit>
#include <map>

#include "game/save/nrbf.h"

namespace {

using Kind = NrbfType::Kind;

// Value records nest three deep in the game's files; the limit keeps hostile ones off the call stack.
constexpr int maxDepth = 32;
// Each value takes a byte of the stream or more, except within runs of nulls, which get this allowance.
constexpr size_t nullAllowance = 4096;

// Good for one Parse: the call uses up the bytes and moves the graph out.
class StreamParser {
public:
    // The allowance covers the whole stream: 1000 bytes may declare 5096 values in total, over all
    // objects together.
    explicit StreamParser(std::span<const uint8_t> stream) : bytes(stream), valuesLeft(stream.size() + nullAllowance) {}

    NrbfGraph Parse() {
        const int32_t rootId = ReadHeader();
        for (NrbfRecord record = NextRecord(); record != NrbfRecord::MessageEnd; record = NextRecord()) {
            ReadObject(record, 0);
        }
        // The root may be any object of the stream, so its id is looked up after the last record
        // has been read.
        graph.root = Resolve(rootId);
        ResolveLinks();
        return std::move(graph);
    }

private:
    std::span<const uint8_t> Take(size_t count) {
        // Checked first, because span::first with too large a count is undefined. The result views
        // the caller's buffer.
        if (count > bytes.size()) throw NrbfError("the stream ends too early");
        const auto taken = bytes.first(count);
        bytes = bytes.subspan(count);
        return taken;
    }

    uint8_t Byte() { return Take(1)[0]; }

    int32_t Int32() {
        // Least significant byte first: 2C 01 00 00 gives 44 + 256 = 300. Working in unsigned
        // keeps the top byte's shift by 24 out of signed arithmetic.
        uint32_t value = 0;
        int shift = 0;
        for (const uint8_t byte : Take(4)) {
            value |= uint32_t{byte} << shift;
            shift += 8;
        }
        return static_cast<int32_t>(value);
    }

    size_t Count() {
        const int32_t count = Int32();
        // A negative number would turn into a huge size_t. The upper limit is left to the callers.
        if (count < 0) throw NrbfError("a count is negative");
        return static_cast<size_t>(count);
    }

    // The length comes first, seven bits to a byte.
    std::string Text() {
        // Five groups of seven bits make up to 35 bits, too many for 32-bit arithmetic. AC 02
        // gives 44 + (2 << 7) = 300.
        uint64_t length = 0;
        for (int shift = 0; shift <= 28; shift += 7) {
            const uint8_t byte = Byte();
            length |= uint64_t{byte & 0x7fu} << shift;
            if (byte & 0x80) continue;
            // Compared before the cast, which could cut the value where size_t is narrower. A
            // fifth byte that still has its high bit set ends at the same throw.
            if (length > bytes.size()) break;
            const auto text = Take(static_cast<size_t>(length));
            return {text.begin(), text.end()};
        }
        throw NrbfError("a text is longer than the stream");
    }

    int32_t ReadHeader() {
        if (NrbfRecord{Byte()} != NrbfRecord::Header) throw NrbfError("the header is missing");
        const int32_t rootId = Int32();
        Int32();  // The header id means nothing outside remote calls.
        const int32_t majorVersion = Int32();
        const int32_t minorVersion = Int32();
        if (majorVersion != 1 || minorVersion != 0) throw NrbfError("the format version is unknown");
        return rootId;
    }

    // Library records may stand before any other. Classes are recognised by name alone, so they are passed over.
    NrbfRecord NextRecord() {
        // An unknown number passes through here and is refused in ReadObject.
        NrbfRecord record{Byte()};
        for (; record == NrbfRecord::Library; record = NrbfRecord{Byte()}) {
            Int32();
            Text();
        }
        return record;
    }

    NrbfType ReadType(uint8_t kind) {
        // The byte is cast straight to Kind, so the order of its enumerators is part of the
        // format.
        if (kind > static_cast<uint8_t>(Kind::PrimitiveArray)) throw NrbfError("a member's type is unknown");
        NrbfType type;
        type.kind = Kind{kind};
        if (type.kind == Kind::Primitive || type.kind == Kind::PrimitiveArray) type.primitive = NrbfPrimitive{Byte()};
        if (type.kind == Kind::SystemClass || type.kind == Kind::Class) type.name = Text();
        // The library's id is read to get past it; the type's library stays empty.
        if (type.kind == Kind::Class) Int32();
        return type;
    }

    std::shared_ptr<const NrbfClass> ReadClass(bool hasLibrary) {
        auto type = std::make_shared<NrbfClass>();
        type->name = Text();
        // Needs no check against valuesLeft: a name takes a byte or more, so too large a count
        // runs into the end of the stream.
        for (size_t left = Count(); left > 0; --left) type->members.push_back({Text(), {}});
        // The kind bytes of all members stand together, ahead of the details that some kinds
        // carry, so they are taken in one piece before ReadType moves on through the details.
        const auto kinds = Take(type->members.size());
        for (size_t i = 0; i < kinds.size(); ++i) type->members[i].type = ReadType(kinds[i]);
        if (hasLibrary) Int32();
        return type;
    }

    NrbfValue ReadPrimitive(NrbfPrimitive primitive) {
        switch (primitive) {
            case NrbfPrimitive::Boolean: return Byte() != 0;
            case NrbfPrimitive::Int32: return Int32();
            case NrbfPrimitive::Single: return std::bit_cast<float>(Int32());
        }
        throw NrbfError("a primitive type is none that the game saves");
    }

    // Reads `count` values, of which `typeAt(i)` gives the declared types.
    std::vector<NrbfValue> ReadValues(size_t count, const auto& typeAt, int depth) {
        // Checked before the vector is allocated. What is used is never given back, so many small
        // arrays of nulls cannot add up beyond the allowance either.
        if (count > valuesLeft) throw NrbfError("a count is larger than the stream");
        valuesLeft -= count;
        std::vector<NrbfValue> values(count);
        for (size_t i = 0; i < count;) {
            // Primitive values stand bare, without a record byte; the declared type alone tells
            // how many bytes to take.
            if (const NrbfType& type = typeAt(i); type.kind == Kind::Primitive) {
                values[i++] = ReadPrimitive(type.primitive);
                continue;
            }
            const NrbfRecord record = NextRecord();
            if (record == NrbfRecord::ShortNullRun || record == NrbfRecord::LongNullRun) {
                const size_t run = record == NrbfRecord::ShortNullRun ? Byte() : Count();
                if (run > count - i) throw NrbfError("a run of nulls is too long");
                // The vector starts out filled with nulls, so a run is merely stepped over. With 5
                // values and i at 2, a run of 3 ends the loop and one of 4 throws.
                i += run;
            } else {
                values[i++] = ReadValue(record, depth);
            }
        }
        return values;
    }

    // Until ResolveLinks has run, a link holds the stream's object id: references may point forward.
    NrbfValue ReadValue(NrbfRecord record, int depth) {
        switch (record) {
            case NrbfRecord::Null: return {};
            case NrbfRecord::TypedPrimitive: return ReadPrimitive(NrbfPrimitive{Byte()});
            case NrbfRecord::Reference: return NrbfLink{Int32()};
            // An object written in place joins the graph like any other and is linked by its id.
            // This is the one step that deepens the nesting.
            default: return NrbfLink{ReadObject(record, depth + 1)};
        }
    }

    NrbfObject ReadInstance(NrbfRecord record, int32_t id, int depth) {
        NrbfObject object;
        object.kind = NrbfObject::Kind::Instance;
        // The number read next is the id of an earlier object, whose class this one shares.
        if (record == NrbfRecord::ClassWithId) {
            const auto known = classes.find(Int32());
            if (known == classes.end()) throw NrbfError("an object's class was never described");
            object.type = known->second;
        } else {
            // Entered before the values are read, since an object nested among them may already
            // refer to this class.
            object.type = classes[id] = ReadClass(record == NrbfRecord::ClassWithMembersAndTypes);
        }
        const auto& members = object.type->members;
        object.values = ReadValues(
            members.size(), [&](size_t i) -> auto& { return members[i].type; }, depth);
        return object;
    }

    NrbfObject ReadArray(NrbfRecord record, int depth) {
        NrbfObject object;
        object.kind = NrbfObject::Kind::Array;
        if (record == NrbfRecord::BinaryArray) {
            const uint8_t shape = Byte();
            if (shape != 0 || Int32() != 1) throw NrbfError("an array has more than one dimension");
        }
        // The length stands before the element type. Object and string arrays name no type here
        // and keep the default Kind::Object, so their elements are read as records.
        const size_t length = Count();
        if (record == NrbfRecord::BinaryArray) object.elementType = ReadType(Byte());
        if (record == NrbfRecord::PrimitiveArray) object.elementType = ReadType(static_cast<uint8_t>(Kind::Primitive));
        object.values = ReadValues(
            length, [&](size_t) -> auto& { return object.elementType; }, depth);
        return object;
    }

    // Returns the object's id.
    int32_t ReadObject(NrbfRecord record, int depth) {
        if (depth > maxDepth) throw NrbfError("objects are nested too deeply");
        const int32_t id = Int32();
        NrbfObject object;
        switch (record) {
            case NrbfRecord::String: object.text = Text(); break;
            case NrbfRecord::ClassWithId:
            case NrbfRecord::SystemClassWithMembersAndTypes:
            case NrbfRecord::ClassWithMembersAndTypes: object = ReadInstance(record, id, depth); break;
            case NrbfRecord::BinaryArray:
            case NrbfRecord::PrimitiveArray:
            case NrbfRecord::ObjectArray:
            case NrbfRecord::StringArray: object = ReadArray(record, depth); break;
            default: throw NrbfError("a record is unknown or out of place");
        }
        // Nested objects were added while this one was being read, so they have the lower indices.
        if (!links.emplace(id, graph.Add(std::move(object))).second) throw NrbfError("an object id is used twice");
        return id;
    }

    NrbfLink Resolve(int32_t id) const {
        const auto found = links.find(id);
        if (found == links.end()) throw NrbfError("a reference leads to no object");
        return found->second;
    }

    // Must run just once: afterwards the numbers are indices, and a second pass would look them up
    // as ids.
    void ResolveLinks() {
        for (NrbfObject& object : graph.objects) {
            for (NrbfValue& value : object.values) {
                if (auto* link = std::get_if<NrbfLink>(&value)) *link = Resolve(link->index);
            }
        }
    }

    std::span<const uint8_t> bytes;
    size_t valuesLeft;
    NrbfGraph graph;
    // Trees, because the stream chooses the keys and could make a hash table degenerate.
    std::map<int32_t, NrbfLink> links;
    // Keyed by the id of the object that brought the description.
    std::map<int32_t, std::shared_ptr<const NrbfClass>> classes;
};

}  // namespace

NrbfGraph NrbfGraph::Parse(std::span<const uint8_t> bytes) {
    // Bytes after the end record count towards this limit too, and towards the value allowance.
    if (bytes.size() > maxStreamSize) throw NrbfError("the stream is too large");
    return StreamParser(bytes).Parse();
}

/*
 * Turns an NrbfGraph into a byte stream. Write gives the root an id and a place in the queue, then
 * works the queue off until it is empty; links met on the way put further objects behind. One
 * counter numbers objects and libraries, and an id is settled when an object is queued, so
 * references can be written ahead of it. Classes and libraries are described once and named by id
 * from then on. Objects already queued are not remembered, so the graph must have no cycles.
 */
#include <bit>
#include <map>
#include <queue>

#include "game/save/nrbf.h"

namespace {

using Kind = NrbfType::Kind;

// Writes the root first, then the objects that it reaches, breadth first. Strings and inline instances stand in place.
class StreamWriter {
public:
    explicit StreamWriter(const NrbfGraph& source) : graph(source) {}

    std::vector<uint8_t> Write() {
        WriteHeader(Defer(graph.root));
        // An entry is popped after its object has been written, by which time the objects it
        // refers to are in the queue.
        for (; !deferred.empty(); deferred.pop()) {
            const auto [link, id] = deferred.front();
            WriteObject(graph[link], id);
        }
        Byte(NrbfRecord::MessageEnd);
        return std::move(bytes);
    }

private:
    // Keeps the low eight bits, which Int32 and Text rely on.
    void Byte(auto value) { bytes.push_back(static_cast<uint8_t>(value)); }

    void Int32(auto value) {
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint32_t>(value) >> shift);
    }

    void Text(const std::string& text) {
        // Seven bits at a time, lowest first, with the high bit set on all bytes but the last: 300
        // becomes AC 02.
        size_t length = text.size();
        for (; length >= 0x80; length >>= 7) Byte(length | 0x80);
        Byte(length);
        bytes.insert(bytes.end(), text.begin(), text.end());
    }

    // The number is the record's own id, except in a header, where it is the root's, and in a
    // reference, where it is the target's.
    void BeginRecord(NrbfRecord record, int32_t id) {
        Byte(record);
        Int32(id);
    }

    void WriteHeader(int32_t rootId) {
        constexpr int32_t noHeaderId = -1, majorVersion = 1, minorVersion = 0;
        BeginRecord(NrbfRecord::Header, rootId);
        for (const int32_t field : {noHeaderId, majorVersion, minorVersion}) Int32(field);
    }

    int32_t Defer(NrbfLink link) {
        deferred.emplace(link, nextId);
        return nextId++;
    }

    // A library's record must come before the first record that names it.
    void DeclareLibrary(const std::string& library) {
        // Here emplace stores the number that the next line uses up; for a library already known
        // the counter stays put.
        if (library.empty() || !libraryIds.emplace(library, nextId).second) return;
        BeginRecord(NrbfRecord::Library, nextId++);
        Text(library);
    }

    void WriteTypeDetails(const NrbfType& type) {
        if (type.kind == Kind::Primitive || type.kind == Kind::PrimitiveArray) Byte(type.primitive);
        if (type.kind == Kind::SystemClass || type.kind == Kind::Class) Text(type.name);
        // The lookup throws for a library that has not been declared, so DeclareLibrary has to run
        // before the type is written.
        if (type.kind == Kind::Class) Int32(libraryIds.at(type.library));
    }

    void WriteClass(const NrbfClass& type, int32_t id) {
        // An empty dictionary has a member fewer than a filled one of the same class.
        const auto [known, isNew] = classIds.emplace(std::pair(type.name, type.members.size()), id);
        // Later objects name the first one of their class by its id, which is negative if that was
        // an inline instance. Name and member count must therefore be enough to tell classes
        // apart.
        if (!isNew) {
            BeginRecord(NrbfRecord::ClassWithId, id);
            Int32(known->second);
            return;
        }
        const bool isSystem = type.library.empty();
        DeclareLibrary(type.library);
        // A library record cannot stand inside the class record, so those of the members are
        // declared before it begins as well.
        for (const auto& member : type.members) DeclareLibrary(member.type.library);
        BeginRecord(isSystem ? NrbfRecord::SystemClassWithMembersAndTypes : NrbfRecord::ClassWithMembersAndTypes, id);
        Text(type.name);
        Int32(type.members.size());
        for (const auto& member : type.members) Text(member.name);
        // The format wants all kinds before the first detail, so one loop cannot write both.
        for (const auto& member : type.members) Byte(member.type.kind);
        for (const auto& member : type.members) WriteTypeDetails(member.type);
        if (!isSystem) Int32(libraryIds.at(type.library));
    }

    void WriteArrayHead(const NrbfType& element, size_t length, int32_t id) {
        // These two have records of their own. A string array needs no type details, and
        // WriteTypeDetails writes none for it.
        if (element.kind == Kind::String || element.kind == Kind::Primitive) {
            BeginRecord(element.kind == Kind::String ? NrbfRecord::StringArray : NrbfRecord::PrimitiveArray, id);
            Int32(length);
        } else {
            constexpr int plainShape = 0, rank = 1;
            DeclareLibrary(element.library);
            BeginRecord(NrbfRecord::BinaryArray, id);
            Byte(plainShape);
            Int32(rank);
            Int32(length);
            Byte(element.kind);
        }
        WriteTypeDetails(element);
    }

    void WriteObject(const NrbfObject& object, int32_t id) {
        if (object.kind == NrbfObject::Kind::String) {
            BeginRecord(NrbfRecord::String, id);
            Text(object.text);
        } else if (object.kind == NrbfObject::Kind::Array) {
            WriteArrayHead(object.elementType, object.values.size(), id);
        } else {
            WriteClass(*object.type, id);
        }
        // Primitives are written without a record byte, so a slot that holds one must be declared
        // Primitive, and a slot so declared must not be null; the reader goes by the declaration.
        for (const NrbfValue& value : object.values) std::visit([this](auto held) { WriteValue(held); }, value);
    }

    void WriteValue(std::monostate) { Byte(NrbfRecord::Null); }
    void WriteValue(bool value) { Byte(value); }
    void WriteValue(int32_t value) { Int32(value); }
    void WriteValue(float value) { Int32(std::bit_cast<uint32_t>(value)); }

    void WriteValue(NrbfLink link) {
        const NrbfObject& object = graph[link];
        if (object.kind == NrbfObject::Kind::String) {
            // A string linked twice is written twice, under two ids.
            WriteObject(object, nextId++);
        } else if (object.kind == NrbfObject::Kind::InlineInstance) {
            WriteObject(object, -nextId++);  // A negative id says that nothing refers to the object.
        } else {
            BeginRecord(NrbfRecord::Reference, Defer(link));
        }
    }

    // Not copied, so it must outlive the writer.
    const NrbfGraph& graph;
    std::vector<uint8_t> bytes;
    int32_t nextId = 1;
    std::queue<std::pair<NrbfLink, int32_t>> deferred;
    std::map<std::string, int32_t> libraryIds;
    std::map<std::pair<std::string, size_t>, int32_t> classIds;
};

}  // namespace

std::vector<uint8_t> NrbfGraph::Serialize() const { return StreamWriter(*this).Write(); }

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// The byte format of the saved files: the published MS-NRBF object graph format, as far as the game's records use it.
// This layer knows nothing of the records; record_codec.h maps them to and from a graph.

// The bytes are no stream, or not the record that was asked for.
struct NrbfError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class NrbfRecord : uint8_t {
    Header = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    String = 6,
    BinaryArray = 7,
    TypedPrimitive = 8,
    Reference = 9,
    Null = 10,
    MessageEnd = 11,
    Library = 12,
    ShortNullRun = 13,
    LongNullRun = 14,
    PrimitiveArray = 15,
    ObjectArray = 16,
    StringArray = 17,
};

enum class NrbfPrimitive : uint8_t { Boolean = 1, Int32 = 8, Single = 11 };

// The declared type of a member or of an array's elements.
struct NrbfType {
    enum class Kind : uint8_t {
        Primitive,
        String,
        Object,
        SystemClass,
        Class,
        ObjectArray,
        StringArray,
        PrimitiveArray
    };

    Kind kind = Kind::Object;
    NrbfPrimitive primitive = NrbfPrimitive::Int32;  // of the two primitive kinds
    std::string name;
    std::string library;  // empty for the system library
};

struct NrbfClass {
    struct Member {
        std::string name;
        NrbfType type;
    };

    std::string name;
    std::string library;  // empty for the system library
    std::vector<Member> members;
};

// Points at an entry of NrbfGraph::objects.
struct NrbfLink {
    int32_t index = 0;
};

// A member's or an element's value; std::monostate is null.
using NrbfValue = std::variant<std::monostate, bool, int32_t, float, NrbfLink>;

struct NrbfObject {
    enum class Kind : uint8_t {
        String,
        Array,
        Instance,
        InlineInstance,  // a value record or an enumeration: written in place, never referred to
    };

    Kind kind = Kind::String;
    std::string text;                       // of a string
    NrbfType elementType;                   // of an array
    std::shared_ptr<const NrbfClass> type;  // of an instance
    std::vector<NrbfValue> values;          // elements, or members in the class's order
};

struct NrbfGraph {
    // Hundreds of times the largest real file. Everything that the reader allocates is in proportion to its input.
    static constexpr size_t maxStreamSize = size_t{2} << 20;

    // Takes any bytes, and ignores whatever follows the stream's end record. Throws NrbfError. The result is for
    // reading only: it has lost what writing needs to know about libraries and inline instances.
    static NrbfGraph Parse(std::span<const uint8_t> bytes);
    std::vector<uint8_t> Serialize() const;

    NrbfLink Add(NrbfObject object) {
        objects.push_back(std::move(object));
        return {static_cast<int32_t>(objects.size() - 1)};
    }
    const NrbfObject& operator[](NrbfLink link) const { return objects[static_cast<size_t>(link.index)]; }

    std::vector<NrbfObject> objects;
    NrbfLink root;
};

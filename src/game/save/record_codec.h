#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/base/ordered_map.h"
#include "game/save/nrbf.h"

struct SavedClass;

// Turns records into streams and back. A record has a `static constexpr SavedClass savedClass` and lists its members
// once, for both directions:
//
//     void Chest::Describe(RecordMembers& m) { m("gold", gold)("relics", relics); }
//
// Members may be bool, int, float, std::string, enumerations (with a `SavedClassOf` overload), other records,
// std::array (an array), std::vector (a list), OrderedMap (a dictionary), and std::optional of these (may be null).

// How a C++ type is saved: its declared `Type()`, `Write(graph, value)` and `Read(source, saved, value)`.
template <class T>
struct RecordCodec;

// A parsed stream. Many references may lead to one object, so the work of unpacking it is metered.
class RecordSource {
public:
    explicit RecordSource(std::span<const uint8_t> bytes);

    NrbfLink Root() const { return graph.root; }
    // These throw NrbfError when the value is of another kind.
    const std::string& Text(const NrbfValue& value);
    std::span<const NrbfValue> Elements(const NrbfValue& value);
    const NrbfObject& Instance(const NrbfValue& value, std::string_view className);

private:
    const NrbfObject& Follow(const NrbfValue& value, NrbfObject::Kind kind);

    NrbfGraph graph;
    size_t budget;
};

// The members of one object, being written or being read.
class RecordMembers {
public:
    explicit RecordMembers(NrbfGraph& destination) : graph(&destination) {}
    RecordMembers(RecordSource& from, const NrbfValue& value, std::string_view className);

    // A member that the stream lacks keeps its value. Null reads as a new value of the member's type.
    template <class T>
    RecordMembers& operator()(std::string_view name, T& value) {
        if (!IsReading()) {
            Append(name, RecordCodec<T>::Type(), RecordCodec<T>::Write(*graph, value));
        } else if (const NrbfValue* saved = Find(name)) {
            Read(*source, *saved, value);
        }
        return *this;
    }

    // A member of the format that is always null.
    RecordMembers& Null(std::string_view name, const SavedClass& type);

    bool IsReading() const { return source != nullptr; }
    // False for a member that is null or absent in the stream being read.
    bool Has(std::string_view name) const;

    // Ends the writing: adds the object to the graph.
    NrbfLink Finish(const NrbfType& type, bool isValue);

    template <class T>
    static void Read(RecordSource& source, const NrbfValue& saved, T& value) {
        if (!std::holds_alternative<std::monostate>(saved)) {
            RecordCodec<T>::Read(source, saved, value);
        } else if constexpr (std::is_default_constructible_v<T>) {
            value = T{};
        }
    }

private:
    void Append(std::string_view name, NrbfType type, NrbfValue value);
    const NrbfValue* Find(std::string_view name) const;

    NrbfGraph* graph = nullptr;
    NrbfClass writtenClass;
    std::vector<NrbfValue> writtenValues;

    RecordSource* source = nullptr;
    const NrbfObject* object = nullptr;
};

// The names under which the format's other readers know our types.
struct SavedTypes {
    static NrbfType Primitive(NrbfPrimitive primitive);
    static NrbfType String();
    static NrbfType Class(const SavedClass& saved);
    static NrbfType ArrayOf(const NrbfType& element);
    // A generic class of the system library's collections, such as "List".
    static NrbfType Generic(std::string_view name, std::initializer_list<NrbfType> arguments);
    // The size of a hash table that holds so many entries.
    static int HashSize(size_t count);
};

template <class T, NrbfPrimitive primitive>
struct PrimitiveCodec {
    static NrbfType Type() { return SavedTypes::Primitive(primitive); }
    static NrbfValue Write(NrbfGraph&, T value) { return value; }
    static void Read(RecordSource&, const NrbfValue& saved, T& value) {
        if (!std::holds_alternative<T>(saved)) throw NrbfError("a member has the wrong type");
        value = std::get<T>(saved);
    }
};

template <>
struct RecordCodec<bool> : PrimitiveCodec<bool, NrbfPrimitive::Boolean> {};
template <>
struct RecordCodec<int> : PrimitiveCodec<int, NrbfPrimitive::Int32> {};
template <>
struct RecordCodec<float> : PrimitiveCodec<float, NrbfPrimitive::Single> {};

template <>
struct RecordCodec<std::string> {
    static NrbfType Type() { return SavedTypes::String(); }
    static NrbfValue Write(NrbfGraph& graph, const std::string& value) {
        NrbfObject text;
        text.text = value;
        return graph.Add(std::move(text));
    }
    static void Read(RecordSource& source, const NrbfValue& saved, std::string& value) { value = source.Text(saved); }
};

template <class T>
struct RecordCodec<std::optional<T>> {
    static NrbfType Type() { return RecordCodec<T>::Type(); }
    static NrbfValue Write(NrbfGraph& graph, std::optional<T>& value) {
        return value ? RecordCodec<T>::Write(graph, *value) : NrbfValue{};
    }
    static void Read(RecordSource& source, const NrbfValue& saved, std::optional<T>& value) {
        RecordCodec<T>::Read(source, saved, value.emplace());
    }
};

// Whatever is saved as an object with members. `Codec` gives its `Type()`, `isValue` and `Describe(members, value)`.
template <class T, class Codec = RecordCodec<T>>
struct InstanceCodec {
    static NrbfValue Write(NrbfGraph& graph, T& value) {
        RecordMembers members(graph);
        Codec::Describe(members, value);
        return members.Finish(Codec::Type(), Codec::isValue);
    }
    static void Read(RecordSource& source, const NrbfValue& saved, T& value) {
        static const std::string className = Codec::Type().name;
        RecordMembers members(source, saved, className);
        Codec::Describe(members, value);
    }
};

template <class T>
    requires requires { T::savedClass; }
struct RecordCodec<T> : InstanceCodec<T> {
    static constexpr bool isValue = T::savedClass.isValue;
    static NrbfType Type() { return SavedTypes::Class(T::savedClass); }
    static void Describe(RecordMembers& members, T& record) { record.Describe(members); }
};

template <class T>
    requires std::is_enum_v<T>
struct RecordCodec<T> : InstanceCodec<T> {
    static constexpr bool isValue = true;
    static NrbfType Type() { return SavedTypes::Class(SavedClassOf(T{})); }
    static void Describe(RecordMembers& members, T& value) {
        int number = static_cast<int>(value);
        members("value__", number);
        value = static_cast<T>(number);
    }
};

template <class Element>
struct ArrayCodec {
    static NrbfType Type() { return SavedTypes::ArrayOf(RecordCodec<Element>::Type()); }
    static NrbfValue Write(NrbfGraph& graph, std::span<Element> elements) {
        NrbfObject array;
        array.kind = NrbfObject::Kind::Array;
        array.elementType = RecordCodec<Element>::Type();
        for (Element& element : elements) array.values.push_back(RecordCodec<Element>::Write(graph, element));
        return graph.Add(std::move(array));
    }
};

// A saved array of another length is cut or padded.
template <class Element, size_t length>
struct RecordCodec<std::array<Element, length>> : ArrayCodec<Element> {
    static void Read(RecordSource& source, const NrbfValue& saved, std::array<Element, length>& array) {
        const auto elements = source.Elements(saved);
        array = {};
        for (size_t i = 0; i < std::min(length, elements.size()); ++i)
            RecordMembers::Read(source, elements[i], array[i]);
    }
};

// The array inside a list or a dictionary.
template <class Element>
struct SavedItems {
    std::vector<Element>& items;
};

template <class Element>
struct RecordCodec<SavedItems<Element>> : ArrayCodec<Element> {
    static NrbfValue Write(NrbfGraph& graph, SavedItems<Element>& array) {
        return ArrayCodec<Element>::Write(graph, array.items);
    }
    static void Read(RecordSource& source, const NrbfValue& saved, SavedItems<Element>& array) {
        for (const NrbfValue& element : source.Elements(saved)) {
            RecordMembers::Read(source, element, array.items.emplace_back());
        }
    }
};

template <class Element>
struct RecordCodec<std::vector<Element>> : InstanceCodec<std::vector<Element>> {
    static constexpr bool isValue = false;
    static NrbfType Type() { return SavedTypes::Generic("List", {RecordCodec<Element>::Type()}); }
    static void Describe(RecordMembers& members, std::vector<Element>& list) {
        SavedItems<Element> items{list};
        if (members.IsReading()) list.clear();
        int size = static_cast<int>(list.size());
        int changeCount = size;
        members("_items", items)("_size", size)("_version", changeCount);
        // The saved array is as long as the list's capacity.
        if (size < 0 || static_cast<size_t>(size) > list.size()) throw NrbfError("a list is longer than its array");
        list.resize(static_cast<size_t>(size));
    }
};

template <class Key, class Value>
struct SavedPair {
    Key key{};
    Value value{};
};

template <class Key, class Value>
struct RecordCodec<SavedPair<Key, Value>> : InstanceCodec<SavedPair<Key, Value>> {
    static constexpr bool isValue = true;
    static NrbfType Type() {
        return SavedTypes::Generic("KeyValuePair", {RecordCodec<Key>::Type(), RecordCodec<Value>::Type()});
    }
    static void Describe(RecordMembers& members, SavedPair<Key, Value>& pair) {
        members("key", pair.key)("value", pair.value);
    }
};

// A dictionary names the comparer of its keys: an object without members, which a reader need not look at.
template <class Key>
struct SavedComparer {};

template <class Key>
struct RecordCodec<SavedComparer<Key>> : InstanceCodec<SavedComparer<Key>> {
    static constexpr bool isValue = false;
    static NrbfType Type() {
        const char* name = std::is_enum_v<Key> ? "EnumEqualityComparer" : "GenericEqualityComparer";
        return SavedTypes::Generic(name, {RecordCodec<Key>::Type()});
    }
    static void Describe(RecordMembers&, SavedComparer<Key>&) {}
    static void Read(RecordSource&, const NrbfValue&, SavedComparer<Key>&) {}
};

template <class Key, class Value>
struct RecordCodec<OrderedMap<Key, Value>> : InstanceCodec<OrderedMap<Key, Value>> {
    static constexpr bool isValue = false;
    static NrbfType Type() {
        return SavedTypes::Generic("Dictionary", {RecordCodec<Key>::Type(), RecordCodec<Value>::Type()});
    }
    static void Describe(RecordMembers& members, OrderedMap<Key, Value>& map) {
        std::vector<SavedPair<Key, Value>> pairs;
        if (members.IsReading()) map.clear();
        for (const auto& [key, value] : map) pairs.push_back({key, value});

        int changeCount = static_cast<int>(pairs.size());
        SavedComparer<Key> comparer;
        int hashSize = SavedTypes::HashSize(pairs.size());
        SavedItems<SavedPair<Key, Value>> items{pairs};
        members("Version", changeCount)("Comparer", comparer)("HashSize", hashSize);
        if (hashSize != 0) members("KeyValuePairs", items);

        if (!members.IsReading()) return;
        for (auto& [key, value] : pairs) map[key] = std::move(value);
    }
};

template <class Record>
std::vector<uint8_t> WriteRecord(Record& record) {
    NrbfGraph graph;
    graph.root = std::get<NrbfLink>(RecordCodec<Record>::Write(graph, record));
    return graph.Serialize();
}

// Takes any bytes. Throws NrbfError unless they hold a record of this class.
template <class Record>
Record ReadRecord(std::span<const uint8_t> bytes) {
    RecordSource source(bytes);
    Record record;
    RecordCodec<Record>::Read(source, source.Root(), record);
    return record;
}

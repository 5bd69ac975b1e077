#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bake/kit/error.h"

namespace bake {

// A YAML or JSON value that remembers where it was written. Maps keep their order. Reading it as the wrong type throws
// an Error that names the file and line. A missing key reads as an empty node, so defaults are short:
//     float gain = node["gain"].Float(1.0f);
//     for (const Node& layer : node["layers"]) ...
//     for (const Node& sound : file) Bake(sound.Key(), sound);
class Node {
public:
    Node() = default;
    Node(bool value);
    Node(int value);
    Node(float value);
    Node(std::string value);
    Node(const char* value) : Node(std::string(value)) {}
    static Node List(std::initializer_list<Node> items = {});
    static Node Map(std::initializer_list<std::pair<std::string, Node>> entries = {});
    // Unquoted scalar text, which JSON writes as a number or a bool if it reads as one.
    static Node Plain(std::string text);
    // YAML, and so JSON too. A key written twice in one map is an error.
    static Node Parse(const std::string& text, const std::string& file);

    explicit operator bool() const { return type != Type::Empty; }
    bool IsScalar() const { return type == Type::Plain || type == Type::Quoted; }
    bool IsList() const { return type == Type::List; }
    bool IsMap() const { return type == Type::Map; }
    bool IsNumber() const;
    bool IsBool() const;

    const std::string& String() const;
    float Float() const;
    int Int() const;
    bool Bool() const;
    std::string String(std::string_view fallback) const { return *this ? String() : std::string(fallback); }
    float Float(float fallback) const { return *this ? Float() : fallback; }
    int Int(int fallback) const { return *this ? Int() : fallback; }
    bool Bool(bool fallback) const { return *this ? Bool() : fallback; }

    // The items of a list or the values of a map.
    size_t Size() const { return children.size(); }
    std::vector<Node>::const_iterator begin() const { return children.begin(); }
    std::vector<Node>::const_iterator end() const { return children.end(); }
    const Node& At(size_t index) const;
    // A list's items; anything else counts as a list of one, and an empty node as a list of none.
    std::vector<Node> Items() const;
    std::vector<float> Floats() const;

    // The key that this value has in its map.
    const std::string& Key() const { return key; }
    const Node& operator[](std::string_view name) const;
    const Node& Need(std::string_view name) const;
    bool Has(std::string_view name) const;
    // Fails on any other key, which catches misspellings.
    void AllowKeys(const std::vector<std::string_view>& names) const;

    // These turn an empty node into a list or a map, and return the stored value.
    Node& Add(Node item);
    Node& Set(std::string_view name, Node value);
    void Remove(std::string_view name);
    // This node with `changes` laid over it: maps merge key by key, `~` removes a key, anything else replaces.
    Node Merged(const Node& changes) const;

    Place Where() const { return {file ? *file : "", line}; }
    // Takes another node's place, so that an error about a derived value points at its source.
    Node& PlaceAt(const Node& other);
    [[noreturn]] void Fail(const std::string& cause) const { throw Error(Where(), cause); }

    std::string Json() const;

private:
    friend struct NodeParser;
    friend struct NodeCodec;
    enum class Type : unsigned char { Empty, Plain, Quoted, List, Map };

    [[noreturn]] void FailExpecting(std::string_view what) const;
    void WriteJson(std::string& out) const;

    Type type = Type::Empty;
    int line = 0;
    std::shared_ptr<const std::string> file;
    std::string key;
    std::string text;
    std::vector<Node> children;
};

}  // namespace bake

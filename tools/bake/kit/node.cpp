/*
 * Reads, edits, merges and writes the value trees that sources are parsed into. Scalars are kept
 * as text and read as a number or bool only when asked, so their spelling survives until then.
 * Lookups go through operator[], which answers a missing key with an empty node, while a value of
 * the wrong type ends in FailExpecting, which throws with the node's place. Add, Set and Merged
 * build new trees, and Json walks a finished one.
 */
#include "bake/kit/node.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace bake {
namespace {

// The whole text must be one finite number, so "12px", "inf" and an empty text give nothing.
// from_chars takes no leading '+', hence its removal.
std::optional<float> ParseFloat(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "000000" and "007" are colours and ids, not numbers.
bool HasLeadingZero(std::string_view text) { return text.size() > 1 && text[0] == '0' && text[1] != '.'; }

// Digits are copied as they stand, so a long whole number loses nothing to float precision; ".5"
// goes through float and becomes 0.5. ParseFloat must succeed here, which WriteJson ensures by
// testing IsNumber first.
void WriteJsonNumber(std::string_view text, std::string& out) {
    bool whole = text.find_first_not_of("0123456789", text.starts_with('-') ? 1 : 0) == std::string_view::npos;
    out += whole ? std::string(text) : fmt::format("{}", *ParseFloat(text));
}

void WriteJsonString(std::string_view text, std::string& out) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += {'\\', c};
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < ' ') {
            out += fmt::format("\\u{:04x}", int(c));
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace

Node::Node(bool value) : type(Type::Plain), text(value ? "true" : "false") {}
Node::Node(int value) : type(Type::Plain), text(std::to_string(value)) {}
Node::Node(float value) : type(Type::Plain), text(fmt::format("{}", value)) {}
Node::Node(std::string value) : type(Type::Quoted), text(std::move(value)) {}

Node Node::List(std::initializer_list<Node> items) {
    Node list;
    list.type = Type::List;
    list.children.assign(items);
    return list;
}

Node Node::Map(std::initializer_list<std::pair<std::string, Node>> entries) {
    Node map;
    map.type = Type::Map;
    for (const auto& [name, value] : entries) map.Set(name, value);
    return map;
}

Node Node::Plain(std::string text) {
    Node scalar(std::move(text));
    scalar.type = Type::Plain;
    return scalar;
}

bool Node::IsNumber() const { return type == Type::Plain && !HasLeadingZero(text) && ParseFloat(text); }

bool Node::IsBool() const { return type == Type::Plain && (text == "true" || text == "false"); }

const std::string& Node::String() const {
    if (!IsScalar()) FailExpecting("a text");
    return text;
}

float Node::Float() const {
    std::optional<float> value = IsScalar() ? ParseFloat(text) : std::nullopt;
    if (!value) FailExpecting("a number");
    return *value;
}

// The full text must be an int in range: "12" works even when quoted, "1.0" fails.
int Node::Int() const {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!IsScalar() || error != std::errc() || end != text.data() + text.size()) FailExpecting("a whole number");
    return value;
}

bool Node::Bool() const {
    if (!IsBool()) FailExpecting("true or false");
    return text == "true";
}

const Node& Node::At(size_t index) const {
    if (index >= children.size()) FailExpecting(fmt::format("a list of at least {}", index + 1));
    return children[index];
}

std::vector<Node> Node::Items() const {
    if (IsList()) return children;
    return *this ? std::vector<Node>(1, *this) : std::vector<Node>();
}

std::vector<float> Node::Floats() const {
    std::vector<float> values;
    for (const Node& item : Items()) values.push_back(item.Float());
    return values;
}

const Node& Node::operator[](std::string_view name) const {
    static const Node missing;
    // An empty node has only missing entries, so lookups can be chained; a list or scalar fails
    // instead.
    if (!*this) return missing;
    if (!IsMap()) FailExpecting("a map");
    auto found = std::find_if(begin(), end(), [&](const Node& child) { return child.key == name; });
    return found != end() ? *found : missing;
}

// Fails at the map's place, since the shared missing node has none. A key written as `~` counts as
// missing here, while Has finds it.
const Node& Node::Need(std::string_view name) const {
    const Node& value = (*this)[name];
    if (!value) Fail(fmt::format("'{}' is missing", name));
    return value;
}

bool Node::Has(std::string_view name) const {
    return IsMap() && std::any_of(begin(), end(), [&](const Node& child) { return child.key == name; });
}

void Node::AllowKeys(const std::vector<std::string_view>& names) const {
    if (*this && !IsMap()) FailExpecting("a map");
    for (const Node& child : children) {
        if (std::find(names.begin(), names.end(), child.key) == names.end()) {
            child.Fail(fmt::format("unknown key '{}' (known: {})", child.key, fmt::join(names, ", ")));
        }
    }
}

Node& Node::Add(Node item) {
    if (!*this) type = Type::List;
    // An item taken from a map would otherwise bring its old key along.
    item.key.clear();
    return children.emplace_back(std::move(item));
}

// An existing key keeps its position and only its value changes. The name is copied into the value
// first, as it may view a key inside this node that the assignment or a reallocation destroys.
Node& Node::Set(std::string_view name, Node value) {
    if (!*this) type = Type::Map;
    value.key = name;
    for (Node& child : children) {
        if (child.key == value.key) return child = std::move(value);
    }
    return children.emplace_back(std::move(value));
}

void Node::Remove(std::string_view name) {
    // The lambda owns a copy because the name may view the key of a child that is being moved or
    // erased.
    std::erase_if(children, [gone = std::string(name)](const Node& child) { return child.key == gone; });
}

// For example, {a: 1, b: {c: 2}} with {a: ~, b: {d: 3}} laid over it gives {b: {c: 2, d: 3}}.
Node Node::Merged(const Node& changes) const {
    if (!changes) return *this;
    if (!IsMap() || !changes.IsMap()) return changes;
    Node result = *this;
    result.key = changes.key;
    // Changes made in code have no file, and then the place of the node below is kept.
    if (changes.file) result.PlaceAt(changes);
    for (const Node& change : changes) {
        if (change) {
            result.Set(change.key, (*this)[change.key].Merged(change));
        } else {
            result.Remove(change.key);
        }
    }
    return result;
}

Node& Node::PlaceAt(const Node& other) {
    file = other.file;
    line = other.line;
    return *this;
}

void Node::FailExpecting(std::string_view what) const {
    std::string found = IsScalar() ? "'" + text + "'" : IsList() ? "a list" : IsMap() ? "a map" : "nothing";
    Fail(fmt::format("expected {}{}, found {}", what, key.empty() ? "" : " for '" + key + "'", found));
}

std::string Node::Json() const {
    std::string out;
    WriteJson(out);
    return out;
}

// The order of the tests matters: bools and numbers are scalars too, and would come out quoted if
// IsScalar were asked first.
void Node::WriteJson(std::string& out) const {
    if (!*this) {
        out += "null";
    } else if (IsBool()) {
        out += text;
    } else if (IsNumber()) {
        WriteJsonNumber(text, out);
    } else if (IsScalar()) {
        WriteJsonString(text, out);
    } else {
        out += IsMap() ? '{' : '[';
        for (const Node& child : children) {
            if (&child != children.data()) out += ',';
            if (IsMap()) {
                WriteJsonString(child.key, out);
                out += ':';
            }
            child.WriteJson(out);
        }
        out += IsMap() ? '}' : ']';
    }
}

}  // namespace bake

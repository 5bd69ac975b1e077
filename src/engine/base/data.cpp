/*
 * Turns JSON text into a tree of Data values and back, and gives lookup and editing on that tree.
 * Parsing feeds parser events to a builder that keeps a stack of unfinished containers; writing
 * walks the finished tree recursively into a JSON document and dumps it. Numbers are all held as
 * doubles, so the conversions here decide how integers and floats survive. Lists fill only `items`
 * and maps only `members`, which lets most readers skip a check of the kind.
 */
#include "engine/base/data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr size_t maxDepth = 200;
// 2^53: up to here a double holds every integer exactly, beyond it some are skipped.
constexpr double largestExactInteger = 9007199254740992.0;

const Data& NullData() {
    static const Data null;
    return null;
}

// Builds the tree as the parser reads, with no JSON document in between.
class TreeBuilder : public Json::json_sax_t {
public:
    bool null() override { return Put({}); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return Open(true); }
    bool start_array(size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    // The member starts out null and the next `Put` fills it. A repeated key adds a second member,
    // of which `Find` sees the first.
    bool key(string_t& name) override {
        open.back().members.push_back({std::move(name), {}});
        return true;
    }
    bool parse_error(size_t, const std::string&, const Json::exception& failure) override {
        error = failure.what();
        return false;
    }

    Data root;
    // Stands when `Open` refuses a container, as the parser then stops without calling
    // `parse_error`.
    std::string error = "nested too deep";

private:
    struct Container {
        bool isMap;
        std::vector<Data> items;
        std::vector<Data::Member> members;
    };

    bool Put(Data value) {
        if (open.empty()) {
            root = std::move(value);
        } else if (open.back().isMap) {
            open.back().members.back().value = std::move(value);
        } else {
            open.back().items.push_back(std::move(value));
        }
        return true;
    }
    bool Open(bool isMap) {
        open.push_back({isMap, {}, {}});
        // Counts the container just pushed, so the 200th is accepted and the 201st ends the parse.
        return open.size() <= maxDepth;
    }
    bool Close() {
        // Taken off the stack first, so that `Put` stores it in its parent, or as the root if none
        // is left.
        Container done = std::move(open.back());
        open.pop_back();
        return Put(done.isMap ? Data::Map(std::move(done.members)) : Data::List(std::move(done.items)));
    }

    std::vector<Container> open;
};

Json ToJson(const Data& data) {
    switch (data.GetKind()) {
        case Data::Kind::Null: break;
        case Data::Kind::Bool: return data.Bool();
        case Data::Kind::String: return data.String();
        case Data::Kind::Number: {
            const double number = data.Double();
            // 3.0 is written as 3, while 0.5 stays a float. NaN and infinity fail this test too,
            // and the library writes them as null.
            const bool whole = number == std::floor(number) && std::abs(number) <= largestExactInteger;
            return whole ? Json(data.Int64()) : Json(number);
        }
        case Data::Kind::List: {
            Json list = Json::array();
            for (const Data& item : data.Items()) list.push_back(ToJson(item));
            return list;
        }
        case Data::Kind::Map: {
            Json::object_t map;
            for (const auto& [key, value] : data.Members()) map.emplace_back(key, ToJson(value));
            return map;
        }
    }
    return nullptr;
}

// The double with the float's shortest digits, so that 0.1f is written as 0.1.
double WidenByDigits(float value) {
    char digits[32];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    double wide = 0;
    // 0.1f yields the digits "0.1" and so the double 0.1, where a plain cast would give
    // 0.10000000149011612.
    std::from_chars(digits, end, wide);
    return wide;
}

}  // namespace

Data::Data() = default;
Data::Data(bool value) : kind(Kind::Bool), number(value) {}
Data::Data(float value) : Data(WidenByDigits(value)) {}
Data::Data(double value) : kind(Kind::Number), number(value) {}
Data::Data(std::string value) : kind(Kind::String), text(std::move(value)) {}
Data::Data(const Data&) = default;
Data::Data(Data&&) noexcept = default;
// Copies before letting go of the old value, since `other` may lie inside this very tree.
Data& Data::operator=(const Data& other) { return *this = Data(other); }
Data& Data::operator=(Data&&) noexcept = default;
Data::~Data() = default;

Data Data::List(std::vector<Data> items) {
    Data list;
    list.kind = Kind::List;
    list.items = std::move(items);
    return list;
}

Data Data::Map() { return Map({}); }

Data Data::Map(std::vector<Member> members) {
    Data map;
    map.kind = Kind::Map;
    map.members = std::move(members);
    return map;
}

std::optional<Data> Data::Parse(std::string_view json, std::string* error) {
    TreeBuilder builder;
    if (Json::sax_parse(json, &builder)) return std::move(builder.root);
    if (error) *error = builder.error;
    return std::nullopt;
}

std::string Data::Json(int indent) const {
    // Invalid UTF-8 becomes the replacement character; the default handler would throw.
    return ToJson(*this).dump(indent, ' ', false, ::Json::error_handler_t::replace);
}

int Data::Int(int fallback) const {
    // Clamped while still 64 bits wide: 3000000000 gives 2147483647 instead of wrapping.
    return static_cast<int>(std::clamp<int64_t>(Int64(fallback), INT32_MIN, INT32_MAX));
}

int64_t Data::Int64(int64_t fallback) const {
    // NaN would pass through the clamp, and casting it to an integer is undefined.
    if (!IsNumber() || std::isnan(number)) return fallback;
    return static_cast<int64_t>(std::clamp(number, -largestExactInteger, largestExactInteger));
}

int Data::Size() const { return static_cast<int>(items.size() + members.size()); }

const Data* Data::Find(std::string_view key) const {
    for (const Member& member : members) {
        if (member.key == key) return &member.value;
    }
    return nullptr;
}

// `as_const` selects the const overload; without it this would call itself forever.
Data* Data::Find(std::string_view key) { return const_cast<Data*>(std::as_const(*this).Find(key)); }

const Data& Data::operator[](std::string_view key) const {
    const Data* value = Find(key);
    // A shared null rather than an error lets lookups be chained: `a["x"]["y"]` is null if "x" is
    // missing.
    return value ? *value : NullData();
}

const Data& Data::operator[](int index) const {
    return index >= 0 && index < std::ssize(items) ? items[index] : NullData();
}

Data& Data::Add(Data item) {
    // Whatever the value held before is dropped. The reference returned lasts only until the list
    // next grows.
    if (!IsList()) *this = List();
    return items.emplace_back(std::move(item));
}

Data& Data::Set(std::string_view key, Data value) {
    if (!IsMap()) *this = Map();
    // An existing key keeps its place in the order.
    if (Data* existing = Find(key)) return *existing = std::move(value);
    members.push_back({std::string(key), std::move(value)});
    return members.back().value;
}

void Data::Erase(std::string_view key) {
    std::erase_if(members, [&](const Member& member) { return member.key == key; });
}

bool Data::operator==(const Data& other) const {
    // Order counts for maps: the same members in another order compare unequal.
    return kind == other.kind && number == other.number && text == other.text && items == other.items &&
           std::equal(members.begin(), members.end(), other.members.begin(), other.members.end(),
                      [](const Member& a, const Member& b) { return a.key == b.key && a.value == b.value; });
}

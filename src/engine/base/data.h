#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A tree of plain values, as JSON has them; maps keep their order. Reading never throws: a missing key or index gives
// null, and a value of the wrong kind gives the fallback.
//
//     const float radius = row["radius"].Float(0.5f);
//     for (const auto& [id, row] : table.Members()) ...
class Data {
public:
    enum class Kind { Null, Bool, Number, String, List, Map };
    struct Member;

    Data();
    Data(bool value);
    template <std::integral T>
    Data(T value) : Data(static_cast<double>(value)) {}
    Data(float value);
    Data(double value);
    Data(std::string value);
    Data(std::string_view value) : Data(std::string(value)) {}
    Data(const char* value) : Data(std::string(value)) {}
    Data(const Data&);
    Data(Data&&) noexcept;
    Data& operator=(const Data&);
    Data& operator=(Data&&) noexcept;
    ~Data();

    static Data List(std::vector<Data> items = {});
    static Data Map();
    static Data Map(std::vector<Member> members);
    template <class Range>
    static Data ListOf(const Range& range) {
        Data list = List();
        for (const auto& item : range) list.Add(item);
        return list;
    }

    // None if the text is not JSON or is nested absurdly deep; `error` then says why.
    static std::optional<Data> Parse(std::string_view json, std::string* error = nullptr);
    // On one line unless an indent is given.
    std::string Json(int indent = -1) const;

    Kind GetKind() const { return kind; }
    bool IsNull() const { return kind == Kind::Null; }
    bool IsBool() const { return kind == Kind::Bool; }
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsString() const { return kind == Kind::String; }
    bool IsList() const { return kind == Kind::List; }
    bool IsMap() const { return kind == Kind::Map; }

    bool Bool(bool fallback = false) const { return IsBool() ? number != 0 : fallback; }
    int Int(int fallback = 0) const;
    int64_t Int64(int64_t fallback = 0) const;
    float Float(float fallback = 0.0f) const { return IsNumber() ? static_cast<float>(number) : fallback; }
    double Double(double fallback = 0) const { return IsNumber() ? number : fallback; }
    // Empty unless it is a string.
    const std::string& String() const { return text; }
    std::string String(std::string_view fallback) const { return IsString() ? text : std::string(fallback); }

    // The number of items or members.
    int Size() const;
    const std::vector<Data>& Items() const { return items; }
    const std::vector<Member>& Members() const { return members; }
    bool Has(std::string_view key) const { return Find(key); }
    const Data* Find(std::string_view key) const;
    Data* Find(std::string_view key);
    const Data& operator[](std::string_view key) const;
    const Data& operator[](int index) const;

    // These turn the value into a list or a map if it is not one, and return what was stored.
    Data& Add(Data item);
    Data& Set(std::string_view key, Data value);
    void Erase(std::string_view key);

    bool operator==(const Data& other) const;

private:
    Kind kind = Kind::Null;
    double number = 0;
    std::string text;
    std::vector<Data> items;
    std::vector<Member> members;
};

struct Data::Member {
    std::string key;
    Data value;
};

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

// Declares an enum class whose members can be turned into their names and back:
//
//     NAMED_ENUM(Side, West = 1, East = 2, South = 4);
//     EnumName(Side::East);  ParseEnum<Side>("South");  EnumValues<Side>();  Format("{}", side);
//
// Explicit values are plain integers. Inside a class, write NESTED_ENUM.
#define NAMED_ENUM(Name, ...) DECLARE_NAMED_ENUM([[maybe_unused]] inline, Name, __VA_ARGS__)
#define NESTED_ENUM(Name, ...) DECLARE_NAMED_ENUM([[maybe_unused]] friend, Name, __VA_ARGS__)

#define DECLARE_NAMED_ENUM(linkage, Name, ...)      \
    enum class Name : int;                          \
    linkage const EnumTable& EnumTableOf(Name) {    \
        static const EnumTable table(#__VA_ARGS__); \
        return table;                               \
    }                                               \
    enum class Name : int { __VA_ARGS__ }

// The members of one enum, read from the text of its declaration.
class EnumTable {
public:
    struct Member {
        std::string name;
        int value;
    };

    explicit EnumTable(std::string_view declaration);

    const std::vector<Member>& Members() const { return members; }
    // The number itself for a value with no name.
    std::string NameOf(int value) const;
    std::optional<int> ValueOf(std::string_view name) const;

private:
    std::vector<Member> members;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { EnumTableOf(value); };

template <NamedEnum E>
std::string EnumName(E value) {
    return EnumTableOf(value).NameOf(static_cast<int>(value));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
    const std::optional<int> value = EnumTableOf(E{}).ValueOf(name);
    return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

// In the order of declaration.
template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& member : EnumTableOf(E{}).Members()) values.push_back(static_cast<E>(member.value));
    return values;
}

template <NamedEnum E>
struct fmt::formatter<E> : fmt::formatter<std::string_view> {
    auto format(E value, fmt::format_context& context) const {
        return fmt::formatter<std::string_view>::format(EnumName(value), context);
    }
};

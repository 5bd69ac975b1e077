#pragma once

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

// Text is UTF-8, and numbers never depend on the locale.

template <class... Args>
std::string Format(fmt::format_string<Args...> pattern, Args&&... args) {
    return fmt::vformat(pattern, fmt::make_format_args(args...));
}

inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }
std::string_view Trim(std::string_view text);
// Only ASCII letters change.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
// Replaces every occurrence.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
// Keeps empty pieces.
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);

// None unless the whole text, less surrounding blanks, is the number.
std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// Reads the code point at `offset` and moves past it. A malformed byte reads as U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& offset);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);

// A class's own name, without the classes or namespaces around it.
const std::string& ClassNameOf(const std::type_info& type);

// Lets a hashed container of strings be searched with a string_view.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

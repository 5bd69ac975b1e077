/*
 * Trims, splits, joins and parses text, and converts between UTF-8 and code points. Replace is
 * Split followed by Join, both number parsers share one template, and DecodeUtf8 calls
 * NextCodePoint until the offset reaches the end. Only the table of class names lives on between
 * calls.
 */
#include "engine/base/strings.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <typeindex>
#include <unordered_map>

namespace {

constexpr char32_t replacementCharacter = 0xfffd;

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    text = Trim(text);
    // from_chars takes a minus sign but no plus.
    if (text.starts_with('+')) text.remove_prefix(1);
    Number number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // Text left over fails as surely as a number out of range: "12px" stops at the p.
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

std::string ShiftLetters(std::string_view text, char from, char to) {
    std::string result(text);
    for (char& c : result) {
        // Bytes of multi-byte characters lie outside both letter ranges, so UTF-8 passes through
        // intact.
        if (c >= from && c < from + 26) c = static_cast<char>(c - from + to);
    }
    return result;
}

}  // namespace

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // The result views the caller's text, which must outlive it.
    return first == text.npos ? "" : text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string ToLower(std::string_view text) { return ShiftLetters(text, 'A', 'a'); }
std::string ToUpper(std::string_view text) { return ShiftLetters(text, 'a', 'A'); }

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    return Join(Split(text, from), to);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would match at 0 for ever; instead the text stays one piece, so Replace
    // leaves it unchanged.
    for (size_t at; !separator.empty() && (at = text.find(separator)) != text.npos;) {
        pieces.emplace_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    return Format("{}", fmt::join(pieces, separator));
}

std::optional<int> ParseInt(std::string_view text) { return ParseNumber<int>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseNumber<float>(text); }

// The offset must be below the size on entry.
char32_t NextCodePoint(std::string_view text, size_t& offset) {
    const auto lead = static_cast<unsigned char>(text[offset++]);
    if (lead < 0x80) return lead;
    if (lead < 0xc2 || lead > 0xf4) return replacementCharacter;
    const int following = lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : 3;
    // The mask keeps the lead's payload: 0xc3 0xa9 gives 3, then 3 << 6 | 0x29 = 0xe9.
    char32_t code = lead & (0x3f >> following);
    for (int i = 0; i < following; ++i) {
        // The offending byte is not consumed, so the next call reads it as a lead.
        if (offset == text.size() || (text[offset] & 0xc0) != 0x80) return replacementCharacter;
        code = code << 6 | (text[offset++] & 0x3f);
    }
    return code;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string codePoints;
    for (size_t offset = 0; offset < text.size();) codePoints += NextCodePoint(text, offset);
    return codePoints;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    static constexpr unsigned leads[] = {0x00, 0xc0, 0xe0, 0xf0};
    std::string text;
    for (char32_t code : codePoints) {
        // U+20AC has two following bytes: 0xe2, 0x82, 0xac.
        const int following = (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
        text += static_cast<char>(leads[following] | code >> 6 * following);
        for (int i = following - 1; i >= 0; --i) text += static_cast<char>(0x80 | (code >> 6 * i & 0x3f));
    }
    return text;
}

const std::string& ClassNameOf(const std::type_info& type) {
    // Never destroyed, and entries do not move as the map grows, so returned references stay
    // valid.
    static auto& names = *new std::unordered_map<std::type_index, std::string>;
    auto [entry, isNew] = names.try_emplace(type);
    if (isNew) {
        char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr);
        const std::string_view full = demangled ? demangled : type.name();
        // Searching only before the first '<' ignores scopes inside template arguments:
        // "a::Box<b::C>" gives "Box<b::C>".
        const size_t scope = full.substr(0, full.find('<')).rfind("::");
        entry->second = scope == full.npos ? full : full.substr(scope + 2);
        // The name was copied above; the demangler's buffer is ours to free.
        std::free(demangled);
    }
    return entry->second;
}

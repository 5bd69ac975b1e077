/*
 * Splits recipe or score text into statements and hands out their words and checked numbers.
 * ParseAll runs first; callers can then read options one by one and finish with
 * RequireNoOtherOptions, which fails if one is left. Errors go through Fail, so they carry the
 * file and line of their statement.
 */
#include "bake/audio/common/statement.h"

#include <fmt/format.h>

#include <charconv>
#include <sstream>

#include "bake/kit/error.h"

namespace bake {

std::vector<Statement> Statement::ParseAll(const std::string& file, std::string_view text) {
    std::vector<Statement> statements;
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        Statement statement;
        statement.file = file;
        // Blank and comment lines count too, so the number matches the text, and it is set before
        // the Fail below could use it.
        statement.line = ++number;
        statement.indented = line.starts_with(' ');
        std::istringstream tokens(line);
        for (std::string token; tokens >> token && token[0] != '#';) {
            // Only the first equals sign splits: a=b=c is the option a with the value b=c.
            const size_t equals = token.find('=');
            if (equals == std::string::npos) {
                statement.words.push_back(token);
            } else if (!statement.options.emplace(token.substr(0, equals), token.substr(equals + 1)).second) {
                statement.Fail(fmt::format("'{}' is given twice", token.substr(0, equals)));
            }
        }
        if (!statement.words.empty() || !statement.options.empty()) statements.push_back(std::move(statement));
    }
    return statements;
}

const std::string& Statement::Word(size_t index) const {
    if (index >= words.size()) Fail("a word is missing");
    return words[index];
}

std::optional<std::string> Statement::Text(const std::string& key) {
    auto option = options.extract(key);
    if (!option) return std::nullopt;
    return std::move(option.mapped());
}

float Statement::Number(const std::string& key, float fallback, float low, float high) {
    const auto text = Text(key);
    return text ? ToNumber(*text, low, high) : fallback;
}

std::vector<float> Statement::Numbers(const std::string& key, char separator, float low, float high) {
    std::vector<float> numbers;
    std::istringstream list(Text(key).value_or(""));
    // A missing option gives an empty list, but an empty item, as in 1,,2, fails in ToNumber.
    for (std::string item; std::getline(list, item, separator);) numbers.push_back(ToNumber(item, low, high));
    return numbers;
}

void Statement::RequireNoOtherOptions() const {
    if (!options.empty()) Fail(fmt::format("unknown option '{}'", options.begin()->first));
}

float Statement::ToNumber(std::string_view text, float low, float high) const {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over after the number, as in 3x, is an error, and the negated range test also
    // turns away NaN, for which both comparisons are false.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= low && value <= high)) {
        Fail(fmt::format("'{}' is not a number from {} to {}", text, low, high));
    }
    return value;
}

void Statement::Fail(const std::string& cause) const { throw Error({file, line}, cause); }

}  // namespace bake

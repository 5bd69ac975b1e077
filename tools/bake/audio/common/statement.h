#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

// One line of a sound recipe or a score: plain words, then `key=value` options. `#` before a word starts a comment.
class Statement {
public:
    static std::vector<Statement> ParseAll(const std::string& file, std::string_view text);

    const std::vector<std::string>& Words() const { return words; }
    const std::string& Word(size_t index) const;
    bool Indented() const { return indented; }

    // Reading an option uses it up, so that RequireNoOtherOptions can point at a misspelt one.
    std::optional<std::string> Text(const std::string& key);
    float Number(const std::string& key, float fallback, float low, float high);
    std::vector<float> Numbers(const std::string& key, char separator, float low, float high);
    bool Flag(const std::string& key) { return Text(key).value_or("no") == "yes"; }
    void RequireNoOtherOptions() const;

    float ToNumber(std::string_view text, float low, float high) const;
    [[noreturn]] void Fail(const std::string& cause) const;

private:
    std::string file;
    int line = 0;
    bool indented = false;
    std::vector<std::string> words;
    std::map<std::string, std::string> options;
};

}  // namespace bake

/*
 * Scans C++ sources as plain text for string literals that name content, and reports the names
 * that the baked content does not provide. CheckCode builds one Provided index from the content's
 * sprites and files, then runs CheckFile over each source path. There FindLiterals cuts out the
 * strings, IsWhole drops fragments and patterns, and SubjectOf tells from the text, or from the
 * call in front of it, what kind of thing is named. A literal without a subject is passed over
 * silently.
 */
#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "bake/check/check.h"
#include "bake/driver/content.h"
#include "bake/driver/files.h"
#include "bake/kit/node.h"
#include "bake/paint/image.h"
#include "engine/assets/content_check.h"

namespace bake {
namespace {

// CheckFile uses the value as an index into its `nouns`, so the two must keep the same order.
enum class Subject { File, Template, Sprite, Sound, Text };

// A function whose first argument names content.
struct Lookup {
    // Compared with the end of the code before the bracket, so an object or a namespace in front
    // of the name does not matter.
    std::string_view function;
    Subject subject;
};

constexpr Lookup lookups[] = {
    {"Instantiate", Subject::Template},
    {"Template::Require", Subject::Template},
    {"Sprite::Find", Subject::Sprite},
    {"Sprite::FindFrames", Subject::Sprite},
    {"GetUIText", Subject::Text},
    {"AddUIRef", Subject::Text},
    {"PlayAtPitch", Subject::Sound},
    {"Sounds::PlayAudio", Subject::Sound},
    {"Sounds::PlayIfNotPlaying", Subject::Sound},
    {"Sounds::PlayAudioWithDistance", Subject::Sound},
    {"Sounds::PlayAt", Subject::Sound},
};

constexpr std::string_view assetRoot = "Assets/";
constexpr std::string_view blanks = " \n\t";

// A string in the code, and the code on either side of it.
struct Literal {
    std::string_view before, text, after;
};

// The views point into `code`, which must outlive the result. Character literals are stepped over
// but not returned, so a quote mark inside one does not open a string.
std::vector<Literal> FindLiterals(std::string_view code) {
    std::vector<Literal> literals;
    for (size_t i = 0; i < code.size(); ++i) {
        // Strings are skipped whole further down, so a `//` inside one does not reach this test.
        if (code.substr(i, 2) == "//") {
            // Without the min, a comment that ends the file without a newline would set i to npos,
            // and ++i would wrap to 0 and start over.
            i = std::min(code.find('\n', i), code.size());
        } else if (code[i] == '"' || code[i] == '\'') {
            size_t end = i + 1;
            while (end < code.size() && code[end] != code[i] && code[end] != '\n') end += code[end] == '\\' ? 2 : 1;
            // An escape as the last character can carry `end` past the size, and the substr for
            // `after` would then throw.
            if (end >= code.size()) break;
            if (code[i] == '"')
                literals.push_back({code.substr(0, i), code.substr(i + 1, end - i - 1), code.substr(end + 1)});
            i = end;
        }
    }
    return literals;
}

// Not a piece that is joined to more, nor a pattern.
bool IsWhole(const Literal& literal) {
    // Adjacent literals are joined by the language, so a quote that follows counts just like a
    // plus.
    size_t next = literal.after.find_first_not_of(blanks);
    bool continues = next != std::string_view::npos && (literal.after[next] == '+' || literal.after[next] == '"');
    return !continues && !literal.text.empty() && literal.text.find('{') == std::string_view::npos;
}

std::optional<Subject> SubjectOf(const Literal& literal) {
    if (literal.text.starts_with(assetRoot)) {
        // A path without an extension, such as a folder, is not looked up.
        return fs::path(literal.text).has_extension() ? std::optional(Subject::File) : std::nullopt;
    }
    // Only a literal directly after the opening bracket is a first argument. If nothing but blanks
    // comes before, npos + 1 is 0 and `call` is empty.
    std::string_view call = literal.before.substr(0, literal.before.find_last_not_of(blanks) + 1);
    if (!call.ends_with('(')) return std::nullopt;
    call.remove_suffix(1);
    // Drops template arguments, so `Instantiate<Door>` is matched as `Instantiate`.
    if (call.ends_with('>')) call = call.substr(0, call.rfind('<'));
    for (const Lookup& lookup : lookups) {
        if (call.ends_with(lookup.function)) return lookup.subject;
    }
    return std::nullopt;
}

// Answers whether the sources provide a name.
class Provided {
public:
    explicit Provided(const Content& content) : content(content) {
        for (const Sprite* sprite : content.sprites) {
            // The parents count as well: "Hero/Run/0" also adds "Hero/Run" and "Hero", so code may
            // name a single frame or a whole animation.
            for (fs::path id = sprite->id; !id.empty(); id = id.parent_path())
                spritesAndSheets.insert(id.generic_string());
        }
        for (const auto& [path, file] : content.files) {
            if (path.starts_with("Data/Sounds/")) {
                const Node catalogue = Node::Parse(*file.bytes, path);
                for (const Node& sound : catalogue["sounds"]) sounds.insert(sound["id"].String());
            }
            if (path != "Data/UI/UITexts_eng.json") continue;
            const Node table = Node::Parse(*file.bytes, path);
            for (const Node& text : table["uiTexts"]) texts.insert(text["uiTextID"].String());
        }
    }

    bool Has(Subject subject, const std::string& name) const {
        switch (subject) {
            case Subject::Sprite: return spritesAndSheets.contains(name);
            case Subject::Sound: return sounds.contains(name);
            case Subject::Text: return texts.contains(name);
            // Files and templates are both looked up by path; a picture that went into the atlas
            // is found by its sprite id instead.
            default: return content.files.contains(name) || IsInAtlas(name);
        }
    }

private:
    // "Sprites/Hero/Idle.png" is looked up as "Hero/Idle".
    bool IsInAtlas(std::string_view path) const {
        constexpr std::string_view folder = "Sprites/", extension = ".png";
        if (!path.starts_with(folder) || !path.ends_with(extension)) return false;
        path.remove_suffix(extension.size());
        return spritesAndSheets.contains(std::string(path.substr(folder.size())));
    }

    const Content& content;
    std::set<std::string> spritesAndSheets, sounds, texts;
};

void CheckFile(const fs::path& path, const Provided& provided, std::vector<std::string>& faults) {
    constexpr std::string_view nouns[] = {"asset", "template", "sprite", "sound", "text"};
    // A file that cannot be read counts as empty and gives no faults.
    const std::string code = ReadFile(path).value_or("");
    for (const Literal& literal : FindLiterals(code)) {
        std::optional<Subject> subject = IsWhole(literal) ? SubjectOf(literal) : std::nullopt;
        if (!subject) continue;
        std::string name(literal.text.substr(subject == Subject::File ? assetRoot.size() : 0));
        // The code gives only the bare name: "Door" becomes "Templates/Door.template".
        if (subject == Subject::Template) name = "Templates/" + name + ".template";
        if (provided.Has(*subject, name) || IsListedAsNotBuilt(name)) continue;
        // `before` reaches back to the top of the file, so its newlines give the line.
        int line = 1 + int(std::count(literal.before.begin(), literal.before.end(), '\n'));
        faults.push_back(fmt::format("{}:{}: no source makes the {} '{}' (make it, or list it in not_built_yet.txt)",
                                     path.lexically_normal().string(), line, nouns[size_t(*subject)], name));
    }
}

}  // namespace

std::vector<std::string> CheckCode(const Content& content, const fs::path& folder) {
    const Provided provided(content);
    // Sorted, because directory iteration has no specified order and the faults would otherwise
    // come out shuffled.
    std::set<fs::path> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") paths.insert(entry.path());
    }
    std::vector<std::string> faults;
    for (const fs::path& path : paths) CheckFile(path, provided, faults);
    return faults;
}

}  // namespace bake

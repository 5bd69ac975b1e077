/*
 * Turns the ".texts" YAML sources into JSON files for the game, one for each pair of section and
 * language. Entries first gathers what all the sources hold, by section, and CheckLanguages looks
 * at each entry on its way in, before any record is built. Then one Translator for each language
 * goes through the section table, whose functions turn an entry into a record and ask the
 * Translator for the words. The Translator counts the texts that its language lacks, and Bake
 * reads that count once all sections are done.
 */
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <regex>

#include "bake/data/color_names.h"
#include "bake/kit/error.h"
#include "bake/kit/kind.h"
#include "bake/kit/node.h"

namespace bake {
namespace {

// `code` is the key in the sources and `suffix` ends the names of the files made: texts under "ja"
// go to files that end in "_jpn.json".
struct Language {
    std::string_view code;
    std::string_view suffix;
    // Tried before English.
    std::string_view fallback = "en";
};

constexpr Language languages[] = {{"en", "eng"}, {"zh", "chi"}, {"ja", "jpn"}, {"es", "spa"},        {"ko", "kor"},
                                  {"fr", "fra"}, {"de", "deu"}, {"ru", "rus"}, {"zht", "cht", "zh"}, {"dev", "dev"}};

// What a player must find in every language, in the game's own words: English, both Chinese, Japanese, Korean,
// Spanish, French, German and Russian. The developers' commentary ("dev") is optional.
constexpr std::string_view shipped[] = {"en", "zh", "zht", "ja", "ko", "es", "fr", "de", "ru"};

// The markup tags ("<color=#ffb238>", "</u>") and placeholders ("[InputSlot1]", "{0}") of a text, sorted: every
// language must carry the same ones, or a key picture, a colour or a number goes missing in one of them.
std::vector<std::string> TagsOf(const std::string& text) {
    // Static, so that the pattern is compiled once and not for every text. A square bracket counts
    // only with a letter after it: "[InputSlot1]" is a tag, "[1]" is plain text.
    static const std::regex tag(R"(<[^<>]*>|\[[A-Za-z][A-Za-z0-9_]*\]|\{[0-9A-Za-z_]*\})");
    std::vector<std::string> tags;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
        tags.push_back(it->str());
    }
    // Sorting lets a translation move its tags about with its word order, while repeated tags stay
    // repeated: "{0} {0}" does not match "{0}".
    std::sort(tags.begin(), tags.end());
    return tags;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
    return joined.empty() ? "none" : joined;
}

// Fails on a text of `entry` that lacks a shipped language, or whose languages differ in their tags.
void CheckLanguages(const Node& text, const std::string& entry) {
    // Lists and maps without "en" are only containers, so the check goes down into them until it
    // meets a text. A bare string has nothing to compare and passes.
    if (text.IsList()) {
        for (const Node& item : text) CheckLanguages(item, entry);
        return;
    }
    if (!text.IsMap()) return;
    if (!text.Has("en")) {
        for (const Node& field : text) CheckLanguages(field, entry);
        return;
    }
    // Collected first and reported last, so that one message names all the missing languages.
    std::vector<std::string> lacking;
    for (std::string_view code : shipped) {
        if (!text.Has(code)) lacking.emplace_back(code);
    }
    const std::vector<std::string> english = TagsOf(text["en"].String());
    // "dev" may be absent, but where it is given its tags are compared like those of any other
    // language.
    for (const Node& own : text) {
        const bool isLanguage =
            own.Key() == "dev" || std::find(std::begin(shipped), std::end(shipped), own.Key()) != std::end(shipped);
        if (!isLanguage) {
            // A message names its speakers and buttons beside its words.
            if (own.Key() != "left" && own.Key() != "right" && own.Key() != "options") {
                own.Fail("unknown language '" + own.Key() + "' (a text with a comma needs quotes)");
            }
            // The labels under "options" are texts themselves and get the same check. A speaker's
            // name is a bare string, which passes at once.
            CheckLanguages(own, entry);
            continue;
        }
        const std::vector<std::string> tags = TagsOf(own.String());
        if (tags != english) {
            own.Fail("'" + entry + "' has the tags " + Joined(tags) + " in " + own.Key() + " but " + Joined(english) +
                     " in en");
        }
    }
    if (!lacking.empty()) text.Fail("'" + entry + "' lacks " + Joined(lacking));
}

// Picks one language's texts, and counts those that it lacks.
class Translator {
public:
    explicit Translator(const Language& language) : language(language) {}

    // A bare text is the same in every language.
    Node operator()(const Node& text) {
        if (!text.IsMap()) return text.String("");
        // Every key has to be a language here, so a caller must first take out whatever else
        // stands beside the words, as Message does.
        for (const Node& entry : text) {
            bool known = std::any_of(std::begin(languages), std::end(languages),
                                     [&](const Language& other) { return other.code == entry.Key(); });
            if (!known) entry.Fail("unknown language '" + entry.Key() + "' (a text with a comma needs quotes)");
        }
        const Node& english = text.Need("en");
        if (const Node& own = text[language.code]) return own.String();
        // A gap is counted even where the fallback has words. For "zht" the order is its own text,
        // then "zh", then English.
        ++gaps;
        return text[language.fallback].String(english.String());
    }

    // Runs on over all sections, since Bake keeps one Translator for the whole of a language.
    int gaps = 0;

private:
    // Only a reference, so the language must outlive the Translator. Those of the table above do.
    const Language& language;
};

Node Label(const Node& entry, Translator& text) {
    return Node::Map({{"uiTextID", entry.Key()}, {"displayText", text(entry)}});
}

Node Outfit(const Node& entry, Translator& text) {
    // An outfit is either a text itself or a record with its text under "name".
    return Node::Map({{"uiTextID", entry.Key()}, {"displayText", text(entry.Has("name") ? entry["name"] : entry)}});
}

Node Skill(const Node& entry, Translator& text) {
    entry.AllowKeys({"name", "description", "empowered"});
    // Name and description are required. "empowered" is not, and is looked up without Need.
    return Node::Map({{"skillID", entry.Key()},
                      {"displayName", text(entry.Need("name"))},
                      {"description", text(entry.Need("description"))},
                      {"empowered", text(entry["empowered"])}});
}

// Items and achievements have the same two fields in the sources and differ only in what the game
// calls the ID and the name, so the callers pass those keys in.
Node Described(const Node& entry, Translator& text, const char* idKey, const char* nameKey) {
    entry.AllowKeys({"name", "description"});
    return Node::Map(
        {{idKey, entry.Key()}, {nameKey, text(entry.Need("name"))}, {"description", text(entry.Need("description"))}});
}

Node Item(const Node& entry, Translator& text) { return Described(entry, text, "itemID", "displayName"); }

Node Achievement(const Node& entry, Translator& text) { return Described(entry, text, "ID", "name"); }

Node Speaker(const Node& entry, Translator& text) {
    entry.AllowKeys({"name", "portrait", "border", "nameColor", "fillColor", "messageBoxColor", "palette"});
    // A speaker without a portrait of its own uses the sprite that has the speaker's key as its
    // ID.
    Node speaker = Node::Map({{"speakerID", entry.Key()},
                              {"displayName", text(entry.Need("name"))},
                              {"portraitSpriteID", entry["portrait"].String(entry.Key())},
                              {"borderSpriteID", entry["border"].String("GrayPanelUnfilled")},
                              {"paletteIndex", entry["palette"].Int(0)}});
    for (std::string key : {"nameColor", "fillColor", "messageBoxColor"}) {
        // A colour that is not given is left out of the record altogether, not written as an empty
        // string.
        if (!entry[key]) continue;
        std::string hex = WithHexColors(entry[key]).String();
        // The game's value starts with "#" either way: "ffb238" becomes "#ffb238", and "#ffb238"
        // stays.
        speaker.Set(key + "Hex", hex.starts_with('#') ? hex : "#" + hex);
    }
    return speaker;
}

// A message is a text that may also name its speakers and give the labels of two or three buttons.
Node Message(const Node& source, Translator& text) {
    // `words` starts as the whole message and loses "left", "right" and "options" on the way down,
    // until only the languages are left for the Translator, which fails on any other key.
    Node message = Node::Map(), words = source;
    for (std::string side : {"left", "right"}) {
        if (!source.Has(side)) continue;
        message.Set(side + "Active", true);
        message.Set(side + "SpeakerID", source[side].String());
        words.Remove(side);
    }
    const Node& options = source.IsMap() ? source["options"] : Node();
    // The upper limit also keeps the index into `labels` below within its three names.
    if (options && (!options.IsList() || options.Size() < 2 || options.Size() > 3)) {
        options.Fail("'options' lists the labels of two or three buttons");
    }
    constexpr const char* labels[] = {"confirmText", "cancelText", "twoBtnText"};
    for (size_t i = 0; i < options.Size(); ++i) message.Set(labels[i], text(options.At(i)));
    // The number of buttons less one: two labels give 1, three give 2, and a message without
    // buttons gives 0.
    message.Set("showOptions", options ? int(options.Size()) - 1 : 0);
    words.Remove("options");
    message.Set("message", text(words));
    return message;
}

Node Dialog(const Node& entry, Translator& text) {
    Node messages = Node::List();
    for (const Node& message : entry.Items()) messages.Add(Message(message, text));
    return Node::Map({{"ID", entry.Key()}, {"messages", messages}});
}

// A section of the text sources, and the file of the game that it becomes.
struct Section {
    std::string_view name;
    std::string_view path;
    // The key in the file under which the records stand as a list.
    const char* list;
    Node (*record)(const Node& entry, Translator& text);
};

// A new section needs only a line here and a function for its records; AddFile and Bake both go by
// this table.
constexpr Section sections[] = {
    {"ui", "Data/UI/UITexts", "uiTexts", Label},
    {"skills", "Data/UI/SkillsInfo", "skillInfos", Skill},
    {"items", "Data/UI/ItemsInfo", "itemInfos", Item},
    {"outfits", "Data/UI/OutfitsInfo", "uiTexts", Outfit},
    {"achievements", "Data/Achievement/Achievement", "achievementInfos", Achievement},
    {"speakers", "Data/Dialog/Speakers", "speakers", Speaker},
    {"dialogs", "Data/Dialog/Dialog", "entries", Dialog},
};

// The entries of all text sources, by section.
class Entries {
public:
    void AddFile(const Node& file) {
        for (const Node& item : file) {
            bool isSection = std::any_of(std::begin(sections), std::end(sections),
                                         [&](const Section& section) { return section.name == item.Key(); });
            // A top-level key that is no section is taken for a UI text. A UI text that shares its
            // name with a section, such as "items", must therefore stand under "ui".
            if (!isSection) {
                Add("ui", item);
                continue;
            }
            for (const Node& entry : item) Add(item.Key(), entry);
        }
    }

    // Looking up a section without entries adds an empty list for it, so its file is still
    // written, with no records. This is why the method is not const.
    const std::vector<const Node*>& Of(const Section& section) { return lists[std::string(section.name)]; }

private:
    void Add(const std::string& section, const Node& entry) {
        CheckLanguages(entry, entry.Key());
        // The section is part of the key, so an item and a skill may share a name, but two items
        // may not, even in different files. Only pointers to the entries are kept, so the nodes
        // must outlive this object.
        auto [known, isNew] = seen.try_emplace({section, entry.Key()}, &entry);
        if (!isNew) entry.Fail("'" + entry.Key() + "' is already in " + known->second->Where().file);
        lists[section].push_back(&entry);
    }

    std::map<std::pair<std::string, std::string>, const Node*> seen;
    std::map<std::string, std::vector<const Node*>> lists;
};

class TextsKind : public Kind {
    bool BakesTogether() const override { return true; }

    void Bake(Job& job) const override {
        Entries entries;
        // All sources are read before anything is built, because each file made mixes entries from
        // any of them.
        for (const std::string& path : job.List("", ".texts")) entries.AddFile(job.ReadYaml(path));
        std::string gaps;
        for (const Language& language : languages) {
            Translator text(language);
            for (const Section& section : sections) {
                Node file = Node::Map();
                // `records` refers to the list inside `file`, so what is added to it shows up in
                // the JSON below.
                Node& records = file.Set(section.list, Node::List());
                for (const Node* entry : entries.Of(section)) records.Add(section.record(*entry, text));
                // English UI texts, for example, go to "Data/UI/UITexts_eng.json".
                job.AddFile(fmt::format("{}_{}.json", section.path, language.suffix), file.Json());
            }
            // The commentary is optional, so its gaps are not worth a note.
            if (text.gaps > 0 && language.code != "dev") gaps += fmt::format(" {} {}", language.code, text.gaps);
        }
        if (!gaps.empty()) job.Note("texts not yet translated:" + gaps);
    }
};

REGISTER_KIND(TextsKind, ".texts");

}  // namespace
}  // namespace bake

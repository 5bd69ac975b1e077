#pragma once

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/data.h"

// Whether assets/not_built_yet.txt lists that id or asset path, by name or through a line that ends in `*`.
bool IsListedAsNotBuilt(std::string_view id);

// What `bake --check` gives a catalogue so that it can test its content. The archives are mounted, and nothing else
// of the game has started. Whatever is listed as not built is passed over.
//
//     CONTENT_CHECK(RelicsHaveIconsAndTexts) {
//         for (const std::string& id : RegisteredRelics()) {
//             check.Require(Sprite::Find("Items/ItemIcons/" + id), id, "has no icon");
//             check.RequireRecord("Data/UI/ItemsInfo_eng.json", "itemID", id);
//         }
//     }
class ContentCheck {
public:
    using Function = void (*)(ContentCheck& check);

    static bool Register(Function function, std::source_location where = std::source_location::current());
    // Each fault as "file:line: cause".
    static std::vector<std::string> RunAll();
    // The folder of the asset sources, for `Locate`.
    static void SetSourceFolder(std::string folder);

    // A fault at a place of its own, "file:line", such as one that `Locate` gave or a registration's.
    void Fail(std::string_view place, std::string_view id, std::string_view complaint);
    static std::string Place(const std::source_location& where);
    // The first line of a source file under `folder` (relative to the sources) that begins, after blanks, with `key:`,
    // as "file:line"; the folder itself when none does.
    static std::string Locate(std::string_view folder, std::string_view key);

    void Require(bool holds, std::string_view id, std::string_view complaint);
    // A built id must not stay listed by name in not_built_yet.txt, or tables and stores would keep passing it over.
    void RequireNotListed(std::string_view id);
    void RequireFile(std::string_view path);
    // The file is a table or a text file: one list of records, of which one must have `id` under `idKey`.
    void RequireRecord(const std::string& path, std::string_view idKey, std::string_view id);

private:
    std::source_location where;
    std::vector<std::string> faults;
    Data tables;
};

#define CONTENT_CHECK(Name)                                                             \
    static void Name(ContentCheck& check);                                              \
    [[maybe_unused]] static const bool registered##Name = ContentCheck::Register(Name); \
    static void Name(ContentCheck& check)

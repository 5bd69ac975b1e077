/*
 * Gathers content checks as the program starts, runs them in one go and returns the faults they
 * found as text. Every check gets the same object, which carries the list of faults, the place of
 * the check now running and the tables read so far. Ids listed in not_built_yet.txt are passed
 * over, except by the one test that looks for ids that should have left that list. The list is
 * read once, at its first use, so the archives must be mounted by then.
 */
#include "engine/assets/content_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/base/data.h"
#include "engine/base/strings.h"

namespace {

struct RegisteredCheck {
    ContentCheck::Function function;
    std::source_location where;
};

std::string& SourceFolder() {
    static std::string folder = "assets";
    return folder;
}

// A static inside the function exists from the first call on, so registrations made by static
// initialisers in other source files work in whatever order those run.
std::vector<RegisteredCheck>& Checks() {
    static std::vector<RegisteredCheck> checks;
    return checks;
}

std::vector<std::string> ReadNotBuiltList() {
    std::vector<std::string> entries;
    std::istringstream lines(Assets::Read("not_built_yet.txt").value_or(""));
    for (std::string line; std::getline(lines, line);) {
        // Cuts the line at a '#'; without one, find gives npos and the whole line is kept. "Foo
        // Bar # later" yields Foo and Bar. A missing file yields no entries, so nothing is passed
        // over.
        std::istringstream words(line.substr(0, line.find('#')));
        for (std::string word; words >> word;) entries.push_back(word);
    }
    return entries;
}

const std::vector<std::string>& NotBuiltEntries() {
    static const std::vector<std::string> entries = ReadNotBuiltList();
    return entries;
}

}  // namespace

bool IsListedAsNotBuilt(std::string_view id) {
    const std::vector<std::string>& entries = NotBuiltEntries();
    return std::any_of(entries.begin(), entries.end(), [&](std::string_view entry) {
        // "Relic*" covers each id that begins with Relic, while "Relic" covers that id alone.
        return entry.ends_with('*') ? id.starts_with(entry.substr(0, entry.size() - 1)) : id == entry;
    });
}

bool ContentCheck::Register(Function function, std::source_location where) {
    Checks().push_back({function, where});
    // The value carries no news: it lets CONTENT_CHECK register from the initialiser of a static.
    return true;
}

std::vector<std::string> ContentCheck::RunAll() {
    ContentCheck check;
    for (const RegisteredCheck& registered : Checks()) {
        // Set before each call, since Require and RequireNotListed put this place in their faults.
        check.where = registered.where;
        registered.function(check);
    }
    return check.faults;
}

void ContentCheck::SetSourceFolder(std::string folder) { SourceFolder() = std::move(folder); }

void ContentCheck::Fail(std::string_view place, std::string_view id, std::string_view complaint) {
    if (!IsListedAsNotBuilt(id)) faults.push_back(Format("{}: '{}' {}", place, id, complaint));
}

std::string ContentCheck::Place(const std::source_location& where) {
    return Format("{}:{}", where.file_name(), where.line());
}

std::string ContentCheck::Locate(std::string_view folder, std::string_view key) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(SourceFolder()) / folder;
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file()) files.push_back(entry->path());
    }
    // Directories are walked in no set order, so sorting makes the same file win on each run when
    // several hold the key.
    std::ranges::sort(files);
    for (const fs::path& file : files) {
        std::ifstream lines(file);
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            // A blank line has no first character to find, so min turns npos into the line's size
            // and the text is empty.
            const std::string_view text =
                std::string_view(line).substr(std::min(line.find_first_not_of(" \t"), line.size()));
            // The colon must follow at once: the key "item" matches "  item: 3" but not "items:
            // 3".
            if (text.starts_with(key) && text.substr(key.size()).starts_with(':'))
                return Format("{}:{}", file.lexically_normal().string(), number);
        }
    }
    return root.lexically_normal().string();
}

void ContentCheck::Require(bool holds, std::string_view id, std::string_view complaint) {
    if (holds || IsListedAsNotBuilt(id)) return;
    faults.push_back(Format("{}:{}: '{}' {}", where.file_name(), where.line(), id, complaint));
}

void ContentCheck::RequireNotListed(std::string_view id) {
    // Looks for the exact name, so an id covered only by a line ending in '*' is no fault. The
    // fault is added directly, because Fail and Require would pass over a listed id.
    if (std::ranges::find(NotBuiltEntries(), id) == NotBuiltEntries().end()) return;
    faults.push_back(Format("{}:{}: '{}' is built, and not_built_yet.txt still lists it: take the line out",
                            where.file_name(), where.line(), id));
}

void ContentCheck::RequireFile(std::string_view path) { Require(Assets::Exists(path), path, "has no source"); }

void ContentCheck::RequireRecord(const std::string& path, std::string_view idKey, std::string_view id) {
    // Each table is parsed once per run, however many ids are looked up in it.
    if (!tables.Has(path)) tables.Set(path, Assets::ReadData(path));
    const auto hasId = [&](const Data& record) {
        const Data& value = record[idKey];
        // Where the field holds a list, its first item is taken as the id.
        return (value.IsList() ? value[0] : value).String() == id;
    };
    bool found = false;
    for (const auto& [name, records] : tables[path].Members()) {
        found = found || std::any_of(records.Items().begin(), records.Items().end(), hasId);
    }
    Require(found, id, "is not in " + path);
}

/*
 * Gathers which level names the code expects of each skill row, and checks them against the skill
 * tables. READS_SKILL_LEVELS calls Declare while static variables are initialised, so the
 * declarations are in place before the content check walks the player and enemy tables. The check
 * runs both ways: from rows to declarations, then from declarations to rows.
 */
#include "core/skills/skill_levels.h"

#include <map>

#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_check.h"
#include "engine/base/data.h"
#include "engine/base/strings.h"

namespace {

struct Declaration {
    std::vector<std::string> names;
    std::string where;
};

// Built on first use, as Declare may run from another source file's static initialiser before this
// file's own have run. A multimap, since several pieces of code may read one row.
auto& Declarations() {
    static std::multimap<std::string, Declaration, std::less<>> declarations;
    return declarations;
}

std::string Listed(const std::vector<std::string>& names) { return "[" + Join(names, ", ") + "]"; }

}  // namespace

bool SkillLevels::Declare(std::string_view rowID, std::string_view names, std::source_location where) {
    std::string_view file = where.file_name();
    // Cuts the path to start at its last "src/"; without one, rfind gives npos, which min turns
    // into the full size, and the name becomes empty.
    file.remove_prefix(std::min(file.size(), file.rfind("src/")));
    Declarations().emplace(std::string(rowID), Declaration{Split(names), Format("{}:{}", file, where.line())});
    return true;
}

std::vector<std::string> SkillLevels::Split(std::string_view names) {
    std::vector<std::string> split;
    for (std::string_view rest = names; !rest.empty();) {
        const size_t comma = rest.find(',');
        // When no comma is left, the count is npos and takes all the rest. Blank names are
        // dropped: "plain, , lastBlast," gives two.
        const std::string_view name = Trim(rest.substr(0, comma));
        if (!name.empty()) split.emplace_back(name);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return split;
}

CONTENT_CHECK(SkillRowsNameTheLevelsThatTheirCodeReads) {
    std::map<std::string, bool, std::less<>> found;
    for (const std::string_view path : {StatManager::playerSkillAssetPath, StatManager::enemySkillAssetPath}) {
        const Data table = Assets::ReadData(path.substr(path.find('/') + 1));
        for (const auto& [list, records] : table.Members()) {
            for (const Data& record : records.Items()) {
                const std::string& id = record[StatData::idStr][0].String();
                std::vector<std::string> named;
                for (const Data& name : record["levels"].Items()) named.push_back(name.String());
                const auto [first, last] = Declarations().equal_range(id);
                found[id] = true;
                if (first == last) {
                    check.Require(named.size() <= 1, id,
                                  Format("names the levels {}, but no code reads them: declare them with "
                                         "SKILL_LEVELS beside the code that reads the row",
                                         Listed(named)));
                }
                for (auto declared = first; declared != last; ++declared) {
                    const auto& [names, where] = declared->second;
                    // The order counts as well as the names. A row that names no levels still
                    // passes if the code declares just one.
                    check.Require(names == named || (named.empty() && names.size() == 1), id,
                                  Format("names the levels {} in {}, and {} reads {}", Listed(named), path, where,
                                         Listed(names)));
                }
            }
        }
    }
    // Waits until both tables are read, as a declared row may stand in either.
    for (const auto& [id, declaration] : Declarations()) {
        check.Require(found.contains(id), id, Format("has no skill row, and {} reads its levels", declaration.where));
    }
}

/*
 * Keeps a table of named functions that return ids, filled during static initialization through
 * PLAYTEST_LIST; `list` looks a name up, calls its function then and prints the result as JSON.
 */
#include "playtest/commands/lists.h"
#include "engine/base/data.h"
#include "engine/base/ordered_map.h"
#include "engine/base/strings.h"
#include "engine/scene/scenes.h"
#include "playtest/script.h"

#include <iostream>

namespace {

OrderedMap<std::string, std::vector<std::string> (*)()>& Lists() {
    // Built on first use, because registrations in other files may run before this file's statics.
    static OrderedMap<std::string, std::vector<std::string> (*)()> lists;
    return lists;
}

}  // namespace

bool AddPlaytestList(std::string_view name, std::vector<std::string> (*ids)()) {
    return Lists().emplace(std::string(name), ids).second;
}

PLAYTEST_LIST("scenes", Scenes::Names);

PLAYTEST_COMMAND("list") {
    const auto* ids = Lists().Find(words.Word());
    if (!ids) throw ScriptFailure("the lists are: {}", Join(Lists().Keys(), ", "));
    std::cout << Data::ListOf((*ids)()).Json() << std::endl;
}

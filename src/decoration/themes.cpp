// Which decorations each theme uses, in which pass and order: the table assets/Data/Decorations/Themes.yaml.

#include <optional>

#include "decoration/catalogue/catalogue.h"
#include "decoration/decoration.h"
#include "decoration/decorator.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_check.h"
#include "engine/base/data.h"
#include "engine/base/ordered_map.h"
#include "engine/base/strings.h"
#include "engine/scene/frame.h"

namespace {

constexpr std::string_view themesTable = "Data/Decorations/Themes.json";

// An entry is a decoration's name, or a map of its name and what this theme changes in it.
const std::string& NameOf(const Data& entry) { return entry.IsString() ? entry.String() : entry["name"].String(); }

Decorator::List Entries(const Data& entries) {
    Decorator::List list;
    for (const Data& entry : entries.Items()) {
        const std::shared_ptr<Decoration> deco = DecorationCatalogue::MakeIfBuilt(NameOf(entry));
        if (!deco) continue;
        deco->spawnChance = entry["chance"].Float(deco->spawnChance);
        deco->minDupeDistance = entry["spacing"].Float(deco->minDupeDistance);
        deco->templateObject = entry["template"].String(deco->templateObject);
        list.push_back(deco);
    }
    return list;
}

// The tile sets' decorators of floors or of hallways. Tile sets that name one decorator share it.
Decorator::Table ReadTable(std::string_view use) {
    const Data themes = Assets::ReadData(themesTable);
    OrderedMap<std::string, std::shared_ptr<Decorator>> decorators;
    Decorator::Table table;
    for (const auto& [tileSet, uses] : themes["tileSets"].Members()) {
        const std::string& name = uses[use].String();
        if (name.empty()) continue;
        if (!decorators.contains(name)) {
            const Data& passes = themes["decorators"][name];
            decorators.emplace(name, std::make_shared<Decorator>(Entries(passes["firstPass"]), Entries(passes["rooms"]),
                                                                 Entries(passes["secondPass"])));
        }
        table.emplace(tileSet, decorators.at(name));
    }
    return table;
}

}  // namespace

// Each entry is a built decoration, or one listed as not built, and each decorator that a tile set names is there.
CONTENT_CHECK(ThemesNameBuiltDecorations) {
    const Data themes = Assets::ReadData(themesTable);
    check.Require(themes.IsMap(), themesTable, "is missing");
    const std::vector<std::string> built = DecorationCatalogue::Names();
    for (const auto& [name, passes] : themes["decorators"].Members()) {
        for (const auto& [pass, entries] : passes.Members()) {
            for (const Data& entry : entries.Items()) {
                const std::string& deco = NameOf(entry);
                const bool isBuilt = std::ranges::find(built, deco) != built.end();
                check.Require(isBuilt || IsListedAsNotBuilt(Format("Decorations/{}", deco)),
                              Format("{} of {}", deco, name), "is no decoration");
            }
        }
    }
    for (const auto& [tileSet, uses] : themes["tileSets"].Members()) {
        for (const auto& [use, name] : uses.Members())
            check.Require(themes["decorators"].Has(name.String()), tileSet, Format("names no decorator for {}", use));
    }
}

namespace {

// Read at the first floor, and again after the engine is reset: what the relics and the run's modifiers changed in them
// was the last game's.
std::optional<Decorator::Table> floorDecorators, hallwayDecorators;

void ForgetDecorators() {
    floorDecorators.reset();
    hallwayDecorators.reset();
}
ENGINE_HOOK(Phase::Reset, 0, ForgetDecorators);

}  // namespace

const Decorator::Table& Decorator::TileSetDecorators() {
    if (!floorDecorators) floorDecorators = ReadTable("floors");
    return *floorDecorators;
}

const Decorator::Table& HallwayDecorator::TileSetHallwayDecorators() {
    if (!hallwayDecorators) hallwayDecorators = ReadTable("hallways");
    return *hallwayDecorators;
}

/*
 * Keeps a registry from names to functions that build decorations, and holds the longer steps of
 * the Recipe builder. The DECORATION macros fill the registry while the program's statics are set
 * up, and Make later runs the function for a name and hands out its decoration. Like, the size
 * variants and Aux go back through Make, so one entry can build on another whatever order they
 * were registered in, as long as nothing is made before registration is done.
 */
#include "decoration/catalogue/recipe.h"

#include <map>

#include "core/grid_types.h"
#include "decoration/auto_tiler.h"
#include "decoration/catalogue/catalogue.h"
#include "decoration/decoration.h"
#include "decoration/grid_decorators.h"
#include "decoration/rules/grid_test.h"
#include "engine/assets/content_check.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"

namespace {

// The tile below another has an id 32 higher, as in the western room divider: 232, 264, 296, 328.
constexpr int atlasColumns = 32;

// A static inside the function exists from the first call on, so entries in other source files can
// register during static set-up in whatever order those files come. std::less<> lets find take a
// string_view.
std::map<std::string, Recipe::Function, std::less<>>& Recipes() {
    static std::map<std::string, Recipe::Function, std::less<>> recipes;
    return recipes;
}

}  // namespace

std::shared_ptr<Decoration> DecorationCatalogue::Make(std::string_view name) {
    const auto found = Recipes().find(name);
    if (found == Recipes().end()) throw std::out_of_range(Format("there is no decoration \"{}\"", name));
    const std::shared_ptr<Decoration> deco = found->second().deco;
    // Set after the recipe has run: an entry that starts with Like carries its base's name until
    // this line gives it its own.
    deco->name = name;
    return deco;
}

std::shared_ptr<Decoration> DecorationCatalogue::MakeIfBuilt(std::string_view name) {
    // Null comes back only for a name that is unregistered and listed as not built. An
    // unregistered name that is not listed goes to Make, which throws.
    return !Recipes().contains(name) && IsListedAsNotBuilt(Format("Decorations/{}", name)) ? nullptr : Make(name);
}

std::vector<std::string> DecorationCatalogue::Names() {
    std::vector<std::string> names;
    for (const auto& [name, recipe] : Recipes()) names.push_back(name);
    return names;
}

bool Recipe::Register(std::string_view name, Function recipe) {
    // emplace keeps the first entry of a name; a second one changes nothing and returns false.
    return Recipes().emplace(name, std::move(recipe)).second;
}

bool Recipe::RegisterSizes(std::string_view base, const std::vector<std::pair<std::string_view, IntVec2>>& variants) {
    // The function keeps base as a view, so its text must outlive the registry; the macro passes a
    // literal. The base is looked up only when the variant is made.
    for (const auto& variant : variants)
        Register(variant.first, [base, size = variant.second] { return Like(base).Size(size.x, size.y); });
    return true;
}

Recipe& Recipe::Spawns(std::string_view templateId, std::optional<Vec2> offset) {
    deco->spawnTemplate = true;
    deco->templateObject = templateId;
    // Without an offset, an entry made with Like keeps its base's, as BenchHorBronzeDeco does.
    return offset ? Offset(*offset) : *this;
}

Recipe& Recipe::Aux(std::string_view name, int rowOffset, int colOffset) {
    // Makes the other decoration at once, so a recipe must not name itself here, directly or
    // through others: that would never end.
    deco->auxDecos.emplace_back(DecorationCatalogue::Make(name), rowOffset, colOffset);
    return *this;
}

Recipe& Recipe::Tests(const std::vector<TileRule>& rules) {
    // Rules are only added, so an entry made with Like can be stricter than its base but not
    // looser.
    deco->placementTests.insert(deco->placementTests.end(), rules.begin(), rules.end());
    return *this;
}

Recipe& Recipe::Tiler(AutoTiler tiler) {
    deco->autoTilers.push_back(std::move(tiler));
    return *this;
}

Recipe& Recipe::MarksRows(const std::vector<int>& rows, TileLayer layer) {
    for (const int row : rows) Tiler(AutoTiler::Marking({layer}).When({TileGridRowTest(row)}));
    return *this;
}

Recipe& Recipe::Group(const std::string& name, const CellLayers& picture) {
    deco->gridDecoGroups.Add(name, std::make_shared<HasDoodadGridDecorator>(picture));
    return *this;
}

Recipe& Recipe::Group(const std::string& name, CellLayers layers, IntGrid tileSetIDs, std::string_view tileSet) {
    deco->gridDecoGroups.Add(
        name, std::make_shared<TileSetIDGridDecorator>(
                  std::move(tileSetIDs), TileSetIDGridDecoTemplate{std::move(layers), std::string(tileSet)}));
    return *this;
}

Recipe& Recipe::GroupObstacles(const std::string& name, BoolGrid obstacles) {
    deco->gridDecoGroups.Add(name, std::make_shared<ObstacleGridDecorator>(std::move(obstacles)));
    return *this;
}

Recipe& Recipe::Blocks(CellLayers layers, IntVec2 size, const std::vector<int>& firstIDs) {
    for (const int first : firstIDs) {
        IntGrid ids(size.x, size.y);
        for (int row = 0; row < size.x; ++row) {
            // With first = 100 and a size of 2 rows by 3 columns, the ids are 100, 101, 102 and
            // then 132, 133, 134.
            for (int col = 0; col < size.y; ++col) ids(row, col) = first + row * atlasColumns + col;
        }
        Group(Format("Block{}", first), layers, std::move(ids));
    }
    return *this;
}

CONTENT_CHECK(DecorationsHaveTheirTemplates) {
    for (const std::string& name : DecorationCatalogue::Names()) {
        // Making each entry also runs its Like and Aux look-ups, so a misspelt name there throws
        // during this check.
        const std::string id = DecorationCatalogue::Make(name)->templateObject;
        if (!id.empty()) check.RequireFile(Format("Templates/{}.template", id));
    }
}

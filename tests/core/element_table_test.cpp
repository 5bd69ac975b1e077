/*
 * Checks the element table against the parts of the game that its names lead to: tile sets, music
 * files, scenes, rooms and enemies. A second test loads scenes by name and reads back the tile set
 * and element that the level takes from them.
 */
#include <gmock/gmock.h>

#include "core/element_table.h"
#include "core/element_type.h"
#include "enemies/enemy.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_check.h"
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/scene_names.h"
#include "level/level.h"
#include "level/tilesets/tile_set.h"

namespace {

// Each name in a row is one that another part of the game looks up: a wrong one leaves a tier without its tile set,
// music, rooms, foes or boss.
TEST(ElementTable, EachTierNamesWhatItsFloorsAreMadeOf) {
    for (const ElementType element : EnumValues<ElementType>()) EXPECT_EQ(ElementTable::Of(element).element, element);

    std::vector<int> palettes;
    for (const ElementRow* tier : ElementTable::Tiers()) {
        SCOPED_TRACE(tier->Name());
        // Looked up by its own name, a tier must come back as the very same row, not as an equal
        // one.
        EXPECT_EQ(ElementTable::OfTier(tier->tier), tier);
        EXPECT_TRUE(std::ranges::count(TileSet::tileSetNames, tier->tileSet)) << tier->tileSet;
        EXPECT_TRUE(Assets::Exists(Format("Sounds/BGM/{}.mp3", tier->music))) << tier->music;
        EXPECT_TRUE(SceneNames::IsKnown(tier->BossLevel()));
        EXPECT_EQ(ElementTable::OfRoom(Format("room{}Vault", tier->roomInfix)), tier);
        for (const std::string_view kind : {"Knight", "Mage", "Rogue", "Archer", "Lancer", "Summoner", "ZoneEnemy"}) {
            const std::string key = Format("{}{}", tier->family, kind);
            // A family may lack a kind, but only if that enemy is listed as not built.
            EXPECT_TRUE(Enemy::IsBuilt(key) || IsListedAsNotBuilt("Enemies/" + key)) << key;
        }
        palettes.push_back(tier->enemyPalette);
    }
    EXPECT_EQ(ElementTable::Tiers().size(), ElementTable::Families().size());
    // Sorting brings equal rows together, so comparing neighbours is enough to find a duplicate.
    std::ranges::sort(palettes);
    EXPECT_EQ(std::ranges::adjacent_find(palettes), palettes.end()) << "two elements share a palette row";
    // Unknown rooms and tiers give null, which callers have to expect.
    EXPECT_EQ(ElementTable::OfRoom("room_ge_Vault"), nullptr);
    EXPECT_EQ(ElementTable::OfTier("Hub"), nullptr);
}

TEST(ElementTable, AFloorTakesTheElementAndTileSetOfItsScene) {
    struct Case {
        std::string_view scene, tileSet;
        ElementType element;
    };
    // Two neutral scenes with different tile sets show that the element alone does not decide the
    // set.
    for (const auto& [scene, tileSet, element] :
         {Case{"Ice", "IceTileSet", ElementType::Water}, Case{"Fire", "FireTileSet", ElementType::Fire},
          Case{"Forest", "ForestTileSet", ElementType::Earth}, Case{"PlayerRoom", "HomeTileSet", ElementType::Neutral},
          Case{"Hub", "CastleBaseTileSet", ElementType::Neutral}}) {
        // Writes to static level fields, so each case must replace what the one before it left.
        NextLevelLoader::SetLevelInfo(scene);
        EXPECT_EQ(Level::tileSetName, tileSet) << scene;
        EXPECT_EQ(Level::element, element) << scene;
    }
}

}  // namespace

#include <cmath>
#include <map>

#include "allies/npc/npc.h"
#include "bosses/mini_boss.h"
#include "core/directions.h"
#include "core/fsm/fsm.h"
#include "core/grid_types.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"
#include "enemies/enemy.h"
#include "enemies/enemy_stand_ins.h"
#include "engine/assets/assets.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/level_route.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "game/text/text_manager.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/layout/layout_generator.h"
#include "level/level.h"
#include "level/level_generator.h"
#include "level/map_fixture.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "level/minimap/map_view.h"
#include "level/minimap/minimap.h"
#include "level/minimap/minimap_fullscreen.h"
#include "level/minimap/minimap_section.h"
#include "level/tilesets/tile_set.h"
#include "player/player.h"
#include "player/skills/arcana_stand_ins.h"
#include "player/skills/skill_state.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/relic_registry.h"
#include "relics/relic_stand_ins.h"
#include "relics/stores/arcana_stand.h"
#include "relics/stores/relic_stand.h"
#include "relics/stores/store_item.h"
#include "rooms/destructibles/ornaments.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/enemy_health_bar.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/stage_title.h"
#include "ui/menus/notices.h"
#include "ui/options/options_menu.h"
#include "ui/store/main_window.h"
#include "ui/store/store_ui.h"

class FSM;

namespace {

class Floors : public GameTest {
protected:
    // The first floor of a run.
    static void Generate(uint64_t seed, const std::string& tier = "Fire") {
        Boot();
        RunCounters::stageCount = 0;
        Level::resetUsedRooms = true;
        LevelGenerator::failsafeTime = 10;
        Random::Seed(seed);
        EnterScene(tier);
    }

    // On foot, and by dashing over up to three cells of pit, or the four of a hallway's.
    static BoolGrid ReachableFromStart() {
        const TileGrid& grid = *Level::tileGrid;
        BoolGrid reached(grid.RowCount(), grid.ColCount());
        std::vector<IntVec2> open = {CellAt(Level::startPosition)};
        while (!open.empty()) {
            const IntVec2 cell = open.back();
            open.pop_back();
            if (!Tile::CheckTerrainType(grid.Find(cell)) || std::exchange(reached(cell.x, cell.y), true)) continue;
            for (const NeighbourStep& step : std::span(neighbourSteps).first(4)) {
                IntVec2 next = cell + step.offset;
                const bool inHallway = RoomStubTest::Hallway()->Test(grid, {next.x, next.y});
                for (int pits = 0; pits < (inHallway ? 4 : 3) && grid.Holds(next.x, next.y, &Tile::IsPit); ++pits)
                    next = next + step.offset;
                open.push_back(next);
            }
        }
        return reached;
    }

    static std::vector<std::string> Description() {
        std::vector<std::string> lines = PictureOf(*Level::tileGrid);
        for (const Ref<SceneObject>& enemy : Roster::enemies) {
            if (enemy) lines.push_back(enemy->Name() + CellAt(enemy->Position()).ToString());
        }
        return lines;
    }

    // No ornament of that kind on these seeds' first floor of the tier crowds a stand or character: `crowds` says
    // whether one at that offset from its origin does.
    template <class Ornament, class Crowds>
    static void ExpectOrnamentsClearOfStands(const char* tier, std::initializer_list<uint64_t> seeds, Crowds crowds) {
        for (const uint64_t seed : seeds) {
            Generate(seed, tier);
            std::vector<Vec2> placed;
            for (const Ref<StoreItem>& stand : Scenes::FindComponents<StoreItem>()) placed.push_back(stand->Position());
            for (const Ref<Npc>& character : Scenes::FindComponents<Npc>()) placed.push_back(character->Position());
            const std::vector<Ref<Ornament>> ornaments = Scenes::FindComponents<Ornament>();
            EXPECT_GT(ornaments.size(), 15u) << tier << " seed " << seed;
            for (const Ref<Ornament>& ornament : ornaments) {
                for (const Vec2 spot : placed) {
                    EXPECT_FALSE(crowds(ornament->Position() - spot))
                        << tier << " seed " << seed << ": " << ornament->Object().Path() << " by (" << spot.x << ", "
                        << spot.y << ")";
                }
            }
        }
    }
};

// Two hundred seeds, in batches that can run side by side.
class FloorSeeds : public Floors, public testing::WithParamInterface<int> {
public:
    static constexpr int batch = 25;
};
INSTANTIATE_TEST_SUITE_P(From, FloorSeeds, testing::Range(0, 200, FloorSeeds::batch));

TEST_P(FloorSeeds, EveryFloorFinishesAndCanBePlayed) {
    for (int seed = GetParam(); seed < GetParam() + batch; ++seed) {
        SCOPED_TRACE(Format("seed {}", seed));
        ASSERT_NO_FATAL_FAILURE(Generate(seed));
        const BoolGrid reached = ReachableFromStart();
        for (Vec2 goal : {Level::exitPosition, Level::itemStorePortalInPosition, Level::skillStorePortalInPosition,
                          Level::miscRoomPortalInPosition}) {
            EXPECT_TRUE(reached(CellAt(goal).x, CellAt(goal).y)) << testing::PrintToString(goal);
        }
        for (const Ref<SceneObject>& enemy : Roster::enemies) {
            if (enemy)
                EXPECT_TRUE(Tile::CheckTerrainType(Level::tileGrid->Find(CellAt(enemy->Position())))) << enemy->Path();
        }
    }
}

TEST_F(Floors, TheSameSeedGivesTheSameFloor) {
    Generate(1);
    Generate(7);
    const std::vector<std::string> first = Description();
    Generate(8);
    EXPECT_FALSE(Description() == first);
    Generate(7);
    EXPECT_TRUE(Description() == first);
}

// The stands of a store choose their offers from the game's numbers as their rooms are placed.
TEST_F(Floors, AFloorAndItsOffersAreTheSameHoweverManyRoomsAFramePlaces) {
    Generate(1);
    const int usual = LayoutGenerator::placementsPerFrame;
    std::vector<std::vector<std::string>> floors;
    for (const int placements : {1, usual}) {
        LayoutGenerator::placementsPerFrame = placements;
        Generate(7);
        std::vector<std::string> lines = Description();
        const std::vector<Ref<ItemStoreItem>> stands = Scenes::FindComponents<ItemStoreItem>();
        EXPECT_FALSE(stands.empty());
        for (const Ref<ItemStoreItem>& stand : stands) lines.push_back(stand->ItemID());
        floors.push_back(std::move(lines));
    }
    LayoutGenerator::placementsPerFrame = usual;
    EXPECT_TRUE(floors[0] == floors[1]);
}

// A seed deals the same run whatever joins the catalogues: the tier order, the floor's rooms and foes, its stands'
// offers and the next relics and arcana to be drawn, where the newcomer is not itself drawn. A kind of foe takes part
// in a floor only once the populator's tables name it, as an element's kin of an archetype does once it is built:
// then it stands where it was drawn, and every other foe stands as it did. Each room drew from the floor's one stream,
// so a group of another size in one room moved every later room's foes, and a room's draw of a group ranked it by its
// members as its element's kin had turned them.
TEST_F(Floors, ARelicArcanaOrEnemyThatJoinsTheCataloguesLeavesTheRunThatASeedDeals) {
    // Their rows and templates are in the assets from the first; only the second run has them registered.
    const RelicStandIns relics;
    const ArcanaStandIns arcana;
    EnemyStandIns enemies;
    Assets::Provide("Templates/Enemies/TestOnlyFoe.template",
                    Assets::ReadData("Templates/Enemies/Knight.template").Json());
    const std::string kin = "FlameRogue";
    enemies.Remove(kin);
    Data relicTable = Assets::ReadData("Data/Loot/Relics.json");
    std::vector<Data> rows = relicTable["relics"].Items();
    rows.push_back(*Data::Parse(R"({"id": "TestOnlyRelic", "category": "Misc", "source": "Tiered", "tier": 0,
                                    "price": 4})"));
    relicTable.Set("relics", Data::List(rows));
    Assets::Provide("Data/Loot/Relics.json", relicTable.Json());
    Data skillTable = Assets::ReadData("Data/Player/Skills.json");
    std::vector<Data> skills = skillTable["skillStats"].Items();
    skills.push_back(*Data::Parse(
        R"({"ID": ["TestOnlyArcana"], "elementType": ["Fire"], "damage": [100], "duration": [1], "cooldown": [2]})"));
    skillTable.Set("skillStats", Data::List(skills));
    Assets::Provide("Data/Player/Skills.json", skillTable.Json());
    LootManager::IDs& firstTier = LootManager::SkillTierDict()[0];
    firstTier.insert(firstTier.begin(), "TestOnlyArcana");

    bool offered = false;
    const auto deal = [&] {
        Generate(7);
        std::vector<std::string> lines = Description();
        for (const Ref<ItemStoreItem>& stand : Scenes::FindComponents<ItemStoreItem>())
            lines.push_back(stand->ItemID());
        for (const Ref<SkillStoreItem>& stand : Scenes::FindComponents<SkillStoreItem>())
            lines.push_back(stand->SkillID());
        LootManager::Reset();
        offered = Contains(LootManager::availableItemIDList, std::string_view("TestOnlyRelic")) &&
                  Contains(LootManager::availableSkillList, std::string_view("TestOnlyArcana"));
        for (int i = 0; i < 8; ++i) {
            lines.push_back(LootManager::GetAvailableItemID(0));
            lines.push_back(LootManager::GetSkillID());
        }
        Random::BeginRun();
        LevelRoute::SetNextLevelName("");
        for (const std::string& tier : LevelRoute::levelNameList) lines.push_back(tier);
        return lines;
    };
    const std::vector<std::string> before = deal();
    EXPECT_FALSE(offered);

    RelicRegistry::Add("TestOnlyRelic", [] { return Shared<Item>::Make("TestOnlyRelic"); });
    Item::IsUnlocked("TestOnlyRelic", true);
    ArcanaRegistry::Add("TestOnlyArcana", [](std::string name, FSM* fsm, Player* player) {
        return std::make_unique<Player::SkillState>(std::move(name), fsm, player);
    });
    enemies.Add("TestOnlyFoe");
    enemies.Add(kin);
    ASSERT_TRUE(Enemy::EnemyTemplateObjects().contains("TestOnlyFoe"));
    const std::vector<std::string> after = deal();
    std::erase(firstTier, "TestOnlyArcana");
    EXPECT_TRUE(offered);
    ASSERT_EQ(after.size(), before.size());
    int kinStands = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (after[i].starts_with(kin + "(")) {
            kinStands += after[i] != before[i];
            continue;
        }
        EXPECT_EQ(after[i], before[i]) << "line " << i;
    }
    EXPECT_GT(kinStands, 0) << "the kin was never drawn";
}

TEST_F(Floors, ALayoutThatTakesTooLongIsTriedAgainWithMoreTime) {
    Generate(1);
    // Less than the few frames that a layout takes.
    constexpr float tooShort = 0.02f;
    LevelGenerator::failsafeTime = tooShort;
    EnterScene("Fire");
    EXPECT_GT(LevelGenerator::failsafeTime, 2 * tooShort);
    EXPECT_EQ(std::ranges::count(Scenes::Roots(), "LevelContainer", [](SceneObject* root) { return root->Name(); }), 1);
    const IntVec2 exit = CellAt(Level::exitPosition);
    EXPECT_TRUE(ReachableFromStart()(exit.x, exit.y));
}

TEST_F(Floors, LeavingDuringGenerationEndsItQuietly) {
    Generate(1);
    LoadLevel("Fire");
    RunFrames(20);
    ASSERT_TRUE(LevelGenerator::IsBuilding());
    EnterScene("DevHub");
    RunSeconds(3);
    EXPECT_FALSE(Level::levelContainer);
    EXPECT_FALSE(Minimap::Instance()->IsActive());
}

TEST_F(Floors, WhatAPlayerUncoversStaysOnTheMinimapWhenAMapIsTakenAway) {
    Generate(1);
    const auto chest = CompassIndicatorTrigger::Spawn(CompassIndicatorType::TreasureChest, Level::exitPosition);
    const float before = Minimap::RevealedVal();
    const Ref<BoxCollider> revealer = MakeObjectWith<BoxCollider>(Level::exitPosition);
    revealer->Object().SetName("AllyMinimapRevealer");
    revealer->Object().SetLayer("MinimapRevealer");
    revealer->SetTrigger(true);
    RunFrames(2);
    const float explored = Minimap::RevealedVal();
    EXPECT_GT(explored, before);
    EXPECT_TRUE(chest->revealed);
    // What it uncovered is drawn where the player stands.
    for (const Ref<MinimapSection>& section : MinimapSection::MinimapSections()) {
        if (!section->IsShown()) continue;
        const Rect drawn = section->Get<MeshRenderer>()->Bounds();
        EXPECT_TRUE(Grown(drawn, 1).Contains(Level::exitPosition)) << section->Name();
    }

    for (const Ref<MinimapSection>& section : MinimapSection::MinimapSections()) section->Reveal(false);
    EXPECT_EQ(Minimap::RevealedPercentage(), "100%");
    for (const Ref<MinimapSection>& section : MinimapSection::MinimapSections()) section->Hide(true);
    EXPECT_EQ(Minimap::RevealedVal(), explored);

    MinimapFullscreen::Instance()->Activate();
    EXPECT_FALSE(Minimap::Instance()->IsActive());
    MinimapFullscreen::Instance()->Disable();
    EXPECT_TRUE(Minimap::Instance()->IsActive());
}

// The fade that the player gives the map holds over the rooms revealed afterwards, which were drawn whole; the next
// floor's map shows whole again.
TEST_F(Floors, TheMapKeepsItsFadeOverTheRoomsThatItRevealsLater) {
    Generate(1);
    const Ref<Minimap> map = Minimap::Instance();
    map->SetFade(0.3f);
    for (const Ref<MinimapSection>& section : MinimapSection::MinimapSections()) section->Reveal(section->IsShown());
    for (const Ref<MinimapSection>& section : MinimapSection::MinimapSections())
        EXPECT_FLOAT_EQ(section->Get<MeshRenderer>()->color.a, 0.3f) << section->Name();
    EnterScene("Fire");
    EXPECT_EQ(map->Fade(), 1);
}

// The map outlines every room whole, corners and all, with walls that read as solid on any ground: before, a wall
// that met the floor only at a corner was left out, notching every room's outline, and the walls let the view behind
// show through as the floor does.
TEST_F(Floors, TheMapOutlinesTheFloorWithSolidWallsAndNoGaps) {
    Generate(1);
    const TileGrid& grid = *Level::tileGrid;
    const Texture& atlas = *TileSet::GetTileSet("MinimapTileSet")->material->texture;
    // How opaque the map draws each cell. A quad may cover several cells of one tile, but never a cell that another
    // quad covers, which would be blended twice.
    std::map<std::pair<int, int>, float> drawn;
    size_t quads = 0;
    for (const Ref<MinimapSection>& section : MinimapSection::MinimapSections()) {
        for (const Mesh::Tile& quad : section->Get<MeshRenderer>()->mesh->Tiles()) {
            ++quads;
            const Vec2 texel = Vec2(quad.uv.Center().x, 1 - quad.uv.Center().y) *
                               Vec2(static_cast<float>(atlas.Width()), static_cast<float>(atlas.Height()));
            const float alpha = quad.color.a * atlas.GetPixel(IntVec2::Floor(texel).x, IntVec2::Floor(texel).y).a;
            for (float x = quad.area.x + 0.5f; x < quad.area.Max().x; ++x) {
                for (float y = quad.area.y + 0.5f; y < quad.area.Max().y; ++y) {
                    const IntVec2 cell = CellAt({x, y});
                    EXPECT_TRUE(drawn.emplace(std::pair(cell.x, cell.y), alpha).second)
                        << "drawn twice at " << cell.x << ", " << cell.y;
                }
            }
        }
    }
    // Cells of one tile side by side are drawn together.
    EXPECT_LT(quads * 4, drawn.size());
    int walls = 0, corners = 0;
    grid.ForEachTile([&](const Tile& tile, int row, int col) {
        if (tile.IsFloor() || tile.IsPit()) {
            EXPECT_TRUE(drawn.contains({row, col})) << "no floor at " << row << ", " << col;
            return;
        }
        if (grid.CheckAdjacentTiles(row, col, &Tile::IsFloor) == MapOrdinalDirections::None) return;
        ++walls;
        corners += grid.CheckAdjacentTiles(row, col, &Tile::IsFloor, true) == MapOrdinalDirections::None;
        const auto found = drawn.find({row, col});
        ASSERT_NE(found, drawn.end()) << "a gap in the outline at " << row << ", " << col;
        EXPECT_EQ(found->second, 1) << "a wall to see through at " << row << ", " << col;
    });
    EXPECT_GT(corners, 0);
    EXPECT_GT(walls, 1000);
}

// With the on-screen stick and buttons in play, the corner map stands above them, clear of them, and stays where it
// stands while nothing that it keeps clear of moves, rather than being placed anew, a fraction of a pixel up or down,
// in every frame.
TEST_F(Floors, TheCornerMapStandsStillClearOfTheOnScreenButtons) {
    Generate(1);
    SpawnPlayer(Level::startPosition);
    InputFeed::Touch(0, {40, 40});
    RunFrames(2);
    InputFeed::Lift(0);
    RunSeconds(1);
    const Ref<Minimap> map = Minimap::Instance();
    ASSERT_TRUE(map->IsActive());
    ASSERT_FALSE(ClearOfHud::OnScreenControls().empty());
    const Rect placed = map->minimapCamera->viewport;
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        EXPECT_EQ(map->minimapCamera->viewport, placed) << "frame " << frame;
    }
    const std::optional<Rect> shown = map->ShownArea();
    ASSERT_TRUE(shown);
    for (const ClearOfHud::Disc& disc : ClearOfHud::OnScreenControls()) {
        const Vec2 nearest(std::clamp(disc.center.x, shown->x, shown->Max().x),
                           std::clamp(disc.center.y, shown->y, shown->Max().y));
        EXPECT_GE(Distance(nearest, disc.center), disc.radius - 1) << "the map over a button";
    }
}

// With a second player, whose panel hangs at the top right, the corner map stands below that panel. As the view jumps
// with the players to another room, the map's frame, which hangs from the map's own camera, stood where the view had
// stood until it was drawn, so the map reckoned its room beside a panel that it no longer met, and rose into the panel
// for a frame.
TEST_F(Floors, TheCornerMapStaysBelowAPartnersPanelAsTheViewJumps) {
    Generate(1);
    const Ref<Player> first = SpawnPlayer(Level::startPosition), second = SpawnPlayer(Level::startPosition);
    const Ref<Minimap> map = Minimap::Instance();
    const auto metPanels = [&] {
        const std::optional<Rect> shown = map->ShownArea();
        if (!shown) return 0;
        const Rect area = Rect::FromCenter(shown->Center(), shown->Size() - Vec2(2, 2));
        return static_cast<int>(
            std::ranges::count_if(ClearOfHud::EdgeBoxes(), [&](const Rect& box) { return box.Overlaps(area); }));
    };
    for (const Vec2 to : {Level::exitPosition, Level::startPosition}) {
        RunSeconds(1);
        ASSERT_TRUE(map->IsActive());
        ASSERT_EQ(metPanels(), 0) << "the map meets a panel as the players stand";
        first->SetPosition(to);
        second->SetPosition(to + Vec2(1, 0));
        int frames = 0;
        for (int frame = 0; frame < 10; ++frame) {
            RunFrames(1);
            frames += metPanels() > 0;
        }
        EXPECT_EQ(frames, 0) << "frames in which the map met a panel after the jump";
    }
}

// Whoever stands on a floor offering a talk has words to say on every tier: the traders of every tier but the first
// showed the prompt, and a press of it ended the talk before it began.
TEST_F(Floors, EveryoneOnAFloorWhoOffersATalkHasWordsOnEveryTier) {
    for (const char* tier : {"Fire", "Ice", "Earth", "Air", "Lightning"}) {
        SCOPED_TRACE(tier);
        ASSERT_NO_FATAL_FAILURE(Generate(2, tier));
        RunFrames(2);
        const auto characters = Scenes::FindComponents<Npc>();
        EXPECT_GE(characters.size(), 2u) << "a floor has its two stores at least";
        for (const Ref<Npc>& character : characters)
            EXPECT_TRUE(DialogManager::FindEntry(character->myDialogID)) << character->myDialogID;
    }
}

// The icicles that an ice floor grows and the sprouts of an earth floor stand clear of the stores' stands and
// characters: on these seeds an icicle rose behind the relic merchant's head, one hugged him and one his heal stand; a
// sprout stood behind a heal stand's potion, one on a spell stand, one over a merchant and one on a stand's price.
TEST_F(Floors, TheIciclesAndSproutsOfAFloorStandClearOfItsStandsAndCharacters) {
    ExpectOrnamentsClearOfStands<Icicle>("Ice", {4, 29, 37}, [](Vec2 off) { return off.Length() < 2; });
    // A stand reaches two units below its origin, to its price.
    ExpectOrnamentsClearOfStands<EarthSprout>(
        "Earth", {1, 8, 12}, [](Vec2 off) { return std::abs(off.x) < 2 && off.y > -3.5f && off.y < 2; });
}

// The whole floor's map frames all its rooms on the screen, clear of every part of the interface left showing and of
// its own header and labels, in each shape of screen and with a notice at the top.
// The map key opens the floor's map only between talks: during one the map opened under the dialog box, the one
// screen over the other. Once the talk is over the key opens it. Under the options, the pause screen, it neither opens
// nor closes the map out of sight behind them.
TEST_F(Floors, TheMapKeyWaitsOutATalkAndTheOptions) {
    Generate(1);
    SpawnPlayer(Level::startPosition);
    RunFrames(2);
    const Ref<MinimapFullscreen> map = MinimapFullscreen::Instance();
    ASSERT_TRUE(map && DialogManager::DisplayDialog("ItemMerchant-Fire"));
    InputFeed::TapKey(KeyCode::M);
    RunFrames(3);
    EXPECT_FALSE(map->IsActive()) << "under the dialog box";
    DialogManager::Deactivate(true);
    RunFrames(2);
    InputFeed::TapKey(KeyCode::M);
    RunFrames(3);
    EXPECT_TRUE(map->IsActive());

    TabbedOptionsMenu& options = *TabbedOptionsMenu::Instance();
    for (const bool mapOpen : {true, false}) {
        if (!mapOpen) map->Disable();
        options.Open();
        RunFrames(2);
        InputFeed::TapKey(KeyCode::M);
        RunFrames(3);
        EXPECT_EQ(map->IsActive(), mapOpen) << "under the options";
        options.Close();
        RunFrames(2);
    }
}

// The floor's map lies over the fight, its header where a foe's bar stands: the bar keeps out of sight behind it, where
// the header with the floor's name was printed over the foe's, and so does the call of a combo that hangs under it.
TEST_F(Floors, AFoesBarAndACombosCallKeepOutOfSightBehindTheFloorsMap) {
    Generate(1);
    SpawnPlayer(Level::startPosition);
    const Ref<MiniBoss> knight = Enemy::Spawn("SuperKnight", Level::startPosition + Vec2(30, 0))->Get<MiniBoss>();
    ASSERT_TRUE(knight);
    RunSeconds(1.5f);
    const Ref<MinimapFullscreen> map = MinimapFullscreen::Instance();
    const Ref<Text> call = GameScreens::stageTitleUI->Find<Text>("Title/StageTitle");
    ASSERT_TRUE(call);
    EXPECT_EQ(knight->healthBar->Shown(), 1);
    map->Activate();
    RunFrames(2);
    EXPECT_EQ(knight->healthBar->Shown(), 0);
    GameScreens::stageTitleUI->AnnounceCombo(6);
    RunFrames(2);
    EXPECT_EQ(call->color.a, 0) << "the call over the map";
    map->Disable();
    RunSeconds(0.5f);
    EXPECT_EQ(knight->healthBar->Shown(), 1);
    GameScreens::stageTitleUI->AnnounceCombo(7);
    RunFrames(2);
    EXPECT_GT(call->color.a, 0) << "the call once the map has closed";
}

// On a phone held upright the row of tiers and the share explored stand at the foot rather than at the sides, which
// left the rooms two fifths of the screen's width; with a second player there the band of the floor's title covered
// that player's portrait.
TEST_F(Floors, TheFloorMapsRoomsStayOnTheScreenAndClearOfEveryPanel) {
    Generate(1);
    const Ref<MinimapFullscreen> map = MinimapFullscreen::Instance();
    const auto shapes = {std::pair{1280, 720}, {960, 720},  {1680, 720},  {640, 360},
                         {480, 640},           {720, 1280}, {1080, 2340}, {1080, 2400}};
    for (const bool twoPlayers : {false, true}) {
        if (twoPlayers) SpawnPlayer(Level::startPosition), SpawnPlayer(Level::startPosition);
        for (const auto& [width, height] : shapes) {
            SCOPED_TRACE(Format("{}x{}{}", width, height, twoPlayers ? ", two players" : ""));
            Screen::SetSize(width, height);
            map->Activate();
            GlobalDialog::Display("twoPlayers-joinHint", 3);
            RunSeconds(1.5f);
            const std::optional<Rect> rooms = map->FloorArea();
            ASSERT_TRUE(rooms);
            EXPECT_TRUE(rooms->x >= 0 && rooms->y >= 0 && rooms->Max().x <= width && rooms->Max().y <= height)
                << testing::PrintToString(*rooms);
            std::vector<Rect> panels = ClearOfHud::EdgeBoxes();
            const std::vector<Rect> own = map->OwnPanels();
            // Its own labels keep clear of the corner buttons, as the share explored and the foes in the foot's corner
            // beside the touch button.
            for (const Rect& label : own) {
                for (const Rect& panel : panels)
                    EXPECT_FALSE(label.Overlaps(panel))
                        << testing::PrintToString(label) << testing::PrintToString(panel);
            }
            std::ranges::copy(own, std::back_inserter(panels));
            for (const Rect& panel : panels) EXPECT_FALSE(panel.Overlaps(*rooms)) << testing::PrintToString(panel);
            if (height > width) EXPECT_GT(rooms->width, width * 0.6f) << "the rooms in a narrow strip";
            map->Disable();
            GlobalDialog::Instance()->Reset();
        }
    }
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
}

// Screens whose frames reach over the corner map put it away while they are open, and it comes back as they close: the
// arcana store's window alone on a phone held upright, which fills the screen's width, and the touch screen's gear,
// around whose panels it showed in slivers.
TEST_F(Floors, TheCornerMapMakesWayForScreensThatReachOverItAndComesBack) {
    Generate(1);
    const Ref<Player> player = SpawnPlayer(Level::startPosition);
    RunSeconds(1);
    const Ref<Minimap> corner = Minimap::Instance();
    ASSERT_TRUE(corner && corner->IsActive());
    const Ref<SkillStoreUI> store = Instantiate<SkillStoreUI>("UI/SkillStoreUI");
    for (const auto& [width, height] : {std::pair{720, 1280}, {1280, 720}}) {
        SCOPED_TRACE(Format("{}x{}", width, height));
        Screen::SetSize(width, height);
        player->fsm->ChangeState("Paused");
        store->Load(player.Get());
        RunFrames(3);
        EXPECT_EQ(corner->IsActive(), width > height) << "while the store is open";
        store->p1Window->Object().SetActive(false);
        RunFrames(3);
        EXPECT_FALSE(store->Object().IsActiveSelf());
        EXPECT_TRUE(corner->IsActive()) << "once it has closed";
    }
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
    TapTheScreen();
    RunFrames(2);
    LowerHUD& hud = *GameUI::P1Hud;
    hud.IfActiveTouchMes();
    RunFrames(2);
    ASSERT_TRUE(hud.TouchMesOpen());
    EXPECT_FALSE(corner->IsActive()) << "beside the gear";
    hud.IfActiveTouchMes();  // as a second touch of the portrait closes it
    RunFrames(2);
    EXPECT_TRUE(corner->IsActive()) << "once the gear has closed";
}

// Each language moves the foes' skulls along their label by an offset of its own, made for a word of another length;
// in Spanish the row ran past the corner map's frame and off the screen's edge, its third skull cut.
TEST_F(Floors, TheFoesSkullsStayWithinTheMapsFrameInEveryLanguage) {
    Generate(1);
    SpawnPlayer(Level::startPosition);
    RunSeconds(1);
    const Ref<Minimap> corner = Minimap::Instance();
    const Ref<MinimapFullscreen> fullMap = MinimapFullscreen::Instance();
    for (const auto& [width, height] : {std::pair{1280, 720}, {640, 360}, {1680, 720}}) {
        Screen::SetSize(width, height);
        for (const Language language :
             {Language::English, Language::Japanese, Language::Chinese, Language::Spanish, Language::Korean,
              Language::French, Language::German, Language::Russian, Language::ChineseTraditional}) {
            TextManager::SetLanguage(language);
            for (const bool whole : {false, true}) {
                SCOPED_TRACE(Format("{}x{} {} {}", width, height, EnumName(language), whole ? "whole" : "corner"));
                const MapView& view = whole ? static_cast<const MapView&>(*fullMap) : *corner;
                if (whole)
                    fullMap->Activate();
                else
                    corner->Activate();
                RunFrames(2);
                const Rect row = Layout::Of(*view.enemySkullsTrans).WorldArea();
                const Rect frame = Layout::Of(*view.transparentBG).WorldArea();
                EXPECT_LE(row.Max().x, frame.Max().x + 0.5f) << "the skulls past the frame";
                if (whole) fullMap->Disable();
            }
        }
    }
    TextManager::SetLanguage(Language::English);
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
}

}  // namespace

/*
 * Builds small rooms from text maps, lets one populator fill them with enemies, and reads the
 * result back from the room's children, the claimed tiles and the level's counter. Groups either
 * stand at once or arrive through factories gathered under survival rooms, so the tests count
 * both. The element and the doubling flag are static level state that steers the populator, and
 * must be set before it is called.
 */
#include "core/element_table.h"
#include "core/element_type.h"
#include "decoration/enemies/enemy_decoration.h"
#include "decoration/enemies/enemy_decorator.h"
#include "enemies/enemy.h"
#include "enemies/enemy_kind.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/level.h"
#include "level/map_fixture.h"
#include "level/room/placed_room.h"
#include "level/room/room.h"
#include "rooms/survival/enemy_factory.h"
#include "rooms/survival/survival_room.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

ENEMY_KIND(Archer);
ENEMY_KIND(Knight);
ENEMY_KIND(Lancer);
ENEMY_KIND(Rogue);
ENEMY_KIND(Summoner);

class Populator : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        EnterScene("DevHub");
        Level::totalEnemyCount = 0;
    }
    // These settings are static and would otherwise carry over into the next test; the enemy count
    // is zeroed in SetUp instead.
    void TearDown() override {
        Level::doubleEnemies = Level::useRandomElementalEnemies = false;
        Level::element = ElementType::Neutral;
        GameTest::TearDown();
    }

    // A square of floor in the middle of a pit, at the world's origin.
    const TileGrid& MakeIsland(int floorSize, int margin, Vec2 at = Vec2::Zero) {
        // A floor of 10 with a margin of 4 gives an 18 by 18 map whose floor covers rows and
        // columns 4 to 13.
        const int size = floorSize + 2 * margin;
        std::vector<std::string> rows(size, std::string(size, '~'));
        for (int row = margin; row < size - margin; ++row) rows[row].replace(margin, floorSize, floorSize, '.');
        room = MakeObjectWith<Room>(at);
        SceneObject::Create("Enemies", &room->Object());
        room->tileGrid = std::make_shared<TileGrid>(GridOf(rows));
        // The reference points into the grid the room holds, so it is good only while that room
        // keeps it. The next call replaces the room member.
        return *room->tileGrid;
    }
    std::vector<Ref<Enemy>> Enemies() const { return room->GetAllInChildren<Enemy>(); }

    EnemyDecorator populator;
    Ref<Room> room;
};

TEST_F(Populator, AGroupStandsInFormationAndClaimsItsFloor) {
    const TileGrid& grid = MakeIsland(10, 4);
    ASSERT_TRUE(
        populator.PlaceEnemyGroup(EnemyCoreDecoration::Core8x8(), {2, {Archer, Archer, Knight}}, grid, *room, true));
    ASSERT_EQ(Enemies().size(), 3u);
    // The map's centre is (9, -9), as rows run downwards: the archers stand 2 to either side of
    // it, and the knight 3 away on whichever side was chosen.
    EXPECT_EQ(Enemies()[0]->Position(), Vec2(7, -9));
    EXPECT_EQ(Enemies()[1]->Position(), Vec2(11, -9));
    EXPECT_EQ(std::abs(Enemies()[2]->Position().x - 9), 3);
    // The claimed square is rows and columns 5 to 12, eight by eight, which leaves a rim one cell
    // wide on the floor of ten.
    EXPECT_TRUE(grid(5, 5)->hasEnemy && grid(12, 12)->hasEnemy && !grid(4, 5)->hasEnemy);
    EXPECT_EQ(Level::totalEnemyCount, 3);
}

TEST_F(Populator, CornersAndDoublesStayOutOfThePit) {
    Level::doubleEnemies = true;
    const TileGrid& grid = MakeIsland(4, 4);
    populator.PlaceEnemyGroup(EnemyCoreDecoration::Core4x4(), {4, std::vector(7, Knight)}, grid, *room, true);
    // Seven knights doubled would make fourteen. The small floor need not take them all, but those
    // placed must stand on floor cells 4 to 7.
    EXPECT_GE(Enemies().size(), 10u);
    for (const Ref<Enemy>& enemy : Enemies()) EXPECT_TRUE(grid.Find(CellAt(enemy->Position()))->IsFloor());
}

TEST_F(Populator, ASurvivalGroupComesInWavesWhileItsAddsStandThere) {
    const TileGrid& grid = MakeIsland(10, 4);
    const EnemyDecorator::EnemyGroup group{3, {Knight, Knight, Rogue, Lancer, Archer, Summoner}, true, true, 1};
    populator.PlaceEnemyGroup(EnemySurvivalDecoration::Surv4x4(), group, grid, *room, true);
    const auto waves = room->GetAllInChildren<SurvivalRoom>();
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_EQ(waves[1]->order, 1);
    std::vector<float> delays;
    for (const auto& factory : room->GetAllInChildren<EnemyFactory>()) delays.push_back(factory->spawnTimer);
    // The timers are compared in the order of the room's children, so a change in the order of
    // creation fails here as well.
    EXPECT_EQ(delays, (std::vector{1.0f, 0.125f, 0.25f, 0.0f, 0.125f}));
    EXPECT_EQ(Enemies().size(), 1u);
    // The one enemy already standing and the five still waiting in factories are all counted.
    EXPECT_EQ(Level::totalEnemyCount, 6);
}

TEST_F(Populator, NoWaveIsMadeWithoutAFactory) {
    // Only one cell lies outside the middle, which is kept clear.
    const TileGrid& grid = MakeIsland(4, 5);
    // The floor covers cells 5 to 8, so this cell touches its corner from outside and is the
    // single place left for a factory.
    grid(4, 4)->terrain = Tile::TerrainType::Floor;
    populator.PlaceEnemyGroup(EnemySurvivalDecoration::Surv4x4(), {2, std::vector(6, Knight), false, true}, grid, *room,
                              true);
    EXPECT_EQ(room->GetAllInChildren<SurvivalRoom>().size(), 1u);
    EXPECT_EQ(room->GetAllInChildren<EnemyFactory>().size(), 1u);
}

TEST_F(Populator, AFloorsTablesHoldOnlyBuiltKindsOfItsElement) {
    for (const ElementType element : {ElementType::Neutral, ElementType::Fire, ElementType::Water}) {
        Level::element = element;
        // The tables are filled for the current element, so this has to follow the assignment
        // above.
        populator.InitializeDecorator();
        for (const auto* dict :
             {&populator.enemyAddsGroupDict, &populator.enemyCoreGroupDict, &populator.enemySurvGroupDict}) {
            // Without this check, empty tables would pass the loops below untested.
            EXPECT_FALSE(dict->Values().front().empty());
            for (const auto& [slot, groups] : *dict) {
                for (const auto& group : groups) {
                    for (const EnemyKind kind : group.enemyList) {
                        EXPECT_TRUE(Enemy::IsBuilt(kind.Key())) << kind.Key();
                        EXPECT_TRUE(element == ElementType::Fire || !kind.Key().starts_with("Flame"));
                    }
                }
            }
        }
    }
}

// A small floor of few rooms: the draw of elemental variants alone would often leave it two or three of the tier's
// kinds, whether its foes stand in formation or come in waves.
TEST_F(Populator, EveryTiersFloorHoldsFourOfItsOwnKinds) {
    for (const ElementRow* tier : ElementTable::Tiers()) {
        for (const uint64_t seed : {1, 2, 3, 4, 5}) {
            // Seeding before the tables are built lets the seed named in a failure repeat the
            // whole floor.
            Random::Seed(seed);
            Level::element = tier->element;
            populator.InitializeDecorator();
            std::vector<PlacedRoom> floor;
            for (int i = 0; i < 5; ++i) {
                // Each room is 14 wide and they start 40 apart, so neighbours have 26 between
                // them.
                const TileGrid& grid = MakeIsland(8, 3, Vec2(40.0f * static_cast<float>(i), 0));
                room->randomEnemies = true;
                floor.push_back({{grid, 0, 0, grid.RowCount(), grid.ColCount()}, room});
            }
            // The five rooms go in together because the minimum of four kinds holds for the floor,
            // not for each room.
            populator.DecorateTupleList(floor);

            std::set<std::string> own;
            // A set counts each kind once, however many stand or wait in factories.
            const auto see = [&](const std::string& kind) {
                if (kind.starts_with(tier->family)) own.insert(kind);
            };
            for (const PlacedRoom& placed : floor) {
                for (const auto& enemy : placed.room->GetAllInChildren<Enemy>()) see(enemy->enemyTemplateName);
                for (const auto& factory : placed.room->GetAllInChildren<EnemyFactory>())
                    see(factory->enemyTemplateKey);
            }
            EXPECT_GE(own.size(), 4u) << tier->tier << " on seed " << seed;
            // Clears the rooms before the next seed builds its own at the same positions.
            for (const PlacedRoom& placed : floor) placed.room->Object().Destroy();
        }
    }
}

}  // namespace

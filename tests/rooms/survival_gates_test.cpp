#include <algorithm>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "level/grid/tile.h"
#include "level/room/room.h"
#include "rooms/survival/survival_room.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

// A room without a map whose openings the test lays out itself, and its one wave.
class SurvivalGates : public GameTest {
protected:
    void MakeRoom() {
        room = SceneObject::Create("Room")->Add<Room>();
        room->Object().SetPosition(origin);
        wave = SceneObject::Create("Wave", &room->Object())->Add<SurvivalRoom>();
        RunFrames(2);
    }

    // An opening of that many tiles in a row, starting at that column.
    static std::vector<TilePtr> Opening(int row, int firstCol, int length) {
        std::vector<TilePtr> tiles;
        for (int col = firstCol; col < firstCol + length; ++col) {
            tiles.push_back(Tile::Make(Tile::TerrainType::Floor));
            tiles.back()->row = static_cast<int16_t>(row), tiles.back()->col = static_cast<int16_t>(col);
        }
        return tiles;
    }

    static constexpr Vec2 origin{10, 20};
    Ref<Room> room;
    Ref<SurvivalRoom> wave;
};

// A gate unit along the top or the bottom spans four tiles. An opening of any width is closed by as few as cover it,
// each within the opening: the last one of an opening that is no multiple of four wide stood past its end, over the
// wall beside it.
TEST_F(SurvivalGates, UnitsAlongTheTopAndBottomCoverTheirOpeningAndNoMore) {
    constexpr int span = 4, firstCol = 5;
    constexpr struct {
        int side, row;
    } sides[] = {{0, 0}, {1, 12}};
    EnterScene();
    for (const int length : {4, 6, 8, 9}) {
        MakeRoom();
        room->topConnections = Opening(sides[0].row, firstCol, length);
        room->bottomConnections = Opening(sides[1].row, firstCol, length);
        wave->InstantiateWalls();
        for (const auto [side, row] : sides) {
            SCOPED_TRACE(testing::Message() << length << " tiles, side " << side);
            const SceneObject& holder = *wave->gates[side];
            const auto units = holder.ChildList();
            ASSERT_EQ(units.size(), static_cast<size_t>((length + span - 1) / span));
            // Every tile of the opening under a unit, and every unit's tiles in it.
            std::vector<bool> covered(length);
            for (const SceneObject* unit : units) {
                const int from = static_cast<int>(std::lround(unit->Position().x - origin.x)) - firstCol;
                EXPECT_GE(from, 0);
                EXPECT_LE(from + span, length);
                for (int tile = std::max(from, 0); tile < std::min(from + span, length); ++tile) covered[tile] = true;
            }
            EXPECT_TRUE(std::ranges::all_of(covered, std::identity()));
            // One collider, on the first unit, as wide as the opening and a tile beyond each end.
            const std::vector<Ref<BoxCollider>> boxes = holder.GetAllInChildren<BoxCollider>();
            ASSERT_FALSE(boxes.empty());
            for (const Ref<BoxCollider>& box : boxes) EXPECT_FLOAT_EQ(box->Size().x, static_cast<float>(length + 2));
        }
        room->Object().Destroy();
        RunFrames(1);
    }
}

}  // namespace

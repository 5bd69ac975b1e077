// The divider strips where a hallway opens into a room: four tiles across the mouth of the hallway, on the side that
// the room lies on.

#include "core/directions.h"
#include "decoration/catalogue/recipe.h"
#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/room/room_stub.h"

using namespace recipe_words;

namespace {

using Connection = Tile::ConnectionType;

bool InRoom(const Tile& tile) { return tile.roomStub && tile.roomStub->type != RoomType::Hallway; }
bool NotPit(const Tile& tile) { return !tile.IsPit(); }

// One side's strip: its tiles, the connections that it may lie on and the rays that look out of the hallway.
Recipe Divider(IntGrid ids, MapOrdinalDirections side, Connection optional, Connection required, TileRule floorRay,
               bool roomRayFirst) {
    const TileRule roomRay = Adjacent(InRoom, side), pitRay = Adjacent(NotPit, side, 4);
    std::vector<TileRule> rules{RoomStubTest::Hallway(), PathTypeTest::None(),
                                AnyOf({ConnectionTypeTest(optional), ConnectionTypeTest(required)})};
    if (roomRayFirst) {
        rules.insert(rules.end(), {roomRay, floorRay, pitRay});
    } else {
        rules.insert(rules.end(), {floorRay, roomRay, pitRay});
    }
    const int rows = ids.RowCount(), cols = ids.ColCount();
    // A chance above 1 passes without a draw, so the dividers take nothing from the floor's shared numbers.
    return Recipe().Size(rows, cols).Priority(10).Chance(1.4f).Tests(rules).Group("RoomDiv", Floor, std::move(ids));
}

}  // namespace

DECORATION(RoomDivNorthDecoration) {
    return Divider(Ids({{323, 324, 325, 326}}), North, Connection::TopOptional, Connection::TopRequired,
                   Adjacent(IsFloor, North).Rows({0}), false);
}

DECORATION(RoomDivSouthDecoration) {
    return Divider(Ids({{291, 292, 293, 294}}), South, Connection::BottomOptional, Connection::BottomRequired,
                   Adjacent(IsFloor, South).Rows({lastLine}), false);
}

DECORATION(RoomDivWestDecoration) {
    return Divider(Ids({{232}, {264}, {296}, {328}}), West, Connection::LeftOptional, Connection::LeftRequired,
                   Adjacent(IsFloor, West).Cols({0}), false);
}

DECORATION(RoomDivEastDecoration) {
    return Divider(Ids({{233}, {265}, {297}, {329}}), East, Connection::RightOptional, Connection::RightRequired,
                   Adjacent(IsFloor, East).Cols({lastLine}), true);
}

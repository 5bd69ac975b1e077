// The Fire floors' cart tracks, which run between tunnels in the walls, and their carts.

#include "core/directions.h"
#include "core/grid_types.h"
#include "decoration/catalogue/catalogue.h"
#include "decoration/catalogue/recipe.h"
#include "decoration/decoration.h"
#include "decoration/grid_decorators.h"
#include "decoration/rules/grid_test.h"
#include "decoration/rules/tile_tests.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "level/grid/tile.h"
#include "level/room/room_stub.h"

using namespace recipe_words;

namespace {

// A draw has to come out above 1 - 0.75 = 0.25 for a cart to be tried.
constexpr float cartChance = 0.75f;

// The names are part of the template paths that MineTrack::Use builds: HorSection becomes
// Environment/Fire/MineTrack/MineTrackHorSection. Renaming a piece therefore means renaming its
// template.
NAMED_ENUM(Piece, Entrance, VertSection, VertSectionEndBot, HorSection, BotLeftSection, BotRightSection,
           TopRightSection, TopLeftSection);
using enum Piece;

struct Section {
    Piece piece;
    Vec2 offset;  // From the track's origin, right and down.
    // Read only for the sections after the first, so setting it on a track's first section has no
    // effect.
    bool mayCarryCart = false;
};

// A track is its first section, which is spawned as any decoration's object is, and then the others.
const std::vector<Section>& SectionsOf(const std::string& group) {
    // Keyed by the group names that the recipes below give to their pictures, so a new group needs
    // an entry here too. Offsets fit the picture: in MineTrackStraightVert, {2, 8} is the middle
    // of four columns and the bottom edge of eight rows. The map is built once, so the references
    // handed out stay valid.
    static const OrderedMap<std::string, std::vector<Section>> tracks = {
        {"MineTrackStraightVert", {{Entrance, {2, 5}}, {VertSection, {2, 6}, true}, {VertSectionEndBot, {2, 8}, true}}},
        {"MineTrackStraightVertMini", {{Entrance, {2, 5}}, {VertSectionEndBot, {2, 6}, true}}},
        {"MineTrackVertLoop",
         {{Entrance, {2, 5}},
          {BotLeftSection, {2, 8}},
          {HorSection, {4.5f, 8}, true},
          {HorSection, {5.5f, 8}, true},
          {HorSection, {6.5f, 8}, true},
          {BotRightSection, {9, 8}},
          {Entrance, {9, 5}}}},
        {"MineTrackTopLeft",
         {{Entrance, {4, 5}}, {BotRightSection, {4, 8}}, {HorSection, {1.5f, 8}, true}, {HorSection, {0.5f, 8}, true}}},
        {"MineTrackTopRight",
         {{Entrance, {2, 5}}, {BotLeftSection, {2, 8}}, {HorSection, {4.5f, 8}, true}, {HorSection, {5.5f, 8}, true}}},
        {"MineTrackBotLeft", {{HorSection, {0.5f, 4}}, {HorSection, {1.5f, 4}, true}, {TopRightSection, {3.5f, 4}}}},
        {"MineTrackBotRight", {{HorSection, {5.5f, 4}}, {HorSection, {4.5f, 4}}, {TopLeftSection, {2.5f, 4}}}}};
    return tracks.at(group);
}

// One decoration that spawns several objects. The group whose picture was chosen tells it which
// sections to lay, and it points its own template fields at each section in turn before spawning.
class MineTrack : public Decoration {
    void Place(const DecoSite& site) override {
        // Without a chosen group there is no track to look up, and the base's Place is not reached
        // either.
        if (!curGridDecoGroup) return;
        const std::vector<Section>& sections = SectionsOf(curGridDecoGroup->name);
        // Must come before the base's Place, which spawns from the template fields. It also resets
        // what the last section of an earlier call left in them. A track needs at least one
        // section for front() to be valid.
        Use(sections.front());
        Decoration::Place(site);
        // The base's Place has already run for the whole footprint, so the others only spawn their
        // object.
        for (const Section& section : std::span(sections).subspan(1)) {
            Use(section);
            SpawnTemplate(site);
            if (section.mayCarryCart) HandleMineCartSpawn(section, site);
        }
    }

    void Use(const Section& section) {
        spawnTemplate = true;
        templateObject = Format("Environment/Fire/MineTrack/MineTrack{}", section.piece);
        templateWorldOffset = section.offset;
    }

    static void HandleMineCartSpawn(const Section& section, const DecoSite& track) {
        // Drawn before the cart is made or tested, so each section that may carry one takes
        // exactly one number, whether or not there is room for it.
        if (Draw() <= 1 - cartChance) return;
        const auto cart =
            DecorationCatalogue::Make(section.piece == HorSection ? "MineCartHorDeco" : "MineCartVertDeco");
        // Offsets are right then down, cells are row then column, hence the swap. A horizontal
        // section at {4.5, 8} gives row 5 and column 3, so the cart's two by two cells cover rows
        // 5 and 6, columns 3 and 4.
        const DecoSite site = track.At(track.cell + IntVec2::Floor({section.offset.y - 3, section.offset.x - 1}));
        // Neighbouring sections can claim the same cells. A cart marks its cells as an obstacle,
        // so the tests refuse a second one on top of it.
        if (cart->CanPlace(site)) cart->Place(site);
    }
};

Recipe Track(float chance) { return Recipe().As<MineTrack>().Chance(chance).Spacing(12); }

// Asked of the whole footprint, since the sections cover floor that obstacles, paths and other
// doodads would share.
TileRule TrackBed() { return AllOf({ObstacleTest::IsNotObstacleTest(), PathTypeTest::None(), NoFloorDoodads()}); }

// Its first row is the top of a wall that is thick enough for a tunnel.
Recipe TrackFromTunnel(float chance) {
    // Row 0 is the wall's top and rows 1 to 3 its face, so the pictures used with this must begin
    // with those four rows. The last test looks four cells north from the top row.
    return Track(chance).Tests({OverlayTypeTest::TopWallRow0(), TrackBed(), AdjTileTest::NoPitSurround2(),
                                NoWallDoodads().Rows(faceRows), NoDoodad({OverlayDoodad}).Rows({0}),
                                Adjacent(IsWallOrOverlay, North, 4).Rows({0})});
}

// It runs from a side wall, which must be thick, into the southern one.
Recipe TrackInCorner(MapOrdinalDirections side, int col) {
    // A tile can be floor and carry an overlay at once; here that is floor with the top of the
    // southern wall drawn over it.
    const auto isUnderWallTop = [](const Tile& tile) { return IsFloor(tile) && IsOverlay(tile); };
    // The side and the column must agree: column 0 for West, the last one for East. Otherwise the
    // ray would begin inside the footprint and meet the track's own floor.
    return Track(0.45f).Tests({TerrainTypeTest::Floor(), Adjacent(IsWallOrOverlay, side, 4).Cols({col}), TrackBed(),
                               AdjTileTest::FloorNorth(), Adjacent(isUnderWallTop, South).Rows({lastLine})});
}

// Stores and misc rooms get none: it could stand where their portal sets the players down.
Recipe Cart() {
    const TileRule hasPortal =
        AnyOf({RoomStubTest(RoomType::ItemStore), RoomStubTest(RoomType::SkillStore), RoomStubTest(RoomType::Misc)});
    // Only the lower row has to be floor. The upright section at {2, 6} puts its cart in rows 3
    // and 4 of the track, and row 3 is still the wall's face.
    return Recipe()
        .Size(2, 2)
        .Tests({TerrainTypeTest::Floor().Rows({1}), AdjTileTest::NoObstacleSurround3(), AdjTileTest::NoPitSurround3(),
                HasEnemyTest::NoEnemyTest(), RoomStubTest::NotHallway(), hasPortal.Inverted(),
                ConnectionTypeTest::None(), ObstacleTest::IsNotObstacleTest()})
        .Marks({FloorDoodad})
        .Obstacle();
}

}  // namespace

DECORATION(MineTrackDeco) {
    // The three shapes are groups of one recipe and share its chance. Floor is required from row 4
    // on, but floor all round only from row 5, because row 4 touches the wall's face.
    return TrackFromTunnel(0.1f)
        .Group("MineTrackStraightVert",
               "O O O O / W3 W3 W3 W3 / W3 W3 W3 W3 / W3 W3 W3 W3 / F F F F / F F F F / F F F F / F F F F")
        .Group("MineTrackStraightVertMini", "O O O O / W3 W3 W3 W3 / W3 W3 W3 W3 / W3 W3 W3 W3 / F F F F / F F F F")
        .Group("MineTrackVertLoop",
               "O  O  O  O  . . . O  O  O  O  / "
               "W3 W3 W3 W3 . . . W3 W3 W3 W3 / "
               "W3 W3 W3 W3 . . . W3 W3 W3 W3 / "
               "W3 W3 W3 W3 . . . W3 W3 W3 W3 / "
               "F  F  F  F  . . . F  F  F  F  / "
               "F  F  F  F  F F F F  F  F  F  / "
               "F  F  F  F  F F F F  F  F  F  / "
               "F  F  F  F  F F F F  F  F  F  / "
               "F  F  F  F  F F F F  F  F  F")
        .MarksRows(faceRows, WallDoodad)
        .Tests({WallEitherSide().Rows(faceRows), TerrainTypeTest::NotPit(), AdjTileTest::FloorSurround().RowsAfter(4),
                TerrainTypeTest::Floor().RowsAfter(3)});
}

DECORATION(MineTrackTopLeftDeco) {
    // The tunnel is in columns 2 to 5, which puts the entrance at x = 4, their middle. The track
    // then turns west and ends at the side wall, so column 0 needs thick wall beyond it.
    return TrackFromTunnel(0.25f)
        .Group("MineTrackTopLeft",
               ". . O O O O / . . W3 W3 W3 W3 / . . W3 W3 W3 W3 / . . W3 W3 W3 W3 / "
               "F F F F F F / F F F F F F / F F F F F . / F F F F . .")
        .Tests({AdjTileTest::WallEast().Rows(faceRows), Adjacent(IsWallOrOverlay, West, 4).Cols({0})});
}

DECORATION(MineTrackTopRightDeco) {
    return TrackFromTunnel(0.25f)
        .Group("MineTrackTopRight",
               "O O O O . . / W3 W3 W3 W3 . . / W3 W3 W3 W3 . . / W3 W3 W3 W3 . . / "
               "F F F F F F / F F F F F F / . F F F F F / . . F F F F")
        .Tests({AdjTileTest::WallWest().Rows(faceRows), Adjacent(IsWallOrOverlay, East, 4).Cols({lastLine})});
}

DECORATION(MineTrackBotLeftDeco) {
    return TrackInCorner(West, 0).Group("MineTrackBotLeft", "F F F F . . / F F F F F . / F F F F F F / F F F F F F");
}

DECORATION(MineTrackBotRightDeco) {
    // lastLine is column 5 in this picture, where all four rows are floor, so the eastern wall is
    // looked for from each row.
    return TrackInCorner(East, lastLine)
        .Group("MineTrackBotRight", ". . F F F F / . F F F F F / F F F F F F / F F F F F F");
}

// HandleMineCartSpawn makes both carts by name, so these names must match the ones it uses.
DECORATION(MineCartHorDeco) { return Cart().Spawns("Environment/Fire/MineCartHor", Vec2(1, 1.625f)); }

DECORATION(MineCartVertDeco) { return Cart().Spawns("Environment/Fire/MineCartVert", Vec2(1, 2)); }

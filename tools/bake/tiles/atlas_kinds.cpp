/*
 * Paints square tile atlases, either from a theme and the game's own table of tile ids, or from
 * plain coloured swatches, and stores each as a texture with a material that names it. Both ways
 * put pictures into a TileAtlas by id, and a later picture replaces an earlier one, so the order
 * of the calls is part of the result. A theme goes from pits through lava, floors and walls to its
 * pieces, which can therefore replace any of them. Swatches are all put first, and then their
 * colours spread into the cells still empty around them.
 */
#include <algorithm>
#include <set>

#include "bake/kit/kind.h"
#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"
#include "bake/tiles/brush.h"
#include "bake/tiles/pieces.h"
#include "bake/tiles/theme.h"
#include "core/directions.h"
#include "engine/base/ordered_map.h"
#include "level/tilesets/themes.h"
#include "level/tilesets/tile_mappings.h"
#include "level/tilesets/tile_set.h"

namespace bake {
namespace {

using enum MapOrdinalDirections;

// The loop over a theme's pieces also steps from row to row by this number, so it must be the
// width of the atlas made there.
constexpr int themeColumns = 32;

// A square tile atlas. What is put later replaces what was there.
class TileAtlas {
public:
    // As many rows as columns: 32 columns hold the ids 1 to 1024.
    explicit TileAtlas(int columns) : columns(columns), image(columns * tileSize, columns * tileSize) {}

    // With its top left tile at that id, but for the cells of the picture listed as bare. False if it does not fit.
    bool Put(int id, const Image& picture, const PieceCells& bare = {}) {
        // Ids count from 1, along a row and then down. With 32 columns, id 34 gives 33, so column
        // 1 of row 1, both counted from 0.
        const int left = (id - 1) % columns * tileSize, top = (id - 1) / columns * tileSize;
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                if (std::ranges::count(bare, std::pair(x / tileSize, y / tileSize)) == 0)
                    image.Set(left + x, top + y, picture.Get(x, y));
            }
        }
        // The last pixel is enough to test: an id above 0 starts no further left or up than the
        // atlas, and whatever runs over its right or lower edge takes that pixel along.
        return id > 0 && image.Contains(left + picture.Width() - 1, top + picture.Height() - 1);
    }
    // For ids written in a source file, so that the error points at the id itself. ThemePainter
    // takes its ids from the table, and its calls pass over the result.
    void Put(const Node& id, const Image& picture, const PieceCells& bare = {}) {
        if (!Put(id.Int(), picture, bare)) id.Fail("this does not fit into the atlas");
    }

    void Store(Job& job, bool lit) const {
        const std::string id = "TileSets/" + job.Name();
        job.AddTexture(id, image);
        job.AddFile("Materials/" + id + ".mat", Node::Map({{"_Texture", id}, {"lit", lit}}).Json());
    }

private:
    int columns;
    Image image;
};

// Paints a theme at the ids of the game's own table. Where a table gives one cell two uses, the later one here holds.
class ThemePainter {
public:
    // Keeps references, so the theme, the table and the atlas must outlive the painter.
    ThemePainter(const Theme& theme, const TileSet& ids, TileAtlas& atlas) : theme(theme), ids(ids), atlas(atlas) {}

    // The number after Cliff is the row of the cliff, from 0 at its top to 2 at its foot.
    void Pits() {
        Each(ids.platformWallTransitionTiles, &Theme::Cliff, 0);
        Each(ids.platformTopWallTiles, &Theme::Cliff, 0);
        Each(ids.platformMidWallTiles, &Theme::Cliff, 1);
        // Painted before the cliff's foot, so a cell that is in both lists ends as the foot. The
        // pools, clouds and charge further down come after the foot and take such a cell back.
        for (const int id : ids.pitTiles) {
            atlas.Put(id, theme.ice.Size() > 0 ? theme.IcedWater(id) : Image(tileSize, tileSize, black));
        }
        Each(ids.platformLowerWallTiles, &Theme::Cliff, 2);
        // Where the open air's pits take the cells of the cliff's foot, a pool of poison shows from the third row down.
        if (theme.poison.Size() > 0) Each(ids.pitTiles, &Theme::PoisonPool);
        // If a theme has more than one of poison, cloud and charge, the last one painted here
        // holds.
        if (theme.cloud.Size() > 0) Each(ids.pitTiles, &Theme::CloudSea);
        if (theme.charge.Size() > 0) Each(ids.pitTiles, &Theme::ChargedVoid);
        Each(ids.pitOverrideTiles, &Theme::PitCover);

        // Each row has the cells, the sides with a pit and the sides with a wall. North | West is
        // two sides that meet, while NorthWest is a corner by itself; the tables further down keep
        // the same difference.
        const std::tuple<TileIDs, Sides, Sides> rims[] = {{{ids.leftPlatformNorthWallTile}, East, North},
                                                          {{ids.rightPlatformNorthWallTile}, West, North},
                                                          {{ids.leftPlatformWallTile}, East, West},
                                                          {{ids.rightPlatformWallTile}, West, East},
                                                          {{ids.platformEastWallTile}, South, East},
                                                          {{ids.platformWestWallTile}, South, West},
                                                          {ids.platformTopTiles, North, None},
                                                          {ids.platformBotTiles, South, None},
                                                          {ids.platformLeftTiles, West, None},
                                                          {ids.platformRightTiles, East, None},
                                                          {{ids.platformTopLeftTile}, North | West, None},
                                                          {{ids.platformTopRightTile}, North | East, None},
                                                          {{ids.platformBotLeftTile}, South | West, None},
                                                          {{ids.platformBotRightTile}, South | East, None},
                                                          {{ids.topLeftPlatformFloorTile}, SouthEast, None},
                                                          {{ids.topRightPlatformFloorTile}, SouthWest, None},
                                                          {{ids.botLeftPlatformFloorTile}, NorthEast, None},
                                                          {{ids.botRightPlatformFloorTile}, NorthWest, None}};
        for (const auto& [cells, pits, walls] : rims) Each(cells, &Theme::Rim, pits, walls);
    }

    // Comes after Pits, so lava holds in the cells that both paint, and before Floors and Walls,
    // which can still replace it.
    void Lava(const FireTileSet& fire) {
        BySides(&Theme::Lava, {{fire.pitTiles, None},
                               {fire.platformPitTransitionTiles, North},
                               {{fire.platformPitTopLeftCornerTile}, North | West},
                               {{fire.platformPitTopRightCornerTile}, North | East},
                               {fire.pitLeftWallTiles, West},
                               {fire.pitRightWallTiles, East},
                               {{fire.platWallToPitBotLeftCornerTile}, NorthEast},
                               {{fire.platWallToPitBotRightCornerTile}, NorthWest}});
    }

    // Paths come first, then worn floor, then plain floor, so a cell that a table lists for more
    // than one of them ends as the last.
    void Floors() {
        for (const auto& [name, path] : ids.pathTileSets) {
            BySides(&Theme::Path, {{path.pathTiles, None},
                                   {path.topPathTiles, North},
                                   {path.botPathTiles, South},
                                   {path.leftPathTiles, West},
                                   {path.rightPathTiles, East},
                                   {path.topLeftPathTile, North | West},
                                   {path.topRightPathTile, North | East},
                                   {path.botLeftPathTile, South | West},
                                   {path.botRightPathTile, South | East},
                                   {{path.topLeftCornerPathTile}, NorthWest},
                                   {{path.topRightCornerPathTile}, NorthEast},
                                   {{path.botLeftCornerPathTile}, SouthWest},
                                   {{path.botRightCornerPathTile}, SouthEast}});
        }
        Each(ids.floorVarTiles, &Theme::WornFloor);
        // The rows run from special to plain. A table may use its plain floor ids for the left
        // edge as well; the last row then paints that edge without a shadow, and Unless drops West
        // from the corner above so that the two still match.
        BySides(&Theme::Floor, {{{ids.topLeftCornerFloorTile}, NorthWest},
                                {{ids.topRightCornerFloorTile}, NorthEast},
                                {{ids.botLeftCornerFloorTile, ids.botRightCornerFloorTile}, None},
                                {{ids.topLeftFloorTile}, North | Unless(ids.leftFloorTiles, West)},
                                {{ids.topRightFloorTile}, North | Unless(ids.rightFloorTiles, East)},
                                {ids.leftFloorTiles + TileIDs{ids.botLeftFloorTile}, West},
                                {ids.rightFloorTiles + TileIDs{ids.botRightFloorTile}, East},
                                {ids.topFloorTiles, North},
                                {ids.botFloorTiles + ids.floorTiles, None}});
    }

    // Of the three wall rows the lower one is painted last and holds where they share an id. The
    // caps follow, then black and the overlay.
    void Walls() {
        Each(ids.wallTiles + ids.midWallTiles, &Theme::Wall, WallRow::Middle);
        Each(ids.topWallTiles, &Theme::Wall, WallRow::Top);
        Each(ids.lowerWallTiles, &Theme::Wall, WallRow::Lower);
        BySides(&Theme::Cap, {{ids.topWallOverlayTiles, South},
                              {ids.botWallTiles, North},
                              {ids.leftWallTiles, East},
                              {ids.rightWallTiles, West},
                              {{ids.topLeftWallTile}, North | West},
                              {{ids.topRightWallTile}, North | East},
                              {{ids.bottomLeftWallTile}, South | West},
                              {{ids.bottomRightWallTile}, South | East},
                              {{ids.topLeftCornerTile}, SouthEast},
                              {{ids.topRightCornerTile}, SouthWest},
                              {{ids.bottomLeftCornerTile}, NorthEast},
                              {{ids.bottomRightCornerTile}, NorthWest}});
        atlas.Put(ids.blackTile, Image(tileSize, tileSize, black));
        Each(ids.overlayTiles, &Theme::Beyond);
    }

private:
    // A corner has no shadow on a side whose edge is plain floor.
    Sides Unless(const TileIDs& edge, Sides side) const { return edge == ids.floorTiles ? None : side; }

    template <class Paint, class... Args>
    void Each(const TileIDs& cells, Paint paint, Args... args) {
        // The painting method is given the id too, so cells of one list can differ from each
        // other.
        for (const int id : cells) atlas.Put(id, (theme.*paint)(id, args...));
    }
    // The rows are painted in the order written. The type of the list is spelled out because a
    // template cannot deduce it from the nested braces of the callers.
    void BySides(Image (Theme::*paint)(int, Sides) const, std::initializer_list<std::pair<TileIDs, Sides>> uses) {
        for (const auto& [cells, sides] : uses) Each(cells, paint, sides);
    }

    const Theme& theme;
    const TileSet& ids;
    TileAtlas& atlas;
};

// ".theme": the atlas and the material of the tile set that the file is named for.
class ThemeKind : public Kind {
public:
    void Bake(Job& job) const override {
        // The base is another theme in the same folder, with this file's keys laid over it. It is
        // one step: a "base" named in that file is not looked up here.
        const Node& own = job.Yaml();
        own.AllowKeys({"base", "ramps", "floorBond", "wallBond", "panelled", "shadow", "beyond", "roots", "pieces"});
        const Node source =
            own["base"] ? job.ReadYaml(job.Folder() + "/" + own["base"].String() + ".theme").Merged(own) : own;
        // The file's name picks the table of ids, and a name without a tile set gives null.
        const std::unique_ptr<TileSet> ids = TileSet::WithoutAtlas(job.Name());
        if (!ids) own.Fail("there is no tile set \"" + job.Name() + "\"");

        const Theme theme(source);
        TileAtlas atlas(themeColumns);
        ThemePainter painter(theme, *ids, atlas);
        painter.Pits();
        // Other tile sets need no "lava" ramp. For a fire set it is asked for before anything is
        // painted with it, so that a missing one fails with the place in the source.
        if (const auto* fire = dynamic_cast<const FireTileSet*>(ids.get())) {
            source["ramps"].Need("lava");
            painter.Lava(*fire);
        }
        painter.Floors();
        painter.Walls();
        for (const Node& piece : source["pieces"]) {
            piece.AllowKeys({"draw", "at", "size", "clear"});
            // The cells that the piece leaves as they are, to the table's own use of them.
            std::set<int> clear;
            // These are ids of the atlas, not offsets within the piece.
            for (const Node& id : piece["clear"].Items()) clear.insert(id.Int());
            for (const Node& id : piece.Need("at").Items()) {
                // Turns a cell of the piece into its id in the atlas: for a piece at 100, column 1
                // of row 2 is 100 + 64 + 1 = 165.
                const auto leftClear = [&](int column, int row) {
                    return clear.contains(id.Int() + row * themeColumns + column);
                };
                // New for each place, because the ids to leave clear fall on different cells of
                // the piece, or on none, when it is put elsewhere.
                PieceCells bare;
                const Image picture = PaintPiece(theme, piece, id.Int(), leftClear, bare);
                atlas.Put(id, picture, bare);
            }
        }
        atlas.Store(job, true);
    }
};

// A map drawn at fewer pixels than texels can take a texel of the cell beside a tile at its edge, which would show as a
// seam; so each empty cell around a colour takes that colour too (the first one listed, where two meet).
void BleedIntoTheEmptyCellsAround(TileAtlas& atlas, int columns, const std::vector<std::pair<int, Image>>& painted) {
    // All painted ids are entered before any colour spreads, so a swatch is not covered by a
    // neighbour that is listed before it.
    std::set<int> taken;
    for (const auto& [id, plain] : painted) taken.insert(id);
    for (const auto& [id, plain] : painted) {
        const int column = (id - 1) % columns, row = (id - 1) / columns;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = column + dx, y = row + dy;
                // Without this a cell in the last column would spread into the first column of the
                // next row. The atlas is square, so `columns` bounds the rows too.
                if (x < 0 || y < 0 || x >= columns || y >= columns) continue;
                // Back to an id that counts from 1. With 4 columns, id 6 is column 1 of row 1, and
                // its neighbours are 1, 2, 3, 5, 7, 9, 10 and 11.
                const int around = y * columns + x + 1;
                // The insertion succeeds once for an id, which skips the swatch itself and leaves
                // a shared neighbour to the first colour that reaches it.
                if (taken.insert(around).second) atlas.Put(around, plain);
            }
        }
    }
}

// ".swatches": an unlit atlas of plain cells, each with a label or without.
class SwatchKind : public Kind {
public:
    void Bake(Job& job) const override {
        const Node& source = job.Yaml();
        source.AllowKeys({"columns", "cells"});
        // Put and the bleeding divide by this number, so zero has to stop here.
        if (source.Need("columns").Int() < 1) source["columns"].Fail("an atlas has at least one column");
        const int columns = source["columns"].Int();
        TileAtlas atlas(columns);
        std::vector<std::pair<int, Image>> painted;
        for (const Node& cell : source.Need("cells")) {
            cell.AllowKeys({"at", "color", "label"});
            const auto color = ReadColor(cell.Need("color"));
            Image swatch(tileSize, tileSize, color);
            const std::string label = cell["label"].String("");
            swatch.DrawLabel(label, (tileSize - Image::LabelWidth(label)) / 2, 5, white);
            for (const Node& id : cell.Need("at").Items()) {
                // Fails on an id outside the atlas, so the list below holds just ids that fit, as
                // the bleeding expects.
                atlas.Put(id, swatch);
                // The colour without its label, or the text would be repeated in the cells around.
                painted.emplace_back(id.Int(), Image(tileSize, tileSize, color));
            }
        }
        // Has to wait for the last swatch, since it must know which cells are empty.
        BleedIntoTheEmptyCellsAround(atlas, columns, painted);
        atlas.Store(job, false);
    }
};

REGISTER_KIND(ThemeKind, ".theme");
REGISTER_KIND(SwatchKind, ".swatches");

}  // namespace
}  // namespace bake

/*
 * Builds the lists of atlas ids and picks from them at random. Duplicates are kept throughout, as
 * they serve as weights, and -1 stands for having no tile.
 */
#include "level/tilesets/tile_mappings.h"

#include <algorithm>

#include "engine/base/random.h"
#include "level/grid/tile.h"

TileIDs TileIDs::Run(int first, int last) {
    TileIDs ids;
    // The last id is included, and the list is empty if last is less than first.
    for (int id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

TileIDs TileIDs::operator+(const TileIDs& more) const {
    TileIDs ids = *this;
    // Repeats are not merged: adding {355, 356} to a run that has them doubles their odds.
    ids.insert(ids.end(), more.begin(), more.end());
    return ids;
}

bool TileIDs::Has(int id) const { return std::find(begin(), end(), id) != end(); }

// The check keeps Pick from being called on an empty list.
int TileIDs::Draw() const { return empty() ? -1 : Random::Looks().Pick(*this); }

int PathTileSet::Draw(Tile::FloorType place) const {
    switch (place) {
        using enum Tile::FloorType;
        case Center: return pathTiles.Draw();
        case Top: return topPathTiles.Draw();
        case Bottom: return botPathTiles.Draw();
        case Left: return leftPathTiles.Draw();
        case Right: return rightPathTiles.Draw();
        case TopLeft: return topLeftPathTile.Draw();
        case TopRight: return topRightPathTile.Draw();
        case BottomLeft: return botLeftPathTile.Draw();
        case BottomRight: return botRightPathTile.Draw();
        // Inner corners are single ids, so nothing is drawn for them.
        case TopLeftCorner: return topLeftCornerPathTile;
        case TopRightCorner: return topRightCornerPathTile;
        case BotLeftCorner: return botLeftCornerPathTile;
        case BotRightCorner: return botRightCornerPathTile;
        default: return -1;
    }
}

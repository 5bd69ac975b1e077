// Bakes each room into a TMX map, a template and a record of the room database.

#include "bake/kit/kind.h"
#include "bake/objects/templates.h"
#include "bake/rooms/room_source.h"
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/room/room_stub.h"

namespace bake {
namespace {

constexpr int tilePixels = 16;

// A square atlas as a map names it.
struct TileSetDocument {
    const char* name;
    int columns;
    // The ID in a map of the atlas's first tile; the others follow in order. In a map, 0 means no
    // tile.
    int firstID;

    // `tiles` is ready-made XML placed before the closing tag. The image is square: 8 columns of
    // 16 pixels give a side of 128.
    std::string Xml(const std::string& tiles) const {
        return Format(R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="{0}" tilewidth="{1}" tileheight="{1}" tilecount="{2}" columns="{3}">
 <image source="../../Textures/TileSets/{0}.png" width="{4}" height="{4}"/>
{5}</tileset>
)",
                      name, tilePixels, columns * columns, columns, columns * tilePixels, tiles);
    }
    std::string Reference() const {
        return Format(" <tileset firstgid=\"{}\" source=\"../../TileSets/{}.tsx\"/>\n", firstID, name);
    }
    std::string Path() const { return Format("Data/TileSets/{}.tsx", name); }
};

// The markers' 8 x 8 tiles take the IDs 1 to 64, so the background starts at 65. A change to the
// columns of the first moves the start of the second.
constexpr TileSetDocument markers{"MetaDataTileSet", 8, 1}, background{"CastleBaseTileSet", 32, 65};

// The first row of markers holds the eight doorway marks, and the second begins with the four terrains.
int MarkerID(Tile::ConnectionType connection) { return static_cast<int>(connection); }
// A terrain of value 1 gets ID 9, the first tile of the second row.
int MarkerID(Tile::TerrainType terrain) { return markers.columns + static_cast<int>(terrain); }

template <class E>
std::string MarkerProperties() {
    std::string xml;
    for (E value : EnumValues<E>()) {
        if (value == E::None) continue;
        // Tiles count from 0 inside a tile set but from `firstID` in a map. Subtracting 1 is right
        // because the markers start at 1.
        xml += Format(" <tile id=\"{}\"><properties><property name=\"{}\" value=\"{}\"/></properties></tile>\n",
                      MarkerID(value) - 1, ClassNameOf(typeid(E)), value);
    }
    return xml;
}

// `field` picks the part of the tile to write, and its type E picks the matching MarkerID. A cell
// without a tile becomes 0.
template <class E>
std::string LayerXml(int id, const char* name, const TileGrid& tiles, E Tile::*field) {
    std::vector<std::string> lines;
    for (int row = 0; row < tiles.RowCount(); ++row) {
        std::vector<std::string> ids;
        for (int col = 0; col < tiles.ColCount(); ++col)
            ids.push_back(std::to_string(tiles(row, col) ? MarkerID(tiles(row, col)->*field) : 0));
        lines.push_back(Join(ids, ","));
    }
    // The CSV data is one list across all rows, so each row but the last must end with a comma.
    return Format(
        " <layer id=\"{}\" name=\"{}\" width=\"{}\" height=\"{}\">\n  <data encoding=\"csv\">\n{}\n</data>\n "
        "</layer>\n",
        id, name, tiles.ColCount(), tiles.RowCount(), Join(lines, ",\n"));
}

// Both layers hold marker IDs; the background atlas is only referenced. A third layer would need
// `nextlayerid` raised.
std::string MapXml(const TileGrid& tiles) {
    return Format(R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="{0}" height="{1}" tilewidth="{2}" tileheight="{2}" infinite="0" nextlayerid="3" nextobjectid="1">
{3}{4}{5}{6}</map>
)",
                  tiles.ColCount(), tiles.RowCount(), tilePixels, markers.Reference(), background.Reference(),
                  LayerXml(1, "Terrain", tiles, &Tile::terrain), LayerXml(2, "Connections", tiles, &Tile::connection));
}

class RoomsKind : public Kind {
    // Rooms may build on rooms of other files, and they share one database, so they cannot be
    // baked file by file.
    bool BakesTogether() const override { return true; }

    void Bake(Job& job) const override {
        std::string database;
        for (const RoomSource& room : RoomSource::All(job)) {
            job.AddFile(room.MapPath(), MapXml(room.Tiles()));
            job.AddObjectTree("Templates/Rooms/" + room.Name() + ".template",
                              BakeTree(job, room.TemplateSource(), room.Name()));
            // A standalone room still gets its map and template, but no record in the database.
            // The separator follows each record, the last included.
            if (!room.IsStandalone()) database += Format("{}{}\n", room.Stub().ToData().Json(), RoomStub::separator);
        }
        job.AddFile("Data/Rooms/RoomDB.json", database);
        // Connections come before terrains, which lists the tiles by rising ID.
        job.AddFile(markers.Path(),
                    markers.Xml(MarkerProperties<Tile::ConnectionType>() + MarkerProperties<Tile::TerrainType>()));
        job.AddFile(background.Path(), background.Xml(""));
    }
};

REGISTER_KIND(RoomsKind, ".rooms");

}  // namespace
}  // namespace bake

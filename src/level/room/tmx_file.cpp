/*
 * Parses a TMX document into a TileMap. MapReader first notes the tile sets and the two layers,
 * then checks that nothing needed is absent, and only then applies terrain and after it
 * connections, which are set on the tiles that the terrain has made. Whatever is wrong with the
 * document is thrown as MapError up to ParseData, which logs it with the path, so a caller gets a
 * whole map or none.
 */
#include "level/room/tmx_file.h"

#include <map>
#include <pugixml.hpp>

#include "core/assets/asset_lookup.h"
#include "core/util/collections.h"
#include "engine/base/log.h"
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/tilesets/tile_set.h"

namespace {

// A type of its own, so that ParseData catches faults of the document and lets other exceptions
// pass.
struct MapError : std::runtime_error {
    using runtime_error::runtime_error;
};

void ParseXml(pugi::xml_document& document, const std::string& text) {
    // pugixml parses its own copy of the buffer, so the nodes do not depend on `text` afterwards.
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result) throw MapError(result.description());
}

int WholeNumber(std::string_view text, std::string_view what) {
    const std::optional<int> number = ParseInt(text);
    return number ? *number : throw MapError(Format("{} \"{}\" is no whole number", what, Trim(text)));
}

// pugixml gives empty text for an attribute or element that is absent, so that is reported like a
// malformed number.
int IntAttribute(pugi::xml_node element, const char* name) {
    return WholeNumber(element.attribute(name).value(), name);
}

// By its name or its number.
template <class E>
E EnumMember(std::string_view text) {
    // Text that reads as a number is cast and not tried as a name. The cast accepts any number, so
    // membership is tested afterwards: in an enum of 0 to 8, "12" would be turned away there.
    const std::optional<int> number = ParseInt(text);
    const std::optional<E> member = number ? static_cast<E>(*number) : ParseEnum<E>(text);
    if (!member || !Contains(EnumValues<E>(), *member))
        throw MapError(Format("\"{}\" is no {}", text, ClassNameOf(typeid(E))));
    return *member;
}

// One reading of one document. Throws MapError.
class MapReader {
public:
    // Good for one document: the noted nodes point into `document`, and the finished map is moved
    // out at the end.
    TileMap Read(const std::string& text) {
        ParseXml(document, text);
        for (pugi::xml_node child : document.document_element()) {
            const std::string_view kind = child.name(), name = child.attribute("name").value();
            if (kind == "tileset") ParseTileSetData(child);
            // If several layers share a name, the last one counts.
            if (kind == "layer" && name == "Terrain") terrainLayer = child;
            if (kind == "layer" && name == "Connections") connectionsLayer = child;
        }
        // Must come before the layers are parsed, since ParseLayer reads metaFirstID without
        // testing it.
        CheckLayersAndTileSets();
        ParseLayer(terrainLayer, &MapReader::ParseTerrainLayer);
        ParseLayer(connectionsLayer, &MapReader::ParseConnectionsLayer);
        return std::move(*tileMap);
    }

private:
    void ParseTileSetData(pugi::xml_node element) {
        // Read before `element` may be replaced below: the first number stands in the map, not in
        // an external tile set's file.
        const int firstID = IntAttribute(element, "firstgid");
        // Declared out here because `element` may point into it until the end of the method.
        pugi::xml_document external;
        if (!element.attribute("name")) {
            const std::string_view source = element.attribute("source").value();
            // Keeps the file name alone: "../Sets/Walls.tsx" is looked up as
            // "Assets/Data/TileSets/Walls.tsx". Without a slash, rfind gives npos, which wraps to
            // 0 when 1 is added, so the whole source is kept.
            const std::string path = Format("{}{}", TMXFile::TSXPath, source.substr(source.rfind('/') + 1));
            const std::optional<std::string> text = AssetLookup::GetText(path);
            ParseXml(external, text ? *text : throw MapError("there is no " + path));
            element = external.child("tileset");
        }
        const std::string name = element.attribute("name").value();
        CheckImage(name, element.child("image"));
        if (name == TMXFile::metaDataSetName) {
            metaFirstID = firstID;
            ParseTileProperties(element);
        } else {
            hasBackgroundSet = true;
        }
    }

    // An unknown tile set, or an image without a readable size, ends the reading. A size that
    // differs from the loaded one is merely logged, and a set without a material is not compared.
    static void CheckImage(const std::string& name, pugi::xml_node image) {
        const TileSet* tileSet = TileSet::GetTileSet(name);
        if (!tileSet) throw MapError(Format("there is no tile set \"{}\"", name));
        const int width = IntAttribute(image, "width"), height = IntAttribute(image, "height");
        if (!tileSet->material || (width == tileSet->imageWidth && height == tileSet->imageHeight)) return;
        Log::Warning(
            "Warning: TileSet image width and height from TMX file does not match with loaded material resource\n"
            "Resource: {0} ({1}x{2})\nTMX Image: {0} ({3}x{4})",
            name, tileSet->imageWidth, tileSet->imageHeight, width, height);
    }

    void ParseTileProperties(pugi::xml_node element) {
        // A later metadata set replaces an earlier one entirely, as it does metaFirstID, so places
        // from two sets never mix.
        metaData.clear();
        for (pugi::xml_node tile : element.children("tile")) {
            const std::optional<int> id = ParseInt(tile.attribute("id").value());
            if (!id || *id < 0) continue;
            for (pugi::xml_node property : tile.child("properties").children("property")) {
                const std::string_view name = property.attribute("name").value();
                const std::string_view value = property.attribute("value").value();
                // An entry is made only for a tile with one of these properties; a tile with both
                // has them in the same entry.
                if (name == "TerrainType") metaData[*id].terrain = EnumMember<Tile::TerrainType>(value);
                if (name == "ConnectionType") metaData[*id].connection = EnumMember<Tile::ConnectionType>(value);
            }
        }
    }

    void CheckLayersAndTileSets() const {
        if (!terrainLayer || !connectionsLayer)
            throw MapError("Background layer or Connections layer not found in TMX file! Aborting import");
        if (!metaFirstID) throw MapError("MetaDataTileSet not found in TMX file! Aborting import");
        if (!hasBackgroundSet) {
            throw MapError(
                "Only 1 TileSet found! Must have at least the MetaDataTileSet and a main TileSet to use on the "
                "Background layer. Aborting import");
        }
    }

    void ParseLayer(pugi::xml_node layer, void (MapReader::*apply)(int, int, const TileSetMetaData&)) {
        const int width = IntAttribute(layer, "width"), height = IntAttribute(layer, "height");
        const std::vector<std::string> ids = Split(layer.child_value("data"), ",");
        // Multiplied in 64 bits, as 70000 by 70000 would overflow an int. Since there must be as
        // many ids as tiles, the loop below never reads past the list; surplus ids are ignored.
        if (width < 0 || height < 0 || std::ssize(ids) < static_cast<int64_t>(width) * height)
            throw MapError("a layer has fewer tiles than its size says");
        // The terrain layer comes first and sets the map's size, which the connections must then
        // match.
        if (!tileMap) tileMap.emplace(height, width);
        if (height != tileMap->RowCount() || width != tileMap->ColCount()) throw MapError("the layers differ in size");
        for (int index = 0; index < width * height; ++index) {
            // Tiles run row by row: in a map 10 wide, index 23 is row 2, column 3. If the metadata
            // set begins at 101, the number 103 is its place 2. An empty cell, 0, becomes -101 and
            // finds nothing, as places below 0 are never stored.
            const int64_t id = static_cast<int64_t>(WholeNumber(ids[index], "the tile")) - *metaFirstID;
            if (const auto found = metaData.find(id); found != metaData.end())
                (this->*apply)(index / width, index % width, found->second);
        }
    }

    void ParseTerrainLayer(int row, int col, const TileSetMetaData& meaning) {
        // A marker without terrain adds no tile, so the cell stays as it was.
        if (meaning.terrain != Tile::TerrainType::None) tileMap->GetOrAdd(row, col).terrain = meaning.terrain;
    }

    void ParseConnectionsLayer(int row, int col, const TileSetMetaData& meaning) {
        if (meaning.connection == Tile::ConnectionType::None) return;
        if (!tileMap->IsValidTile(row, col)) {
            Log::Warning("Warning: Connection detected on a tile without previously defined terrain");
            // Without a tile here, Find below would have nothing to set the connection on. The new
            // one takes the terrain that the connection's own marker names.
            tileMap->Set(row, col, Tile::Make(meaning.terrain));
        }
        tileMap->Find(row, col)->connection = meaning.connection;
    }

    pugi::xml_document document;
    pugi::xml_node terrainLayer, connectionsLayer;
    std::optional<int> metaFirstID;
    std::map<int64_t, TileSetMetaData> metaData;  // By place in the set, from 0.
    bool hasBackgroundSet = false;
    std::optional<TileGrid> tileMap;
};

}  // namespace

// "Rooms/Cave" becomes "Assets/Rooms/Cave.xml". An absent file is logged here and leaves TMXData
// empty, so ParseData then fails without a second message.
TMXFile::TMXFile(std::string_view fileName)
    : path(Format("{}{}{}", Contains(fileName, TMXPath) ? "" : TMXPath, fileName,
                  fileName.ends_with(".xml") ? "" : ".xml")) {
    TMXData = AssetLookup::GetText(path);
    if (!TMXData) Log::Error("Unable to load TMX file at: {}", path);
}

std::optional<TileMap> TMXFile::GetTileMap(std::string_view tmxFilePath) {
    TMXFile file(tmxFilePath);
    return file.ParseData() ? std::optional(std::move(file.tileMap)) : std::nullopt;
}

bool TMXFile::ParseData() {
    if (!TMXData) return false;
    try {
        // Assigned only once Read has returned, so a failed reading leaves tileMap as it was.
        tileMap = MapReader().Read(*TMXData);
        return true;
    } catch (const MapError& error) {
        Log::Error("{} ({})", error.what(), path);
        return false;
    }
}

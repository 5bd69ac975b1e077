#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "level/grid/tile_grid.h"

// Reads a room's map from a tile-map editor's TMX document: the CSV layers "Terrain" and "Connections", painted with
// the tiles of "MetaDataTileSet", whose properties "TerrainType" and "ConnectionType" say what each stands for.
class TMXFile {
public:
    static constexpr std::string_view TMXPath = "Assets/", TSXPath = "Assets/Data/TileSets/";
    static constexpr std::string_view metaDataSetName = "MetaDataTileSet";

    // "Assets/" and ".xml" are added where they are missing.
    explicit TMXFile(std::string_view fileName);
    static std::optional<TileMap> GetTileMap(std::string_view tmxFilePath);

    // Fills tileMap. A document that cannot be read is logged, and gives false.
    bool ParseData();

    std::optional<std::string> TMXData;
    TileMap tileMap;

private:
    std::string path;
};

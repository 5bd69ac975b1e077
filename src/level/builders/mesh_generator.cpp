/*
 * Turns the quads and tile set names that a grid holds for each tile layer into meshes on child
 * objects. Each layer goes through GenerateMesh, which finds or makes the layer's object and its
 * renderer, then fills in materials and quads from layerVertexData. That data must therefore be
 * ready beforehand; only the SubFloor layer has its vertices built again here. Renderers are
 * reused, so a second run replaces what they show.
 */
#include "level/builders/mesh_generator.h"

#include "core/grid_types.h"
#include "engine/base/log.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "level/builders/containers.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/tilesets/tile_set.h"

struct Material;

namespace {

// The wall tops south of a floor thin out towards it, so that those who stand behind them still show.
constexpr float nearWallTopOpacity = 0.66f;

bool FadesUpwards(Tile::OverlayType overlay) {
    using enum Tile::OverlayType;
    return overlay == BottomWall || overlay == TopRightWall || overlay == TopLeftWall;
}

// A layer without a case here sorts under its own enum name, so renaming a TileLayer value also
// changes the sorting layer that its mesh asks for.
std::string SortingLayerOf(TileLayer layer) {
    switch (layer) {
        case TileLayer::Floor: return "Default";
        case TileLayer::Pit: return "SubFloor";
        case TileLayer::Debug: return "UI";
        default: return EnumName(layer);
    }
}

Rect Flipped(Rect uv, const TileLayerData& data) {
    // The area stays the same but is read from the other side: x 0.25 with width 0.25 becomes x
    // 0.5 with width -0.25.
    if (data.flipX) uv = {uv.x + uv.width, uv.y, -uv.width, uv.height};
    if (data.flipY) uv = {uv.x, uv.y + uv.height, uv.width, -uv.height};
    return uv;
}

}  // namespace

void MeshGenerator::GenerateMeshes(TileGrid& tileGrid, SceneObject& parentTrans, const std::string& forceTileSet,
                                   bool createChildContainer) {
    SceneObject& container = createChildContainer ? ContainerIn(parentTrans, "Meshes") : parentTrans;
    for (TileLayer layer : EnumValues<TileLayer>()) GenerateMesh(tileGrid, container, layer, forceTileSet);
}

void MeshGenerator::GenerateMeshes(TileGrid& tileGrid, SceneObject& parentTrans, size_t first, size_t end) {
    SceneObject& container = ContainerIn(parentTrans, "Meshes");
    // The end is cut to the number of layers, so a caller can go on in equal batches without
    // working out the last one. No tile set is forced here.
    for (size_t layer = first; layer < std::min(end, tileLayerCount); ++layer)
        GenerateMesh(tileGrid, container, static_cast<TileLayer>(layer), {});
}

void MeshGenerator::GenerateMesh(TileGrid& tileGrid, SceneObject& container, TileLayer layer,
                                 const std::string& forceTileSet) {
    // Choosing the floor's tiles has only just put the underlay of its paths there.
    if (layer == TileLayer::SubFloor) tileGrid.InitVertices(layer, forceTileSet);
    CreateLayerMesh(tileGrid, layer, CreateLayerMeshObj(layer, container));
}

MeshRenderer& MeshGenerator::CreateLayerMeshObj(TileLayer layer, SceneObject& parentTrans) {
    SceneObject& object = ContainerIn(parentTrans, EnumName(layer));
    if (layer == TileLayer::Pit) object.SetLayer("Pit");
    MeshRenderer& renderer = *object.GetOrAdd<MeshRenderer>();
    renderer.SetSortingLayer(SortingLayerOf(layer));
    return renderer;
}

void MeshGenerator::CreateLayerMesh(const TileGrid& tileGrid, TileLayer layer, MeshRenderer& renderer) {
    const LayerVertexData& data = tileGrid.layerVertexData.at(static_cast<size_t>(layer));
    std::vector<const TileSet*> tileSets;
    // The renderer may come from an earlier build, whose materials would otherwise shift the
    // indices of the new ones.
    renderer.materials.clear();
    for (const std::string& name : data.tileSetNames) {
        const TileSet* tileSet = tileSets.emplace_back(TileSet::GetTileSet(name));
        if (!tileSet) Log::Error("There is no tile set \"{}\"", name);
        // A missing tile set still takes a place, here and in `tileSets`, because a quad's
        // `subMesh` is an index into both lists. Skipping it would give the quads of later sets
        // the wrong material. Its own quads are left out below.
        renderer.materials.push_back(tileSet ? tileSet->material : nullptr);
    }

    std::vector<Mesh::Tile> quads;
    quads.reserve(data.quads.size());
    for (const auto [cell, subMesh] : data.quads) {
        const TileSet* tileSet = tileSets[subMesh];
        if (!tileSet) continue;
        Tile& tile = *tileGrid.Find(cell);
        const Vec2 position = tileSet->GetTilePositionInGrid(tile, layer, cell.x, cell.y, tileGrid);
        quads.push_back(
            {.area = CellArea(cell),
             .uv = Flipped(tileSet->GetUVFromTilePosition(position), std::as_const(tile).layers[layer]),
             .subMesh = subMesh,
             .topOpacity = layer == TileLayer::Overlay && FadesUpwards(tile.overlay) ? nearWallTopOpacity : 1});
    }
    // The renderer gets a new mesh even when there are no quads, so a layer that has become empty
    // stops showing its old tiles.
    renderer.mesh = std::make_shared<Mesh>(std::move(quads));
}

#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <utility>

#include "engine/render/texture.h"

REGISTER_COMPONENT(MeshRenderer);

namespace {

constexpr float chunkSide = 16;

// The sub-mesh, then the row and column of chunks that a tile's corner lies in.
struct ChunkKey {
    explicit ChunkKey(const Mesh::Tile& tile)
        : subMesh(tile.subMesh),
          row(Math::FloorToInt(tile.area.y / chunkSide)),
          col(Math::FloorToInt(tile.area.x / chunkSide)) {}
    auto operator<=>(const ChunkKey&) const = default;

    int subMesh, row, col;
};

// Whole texels keep a tile's pixels even, whatever inset its coordinates were given.
Rect ToTexels(const Rect& uv, Vec2 textureSize) {
    const auto texel = [&](float u, float v) {
        return Vec2(Math::Round(u * textureSize.x), Math::Round((1 - v) * textureSize.y));
    };
    return Rect::FromCorners(texel(uv.x, uv.Max().y), texel(uv.Max().x, uv.y));
}

Quad FadingQuad(const FlatPose& pose, const Mesh::Tile& tile, const Rect& texels, Color bottom) {
    const Color top = bottom.WithAlpha(bottom.a * tile.topOpacity);
    const Vec2 low = tile.area.Min(), high = tile.area.Max();
    return {{{pose.Apply(low), {texels.x, texels.Max().y}, bottom},
             {pose.Apply(Vec2(high.x, low.y)), texels.Max(), bottom},
             {pose.Apply(high), {texels.Max().x, texels.y}, top},
             {pose.Apply(Vec2(low.x, high.y)), texels.Min(), top}}};
}

}  // namespace

Mesh::Mesh(std::vector<Tile> givenTiles) : tiles(std::move(givenTiles)), drawOrder(tiles.size()), texels(tiles.size()) {
    // Each tile's key is worked out once. Tiles of one key keep the order they were given in.
    std::vector<std::pair<ChunkKey, uint32_t>> keyed;
    keyed.reserve(tiles.size());
    for (uint32_t i = 0; i < tiles.size(); ++i) keyed.emplace_back(ChunkKey(tiles[i]), i);
    std::ranges::sort(keyed);

    for (uint32_t i = 0; i < keyed.size(); ++i) {
        drawOrder[i] = keyed[i].second;
        const Tile& tile = tiles[drawOrder[i]];
        if (i == 0 || keyed[i].first != keyed[i - 1].first) chunks.push_back({tile.area, tile.subMesh, i, 0});
        chunks.back().bounds = Enclose(chunks.back().bounds, tile.area);
        ++chunks.back().count;
        bounds = i == 0 ? tile.area : Enclose(bounds, tile.area);
        subMeshCount = tile.subMesh + 1;
    }
}

void MeshRenderer::Bind(Fields& f) {
    Renderer::Bind(f);
    f("materials", materials)("color", color);
}

Rect MeshRenderer::Bounds() const { return WorldPose().Apply(mesh ? mesh->Bounds() : Rect()); }

void MeshRenderer::Draw(DrawList& list) {
    if (!mesh) return;
    FlatPose pose = WorldPose();
    pose.origin = list.Snap(pose.origin);
    // A chunk that lies well inside the view shows every one of its tiles, which lie within its bounds, and they need
    // not be placed one by one to learn it. The margin dwarfs what rounding the bounds can do.
    const Rect& view = list.View();
    const Rect wellInside = Grown(view, -1);

    for (const Mesh::Chunk& chunk : mesh->chunks) {
        const Rect placed = pose.Apply(chunk.bounds);
        if (!placed.Overlaps(view)) continue;
        const bool allSeen = placed.x >= wellInside.x && placed.y >= wellInside.y &&
                             placed.Max().x <= wellInside.Max().x && placed.Max().y <= wellInside.Max().y;
        const auto subMesh = static_cast<size_t>(chunk.subMesh);
        const Material& shading = subMesh < materials.size() && materials[subMesh] ? *materials[subMesh] : material;
        const Texture& texture = shading.texture ? *shading.texture : Texture::White();
        list.SetBrush(texture, shading);
        const Vec2 textureSize = texture.Size();
        if (chunk.texelsFor.x != textureSize.x || chunk.texelsFor.y != textureSize.y) {
            for (uint32_t i = chunk.first; i < chunk.first + chunk.count; ++i)
                mesh->texels[i] = ToTexels(mesh->tiles[mesh->drawOrder[i]].uv, textureSize);
            chunk.texelsFor = textureSize;
        }
        for (uint32_t i = chunk.first; i < chunk.first + chunk.count; ++i) {
            const Mesh::Tile& tile = mesh->tiles[mesh->drawOrder[i]];
            if (!allSeen && !pose.Apply(tile.area).Overlaps(view)) continue;
            const Rect& texels = mesh->texels[i];
            if (tile.topOpacity == 1) {
                list.AddRect(pose, tile.area, texels, tile.color * color);
            } else {
                list.AddQuad(FadingQuad(pose, tile, texels, tile.color * color));
            }
        }
    }
}

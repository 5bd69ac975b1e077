#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "engine/render/texture.h"

REGISTER_COMPONENT(MeshRenderer);

namespace {

constexpr float chunkSide = 16;

auto ChunkKey(const Mesh::Tile& tile) {
    return std::tuple(tile.subMesh, Math::FloorToInt(tile.area.y / chunkSide),
                      Math::FloorToInt(tile.area.x / chunkSide));
}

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
    std::iota(drawOrder.begin(), drawOrder.end(), 0u);
    std::stable_sort(drawOrder.begin(), drawOrder.end(),
                     [&](uint32_t a, uint32_t b) { return ChunkKey(tiles[a]) < ChunkKey(tiles[b]); });

    for (uint32_t i = 0; i < drawOrder.size(); ++i) {
        const Tile& tile = tiles[drawOrder[i]];
        if (i == 0 || ChunkKey(tile) != ChunkKey(tiles[drawOrder[i - 1]]))
            chunks.push_back({tile.area, tile.subMesh, i, 0});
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

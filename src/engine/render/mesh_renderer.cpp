#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/texture.h"

REGISTER_COMPONENT(MeshRenderer);

namespace {

constexpr float chunkSide = 16;

// The sub-mesh, then the row and column of chunks that a tile's corner lies in.
struct ChunkKey {
    ChunkKey() = default;
    ChunkKey(int subMesh, int row, int col) : subMesh(subMesh), row(row), col(col) {}
    explicit ChunkKey(const Mesh::Tile& tile)
        : ChunkKey(tile.subMesh, Math::FloorToInt(tile.area.y / chunkSide), Math::FloorToInt(tile.area.x / chunkSide)) {
    }
    auto operator<=>(const ChunkKey&) const = default;

    int subMesh = 0, row = 0, col = 0;
};

using KeyedTile = std::pair<ChunkKey, uint32_t>;

// Into the order of their keys, and of their places among those of one key. A large mesh's chunks lie in a few rows
// and columns, so its tiles are counted into a line of every key from the least to the most, unless that line would be
// far longer than the list.
void SortByChunk(std::vector<KeyedTile>& keyed) {
    constexpr size_t fewTiles = 64;
    if (keyed.size() < fewTiles) {
        std::ranges::sort(keyed);
        return;
    }
    ChunkKey low = keyed.front().first, high = low;
    for (const auto& [key, index] : keyed) {
        low = {std::min(low.subMesh, key.subMesh), std::min(low.row, key.row), std::min(low.col, key.col)};
        high = {std::max(high.subMesh, key.subMesh), std::max(high.row, key.row), std::max(high.col, key.col)};
    }
    const auto span = [](int least, int most) { return int64_t{most} - least + 1; };
    const int64_t rows = span(low.row, high.row), cols = span(low.col, high.col);
    const auto count = static_cast<int64_t>(keyed.size());
    if (rows > count || cols > count || span(low.subMesh, high.subMesh) * rows * cols > 4 * count + 256) {
        std::ranges::sort(keyed);
        return;
    }
    const auto place = [&](const ChunkKey& key) {
        return static_cast<size_t>(((int64_t{key.subMesh} - low.subMesh) * rows + (int64_t{key.row} - low.row)) * cols +
                                   (int64_t{key.col} - low.col));
    };
    std::vector<uint32_t> starts(place(high) + 2);
    for (const KeyedTile& tile : keyed) ++starts[place(tile.first) + 1];
    for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    std::vector<KeyedTile> sorted(keyed.size());
    for (const KeyedTile& tile : keyed) sorted[starts[place(tile.first)]++] = tile;
    keyed = std::move(sorted);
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
    areas.reserve(tiles.size());
    colors.reserve(tiles.size());
    // Each tile's key is worked out once. Tiles of one key keep the order they were given in.
    std::vector<KeyedTile> keyed;
    keyed.reserve(tiles.size());
    for (uint32_t i = 0; i < tiles.size(); ++i) keyed.emplace_back(ChunkKey(tiles[i]), i);
    SortByChunk(keyed);

    for (uint32_t i = 0; i < keyed.size(); ++i) {
        drawOrder[i] = keyed[i].second;
        const Tile& tile = tiles[drawOrder[i]];
        if (i == 0 || keyed[i].first != keyed[i - 1].first) chunks.push_back({tile.area, tile.subMesh, i, 0, false});
        chunks.back().bounds = Enclose(chunks.back().bounds, tile.area);
        ++chunks.back().count;
        chunks.back().fades |= tile.topOpacity != 1;
        areas.push_back(tile.area);
        colors.push_back(tile.color);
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
        if (allSeen && !chunk.fades) {
            list.AddRects(pose, {&mesh->areas[chunk.first], chunk.count}, &mesh->texels[chunk.first],
                          &mesh->colors[chunk.first], color);
            continue;
        }
        // The tiles in view that do not fade are written a run at a time, as AddRect would write them one by one.
        uint32_t run = chunk.first;
        const auto writeRun = [&](uint32_t end) {
            if (end > run)
                list.AddRects(pose, {&mesh->areas[run], end - run}, &mesh->texels[run], &mesh->colors[run], color);
        };
        const uint32_t end = chunk.first + chunk.count;
        for (uint32_t i = chunk.first; i < end; ++i) {
            const Mesh::Tile& tile = mesh->tiles[mesh->drawOrder[i]];
            const bool seen = allSeen || pose.Apply(tile.area).Overlaps(view);
            if (seen && tile.topOpacity == 1) continue;
            writeRun(i);
            run = i + 1;
            if (seen) list.AddQuad(FadingQuad(pose, tile, mesh->texels[i], tile.color * color));
        }
        writeRun(end);
    }
}

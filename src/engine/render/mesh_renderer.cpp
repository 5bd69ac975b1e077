#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/flat_pose.h"
#include "engine/render/material.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

REGISTER_COMPONENT(MeshRenderer);

namespace {

constexpr float chunkSide = 16;
// A chunk is drawn as a picture of its tiles where the surface has the art's own pixels.
constexpr float artPixelsPerUnit = Sprite::defaultPixelsPerUnit;
constexpr int pictureSide = static_cast<int>(chunkSide * artPixelsPerUnit);
// How long a chunk's picture is kept once it is out of view, in frames.
constexpr uint32_t pictureKeptFrames = 60;

bool White(Color color) { return color.r == 1 && color.g == 1 && color.b == 1 && color.a == 1; }

// As many white tints as a chunk's rectangles need.
std::vector<Color> whites;

bool OnArtGrid(float value) { return value * artPixelsPerUnit == std::floor(value * artPixelsPerUnit); }

// Whether a material draws a picture of tiles as it draws the tiles: lit or not, and no more.
bool DrawsPicturesAsTiles(const Material& material) {
    return !material.additive && !material.masked && !material.givesWay && !material.palette &&
           material.flashAmount <= 0 && material.outlineColor.a <= 0 && material.outlineColor2.a <= 0 &&
           material.dissolveAmount <= 0 && material.fillPercentage >= 1 && !material.fillInverted && !material.ringOnly;
}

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

Quad FadingQuad(const FlatPose& pose, const Rect& area, float topOpacity, const Rect& texels, Color bottom) {
    const Color top = bottom.WithAlpha(bottom.a * topOpacity);
    const Vec2 low = area.Min(), high = area.Max();
    return {{{pose.Apply(low), {texels.x, texels.Max().y}, bottom},
             {pose.Apply(Vec2(high.x, low.y)), texels.Max(), bottom},
             {pose.Apply(high), {texels.Max().x, texels.y}, top},
             {pose.Apply(Vec2(low.x, high.y)), texels.Min(), top}}};
}

// Where rectangles of a mesh lie against a view, told in the mesh's own space by four comparisons each, for a pose
// that neither turns nor skews it. What lies within a margin of an edge is left to be placed and tested as drawing
// always did, so that each answer is the one that placing the rectangle gives. The margin is many times what rounding
// can move a placed edge by, however far from the world's origin.
class LocalView {
public:
    enum class Verdict : uint8_t { Outside, Overlaps, Near };

    static std::optional<LocalView> For(const FlatPose& pose, const Rect& view, const Rect& wellInside,
                                        const Mesh& mesh) {
        const float across = pose.right.x, up = pose.up.y;
        if (pose.right.y != 0 || pose.up.x != 0 || !(std::abs(across) > 0) || !(std::abs(up) > 0) ||
            !std::isfinite(across) || !std::isfinite(up) || !std::isfinite(pose.origin.x) ||
            !std::isfinite(pose.origin.y))
            return std::nullopt;
        const Rect& reach = mesh.Bounds();
        const float farthest =
            std::max({std::abs(reach.x), std::abs(reach.y), std::abs(reach.Max().x), std::abs(reach.Max().y)});
        const float scale = std::abs(pose.origin.x) + std::abs(pose.origin.y) +
                            (std::abs(across) + std::abs(up)) * farthest + std::abs(view.x) + std::abs(view.y) +
                            view.width + view.height;
        const float margin = 1.0f / 16 + scale / 65536;
        if (!std::isfinite(margin)) return std::nullopt;
        const auto toLocal = [&](const Rect& world) {
            const float x0 = (world.x - pose.origin.x) / across, x1 = (world.Max().x - pose.origin.x) / across;
            const float y0 = (world.y - pose.origin.y) / up, y1 = (world.Max().y - pose.origin.y) / up;
            return Edges{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
        };
        LocalView local;
        const Edges outer = toLocal(Grown(view, margin)), inner = toLocal(Grown(view, -margin));
        local.outer = Lanes{outer.left, outer.bottom, -outer.right, -outer.top};
        local.inner = Lanes{inner.left, inner.bottom, -inner.right, -inner.top};
        local.wellWithin = toLocal(Grown(wellInside, -margin));
        return local;
    }

    // Whether the placed area overlaps the view, if that is certain. An area lies outside if its right edge is at or
    // left of the outer view's left, its left edge at or right of its right, and so on; it overlaps if each edge lies
    // within the inner view's opposite edge. With the left and bottom edges turned round, each is four comparisons of
    // one kind, made at once without a branch.
    Verdict Of(const Rect& area) const {
        const Lanes corner{area.x, area.y, area.width, area.height};
        const Lanes ends = corner + __builtin_shufflevector(corner, corner, 2, 3, 0, 1);
        const Lanes edges = __builtin_shufflevector(ends, -corner, 0, 1, 4, 5);  // Right, top, -left, -bottom.
        const Mask beyond = edges <= outer, within = edges > inner;
        if ((beyond[0] | beyond[1] | beyond[2] | beyond[3]) != 0) return Verdict::Outside;
        return (within[0] & within[1] & within[2] & within[3]) != 0 ? Verdict::Overlaps : Verdict::Near;
    }
    // Whether it certainly lies well inside the view.
    bool WellWithin(const Rect& area) const {
        return area.x >= wellWithin.left && area.x + area.width <= wellWithin.right && area.y >= wellWithin.bottom &&
               area.y + area.height <= wellWithin.top;
    }

private:
    struct Edges {
        float left, bottom, right, top;
    };
    using Lanes = float __attribute__((vector_size(16)));
    using Mask = int32_t __attribute__((vector_size(16)));

    // The outer view's left and bottom edges, then its right and top turned round; the same of the inner view.
    Lanes outer, inner;
    Edges wellWithin;
};

}  // namespace

// A chunk's tiles painted once by the graphics device, unlit, on a picture of a chunk's side in the art's pixels whose
// top left corner is its bounds'. Lit as they were, its pixels show what the tiles show, in a few quads where the tiles
// took hundreds, each of whose pixels cost a software renderer more; the tiles are painted again only when the chunk
// comes back into view after a while.
struct Mesh::ChunkPicture {
    ChunkPicture(const Mesh& mesh, uint32_t chunk, const Texture& tiles, const Material& material)
        : mesh(&mesh), chunk(chunk), tiles(&tiles), tilesChanges(tiles.Changes()), material(material) {
        this->material.lit = false;
        const Rect& bounds = mesh.chunks[chunk].bounds;
        origin = {bounds.x, bounds.Max().y - chunkSide};
    }

    static void Paint(const void* source, int, DrawList& list) {
        const auto& picture = *static_cast<const ChunkPicture*>(source);
        const Mesh& mesh = *picture.mesh;
        const Chunk& chunk = mesh.chunks[picture.chunk];
        list.SetBrush(*picture.tiles, picture.material);
        const FlatPose toPixels{picture.origin * -artPixelsPerUnit, {artPixelsPerUnit, 0}, {0, artPixelsPerUnit}};
        list.AddRects(toPixels, {&mesh.areas[chunk.first], chunk.count}, &mesh.texels[chunk.first],
                      &mesh.colors[chunk.first], Color::White);
    }

    const Mesh* mesh;
    uint32_t chunk;
    const Texture* tiles;
    uint32_t tilesChanges;  // Of the tiles' pixels when it was made.
    Material material;
    Vec2 origin;  // Its bottom left corner, in the mesh's space.
    Texture texture{pictureSide, pictureSide, Texture::Painter{&Paint, this}};
    uint32_t lastShown = 0;
};

Mesh::Mesh(std::vector<Tile> tiles) : drawOrder(tiles.size()), texels(tiles.size()) {
    uvs.reserve(tiles.size());
    areas.reserve(tiles.size());
    colors.reserve(tiles.size());
    if (std::ranges::any_of(tiles, [](const Tile& tile) { return tile.topOpacity != 1; }))
        topOpacities.reserve(tiles.size());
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
        uvs.push_back(tile.uv);
        areas.push_back(tile.area);
        colors.push_back(tile.color);
        if (topOpacities.capacity() > 0) topOpacities.push_back(tile.topOpacity);
        plainAreas &= std::isfinite(tile.area.x) && std::isfinite(tile.area.y) && std::isfinite(tile.area.width) &&
                      std::isfinite(tile.area.height) && tile.area.width >= 0 && tile.area.height >= 0;
        bounds = i == 0 ? tile.area : Enclose(bounds, tile.area);
        subMeshCount = tile.subMesh + 1;
    }
    for (Chunk& chunk : chunks) CoverWithRectangles(chunk);
}

void Mesh::CoverWithRectangles(Chunk& chunk) {
    // A chunk of a few tiles is not worth a picture's memory.
    constexpr uint32_t fewestTiles = 32;
    const Rect& reach = chunk.bounds;
    if (chunk.fades || chunk.count < fewestTiles || reach.width > chunkSide || reach.height > chunkSide) return;
    // The cells of whole units that the tiles cover, by row from the bounds' bottom.
    std::array<uint32_t, static_cast<size_t>(chunkSide)> rows{};
    const auto whole = [](float value) { return value == std::floor(value); };
    if (!whole(reach.x) || !whole(reach.y)) return;
    for (uint32_t i = chunk.first; i < chunk.first + chunk.count; ++i) {
        const Rect& area = areas[i];
        if (!White(colors[i]) || !whole(area.x) || !whole(area.y) || !whole(area.width) || !whole(area.height) ||
            area.width <= 0 || area.height <= 0)
            return;
        const auto column = static_cast<int>(area.x - reach.x), row = static_cast<int>(area.y - reach.y);
        const auto width = static_cast<int>(area.width), height = static_cast<int>(area.height);
        for (int k = row; k < row + height; ++k) rows[static_cast<size_t>(k)] |= ((1u << width) - 1) << column;
    }
    // Runs of covered cells along each row, each grown upwards over the rows above that have the same run.
    chunk.firstCover = static_cast<uint32_t>(coverAreas.size());
    const auto height = static_cast<int>(reach.height);
    for (int row = 0; row < height; ++row) {
        for (uint32_t cells = rows[static_cast<size_t>(row)]; cells != 0;) {
            const int begin = std::countr_zero(cells), length = std::countr_one(cells >> begin);
            const uint32_t run = ((1u << length) - 1) << begin;
            cells &= ~run;
            int top = row + 1;
            while (top < height && (rows[static_cast<size_t>(top)] & run) == run) {
                rows[static_cast<size_t>(top)] &= ~run;
                ++top;
            }
            const Rect area{reach.x + static_cast<float>(begin), reach.y + static_cast<float>(row),
                            static_cast<float>(length), static_cast<float>(top - row)};
            coverAreas.push_back(area);
            coverTexels.push_back({(area.x - reach.x) * artPixelsPerUnit,
                                   (reach.Max().y - area.Max().y) * artPixelsPerUnit, area.width * artPixelsPerUnit,
                                   area.height * artPixelsPerUnit});
        }
    }
    chunk.coverCount = static_cast<uint32_t>(coverAreas.size()) - chunk.firstCover;
}

std::vector<Mesh::Tile> Mesh::Tiles() const {
    std::vector<Tile> tiles(drawOrder.size());
    for (const Chunk& chunk : chunks) {
        for (uint32_t i = chunk.first; i < chunk.first + chunk.count; ++i)
            tiles[drawOrder[i]] = {areas[i], uvs[i], colors[i], chunk.subMesh, chunk.fades ? topOpacities[i] : 1};
    }
    return tiles;
}

void MeshRenderer::Bind(Fields& f) {
    Renderer::Bind(f);
    f("materials", materials)("color", color);
}

Rect MeshRenderer::Bounds() const { return WorldPose().Apply(mesh ? mesh->Bounds() : Rect()); }

// What drawing a mesh works out once for a frame, and its steps for each chunk. The steps for a chunk and a tile are
// made in line: as calls, each of a floor's chunks and tiles in view cost half as much again.
struct MeshRenderer::Drawing {
    enum class Seen : uint8_t { None, Partly, Wholly };

    [[gnu::always_inline]] Drawing(const MeshRenderer& renderer, DrawList& list)
        : renderer(renderer), mesh(*renderer.mesh), list(list), pose(renderer.WorldPose()), view(list.View()) {
        pose.origin = list.Snap(pose.origin);
        // Most chunks of a floor lie far outside the view, and most tiles of those across its edges, which their own
        // space tells at once: only what lies near an edge is placed to learn it.
        local = mesh.plainAreas ? LocalView::For(pose, view, wellInside, mesh) : std::nullopt;
        // Where the surface has the art's own pixels, on their grid, a chunk that can be is drawn as a picture of its
        // tiles.
        paints = Texture::DeviceIsLive() && list.PixelsPerUnit() == artPixelsPerUnit && OnArtGrid(view.x) &&
                 OnArtGrid(view.y) && OnArtGrid(pose.origin.x) && OnArtGrid(pose.origin.y) && pose.right.x == 1 &&
                 pose.right.y == 0 && pose.up.x == 0 && pose.up.y == 1 && White(renderer.color) &&
                 !renderer.material.givesWay;
    }

    [[gnu::always_inline]] void Draw(const Mesh::Chunk& chunk) {
        const Seen seen = SeenOf(chunk);
        if (seen == Seen::None) return;
        const auto subMesh = static_cast<size_t>(chunk.subMesh);
        const std::vector<const Material*>& materials = renderer.materials;
        const Material& shading =
            subMesh < materials.size() && materials[subMesh] ? *materials[subMesh] : renderer.material;
        const Texture& texture = shading.texture ? *shading.texture : Texture::White();
        FitTexels(chunk, texture.Size());
        if (paints && chunk.coverCount > 0 && DrawsPicturesAsTiles(shading))
            return DrawPicture(chunk, texture, shading);
        list.SetBrush(texture, shading);
        DrawTiles(chunk, seen == Seen::Wholly);
    }

    [[gnu::always_inline]] Seen SeenOf(const Mesh::Chunk& chunk) const {
        if (local && local->Of(chunk.bounds) == LocalView::Verdict::Outside) return Seen::None;
        if (local && local->WellWithin(chunk.bounds)) return Seen::Wholly;
        const Rect placed = pose.Apply(chunk.bounds);
        if (!placed.Overlaps(view)) return Seen::None;
        const bool wholly = placed.x >= wellInside.x && placed.y >= wellInside.y &&
                            placed.Max().x <= wellInside.Max().x && placed.Max().y <= wellInside.Max().y;
        return wholly ? Seen::Wholly : Seen::Partly;
    }

    [[gnu::always_inline]] bool SeesTile(uint32_t i) const {
        const Rect& area = mesh.areas[i];
        if (local) {
            const LocalView::Verdict verdict = local->Of(area);
            if (verdict != LocalView::Verdict::Near) return verdict == LocalView::Verdict::Overlaps;
        }
        return pose.Apply(area).Overlaps(view);
    }

    // The texels of the chunk's tiles, worked out again for a texture of another size.
    [[gnu::always_inline]] void FitTexels(const Mesh::Chunk& chunk, Vec2 textureSize) const {
        if (chunk.texelsFor.x == textureSize.x && chunk.texelsFor.y == textureSize.y) return;
        for (uint32_t i = chunk.first; i < chunk.first + chunk.count; ++i)
            mesh.texels[i] = ToTexels(mesh.uvs[i], textureSize);
        chunk.texelsFor = textureSize;
        chunk.picture.reset();
    }

    // Of what is drawn under the material, the picture holds the tiles' own pixels alone.
    void DrawPicture(const Mesh::Chunk& chunk, const Texture& texture, const Material& shading) const {
        if (chunk.picture && (chunk.picture->tiles != &texture || chunk.picture->tilesChanges != texture.Changes()))
            chunk.picture.reset();
        if (!chunk.picture) {
            const auto index = static_cast<uint32_t>(&chunk - mesh.chunks.data());
            chunk.picture = std::make_shared<Mesh::ChunkPicture>(mesh, index, texture, shading);
            if (std::ranges::find(mesh.pictured, index) == mesh.pictured.end()) mesh.pictured.push_back(index);
        }
        chunk.picture->lastShown = frame;
        list.SetBrush(chunk.picture->texture, shading);
        if (whites.size() < chunk.coverCount) whites.resize(chunk.coverCount, Color::White);
        list.AddRects(pose, {&mesh.coverAreas[chunk.firstCover], chunk.coverCount}, &mesh.coverTexels[chunk.firstCover],
                      whites.data(), renderer.color);
    }

    // The tiles in view that do not fade are written a run at a time, as AddRect would write them one by one.
    [[gnu::always_inline]] void DrawTiles(const Mesh::Chunk& chunk, bool allSeen) const {
        const Color color = renderer.color;
        if (allSeen && !chunk.fades) {
            list.AddRects(pose, {&mesh.areas[chunk.first], chunk.count}, &mesh.texels[chunk.first],
                          &mesh.colors[chunk.first], color);
            return;
        }
        uint32_t run = chunk.first;
        const auto writeRun = [&](uint32_t end) {
            if (end > run)
                list.AddRects(pose, {&mesh.areas[run], end - run}, &mesh.texels[run], &mesh.colors[run], color);
        };
        const uint32_t end = chunk.first + chunk.count;
        for (uint32_t i = chunk.first; i < end; ++i) {
            const bool seen = allSeen || SeesTile(i);
            // A chunk that does not fade has no tile that fades.
            if (seen && (!chunk.fades || mesh.topOpacities[i] == 1)) continue;
            writeRun(i);
            run = i + 1;
            if (seen) {
                list.AddQuad(
                    FadingQuad(pose, mesh.areas[i], mesh.topOpacities[i], mesh.texels[i], mesh.colors[i] * color));
            }
        }
        writeRun(end);
    }

    // Pictures long out of view go, so that only those near it hold memory.
    void LetGoOfPicturesOutOfView() const {
        std::erase_if(mesh.pictured, [&](uint32_t index) {
            const Mesh::Chunk& chunk = mesh.chunks[index];
            if (chunk.picture && frame - chunk.picture->lastShown <= pictureKeptFrames) return false;
            chunk.picture.reset();
            return true;
        });
    }

    const MeshRenderer& renderer;
    const Mesh& mesh;
    DrawList& list;
    FlatPose pose;
    const Rect& view;
    // A chunk that lies well inside the view shows every one of its tiles, which lie within its bounds, and they need
    // not be placed one by one to learn it. The margin dwarfs what rounding the bounds can do.
    const Rect wellInside = Grown(view, -1);
    std::optional<LocalView> local;
    bool paints = false;
    const uint32_t frame = RenderFrame::FrameBeingBuilt();
};

void MeshRenderer::Draw(DrawList& list) {
    if (!mesh) return;
    Drawing drawing(*this, list);
    for (const Mesh::Chunk& chunk : mesh->chunks) drawing.Draw(chunk);
    drawing.LetGoOfPicturesOutOfView();
}

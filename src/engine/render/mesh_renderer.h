#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/renderer.h"

class DrawList;
class Fields;
struct Material;

// Textured tiles in an object's local space, each belonging to a sub-mesh that has a material of its own.
class Mesh {
public:
    struct Tile {
        Rect area;
        Rect uv;  // 0 to 1 from the texture's bottom left; drawn to the nearest whole texel. A negative size mirrors.
        Color color{1, 1, 1, 1};
        int subMesh = 0;
        float topOpacity = 1;  // Below 1, the tile fades towards its top edge.
    };

    Mesh() = default;
    explicit Mesh(std::vector<Tile> tiles);
    // Its chunks' pictures are painted from its own tiles.
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // In the order given, as they were.
    std::vector<Tile> Tiles() const;
    int SubMeshCount() const { return subMeshCount; }
    const Rect& Bounds() const { return bounds; }

private:
    friend class MeshRenderer;

    struct ChunkPicture;
    // Neighbouring tiles of one sub-mesh, culled together: a range of `drawOrder`.
    struct Chunk {
        Rect bounds;
        int subMesh;
        uint32_t first;
        uint32_t count;
        bool fades;  // Some of its tiles fade towards their tops.
        // The size of the texture that its tiles' texels were worked out for, if any.
        mutable Vec2 texelsFor{-1, -1};
        // Where it may be drawn as a picture of its tiles, the rectangles that its tiles cover, of which it is drawn:
        // a range of `coverAreas`. It may where it is no more than a chunk's side across and its tiles are white and
        // lie on the grid of whole units, as a floor's do, and are many enough.
        uint32_t firstCover = 0;
        uint32_t coverCount = 0;
        mutable std::shared_ptr<ChunkPicture> picture;
    };
    // The rectangles that chunks drawn as pictures cover, and the texels of its picture that each shows.
    std::vector<Rect> coverAreas;
    std::vector<Rect> coverTexels;
    // Its chunks' pictures that have been painted, for them to be let go of once out of view.
    mutable std::vector<uint32_t> pictured;

    // Finds the rectangles that a chunk's tiles cover, if it may be drawn as a picture of them.
    void CoverWithRectangles(Chunk& chunk);

    // Where each tile was given, in the order of drawing: each list below is in that order. A mesh keeps its tiles'
    // values in these lists alone, rather than the tiles as well.
    std::vector<uint32_t> drawOrder;
    // The texels that each tile shows. A chunk works its own out again for a texture of another size.
    mutable std::vector<Rect> texels;
    std::vector<Rect> uvs;
    // Each tile's area and colour, so that a chunk's are drawn from lists of their own.
    std::vector<Rect> areas;
    std::vector<Color> colors;
    // Each tile's opacity at its top, where any tile fades; otherwise none.
    std::vector<float> topOpacities;
    std::vector<Chunk> chunks;
    Rect bounds;
    int subMeshCount = 0;
    // Every tile's area is finite and none has a negative size, so that a view can be told apart from it in this space.
    bool plainAreas = true;
};

// Shows a mesh. However large it is, only the tiles in view cost anything.
class MeshRenderer : public Renderer {
public:
    void Bind(Fields& f) override;
    Rect Bounds() const override;
    void Draw(DrawList& list) override;

    std::shared_ptr<const Mesh> mesh;
    // One for each sub-mesh. A sub-mesh without one uses the renderer's own material.
    std::vector<const Material*> materials;
    Color color{1, 1, 1, 1};

private:
    struct Drawing;
};

#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/vector.h"
#include "engine/physics/geometry/convex.h"
#include "engine/scene/layer.h"

// The pieces of every collider on some layers, filed once by the cells of a grid that they cover, for many questions
// about layers that stand still, as a floor's walls do while its walking map is made. It answers as Physics does, and
// files them anew whenever Physics::Changes says that anything on those layers has come, gone, moved or been
// reshaped. A question reads the few cells under it, where Physics walks a tree for each layer and group.
class StillLayers {
public:
    explicit StillLayers(LayerMask layers) : layers(layers) {}

    // As Physics::LineIsClear.
    bool LineIsClear(Vec2 from, Vec2 to);
    // Whether Physics::OverlapCircle finds nothing.
    bool CircleIsClear(Vec2 center, float radius);
    // Physics::Changes of the layers, once the pieces are filed as they stand.
    uint64_t Refresh();

private:
    struct Member {
        int piece;
        Extent bounds;  // Of the piece, kept beside it to spare a look elsewhere.
    };
    struct Cells {
        int fromX, fromY, toX, toY;
    };

    void File();
    Cells CellsOf(const Extent& extent) const;
    // Whether `test` holds for a piece filed in the cells that `extent` covers and `cellPasses` lets through, each
    // piece tried once.
    template <class CellPasses, class Test>
    bool Any(const Extent& extent, CellPasses cellPasses, Test test);

    LayerMask layers;
    uint64_t changes = 0;
    uint64_t settled = 0;  // PhysicsWorld::SettledChange when last filed or found to stand.
    bool filed = false;

    std::vector<Convex> pieces;
    Vec2 origin;
    Vec2 cellScale, cellSize;
    int columns = 0, rows = 0;
    std::vector<int> starts;      // Of each cell's members, and one past the last.
    std::vector<Member> members;  // Cell by cell.
    std::vector<uint32_t> lastVisit;
    uint32_t visit = 0;
};

/*
 * Turns a tile grid into physics objects: solid ground, wall faces, pits and the strips at
 * doorways. For the first three, tiles that pass a test are marked in a BoolGrid, TraceOutlines
 * turns the marks into closed lines, and Cover hands those to a polygon collider on a named child
 * object. Containers and colliders are looked up before they are made, so building again under the
 * same parent replaces the paths. Doorway strips are box triggers instead, and are made anew each
 * time.
 */
#include "level/builders/collider_generators.h"

#include "core/grid_types.h"
#include "core/util/object_tools.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "level/builders/cell_outlines.h"
#include "level/builders/containers.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/layout/layout_grids.h"
#include "level/room/room.h"
#include "rooms/portals/portal.h"

namespace {

constexpr int upperWallHeight = TileGrid::wallHeight - 1;
constexpr float pitDepth = 2;

std::vector<Outline> OutlinesOf(const TileGrid& grid, bool (Tile::*test)() const) {
    BoolGrid cells(grid.RowCount(), grid.ColCount());
    // If no tile passes the test, the bounds stay inverted, with `first` above `end`. The loops of
    // TraceOutlines then never start, and the result is an empty list.
    CellBounds bounds;
    grid.ForEachTile([&](const Tile& tile, int row, int col) {
        if (!(tile.*test)()) return;
        cells(row, col) = true;
        bounds.Add({row, col});
    });
    return TraceOutlines(cells, bounds.first, bounds.end);
}

SceneObject& Labelled(SceneObject& parent, const char* name, Layer layer, const char* tag) {
    SceneObject& object = ContainerIn(parent, name);
    object.SetLayer(layer);
    object.SetTag(tag);
    return object;
}

PolygonCollider& Cover(SceneObject& object, std::vector<Outline> outlines) {
    PolygonCollider& collider = *object.GetOrAdd<PolygonCollider>();
    collider.SetPaths(std::move(outlines));
    return collider;
}

void AddCheckpoint(SceneObject& container, IntVec2 firstCell, IntVec2 lastCell) {
    const Ref<SceneObject> strip = SceneObject::Create("Checkpoint", &container);
    strip->SetLocalPosition((CellCenter(firstCell) + CellCenter(lastCell)) / 2);
    strip->SetLayer("PlayerDetector");
    const Ref<BoxCollider> box = strip->Add<BoxCollider>();
    box->SetTrigger(true);
    // A cell's x is its row, while a size has its width first, so the two are swapped here. Cells
    // (2, 3) to (2, 5) give a box 3 wide and 1 high.
    box->SetSize(Vec2(IntVec2(lastCell.y - firstCell.y + 1, lastCell.x - firstCell.x + 1)));
    strip->Add<Checkpoint>();
}

}  // namespace

void WallGenerator::GenerateWalls(const TileGrid& tileGrid, SceneObject* parentTrans, bool createChildContainer) {
    SceneObject& parent = parentTrans ? *parentTrans : *SceneObject::Create("Walls");
    SceneObject& holder = createChildContainer ? ContainerIn(parent, "Colliders") : parent;
    if (!holder.Get<Body>()) holder.Add<Body>()->SetKind(Body::Kind::Static);
    GenerateWallColliders(tileGrid, holder);
    GenerateTopWallColliders(tileGrid, holder);
}

void WallGenerator::GenerateWallColliders(const TileGrid& tileGrid, SceneObject& parentTrans) {
    if (tileGrid.RowCount() == 0 && tileGrid.ColCount() == 0) return;
    const int first = -PaddingSize, bottom = tileGrid.RowCount() + PaddingSize,
              right = tileGrid.ColCount() + PaddingSize;
    std::vector<Outline> outlines = OutlinesOf(tileGrid, &Tile::IsVisibleTerrain);
    // The frame encloses the outlines of the open area, which thereby become holes in the solid
    // ground. With 10 rows, 20 columns and a padding of 4, it runs from row -4 to 14 and from
    // column -4 to 24.
    outlines.push_back({CellCorner({first, first}), CellCorner({first, right}), CellCorner({bottom, right}),
                        CellCorner({bottom, first})});
    Cover(Labelled(parentTrans, "WallColliders", "Wall", "Wall"), std::move(outlines));
}

void WallGenerator::GenerateTopWallColliders(const TileGrid& tileGrid, SceneObject& parentTrans) {
    // The extra rows make room for a face whose top tile lies in the grid's last row, since marks
    // go up to wallHeight - 1 rows further down.
    BoolGrid upper(tileGrid.RowCount() + wallHeight, tileGrid.ColCount()), lower = upper;
    CellBounds bounds;
    tileGrid.ForEachTile([&](const Tile& tile, int row, int col) {
        // Only the top tile of a vertical run of wall counts, and the whole face is marked down
        // from there. If wallHeight were 3, a face that starts at row 5 would mark rows 5 and 6 in
        // `upper` and row 7 in `lower`.
        if (!tile.IsWall() || tileGrid.Holds(row - 1, col, &Tile::IsWall)) return;
        for (int down = 0; down < wallHeight; ++down) (down < upperWallHeight ? upper : lower)(row + down, col) = true;
        bounds.Add({row, col});
        bounds.Add({row + wallHeight - 1, col});
    });
    SceneObject& faces = Labelled(parentTrans, "TopWallColliders", "Wall", "Wall");
    Cover(Labelled(faces, "UpperWalls", "Wall", "UpperWall"), TraceOutlines(upper, bounds.first, bounds.end));
    Cover(Labelled(faces, "LowerWalls", "LowerWall", ""), TraceOutlines(lower, bounds.first, bounds.end));
}

void PitGenerator::GeneratePits(const TileGrid& tileGrid, SceneObject& parentTrans) {
    const std::vector<Outline> outlines = OutlinesOf(tileGrid, &Tile::IsPit);
    SceneObject& pits = Labelled(ContainerIn(parentTrans, "Colliders"), "PitColliders", "Pit", "BottomlessPit");
    pits.SetPosition(Vec3(pits.Position(), pitDepth));
    Cover(pits, outlines).SetTrigger(true);
    Cover(Labelled(pits, "PreventFallPitCollider", "PreventFallPitCollider", "BottomlessPit"), outlines);
}

void CheckpointGenerator::GenerateCheckpoints(const TileGrid& tileGrid, SceneObject& parentTrans) {
    SceneObject& container = ContainerIn(ContainerIn(parentTrans, "Colliders"), "Checkpoints");
    // AddCheckpoint creates a new object at each call, so without this the strips of an earlier
    // build would pile up.
    DestroyChildren(container, true);
    tileGrid.ForEachTile([&](const Tile& tile, int row, int col) {
        if (tile.connection == Tile::ConnectionType::None) return;
        const auto isSameDoorway = [&](IntVec2 cell) {
            const Tile* other = tileGrid.Find(cell);
            return other && other->connection == tile.connection;
        };
        const IntVec2 first(row, col), along = LayoutGeneratorHelper::Along(SideOf(tile.connection));
        // A doorway several cells wide gets one strip, made at the cell with no equal neighbour
        // behind it. For columns 4 to 6, with `along` one column to the right, 5 and 6 return
        // here, and 4 walks on until `last` is 6.
        if (isSameDoorway(first - along)) return;
        IntVec2 last = first;
        while (isSameDoorway(last + along)) last = last + along;
        const IntVec2 outward = LayoutGeneratorHelper::Outward(SideOf(tile.connection));
        AddCheckpoint(container, first + outward, last + outward);
    });
}

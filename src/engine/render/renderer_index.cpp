#include "engine/render/renderer_index.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/render/renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"

namespace {

using Entry = RendererIndex::Entry;
using Group = Entry::Group;

// A renderer that has not changed for this many frames settles. A few are enough: filing it and taking it out again
// cost less than asking it in the frames between, and a floor's doves, which peck between two pictures of different
// sizes a third of a second or more apart, stayed asked in every frame while it took thirty.
constexpr uint32_t quietFrames = 6;
constexpr float cellSide = 8;
// One that spans more cells across than this stays restless: a few large ones cost less asked than filed many times.
constexpr int widestSpan = 4;

// A settled renderer in a cell, with its bounds as filed, so that a search passes over those beside the area without
// reading the renderers.
struct Filed {
    Renderer* renderer;
    Rect bounds;
};

// The settled renderers of one layer, by the cells that their bounds overlap.
struct Grid {
    std::unordered_map<uint64_t, std::vector<Filed>> cells;
    size_t settled = 0;
};

struct Index {
    std::vector<RendererIndex::Restless> asked, moving;
    std::array<Grid, Layer::MaxCount> grids;
    size_t settled = 0;
    // Counts the frames, to tell how long a renderer has been quiet.
    uint32_t frame = 1;
    // Counts the searches of the grid, so that a renderer filed in several cells is found once in each.
    uint32_t search = 0;

    std::vector<RendererIndex::Restless>& ListOf(Group group) { return group == Group::Asked ? asked : moving; }
};

// Never destroyed, as renderers may leave it while the program ends.
Index& TheIndex() {
    static auto& index = *new Index;
    return index;
}

uint64_t Key(int x, int y) { return uint64_t{static_cast<uint32_t>(x)} << 32 | static_cast<uint32_t>(y); }

}  // namespace

void RendererIndex::Join(Renderer& renderer) {
    Entry& entry = renderer.indexEntry;
    if (entry.group != Group::None) return;
    Index& index = TheIndex();
    entry.group = renderer.SaysWhenBoundsChange() ? Group::Moving : Group::Asked;
    entry.quietSince = index.frame;
    std::vector<Restless>& list = index.ListOf(entry.group);
    entry.slot = static_cast<uint32_t>(list.size());
    list.push_back({&renderer, &renderer.Object()});
}

void RendererIndex::Leave(Renderer& renderer) {
    Entry& entry = renderer.indexEntry;
    if (entry.group == Group::Settled) Unsettle(renderer);
    if (entry.group == Group::None) return;
    std::vector<Restless>& list = TheIndex().ListOf(entry.group);
    const Restless last = list.back();
    list[entry.slot] = last;
    last.renderer->indexEntry.slot = entry.slot;
    list.pop_back();
    entry.group = Group::None;
}

void RendererIndex::Disturb(Renderer& renderer) {
    Entry& entry = renderer.indexEntry;
    if (entry.group == Group::Settled) Unsettle(renderer);
    entry.quietSince = TheIndex().frame;
}

void RendererIndex::NextFrame() { ++TheIndex().frame; }

bool RendererIndex::Settles(Renderer& renderer) {
    Index& index = TheIndex();
    Entry& entry = renderer.indexEntry;
    if (entry.group != Group::Moving || index.frame - entry.quietSince < quietFrames) return false;
    // Asking for the bounds works out the pose, which says whether it still follows a physics step's motion.
    const Rect bounds = renderer.Bounds();
    Cells cells;
    if (renderer.PoseDrifts() || !Fits(bounds, cells)) return false;
    std::vector<Restless>& moving = index.moving;
    const Restless last = moving.back();
    moving[entry.slot] = last;
    last.renderer->indexEntry.slot = entry.slot;
    moving.pop_back();
    File(renderer, bounds, cells);
    return true;
}

bool RendererIndex::Fits(const Rect& bounds, Cells& cells) {
    const bool finite = std::isfinite(bounds.x) && std::isfinite(bounds.y) && std::isfinite(bounds.width) &&
                        std::isfinite(bounds.height);
    if (!finite || bounds.width > widestSpan * cellSide || bounds.height > widestSpan * cellSide) return false;
    cells = {Math::FloorToInt(bounds.x / cellSide), Math::FloorToInt(bounds.y / cellSide),
             Math::FloorToInt(bounds.Max().x / cellSide), Math::FloorToInt(bounds.Max().y / cellSide)};
    return true;
}

void RendererIndex::File(Renderer& renderer, const Rect& bounds, const Cells& cells) {
    Entry& entry = renderer.indexEntry;
    entry.group = Group::Settled;
    entry.bounds = bounds;
    entry.layer = renderer.Object().GetLayer();
    entry.lastSearch = 0;
    Index& index = TheIndex();
    Grid& grid = index.grids[static_cast<size_t>(entry.layer.Index())];
    for (int y = cells.minY; y <= cells.maxY; ++y) {
        for (int x = cells.minX; x <= cells.maxX; ++x) grid.cells[Key(x, y)].push_back({&renderer, bounds});
    }
    ++grid.settled;
    ++index.settled;
}

// Takes it out of the grid and back among the moving.
void RendererIndex::Unsettle(Renderer& renderer) {
    Entry& entry = renderer.indexEntry;
    Index& index = TheIndex();
    Grid& grid = index.grids[static_cast<size_t>(entry.layer.Index())];
    // The bounds were filed because they fit, and give the same cells again.
    Cells cells{};
    Fits(entry.bounds, cells);
    for (int y = cells.minY; y <= cells.maxY; ++y) {
        for (int x = cells.minX; x <= cells.maxX; ++x) {
            const auto cell = grid.cells.find(Key(x, y));
            std::vector<Filed>& filed = cell->second;
            *std::find_if(filed.begin(), filed.end(), [&](const Filed& one) { return one.renderer == &renderer; }) =
                filed.back();
            filed.pop_back();
            if (filed.empty()) grid.cells.erase(cell);
        }
    }
    --grid.settled;
    --index.settled;
    entry.group = Group::Moving;
    entry.slot = static_cast<uint32_t>(index.moving.size());
    index.moving.push_back({&renderer, &renderer.Object()});
}

const std::vector<RendererIndex::Restless>& RendererIndex::Asked() { return TheIndex().asked; }
const std::vector<RendererIndex::Restless>& RendererIndex::Moving() { return TheIndex().moving; }
size_t RendererIndex::SettledCount() { return TheIndex().settled; }

void RendererIndex::FindSettled(const Rect& area, LayerMask layers, std::vector<Renderer*>& found) {
    Index& index = TheIndex();
    if (index.settled == 0) return;
    const uint32_t search = ++index.search;
    const auto consider = [&](const Filed& filed) {
        if (!filed.bounds.Overlaps(area)) return;
        Entry& entry = filed.renderer->indexEntry;
        if (entry.lastSearch == search) return;
        entry.lastSearch = search;
        found.push_back(filed.renderer);
    };
    const int minX = Math::FloorToInt(area.x / cellSide), minY = Math::FloorToInt(area.y / cellSide);
    const int maxX = Math::FloorToInt(area.Max().x / cellSide), maxY = Math::FloorToInt(area.Max().y / cellSide);
    const int64_t areaCells = (int64_t{maxX} - minX + 1) * (int64_t{maxY} - minY + 1);
    for (int layer = 0; layer < Layer::MaxCount; ++layer) {
        const Grid& grid = index.grids[static_cast<size_t>(layer)];
        if (grid.settled == 0 || !(layers.Bits() >> layer & 1)) continue;
        // An area of more cells than are filed is cheaper to search filed cell by filed cell.
        if (areaCells > static_cast<int64_t>(grid.cells.size())) {
            for (const auto& [key, filed] : grid.cells) {
                for (const Filed& one : filed) consider(one);
            }
            continue;
        }
        for (int y = minY; y <= maxY; ++y) {
            for (int x = minX; x <= maxX; ++x) {
                const auto cell = grid.cells.find(Key(x, y));
                if (cell == grid.cells.end()) continue;
                for (const Filed& one : cell->second) consider(one);
            }
        }
    }
}

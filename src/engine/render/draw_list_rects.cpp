// How the draw list takes rectangles: one alone, clipped or whole, and runs of them, a mesh's tiles or a row of
// poses, placed four at a time; the steps that they share with sprites' quads are in draw_list_placement.h, where the
// compiler keeps them in the loops (docs/performance.md#drawing-the-frame).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_list_placement.h"

namespace {

using Shading = DrawList::Shading;

// Where each rectangle of `areas` at `pose`, or each of `poses` with its area snapped, starts its upright entry, and
// whether it stands so, as PlaceHeads tells of quads.
void PlaceRectHeads(const FlatPose& pose, const Rect* areas, size_t count, UprightHead* head, int32_t* upright) {
    size_t i = 0;
    for (; i + 4 <= count; i += 4) PlaceFourRects(pose, areas + i, head + i, upright + i);
    for (; i < count; ++i) {
        const Vec2 first = pose.Apply(areas[i].Min());
        const Vec2 across = pose.right * areas[i].width, upward = pose.up * areas[i].height;
        head[i] = {first, {across.x, upward.y}};
        upright[i] = StandsUpright(first, across, upward) ? -1 : 0;
    }
}

void PlaceSnappedHeads(std::span<const FlatPose> poses, const Rect& area, Vec2 viewLow, float scale, UprightHead* head,
                       int32_t* upright) {
    const size_t count = poses.size();
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
        PlaceFourSnapped(PosesOf(poses.data() + i), area, viewLow, scale, head + i, upright + i);
    for (; i < count; ++i) {
        const FlatPose& pose = poses[i];
        const Vec2 origin = pose.origin + SnapOf(pose.origin, pose.right, pose.up, area, viewLow, scale);
        const Vec2 first = FlatPose{origin, pose.right, pose.up}.Apply(area.Min());
        const Vec2 across = pose.right * area.width, upward = pose.up * area.height;
        head[i] = {first, {across.x, upward.y}};
        upright[i] = StandsUpright(first, across, upward) ? -1 : 0;
    }
}

}  // namespace

void DrawList::AddRect(const FlatPose& pose, const Rect& area, const Rect& texels, Color color, Stripes stripes) {
    if (!clip) return AddWholeRect(pose, area, texels, color, stripes);
    const Rect placed = pose.Apply(area);
    if (placed.width <= 0 || placed.height <= 0 || !placed.Overlaps(*clip)) return;
    if (std::abs(pose.right.y) > 1e-4f * std::abs(pose.right.x))
        return AddWholeRect(pose, area, texels, color, stripes);

    const FlatPose inverse{
        {-pose.origin.x / pose.right.x, -pose.origin.y / pose.up.y}, {1 / pose.right.x, 0}, {0, 1 / pose.up.y}};
    const Rect part = Intersection(area, inverse.Apply(*clip));
    const Vec2 rate(texels.width / area.width, texels.height / area.height);
    const Vec2 topLeft = texels.Min() + Vec2(part.x - area.x, area.Max().y - part.Max().y) * rate;
    AddWholeRect(pose, part, Rect::FromCorners(topLeft, topLeft + part.Size() * rate), color, stripes);
}

void DrawList::AddRects(const FlatPose& pose, std::span<const Rect> areas, const Rect* texels, const Color* colors,
                        Color tint) {
    const size_t count = areas.size();
    if (clip) {
        for (size_t i = 0; i < count; ++i) AddRect(pose, areas[i], texels[i], colors[i] * tint);
        return;
    }
    if (count == 0) return;
    MakeRoom(count);
    if (!batchChosen) ChooseBatch();
    batches.back().quadCount += static_cast<uint32_t>(count);
    std::fill_n(looks.data() + quadCount, count, BrushLook());
    // What is worked out for each rectangle before it is written, each step several rectangles at a time: where an
    // upright one's entry starts and whether it stands so, its texels in whole numbers and whether they are, and its
    // colour in the vertices' form. A mesh's chunk of tiles comes in one run.
    static std::vector<UprightHead> heads;
    static std::vector<int32_t> uprights, wholes;
    static std::vector<Texels16> wholeTexels;
    static std::vector<std::array<uint16_t, 4>> fixedColors;
    if (heads.size() < count) {
        heads.resize(count), uprights.resize(count), wholes.resize(count);
        wholeTexels.resize(count), fixedColors.resize(count);
    }
    const Rect* const area = areas.data();
    UprightHead* const head = heads.data();
    int32_t* const upright = uprights.data();
    int32_t* const whole = wholes.data();
    Texels16* const texels16 = wholeTexels.data();
    std::array<uint16_t, 4>* const tints = fixedColors.data();
    PlaceRectHeads(pose, area, count, head, upright);
    for (size_t i = 0; i < count; ++i) whole[i] = ToWholeTexels(texels[i], texels16[i]);
    for (size_t i = 0; i < count; ++i) tints[i] = ToFixed(colors[i] * tint);

    EntryTexel* const entry = entries.data();
    Block* const block = blocks.data();
    size_t end = entryEnd;
    for (size_t i = 0; i < count; ++i) {
        const size_t quad = quadCount + i;
        Block& run = block[quad / blockQuads];
        const auto place = static_cast<uint32_t>(quad % blockQuads);
        if (place == 0) run = {static_cast<uint32_t>(end), 0};
        if (whole[i] & upright[i]) {
            PutUpright(entry + end, head[i], texels16[i], tints[i]);
            end += 2;
        } else {
            const Entry written{pose.Apply(area[i].Min()), pose.right * area[i].width,
                                pose.up * area[i].height,  texels[i].Min(),
                                texels[i].Max(),           tints[i]};
            std::memcpy(entry + end, &written, sizeof(written));
            run.turned |= 1u << place;
            end += 3;
        }
    }
    entryEnd = end;
    quadCount += count;
}

void DrawList::AddSnappedRects(std::span<const FlatPose> poses, const Rect& area, const Rect& texels,
                               const Color* colors) {
    const size_t count = poses.size();
    if (clip) {
        for (size_t i = 0; i < count; ++i) {
            FlatPose pose = poses[i];
            const Vec2 corner = pose.Apply(area.Min());
            pose.origin += Snap(corner) - corner;
            AddRect(pose, area, texels, colors[i]);
        }
        return;
    }
    if (count == 0) return;
    MakeRoom(count);
    if (!batchChosen) ChooseBatch();
    batches.back().quadCount += static_cast<uint32_t>(count);
    std::fill_n(looks.data() + quadCount, count, BrushLook());
    // Placed, snapped and told upright four at a time, and their colours put in the vertices' form in a loop of their
    // own, as AddSpritesOf does; the loop that writes the entries then mostly copies them. Only one run of rectangles
    // is added at a time.
    static std::vector<UprightHead> heads;
    static std::vector<int32_t> uprights;
    if (heads.size() < count) heads.resize(count), uprights.resize(count);
    if (tints.size() < count) tints.resize(count);
    UprightHead* const head = heads.data();
    int32_t* const upright = uprights.data();
    PlaceSnappedHeads(poses, area, view.Min(), pixelsPerUnit, head, upright);
    FixColors(colors, count, tints.data());

    // The texels are told whole once for all.
    Texels16 wholeTexels;
    const bool whole = ToWholeTexels(texels, wholeTexels) != 0;
    const Vec2 texelsLow = texels.Min(), texelsHigh = texels.Max();
    const std::array<uint16_t, 4>* const tint = tints.data();
    EntryTexel* const entry = entries.data();
    Block* const block = blocks.data();
    size_t end = entryEnd;
    for (size_t i = 0; i < count; ++i) {
        const size_t quad = quadCount + i;
        Block& run = block[quad / blockQuads];
        const auto place = static_cast<uint32_t>(quad % blockQuads);
        if (place == 0) run = {static_cast<uint32_t>(end), 0};
        if (whole && upright[i]) {
            PutUpright(entry + end, head[i], wholeTexels, tint[i]);
            end += 2;
        } else {
            const FlatPose& pose = poses[i];
            const Entry written{head[i].corner, pose.right * area.width, pose.up * area.height, texelsLow, texelsHigh,
                                tint[i]};
            std::memcpy(entry + end, &written, sizeof(written));
            run.turned |= 1u << place;
            end += 3;
        }
    }
    entryEnd = end;
    quadCount += count;
}

[[gnu::always_inline]] void DrawList::AddWholeRect(const FlatPose& pose, const Rect& area, const Rect& texels,
                                                   Color color, Stripes stripes) {
    // Taken first, so that none of the sums has to be kept aside while it is made.
    const size_t quad = OpenQuad();
    if (stripes == Stripes::None || brush.shading != Shading::Plain || brush.palette) {
        looks[quad] = BrushLook();
    } else {
        Style striped = brush.style;
        striped.stripes = stripes;
        looks[quad] = AddLook(striped);
        batches.back().hasStripes = true;
    }
    WriteQuad(quad, pose.Apply(area.Min()), pose.right * area.width, pose.up * area.height, texels, true,
              ToFixed(color));
}

#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/flat_pose.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

REGISTER_COMPONENT(Image);

namespace {

float UnitsPerTexel(const Sprite& sprite) { return Sprite::defaultPixelsPerUnit / sprite.PixelsPerUnit(); }

// A stretch of one axis of the rectangle, and the texels that it shows.
struct Span {
    float from, to;
    float texelFrom, texelTo;
};

// One axis of an image. Texels count in the same direction as units.
struct Axis {
    float start, length;
    float texels, borderLow, borderHigh;
    float showFrom, showTo;

    template <class Visit>
    void ForSpans(float unitsPerTexel, bool tiled, Visit visit) const {
        const auto show = [&](Span span) {
            const float from = std::max(span.from, showFrom), to = std::min(span.to, showTo);
            if (from >= to) return;
            const float rate = (span.texelTo - span.texelFrom) / (span.to - span.from);
            visit(Span{from, to, span.texelFrom + (from - span.from) * rate, span.texelFrom + (to - span.from) * rate});
        };
        // In a rectangle too small for them, the borders shrink.
        const float scale = std::min(unitsPerTexel, length / std::max(borderLow + borderHigh, 1.0f));
        const float middleFrom = start + borderLow * scale, middleTo = start + length - borderHigh * scale;
        const float middleTexels = texels - borderLow - borderHigh;
        show({start, middleFrom, 0, borderLow});
        if (tiled && middleTexels > 0) {
            for (float at = middleFrom; at < middleTo; at += middleTexels * unitsPerTexel) {
                const float count = std::min(middleTexels, (middleTo - at) / unitsPerTexel);
                show({at, at + count * unitsPerTexel, borderLow, borderLow + count});
            }
        } else {
            show({middleFrom, middleTo, borderLow, texels - borderHigh});
        }
        show({middleTo, start + length, texels - borderHigh, texels});
    }
};

bool Within(const Span& span, const float (&texels)[2]) {
    return span.texelFrom >= texels[0] && span.texelTo <= texels[1];
}

// Leaves out of a span the texels from `texels[0]` to `texels[1]` where they take in one of its ends; false if none
// are left. Where a texel is not a whole number of pixels, a pixel's centre may lie on the border of two, and which
// of them it shows would turn on how the quad's corners round: the span is then left whole.
bool CutOut(Span& span, const float (&texels)[2], float pixelsPerUnit) {
    if (Within(span, texels)) return false;
    const float unitsPerTexel = (span.to - span.from) / (span.texelTo - span.texelFrom);
    const float pixelsPerTexel = std::abs(unitsPerTexel * pixelsPerUnit);
    if (pixelsPerTexel < 0.999f || std::abs(pixelsPerTexel - std::round(pixelsPerTexel)) > 0.001f) return true;
    if (texels[0] <= span.texelFrom && texels[1] > span.texelFrom) {
        span.from += (texels[1] - span.texelFrom) * unitsPerTexel;
        span.texelFrom = texels[1];
    } else if (texels[1] >= span.texelTo && texels[0] < span.texelTo) {
        span.to -= (span.texelTo - texels[0]) * unitsPerTexel;
        span.texelTo = texels[0];
    }
    return true;
}

// Whether a piece of a sliced sprite lies within one of the pieces between its corners that are one colour along
// their length, and which way it is striped then: one of the left or the right edge by columns, of the top or the
// bottom by rows. A striped quad takes a draw of its own, which costs a driver that paints in software more than
// reading the picture under a few thousand pixels: only a piece of more pixels than this is striped.
DrawList::Stripes StripesOf(const Sprite& sprite, const Span& x, const Span& y, float pixelsPerArea) {
    using enum DrawList::Stripes;
    constexpr float fewestPixels = 8192;
    if (sprite.EdgeStripes() == std::array<uint8_t, 4>{} ||
        (x.to - x.from) * (y.to - y.from) * pixelsPerArea < fewestPixels)
        return None;
    const Sprite::Border& border = sprite.GetBorder();
    const auto& counts = sprite.EdgeStripes();
    const float width = sprite.Region().width, height = sprite.Region().height;
    const auto fits = [](uint8_t count, const Span& across) {
        return count > 0 && count <= DrawList::mostStripes &&
               across.texelTo - across.texelFrom <= DrawList::widestStriped;
    };
    const bool betweenColumns = x.texelFrom >= border.left && x.texelTo <= width - border.right;
    const bool betweenRows = y.texelFrom >= border.bottom && y.texelTo <= height - border.top;
    if (betweenRows && x.texelTo <= border.left && fits(counts[0], x)) return Columns;
    if (betweenRows && x.texelFrom >= width - border.right && fits(counts[2], x)) return Columns;
    if (betweenColumns && y.texelFrom >= height - border.top && fits(counts[1], y)) return Rows;
    if (betweenColumns && y.texelTo <= border.bottom && fits(counts[3], y)) return Rows;
    return None;
}

// Moves an upright image by less than a pixel so that its corner lies on one, which keeps its texels even.
FlatPose OnPixelGrid(const DrawList& list, FlatPose pose, const Rect& area) {
    if (pose.right.y != 0) return pose;
    const Vec2 corner = pose.Apply(area.Min());
    const Vec2 tieBreak = Vec2::One * (0.02f / list.PixelsPerUnit());
    pose.origin += list.Snap(corner + tieBreak) - corner;
    return pose;
}

Rect Letterboxed(const Rect& area, Vec2 shape) {
    return Rect::FromCenter(area.Center(), shape * std::min(area.width / shape.x, area.height / shape.y));
}

// The whole sprite with room around it for the material's outline.
void AddOutlined(DrawList& list, const FlatPose& pose, const Rect& area, const Rect& region, Color color) {
    const Rect texels = Grown(region, DrawList::outlineMargin);
    const Vec2 texelSize(area.width / region.width, area.height / region.height);
    list.AddRect(pose, Rect::FromCenter(area.Center(), texels.Size() * texelSize), texels, color);
}

}  // namespace

void Image::Bind(Fields& f) {
    Graphic::Bind(f);
    f("sprite", sprite)("solid", solid)("keepAspect", keepAspect)("tiled", tiled)("fill", fill)("fillAmount",
                                                                                                fillAmount);
}

void Image::Awake() {
    const Ref<Layout> layout = Get<Layout>();
    if (layout && layout->Size() == Vec2::Zero && layout->GetAnchor().min == layout->GetAnchor().max) SetNativeSize();
}

Vec2 Image::NativeSize() const { return sprite ? sprite->PixelSize() * UnitsPerTexel(*sprite) : Vec2::Zero; }

void Image::SetNativeSize() {
    if (sprite) GetLayout().Resize(NativeSize());
}

Rect Image::FilledPart(const Rect& area) const {
    const Vec2 empty = area.Size() * (1 - FillAmount());
    switch (fill) {
        case Fill::right: return Margins{.right = empty.x}.Shrink(area);
        case Fill::left: return Margins{.left = empty.x}.Shrink(area);
        case Fill::up: return Margins{.top = empty.y}.Shrink(area);
        case Fill::down: return Margins{.bottom = empty.y}.Shrink(area);
        default: return area;
    }
}

Material Image::Shading() const {
    Material shading = material;
    if (outlineColor.a > 0) shading.outlineColor = outlineColor;
    if (fill == Fill::clockwise || fill == Fill::counterClockwise) {
        shading.fillInverted = fill == Fill::counterClockwise;
        shading.fillPercentage = shading.fillInverted ? 1 - FillAmount() : FillAmount();
    }
    return shading;
}

void Image::Draw(DrawList& list, const FlatPose& exactPose, const Rect& fullArea, Color tint) {
    const Sprite* shown = stateSprite ? stateSprite : sprite;
    if (fullArea.width <= 0 || fullArea.height <= 0 || (!shown && !solid)) return;
    const Rect area = shown && keepAspect ? Letterboxed(fullArea, shown->PixelSize()) : fullArea;
    const FlatPose pose = OnPixelGrid(list, exactPose, area);
    const Rect filled = FilledPart(area);
    const Material shading = Shading();
    if (!shown) {
        list.SetBrush(Texture::White(), shading);
        return list.AddRect(pose, filled, {0, 0, 1, 1}, color * tint);
    }

    list.SetBrush(*shown, shading);
    if (list.BrushShowsNothing()) return;
    const Rect& region = shown->Region();
    const Sprite::Border& border = shown->GetBorder();
    const bool isOnePiece = !tiled && FillAmount() == 1 && border.left + border.top + border.right + border.bottom == 0;
    if (isOnePiece && shading.outlineColor.a + shading.outlineColor2.a > 0) {
        return AddOutlined(list, pose, area, region, color * tint);
    }
    const Axis across{area.x, area.width, region.width, border.left, border.right, filled.x, filled.Max().x};
    const Axis upwards{area.y, area.height, region.height, border.bottom, border.top, filled.y, filled.Max().y};
    // A hollow sprite's clear middle may reach into its border: of a piece within its columns, the rows that it spans
    // show nothing, and of one within its rows, the columns. Drawing those leaves every pixel as it was.
    const Sprite::Border clear = shown->ClearMiddle();
    const bool hollow = shown->IsHollow(), upright = pose.right.y == 0 && pose.up.x == 0;
    // A turned image's spans are left whole.
    const float pixelsAcross = upright ? pose.right.x * list.PixelsPerUnit() : 0;
    const float pixelsUp = upright ? pose.up.y * list.PixelsPerUnit() : 0;
    const float clearAcross[]{clear.left, region.width - clear.right},
        clearUp[]{clear.bottom, region.height - clear.top};
    const float pixelsPerArea =
        std::abs(pose.right.x * pose.up.y - pose.right.y * pose.up.x) * list.PixelsPerUnit() * list.PixelsPerUnit();
    upwards.ForSpans(UnitsPerTexel(*shown), tiled, [&](Span y) {
        across.ForSpans(UnitsPerTexel(*shown), tiled, [&](Span x) {
            Span rows = y;
            if (hollow && Within(x, clearAcross) && !CutOut(rows, clearUp, pixelsUp)) return;
            if (hollow && Within(rows, clearUp) && !CutOut(x, clearAcross, pixelsAcross)) return;
            const Rect texels = Rect::FromCorners({region.x + x.texelFrom, region.Max().y - rows.texelTo},
                                                  {region.x + x.texelTo, region.Max().y - rows.texelFrom});
            list.AddRect(pose, Rect::FromCorners({x.from, rows.from}, {x.to, rows.to}), texels, color * tint,
                         StripesOf(*shown, x, rows, pixelsPerArea));
        });
    });
}

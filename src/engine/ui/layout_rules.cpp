/*
 * Arranges an object's children in a grid or a line, or sizes the object to its text, by setting
 * anchors, sizes and positions on Layouts. Each Apply works out the size that is needed and
 * compares it with the present one, with a hundredth of a unit as tolerance. When a fitting grid
 * or stack has to resize, it returns before it places any child, so children are only placed by an
 * Apply that finds the size already right.
 */
#include "engine/ui/layout_rules.h"

#include <algorithm>

#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"

REGISTER_COMPONENT(GridLayout);
REGISTER_COMPONENT(StackLayout);
REGISTER_COMPONENT(FitToText);

namespace {

constexpr Anchor topLeft{{0, 1}, {0, 1}};

template <class Visit>
void ForActiveChildren(const SceneObject& object, Visit visit) {
    for (SceneObject* child : object.ChildList()) {
        if (child->IsActiveSelf()) visit(Layout::Of(*child));
    }
}

// Moves a child so that its top left corner lies at a point of its parent's space.
void PutCorner(Layout& child, Vec2 corner) {
    // The area is measured around the pivot, so local position plus its left and top gives the
    // present corner. Moving `At` by the remaining gap works for whatever anchor and pivot the
    // child has.
    const Rect area = child.Area();
    child.SetAt(child.At() + corner - (child.Object().LocalPosition() + Vec2(area.x, area.Max().y)));
}

// The top left corner of a block aligned in an area.
Vec2 AlignedCorner(const Rect& area, Vec2 block, Vec2 align) {
    // The y axis points up, so the block's height is added to get from its bottom to its top. A 40
    // x 20 block aligned (0, 1) in a 100 x 50 area at the origin gives (0, 30) + (0, 20) = (0,
    // 50).
    return area.Min() + (area.Size() - block) * align + Vec2(0, block.y);
}

int DivideUp(int count, int by) { return (count + by - 1) / by; }

}  // namespace

void GridLayout::Bind(Fields& f) {
    f("cell", cell)("spacing", spacing)("padding", padding)("columns", columns)("rows", rows);
    f("byColumn", byColumn)("align", align)("fit", fit);
}

void GridLayout::Apply() {
    const Rect inner = padding.Shrink(Layout::AreaOf(Object()));
    const Vec2 pitch = cell + spacing;
    const int count = static_cast<int>(std::ranges::count_if(Object().ChildList(), &SceneObject::IsActiveSelf));
    // One spacing is added because n cells have n - 1 gaps: width 80 with cells of 24 and spacing
    // 4 gives 84 / 28 = 3. The small addend keeps a rounding error from losing a column.
    const int fitting = Math::FloorToInt((inner.width + spacing.x) / pitch.x + 1e-3f);
    const int across = std::max(1, columns > 0 ? columns : rows > 0 ? DivideUp(count, rows) : fitting);
    const int down = std::max(1, rows > 0 && columns <= 0 ? rows : DivideUp(count, across));
    // Fewer children than columns make a narrower block, so that the cells in use are what gets
    // aligned.
    const Vec2 block =
        Vec2(static_cast<float>(std::min(across, std::max(count, 1))), static_cast<float>(down)) * pitch - spacing;

    if (fit) {
        Layout& own = Layout::Of(Object());
        const Vec2 needed = block + padding.Total(), current = own.Area().Size();
        const Vec2 wanted = rows > 0 ? Vec2(needed.x, current.y) : Vec2(current.x, needed.y);
        if (Distance(wanted, current) > 1e-2f) return own.Resize(wanted);
    }
    const Vec2 origin = AlignedCorner(inner, block, align);
    int index = 0;
    ForActiveChildren(Object(), [&](Layout& child) {
        const int column = byColumn ? index / down : index % across, row = byColumn ? index % down : index / across;
        // A point anchor makes the size below exactly the cell's; a stretching one would add the
        // parent's span.
        child.SetAnchor(topLeft);
        child.SetSize(cell);
        PutCorner(child, origin + Vec2(static_cast<float>(column), static_cast<float>(-row)) * pitch);
        ++index;
    });
}

void StackLayout::Bind(Fields& f) {
    f("horizontal", horizontal)("spacing", spacing)("padding", padding)("align", align)("fit", fit);
}

void StackLayout::Apply() {
    float Vec2::*along = horizontal ? &Vec2::x : &Vec2::y;
    // Starts one spacing short, since n children have n - 1 gaps.
    float length = -spacing;
    ForActiveChildren(Object(), [&](Layout& child) {
        // A child that stretched along the line would grow with it for ever.
        Anchor anchor = child.GetAnchor();
        anchor.min.*along = anchor.max.*along;
        child.SetAnchor(anchor);
        length += child.Size().*along + spacing;
    });
    length = std::max(length, 0.0f);

    const Rect area = Layout::AreaOf(Object()), inner = padding.Shrink(area);
    Vec2 wanted = area.Size();
    wanted.*along = length + padding.Total().*along;
    if (fit && Distance(wanted, area.Size()) > 1e-2f) return Layout::Of(Object()).Resize(wanted);

    float passed = 0;
    ForActiveChildren(Object(), [&](Layout& child) {
        Vec2 block = child.Area().Size();
        // Each child is aligned as if it were as long as the whole line, then moved by what came
        // before it. Children of 20 and 30 with spacing 5 make a line of 55, and the second starts
        // 25 along.
        const float own = std::exchange(block.*along, length);
        PutCorner(child, AlignedCorner(inner, block, align) + (horizontal ? Vec2::Right : Vec2::Down) * passed);
        passed += own + spacing;
    });
}

void FitToText::Bind(Fields& f) { f("text", text)("width", width)("height", height)("padding", padding); }

void FitToText::Apply() {
    if (!text) text = GetInChildren<Text>(Inactive::Include);
    if (!text) return;
    Layout& own = Layout::Of(Object());
    const Vec2 current = own.Area().Size();
    // The text as it is drawn in this object's space: a label below it may be scaled, as one set in a language's size.
    Vec2 scale = Vec2::One;
    for (const SceneObject* at = &text->Object(); at && at != &Object(); at = at->Parent().Get())
        scale = scale * at->LocalScale();
    const Vec2 wanted(width ? text->PreferredWidth() * scale.x + padding.Total().x : current.x,
                      height ? text->PreferredHeight() * scale.y + padding.Total().y : current.y);
    if (Distance(wanted, current) > 1e-2f) own.Resize(wanted);
}

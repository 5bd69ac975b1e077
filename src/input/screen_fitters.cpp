/*
 * Shifts and resizes an interface rectangle by amounts set in its fields, where a height of zero
 * or less means no notch. Awake fetches the layout that OverallChange and DragScreen work on, so
 * it must run before them. The device model check stands apart: the adjusting methods do not
 * consult it.
 */
#include "input/screen_fitters.h"

#include <algorithm>
#include <array>

#include "engine/base/vector.h"
#include "engine/platform/platform.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout.h"

REGISTER_COMPONENT(SafeAreaFitter);
REGISTER_COMPONENT(IOSCornerCanvas);

namespace {

constexpr std::array<std::string_view, 17> notchedModels = {
    "iPhone10,3", "iPhone10,6", "iPhone11,8", "iPhone11,2", "iPhone11,6", "iPhone11,4",
    "iPhone12,1", "iPhone12,3", "iPhone12,5", "iPhone13,1", "iPhone13,2", "iPhone13,3",
    "iPhone13,4", "iPhone14,4", "iPhone14,5", "iPhone14,2", "iPhone14,3"};

}  // namespace

void NotchFitter::Awake() { rect = &Layout::Of(Object()); }

bool NotchFitter::FlagExternScreen() { return FlagExternScreen(Platform::DeviceModel()); }

bool NotchFitter::FlagExternScreen(std::string_view deviceModel) {
    return std::ranges::find(notchedModels, deviceModel) != notchedModels.end();
}

void SafeAreaFitter::Bind(Fields& f) {
    f("width", width)("height", height)("offset", offset)("isLeft", isLeft)("isFixed", isFixed)("drag", drag);
    f.Method("DragScreen", this, &SafeAreaFitter::DragScreen)
        .Method("CameraMiniMapDrag", this, &SafeAreaFitter::CameraMiniMapDrag);
}

void SafeAreaFitter::OverallChange(float widthOffset, float heightOffset) {
    // The bottom edge stays, so 40 and 20 make the rectangle 80 narrower and 20 shorter.
    rect->SetOffsets(rect->OffsetMin() + Vec2(widthOffset, 0), rect->OffsetMax() - Vec2(widthOffset, heightOffset));
}

void SafeAreaFitter::CameraMiniMapDrag(float givenOffset) {
    if (height <= 0) return;
    // With width 80, isLeft -1 and givenOffset 10, the shift is 10 - 40 = -30.
    const float shift = givenOffset + (isFixed ? 0 : width / 2 * isLeft);
    Object().SetLocalPosition(Object().LocalPosition() + Vec2(shift, 0));
}

void SafeAreaFitter::DragScreen() {
    if (height <= 0) return;
    const float amount = height / 2 + offset;
    // This sets the height outright, whereas the shift below adds to the position on each call.
    if (drag) return rect->SetSize({rect->Size().x, amount});
    rect->SetAt(rect->At() + Vec2(Platform::IsLandscapeRight() ? -amount : amount, 0));
}

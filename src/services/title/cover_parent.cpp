#include <algorithm>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"

namespace {

// How far from the middle of the room a picture of `size` that covers it moves, along one axis, to keep in view a span
// of `keep` (a share of the picture) around the point at `focus` (likewise): as little as that takes, and to the
// span's middle where the room is narrower than the span.
float Shift(float room, float size, float focus, float keep) {
    const float fromMiddle = (focus - 0.5f) * size, half = keep * size / 2;
    const float least = half - room / 2 - fromMiddle, most = room / 2 - half - fromMiddle;
    const float shift = least <= most ? std::clamp(0.0f, least, most) : -fromMiddle;
    const float spare = std::max(0.0f, (size - room) / 2);
    return std::clamp(shift, -spare, spare);
}

}  // namespace

// Makes its image as large as it must be to cover its parent, in the picture's own proportions. Where that crops the
// picture, as a wide one on a screen held upright, it keeps in view the part of it that `keep` spans (in the picture's
// pixels) around its sprite's pivot, moving it from the middle by as little as that takes.
class CoverParent : public LayoutRule {
public:
    void Bind(Fields& f) override { f("keep", keep); }

    void Apply() override {
        const Ref<Image> image = Get<Image>();
        if (!image->sprite) return;
        const Rect area = Layout::AreaOf(*Object().Parent());
        const Vec2 room = area.Max() - area.Min(), picture = image->NativeSize();
        const Vec2 size = picture * std::max(room.x / picture.x, room.y / picture.y);
        const Vec2 texels = image->sprite->PixelSize(), focus = image->sprite->Pivot();
        Layout& layout = Layout::Of(Object());
        layout.SetSize(size);
        layout.SetAt({Shift(room.x, size.x, focus.x / texels.x, keep.x / texels.x),
                      Shift(room.y, size.y, focus.y / texels.y, keep.y / texels.y)});
    }

private:
    Vec2 keep;
};

REGISTER_COMPONENT(CoverParent);

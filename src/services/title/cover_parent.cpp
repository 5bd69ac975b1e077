#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"

// Makes its image as large as it must be to cover its parent, in the picture's own proportions.
class CoverParent : public LayoutRule {
public:
    void Apply() override {
        const Ref<Image> image = Get<Image>();
        if (!image->sprite) return;
        const Rect area = Layout::AreaOf(*Object().Parent());
        const Vec2 room = area.Max() - area.Min(), picture = image->NativeSize();
        Layout::Of(Object()).SetSize(picture * std::max(room.x / picture.x, room.y / picture.y));
    }
};

REGISTER_COMPONENT(CoverParent);

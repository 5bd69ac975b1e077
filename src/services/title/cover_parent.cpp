#include "engine/engine.h"
#include "engine/ui/ui.h"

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

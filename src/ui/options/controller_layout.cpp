/*
 * Labels the buttons of a pictured gamepad with what they do. Constant tables give each button's
 * action by layout, and ShowFamily writes one family's table onto the labels under that family's
 * object. Awake has InitRefs fill in all three families, and Toggle then decides which one is
 * seen, without touching the labels.
 */
#include "ui/options/controller_layout.h"

#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/roster.h"
#include "game/text/text_manager.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(ControllerLayoutUI);

namespace {

// The index of the third picture and of the third action in a table's row, one past the two values
// of ControllerLayoutType. InitRefs uses it for the Switch alone.
constexpr size_t coopLayout = 2;

// A button's action in each layout; "" where it has none.
struct ButtonActions {
    // Also the name of the label that ShowFamily looks up under the family's object, so it must
    // match the template.
    std::string_view button;
    // Indexed by layout: TypeA is 0, TypeB 1 and coopLayout 2. A list of two entries leaves the
    // third empty.
    std::array<std::string_view, 3> byLayout;
};

constexpr ButtonActions Always(std::string_view button, std::string_view action) {
    return {button, {action, action, action}};
}

// clang-format off
constexpr ButtonActions ps4Buttons[] = {
    Always("Square", "spell0"), Always("X", "spell1"), Always("Triangle", "spell2"), Always("Circle", "spell3"),
    Always("LeftAnalog", "move"), Always("Options", "pause"),
    {"L1", {"spell4", "menu"}}, {"R1", {"spell5", "map"}}, {"L2", {"menu", "spell4"}}, {"R2", {"", "spell5"}},
    {"R3", {"map", ""}},
};
constexpr ButtonActions xboxButtons[] = {
    Always("X", "spell0"), Always("A", "spell1"), Always("Y", "spell2"), Always("B", "spell3"),
    Always("LeftAnalog", "move"), Always("Menu", "pause"),
    {"LB", {"spell4", "menu"}}, {"RB", {"spell5", "map"}}, {"LT", {"menu", "spell4"}}, {"RT", {"", "spell5"}},
    {"RightAnalogButton", {"map", ""}},
};
constexpr ButtonActions switchButtons[] = {
    Always("Y", "spell0"), Always("B", "spell1"), Always("X", "spell2"), Always("A", "spell3"),
    Always("LeftAnalog", "move"), Always("Plus", "pause"),
    {"ZL", {"menu", "spell4", "menu"}}, {"L", {"spell4", "menu", "map"}},
    {"ZR", {"", "spell5", "menu"}}, {"R", {"spell5", "map", "map"}}, {"RightAnalog", {"map", "", "move"}},
    {"Minus", {"", "", "pause"}}, {"Up", {"", "", "spell0"}}, {"Left", {"", "", "spell1"}},
    {"Right", {"", "", "spell2"}}, {"Down", {"", "", "spell3"}},
    {"SL", {"", "", "spell4"}}, {"SR", {"", "", "spell5"}}, {"SL2", {"", "", "spell5"}}, {"SR2", {"", "", "spell4"}},
};
// clang-format on

void ShowFamily(const SceneObject& root, const std::vector<const Sprite*>& pictures,
                std::span<const ButtonActions> buttons, size_t layout) {
    root.Get<Image>()->sprite = pictures.at(layout);
    for (const auto& [button, byLayout] : buttons) {
        const Ref<Text> label = root.Find<Text>(button);
        const std::string_view action = byLayout[layout];
        // Set both ways, so that another InitRefs after a change of layout brings back a label
        // that an earlier one hid.
        label->Object().SetActive(!action.empty());
        if (action.empty()) continue;
        // Chooses the text's id: spell0 becomes keyConfigMenu-spell0, while move becomes
        // controllerLayout-move.
        const bool isBindable = action != "move" && action != "pause";
        TextManager::AddUIRef(Format("{}-{}", isBindable ? "keyConfigMenu" : "controllerLayout", action), label);
    }
}

}  // namespace

void ControllerLayoutUI::Bind(Fields& f) {
    f("controllerPlatform", controllerPlatform)("controllerLayoutType", controllerLayoutType);
    f("ps4Images", ps4Images)("xboxImages", xboxImages)("switchImages", switchImages);
}

void ControllerLayoutUI::Awake() {
    if (Menus::BecomeInstance(instance, *this)) InitRefs();
}

void ControllerLayoutUI::InitRefs() const {
    const auto layout = static_cast<size_t>(controllerLayoutType);
    ShowFamily(*Find("PS4"), ps4Images, ps4Buttons, layout);
    ShowFamily(*Find("Xbox"), xboxImages, xboxButtons, layout);
    ShowFamily(*Find("Switch"), switchImages, switchButtons, Roster::coopOn ? coopLayout : layout);
}

void ControllerLayoutUI::Toggle(bool enable) const {
    Find<Image>("Overlay")->SetEnabled(enable);
    using enum ControllerPlatform;
    // The enum's names double as the names of the child objects, so renaming one breaks the lookup
    // here. With enable false, all three families are hidden.
    for (const ControllerPlatform family : {PS4, Switch, Xbox})
        Find(EnumName(family))->SetActive(enable && family == controllerPlatform);
}

#include "ui/menus/menu_tools.h"

#include "engine/base/color.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "game/time/time_scale_controller.h"
#include "input/input_controller.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "services/widgets/input_mode.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/player_status_bar.h"
#include "ui/options/options_menu.h"

REGISTER_COMPONENT(TextKey);

bool Menus::IsController() { return DecideIsControllerOrTouchScreen::DecideIsController(); }

bool Menus::PadInHand() {
    const InputDevice& device = InputController::MenuDevice();
    return IsController() && &device != &Input::KeyboardDevice() && &device != &Input::TouchDevice();
}

bool Menus::ShowPadGlyphs(const SceneObject& root, std::string_view keyAction) {
    const InputDevice& device = InputController::MenuDevice();
    const bool controller = IsController();
    // A desktop's touch screen that nobody has touched shows the keys, as the prompts of the device in hand do.
    const bool hasPad = PadInHand();
    const bool isPlayStation = device.Style() == DeviceStyle::PlayStation;
    const bool keyShown = controller && !hasPad && !keyAction.empty();
    bool shown = false;
    for (const Ref<Layout>& part : root.GetAllInChildren<Layout>(Inactive::Include)) {
        const std::string_view name = part->Name();
        const bool shows = name == "xbox" ? hasPad && !isPlayStation
                           : name == "PS" ? hasPad && isPlayStation
                                          : name == "key" && keyShown;
        if (name != "xbox" && name != "PS" && name != "key") continue;
        part->Object().SetActive(shows);
        shown = shown || shows;
        // The binding may have changed in the options.
        if (const Ref<Image> key = part->Get<Image>(); key && name == "key" && keyShown)
            key->sprite = GameUI::GetInputSprite(nullptr, keyAction);
    }
    return shown;
}

void Menus::FreezeGame(bool frozen) {
    TimeScaleController::Pause(frozen);
    for (const Ref<Player>& player : Roster::playerScripts) {
        if (player) player->SetEnabled(!frozen);
    }
}

void Menus::FreezeUnlessNetworked(bool frozen) {
    BattleServerManager::IsNetworked() ? Log::Info("pause") : FreezeGame(frozen);
}

void Menus::Highlight(std::span<const Ref<Text>> labels, int index) {
    // Every row can be chosen, so none may look disabled: the rest read as the kit's labels do, and the one under the
    // cursor takes the gold of the kit's headings, which stands out against them.
    constexpr Color liveLabel{0xe9 / 255.0f, 0xe6 / 255.0f, 0xee / 255.0f, 1};
    constexpr Color litLabel{0xfa / 255.0f, 0xd8 / 255.0f, 0x60 / 255.0f, 1};
    for (int i = 0; const Ref<Text>& label : labels) label->color = i++ == index ? litLabel : liveLabel;
}

void Menus::PlayMoveSound() { Sounds::PlayAudio("MenuMove"); }

void Menus::ShowButtonGlyph(SceneObject& button, const Sprite* sprite) {
    const Ref<Image> glyph = button.Find<Image>("Glyph");
    const Ref<SceneObject> words = button.Find("Text");
    if (!glyph || !words) return;
    glyph->sprite = sprite;
    Layout& text = Layout::Of(*words);
    const float gap = 2;
    const float left = sprite ? Layout::Of(glyph->Object()).OffsetMax().x + gap : -text.OffsetMax().x;
    if (text.OffsetMin().x != left) text.SetOffsets({left, text.OffsetMin().y}, text.OffsetMax());
}

const Sprite* Menus::ButtonSprite(std::string_view action) {
    PlayerInput device;
    device.InputDev();
    return GameUI::GetInputSprite(&device, action);
}

void Menus::ShowOptionsButton(bool shown) { OptionsButton::Show(shown); }

namespace {

// Screens open over one another, as the options over the loadouts: the first to open puts the corner buttons away, and
// the last to close gives them back.
struct CornerButtonsPutAway {
    int screens = 0;
    bool pause = false;
    Ref<SceneObject> touch;
};

CornerButtonsPutAway& PutAway() {
    static CornerButtonsPutAway putAway;
    return putAway;
}

// A reset engine has no screens open.
void ForgetPutAwayButtons() { PutAway() = {}; }
ENGINE_HOOK(Phase::Reset, 0, ForgetPutAwayButtons);

}  // namespace

bool Menus::CornerButtonsPutAway() { return PutAway().screens > 0; }

void Menus::ShowCornerButtons(bool shown, bool pauseToo) {
    auto& putAway = PutAway();
    if (!shown) {
        if (putAway.screens++ > 0) return;
        putAway.pause = pauseToo && OptionsButton::IsShown();
        if (pauseToo) OptionsButton::Show(false);
        // Hidden in touch mode, it is still the one to give back should the mode change meanwhile.
        const Ref<SceneObject> controller = Scenes::Find("InputController");
        putAway.touch = controller ? controller->Find("Canvas/ClickTouch") : nullptr;
        if (putAway.touch) putAway.touch->SetActive(false);
        return;
    }
    if (putAway.screens == 0 || --putAway.screens > 0) return;
    if (putAway.pause) OptionsButton::Show(true);
    // Touch mode, come meanwhile, has no use for it.
    if (putAway.touch && IsController()) putAway.touch->SetActive(true);
}

void Menus::ShowStatusBars(bool shown) {
    for (const Ref<PlayerStatusBar>& bar : GameScreens::playerStatusBars) {
        if (const Ref<Canvas> canvas = bar ? bar->Get<Canvas>() : nullptr) canvas->SetEnabled(shown);
    }
}

Ref<Text> Menus::ValueLabel(const SceneObject& root, std::string_view path) {
    const Ref<Text> label = root.Find<Text>(path);
    TextManager::AddUIRef("", label);
    return label;
}

void Menus::ShowOnlyChild(const SceneObject& parent, int index) {
    for (int child = 0; child < parent.ChildCount(); ++child) parent.Child(child)->SetActive(child == index);
}

void TextKey::Awake() { TextManager::AddUIRef(key, Get<Text>()); }

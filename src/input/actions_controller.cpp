/*
 * Places, sizes and updates the on-screen stick and skill buttons, working on named child objects
 * of each button. The saved layout supplies offsets, sizes and fades: ApplySavedLayout applies the
 * look and the stick's place, while PlaceButtons and SetSprite move buttons between their saved
 * offsets and hiddenOffset. A button moved away this way can still have its icon and cooldown
 * updated. A button's idle alpha and diameter are the base for its icon's colour and scale, so
 * SetButtonLook sets these two before it refits the rest.
 */
#include "input/actions_controller.h"

#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/action_set.h"
#include "engine/input/control.h"
#include "engine/input/touch_controls.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "ui/hud/play_interface.h"

namespace {

constexpr int signatureSlot = 3;
constexpr size_t maxPressEffects = 3;
constexpr float fullFade = 10;

// Indexed by slot, in the order of the bindings of Skill0 to Skill5: slot 0 sends Action3, which
// Skill0 reads. A change to one list needs the same change in the other.
constexpr ControlType buttonTargets[] = {ControlType::Action3, ControlType::Action1,    ControlType::Action4,
                                         ControlType::Action2, ControlType::LeftBumper, ControlType::RightBumper};

const GameSettings::InputTouchTemp& SavedLayout() {
    // An empty list is refilled by Reset, which has to leave at least one layout for the clamp to
    // be valid. With three layouts, a currentIndex of 5 reads the last and -1 reads the first.
    GameSettings& settings = GameDataManager::gameSettings;
    if (settings.inputTouchTemp.empty()) settings.Reset();
    const int last = static_cast<int>(settings.inputTouchTemp.size()) - 1;
    return settings.inputTouchTemp[static_cast<size_t>(std::clamp(settings.currentIndex, 0, last))];
}

Vec2 OffsetOf(const GameSettings::TouchControl& saved) { return {saved.offsetX, saved.offsetY}; }

Vec2 SavedOffset(int slot) { return OffsetOf(SavedLayout().skill.at(static_cast<size_t>(slot))); }

// PlaceButtons and SetSprite share this test, so that they agree on which buttons stay away.
bool MarksEmptySlot(const Sprite* icon) { return !icon || icon->Name() == "Disabled"; }

// As it is drawn. The pictures of a button are one unit wide, so this is also their scale.
float DiameterOf(const TouchButton& button) { return button.button.size.x * button.button.zoom; }

void SetFade(TouchSprite& picture, float fade) { picture.idleColor.a = fade / fullFade; }

}  // namespace

ActionsController& ActionsController::Instance() {
    static ActionsController instance;
    return instance;
}

bool ActionsController::AnyActionWasPressed() const { return std::ranges::any_of(Actions(), &InputAction::WasPressed); }

// Calls only the function that is chosen, so the other one may be empty.
void ActionsController::ShowAndHideAction(const std::function<void()>& show, const std::function<void()>& hide) const {
    if (const std::function<void()>& action = IsTouchMode() ? show : hide) action();
}

// -- The parts of the controls

Ref<TouchStick> ActionsController::Stick() const { return touchStick ? touchStick->Get<TouchStick>() : nullptr; }

// Null for a slot outside 0 to 5 or a button that has not been handed over, which lets callers
// drop the call.
Ref<SceneObject> ActionsController::PartOf(int slot, std::string_view child) const {
    return slot >= 0 && slot < buttonCount && skills[slot] ? skills[slot]->Find(child) : nullptr;
}

Ref<SpriteRenderer> ActionsController::PictureOf(int slot, std::string_view child) const {
    const Ref<SceneObject> part = PartOf(slot, child);
    return part ? part->Get<SpriteRenderer>() : nullptr;
}

void ActionsController::SetPartShown(int slot, std::string_view child, bool shown) const {
    if (const Ref<SceneObject> part = PartOf(slot, child)) part->SetActive(shown);
}

// -- Showing the controls

// While a screen covers them, they stay away whoever asks; the last screen to close brings them back.
void ActionsController::ShowUI(bool show) {
    // SetSprite reads this flag as well: while it is false, a new icon does not bring its button
    // onto the screen.
    showsTouchUI = show && IsTouchMode() && !PlayInterface::CoversTouchControls();
    if (showsTouchUI) {
        ShowTouchStick();
        ShowSprite();
        // Raised last, so that listeners find the stick enabled and the buttons placed. Hiding
        // raises nothing.
        OnTouchCallBack(true);
    } else {
        HideTouchStick();
        HideSprite();
    }
}

void ActionsController::ShowTouchStick() const {
    if (touchStick && IsTouchMode()) Stick()->SetEnabled(true);
}

void ActionsController::HideTouchStick() const {
    // Has no test of the mode, unlike showing: the stick must still go once the device has changed
    // to a controller.
    if (touchStick) Stick()->SetEnabled(false);
}

void ActionsController::PlaceButtons(bool emptyOnesToo) const {
    if (!touchStick || !IsTouchMode()) return;
    for (int slot = 0; slot < buttonCount; ++slot) {
        const bool shown = emptyOnesToo || !MarksEmptySlot(PictureOf(slot, "icon")->sprite);
        skills[slot]->SetOffset(shown ? SavedOffset(slot) : hiddenOffset);
    }
    interactBtn->Object().SetActive(true);
}

void ActionsController::HideSprite() const {
    if (!touchStick) return;
    for (const Ref<TouchButton>& button : skills) button->SetOffset(hiddenOffset);
    interactBtn->Object().SetActive(false);
}

void ActionsController::IfShowInteract(bool show) const {
    if (!interactBtn) return;
    // Hiding assigns hiddenOffset itself, so an exact comparison tells whether the first button is
    // away. It is read once, at this call, so the first button has to be placed or hidden
    // beforehand.
    const bool standsIn = show && Scenes::Active() == "Tutorial" && skills[0]->Offset() == hiddenOffset;
    interactBtn->SetOffset(standsIn ? SavedOffset(0) : hiddenOffset);
}

// -- What a button shows

void ActionsController::SetSprite(const Sprite* sprite, int slot) {
    if (!PartOf(slot, "icon")) return;
    if (MarksEmptySlot(sprite)) {
        skills[slot]->SetOffset(hiddenOffset);
    } else if (showsTouchUI && IsTouchMode()) {
        // Not while a screen covers the controls: it brings them all out as it closes.
        skills[slot]->SetOffset(SavedOffset(slot));
    }
    // A sprite named "Disabled" goes on from here to become the icon, where PlaceButtons later
    // finds it and keeps the button away.
    if (!sprite) return;
    // Remembered even while the bubble or the hand is up, so that ShowSkill0Sprite brings back the
    // newest icon.
    if (slot == 0) skill0Sprite = sprite;
    // The bar gives the first slot its icon again on a change of device; a talk's bubble or the hand stays until
    // the prompt goes, which brings this icon back.
    if (slot != 0 || ifCanShowMes) SetIcon(slot, sprite);
}

void ActionsController::SetIcon(int slot, const Sprite* sprite) const {
    const Ref<SpriteRenderer> icon = PictureOf(slot, "icon");
    if (!icon || !sprite) return;
    icon->sprite = sprite;
    // Makes the picture as wide as the button and keeps its proportions: on a button 3 across, a
    // sprite 1.5 wide gets a scale of 2. It has to be worked out again whenever the sprite or the
    // button's size changes.
    icon->Object().SetLocalScale(Vec2::One * DiameterOf(*skills[slot]) / sprite->Bounds().width);
}

void ActionsController::SetIconColor(int slot, Color color) const {
    if (const Ref<SpriteRenderer> icon = PictureOf(slot, "icon")) {
        // The button's fade is multiplied in, so a tint cannot undo it: with a fade of 5 the idle
        // alpha is 0.5, and LowTransparencyColor ends at 0.25.
        icon->color = color.WithAlpha(color.a * skills[slot]->button.idleColor.a);
    }
}

void ActionsController::ShowSkill0Sprite(bool skill, bool talk, bool hand) {
    // The stand-in for the first button, in the museum before there is one, shows the speech bubble for a talk too.
    SetInteractIcon(!skill && talk ? talkSprite : handSprite);
    // Without a remembered sprite this falls through to the bubble or the hand. If none of the
    // three applies, the icon and ifCanShowMes stay as they were.
    if (skill && skill0Sprite) {
        SetIcon(0, skill0Sprite);
        ifCanShowMes = true;
    } else if (talk || hand) {
        SetIcon(0, talk ? talkSprite : handSprite);
        ifCanShowMes = false;
    }
}

void ActionsController::SetInteractIcon(const Sprite* sprite) const {
    const Ref<SceneObject> part = interactBtn ? interactBtn->Find("icon") : nullptr;
    const Ref<SpriteRenderer> icon = part ? part->Get<SpriteRenderer>() : nullptr;
    // The new scale is derived from the present picture, so without one there is nothing to fit
    // to.
    if (!icon || !sprite || !icon->sprite || icon->sprite == sprite) return;
    // As wide as the picture that it takes the place of.
    const float width = icon->Object().LocalScale().x * icon->sprite->Bounds().width;
    // The width has to be read before this line replaces the sprite. A scale of 2 on a picture 1.5
    // wide draws 3 units, so a new picture 2 wide gets a scale of 1.5.
    icon->sprite = sprite;
    icon->Object().SetLocalScale(Vec2::One * width / sprite->Bounds().width);
}

void ActionsController::SetSkillBGSprite(int slot, const Player::SkillState* skill) const {
    // A null skill hides the ring. The overload called here only decides, and changes nothing
    // itself.
    SetPartShown(slot, "empower icon", skill && SetSkillBGSprite(skill->isSignature, skill->IsEmpowered()));
}

void ActionsController::SetSkillBGInactive(int slot, bool inactive) const {
    SetIconColor(slot, inactive ? skillBGInactiveColor : Color::White);
}

void ActionsController::flashing(Color color) const { SetIconColor(signatureSlot, color); }

void ActionsController::SkillTypeInit() const {
    for (int slot = 0; slot < buttonCount; ++slot) {
        if (const auto label = PartOf(slot, "SkillTypeText"))
            TextManager::SetUITextMeshFromDict(label->Get<WorldText>());
    }
}

void ActionsController::SetSkillTypeEnable(int slot, bool show, std::string_view text) const {
    const Ref<SceneObject> label = PartOf(slot, "SkillTypeText");
    if (!label) return;
    // An empty text hides the label even when show is true, and a hidden label keeps its former
    // text.
    label->SetActive(show && !text.empty());
    if (label->IsActiveSelf()) label->Get<WorldText>()->SetText(text);
}

void ActionsController::SetSkillCd(int slot, std::string_view text, CdValue kind, float maxTime, int maxCount) const {
    const Ref<SceneObject> number = PartOf(slot, "SkillText");
    if (!number) return;
    const float value = ParseFloat(text).value_or(0);
    const bool isWaiting = !text.empty() && kind == CdValue::Seconds;

    // The setting hides only the number. The mask below still appears, because PressSkill takes it
    // as the sign of a cooldown.
    number->SetActive(isWaiting && GameDataManager::gameSettings.ifSkillCount);
    if (!text.empty()) number->Get<WorldText>()->SetText(text);
    ShowCooldownMask(slot, isWaiting);
    // The range runs backwards, so the fill grows as the time runs out: with 2 of 8 seconds left
    // it is 0.75.
    if (isWaiting) PictureOf(slot, "OverMask")->GetMaterial().fillPercentage = Math::InverseLerp(maxTime, 0, value);
    const int notches = text.empty() ? 0 : maxCount;
    // With charges the ring shows their share, so 2 of 3 fill two thirds of it. While seconds are
    // counted, the value is a time and no share, and the ring is left empty.
    ShowChargeRing(slot, notches, isWaiting ? 0 : Math::InverseLerp(0, static_cast<float>(notches), value));
}

void ActionsController::ShowCooldownMask(int slot, bool shown) const {
    const Ref<SceneObject> mask = PartOf(slot, "OverMask");
    // Leaving when nothing changes keeps a tint that flashing or SetSkillBGInactive gave the icon;
    // the colour below would replace it.
    if (mask->IsActiveSelf() == shown) return;
    mask->SetActive(shown);
    SetIconColor(slot, shown ? LowTransparencyColor : Color::White);
}

void ActionsController::ShowChargeRing(int slot, int maxCount, float fill) const {
    SetPartShown(slot, "ChargeCount", maxCount > 0);
    PictureOf(slot, "ChargeCount")->GetMaterial().fillPercentage = fill;
    // The list starts with the picture for 2 charges, so 3 charges use index 1. A single charge
    // gives -1 and needs no notches, and a count beyond the list shows none.
    const int split = maxCount - 2;
    const bool hasSplit = split >= 0 && split < std::ssize(splitBg);
    SetPartShown(slot, "SplitBg", hasSplit);
    if (hasSplit) PictureOf(slot, "SplitBg")->sprite = splitBg[split];
}

void ActionsController::PressSkill() {
    if (isEditing || !touchStick) return;
    const InputAction* const presses[] = {&Skill0, &Skill1, &Skill2, &Skill3, &Skill4, &Skill5};
    for (int slot = 0; slot < buttonCount; ++slot) {
        // A button under its cooldown mask gives no ripple, though its action was pressed.
        if (presses[slot]->WasPressed() && !PartOf(slot, "OverMask")->IsActiveSelf()) ShowPress(slot);
    }
}

void ActionsController::ShowPress(int slot) {
    std::vector<Ref<Animator>>& effects = pressAnimator[slot];
    // Null entries must go first: the search below dereferences each effect, and they would count
    // towards the limit.
    std::erase(effects, nullptr);
    auto effect = std::ranges::find_if(effects, [](const Ref<Animator>& e) { return !e->Object().IsActiveSelf(); });
    if (effect == effects.end()) {
        // Effects are reused once their objects are inactive. With three still active on this
        // button, a further press adds nothing.
        if (effects.size() == maxPressEffects) return;
        // Inserting may move the vector's storage, so the iterator that insert returns has to
        // replace the old one.
        effect = effects.insert(
            effect, Instantiate<Animator>("UI/AnjianAnim", {.parent = &skills[slot]->Object()}));  // as stored
    }
    (*effect)->Object().SetActive(true);
    (*effect)->Object().SetLocalScale(Vec2::One * DiameterOf(*skills[slot]));
    (*effect)->Play("anjian", 0);  // as stored
}

// -- Layouts

void ActionsController::SetDIY(bool editing) {
    // Stored before the test for controls, since PressSkill and IsEditing read it on its own.
    isEditing = editing;
    if (!touchStick) return;
    touchStick->Find("bg")->SetActive(editing);
    touchStick->Find("Border")->SetActive(editing);
    Stick()->target = editing ? TouchStick::Target::None : TouchStick::Target::LeftStick;
    Stick()->acceptsTouches = !editing;
    for (int slot = 0; slot < buttonCount; ++slot) {
        // Without a target the button sends no action, so touching it in the editor cannot use a
        // skill. Leaving the editor restores the target from the table.
        skills[slot]->target = editing ? ControlType::None : buttonTargets[slot];
        SetPartShown(slot, "bg", editing);
    }
}

void ActionsController::SetStickLook(float size, float fade) const {
    constexpr float ringPerSize = 8, reachOfRing = 0.35f;
    const Ref<TouchStick> stick = Stick();
    if (!stick) return;
    stick->ring.size = Vec2::One * size * ringPerSize;
    stick->knob.size = Vec2::One * size;
    SetFade(stick->ring, fade);
    SetFade(stick->knob, fade);
    const Vec2 drawn = stick->ring.size * stick->ring.zoom;
    // The knob's reach follows the ring as drawn: a size of 1 at a zoom of 1 gives a ring of 8 and
    // a reach of 2.8. The floor of 1 keeps a tiny ring from reducing the reach to nothing.
    stick->knobRange = std::max(drawn.x * reachOfRing, 1.0f);
    for (const char* frame : {"bg", "Border"}) touchStick->Find(frame)->SetLocalScale(drawn);
}

void ActionsController::SetButtonLook(int slot, float size, float fade) const {
    constexpr float firstPerSize = 4, otherPerSize = 2.6f, numberScale = 0.75f;
    if (!PartOf(slot, "icon")) return;
    TouchButton& button = *skills[slot];
    // Size and fade come first, because DiameterOf and SetIconColor read them back further down. A
    // size of 2 makes the first button 8 wide and the others 5.2, before zoom.
    button.button.size = Vec2::One * size * (slot == 0 ? firstPerSize : otherPerSize);
    SetFade(button.button, fade);

    const float alpha = button.button.idleColor.a, diameter = DiameterOf(button);
    for (const char* name : {"Window", "empower icon", "OverMask", "bg"}) {
        PartOf(slot, name)->SetLocalScale(Vec2::One * diameter);
        PictureOf(slot, name)->color.a = alpha;
    }
    PartOf(slot, "SkillText")->SetLocalScale(Vec2::One * diameter * numberScale);
    PartOf(slot, "SkillText")->Get<WorldText>()->color.a = alpha;
    PartOf(slot, "SkillTypeText")->SetLocalPosition(Vec2::Down * diameter / 2);
    // Setting the same sprite again refits its scale to the new diameter.
    SetIcon(slot, PictureOf(slot, "icon")->sprite);
    // The colour is set anew to take up the new fade, half transparent if a cooldown is running.
    SetIconColor(slot, PartOf(slot, "OverMask")->IsActiveSelf() ? LowTransparencyColor : Color::White);
    ChangeSplitScale(slot);
}

void ActionsController::ChangeSplitScale(int slot) const {
    constexpr float ringScale = 1.25f;
    // Read from the mask, so SetButtonLook has to scale that first. A mask of 4 gives rings of 5,
    // which stand out around it.
    const Vec2 scale = PartOf(slot, "OverMask")->LocalScale() * ringScale;
    for (const char* name : {"ChargeCount", "SplitBg"}) PartOf(slot, name)->SetLocalScale(scale);
}

void ActionsController::ApplySavedLayout() const {
    if (!touchStick) return;
    const GameSettings::InputTouchTemp& layout = SavedLayout();
    SetStickLook(layout.leftStick.size, layout.leftStick.fade);
    Stick()->SetOffset(OffsetOf(layout.leftStick));
    Stick()->snapToTouch = !GameDataManager::gameSettings.fixJoystickPosition;
    // Only the look of the buttons is set here. Their offsets are left alone, so a hidden button
    // stays hidden until PlaceButtons or SetSprite moves it.
    for (int slot = 0; slot < buttonCount; ++slot)
        SetButtonLook(slot, layout.skill[slot].size, layout.skill[slot].fade);
}

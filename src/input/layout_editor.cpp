/*
 * Lets a player arrange the touch stick and the six skill buttons by place, size and fade. Edits
 * are made to the copy in working, and Apply shows each one on the live control at once;
 * SaveSettings alone copies them into the chosen layout slot. Presses and drags arrive through
 * ControlHandle, the arrows and sliders through Movement, ChangeSize and ChangeFade, and they act
 * on currentSelect. OnEnable sets the screen up for editing, and OnDisable puts the saved state
 * back, so that leaving without a save drops the edits.
 */
#include "input/layout_editor.h"

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/pointer.h"
#include "engine/input/touch_controls.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/slider.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "level/minimap/minimap.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/options_menu.h"

REGISTER_COMPONENT(DIYKeyMenu);
START_UP_OBJECT(Core, 110, "DIYKeyMenu", "Assets/Templates/UI/DIYKeyMenu.template");
REGISTER_COMPONENT(LeftStickController);
REGISTER_COMPONENT(SkillController);
// Only the initializer matters: it registers the component under this second name as the program
// starts.
[[maybe_unused]] static const bool buttonRippleEventRegistered =
    ComponentType::Register("AnjianAnimEvent", ComponentType::Of<ButtonRippleEvent>());  // as stored

namespace {

using Which = DIYKeyMenu::selectChange;

constexpr Which allControls[] = {Which::LeftStick, Which::Skill0, Which::Skill1, Which::Skill2,
                                 Which::Skill3,    Which::Skill4, Which::Skill5};
constexpr Color selectedColor{1, 0.92156863f, 0.015686275f};
// The map slider's value for a fade of 1: slider 4 stands for a map fade of 0.4.
constexpr float fullFade = 10;

// Relies on the skills being consecutive in the enum, so that Skill3 gives 3. LeftStick has no
// slot, and callers must deal with it first.
int SlotOf(Which which) { return static_cast<int>(which) - static_cast<int>(Which::Skill0); }

TouchSprite& PictureOf(Which which) {
    const ActionsController& actions = ActionsController::Instance();
    return which == Which::LeftStick ? actions.Stick()->ring : actions.skills.at(SlotOf(which))->button;
}

}  // namespace

TouchControl& DIYKeyMenu::ControlOf(selectChange which) {
    const ActionsController& actions = ActionsController::Instance();
    if (which == Which::LeftStick) return *actions.Stick();
    return *actions.skills.at(SlotOf(which));
}

// Picks the control whose middle is nearest to the pixel, among those whose circle holds it;
// nothing if none does. Where two buttons overlap the nearer wins, and on a tie the earlier in
// allControls.
std::optional<Which> DIYKeyMenu::ControlAt(Vec2 pixel) {
    std::optional<Which> nearest;
    float least = Math::Infinity;
    for (const Which which : allControls) {
        const TouchControl& control = ControlOf(which);
        const TouchSprite& picture = PictureOf(which);
        // The pixel is turned into the control's own offset space, so that it can be compared with
        // where the control now sits.
        const float distance = Distance(control.OffsetAt(control.ScreenToWorld(pixel)), control.Offset());
        // The radius is half the drawn width: a picture 2 wide at zoom 1.5 is hit up to 1.5 from
        // its middle.
        if (distance > picture.size.x * picture.zoom / 2 || distance >= least) continue;
        least = distance;
        nearest = which;
    }
    return nearest;
}

void DIYKeyMenu::Bind(Fields& f) {
    f("sizeSlider", sizeSlider)("fadeSlider", fadeSlider)("miniMapSlider", miniMapSlider)("nameText", nameText);
    f("listBg", listBg)("tools", tools);
    f("skillCountBtnTrue", skillCountBtnTrue)("skillCountBtnFalse", skillCountBtnFalse);
    f.Method("ChangeTemp", this, &DIYKeyMenu::ChangeTemp).Method("OpenList", this, &DIYKeyMenu::OpenList);
    f.Method("Movement", this, &DIYKeyMenu::Movement).Method("OptionClicked", this, &DIYKeyMenu::OptionClicked);
    f.Method("ChangeSize", this, &DIYKeyMenu::ChangeSize).Method("ChangeFade", this, &DIYKeyMenu::ChangeFade);
    f.Method("ChangeMiniMapFade", this, &DIYKeyMenu::ChangeMiniMapFade);
    f.Method("Reset", this, &DIYKeyMenu::ResetAllValuesToDefault).Method("Save", this, &DIYKeyMenu::SaveSettings);
    f.Method("Quit", this, &DIYKeyMenu::Quit).Method("Back", this, &DIYKeyMenu::Back);
}

void DIYKeyMenu::Awake() {
    if (!Menus::BecomeInstance(instance, *this)) return;
    TextManager::AddUIRef("", nameText);
    Object().SetActive(false);
}

void DIYKeyMenu::OnEnable() {
    ActionsController& actions = ActionsController::Instance();
    OptionsButton::Show(false);
    // The editor's panel takes the top of the screen.
    Menus::ShowStatusBars(false);
    Menus::FreezeUnlessNetworked(true);
    actions.SetDIY(true);
    actions.ShowAllSprite();
    actions.ShowTouchStick();
    // Kept before the player can flip the toggle, because OptionClicked changes the live setting
    // directly.
    secondsAsSaved = GameDataManager::gameSettings.ifSkillCount;
    ShowSecondsToggle();
    // The map's fade is this floor's, which may have come since the slider was last moved.
    miniMapSlider->SetValueSilently(GameScreens::minimap ? GameScreens::minimap->Fade() * fullFade : fullFade);
    ChangeTemp(GameDataManager::gameSettings.currentIndex);
    DIYMenuOpen();
}

void DIYKeyMenu::OnDisable() {
    // It is being destroyed, as the program ends.
    if (Object().IsActiveSelf()) return;
    ActionsController& actions = ActionsController::Instance();
    // Takes back a toggle that was not saved; after a save, secondsAsSaved already holds the new
    // value.
    GameDataManager::gameSettings.ifSkillCount = secondsAsSaved;
    // The highlight tints the live pictures, so it has to come off before play goes on.
    MarkSelected({});
    actions.SetDIY(false);
    actions.ApplySavedLayout();
    actions.ShowUI(true);
    OptionsButton::Show(true);
    Menus::ShowStatusBars(true);
    Menus::FreezeUnlessNetworked(false);
}

// Leaves with the edits kept. The save must come first, as OnDisable puts back whatever was last
// saved.
void DIYKeyMenu::Quit() {
    SaveSettings();
    Object().SetActive(false);
}

// Leaves without saving and returns to the options.
void DIYKeyMenu::Back() {
    Object().SetActive(false);
    TabbedOptionsMenu::Instance()->Open();
}

void DIYKeyMenu::SaveSettings() {
    GameSettings& settings = GameDataManager::gameSettings;
    settings.inputTouchTemp.at(currentTempIndex) = working;
    settings.currentIndex = currentTempIndex;
    // From here on, closing the editor goes back to this value and not to the one found on
    // opening.
    secondsAsSaved = settings.ifSkillCount;
    GameDataManager::SaveSettings();
}

// Loads another layout slot and drops unsaved edits to the one before. Slots count from 0 but
// their names from 1: index 0 shows diyMenu-customScenario1. The slot becomes the current one in
// the settings only with SaveSettings.
void DIYKeyMenu::ChangeTemp(int index) {
    currentTempIndex = index;
    nameText->SetText(TextManager::GetUIText(Format("diyMenu-customScenario{}", index + 1)));
    IfShowList(false);
    Edit(GameDataManager::gameSettings.inputTouchTemp.at(index));
}

void DIYKeyMenu::ResetAllValuesToDefault() {
    GameDataManager::gameSettings.ResetInputTouch();
    // The initial layout goes into working like any other; SaveSettings is what writes working to
    // the slot.
    Edit(GameDataManager::gameSettings.inputTouchInit.at(currentTempIndex));
}

void DIYKeyMenu::Edit(const GameSettings::InputTouchTemp& layout) {
    // A copy, so that later edits leave the caller's layout alone. It must be filled before Apply
    // and Select, which read their values from it.
    working = layout;
    for (const Which which : allControls) Apply(which);
    Select(Which::Skill5);
}

// Refers into working, so that writing to the result is the edit itself; Apply must follow for it
// to show.
GameSettings::TouchControl& DIYKeyMenu::Entry(selectChange which) {
    if (which == Which::LeftStick) return working.leftStick;
    return working.skill.at(SlotOf(which));
}

void DIYKeyMenu::Apply(selectChange which) {
    const ActionsController& actions = ActionsController::Instance();
    const GameSettings::TouchControl& entry = Entry(which);
    which == Which::LeftStick ? actions.SetStickLook(entry.size, entry.fade)
                              : actions.SetButtonLook(SlotOf(which), entry.size, entry.fade);
    ControlOf(which).SetOffset({entry.offsetX, entry.offsetY});
}

void DIYKeyMenu::Select(selectChange which) {
    currentSelect = which;
    MarkSelected(which);
    // Set silently, so that showing the values of a newly picked control is not taken for an edit
    // of it.
    sizeSlider->SetValueSilently(Entry(which).size);
    fadeSlider->SetValueSilently(Entry(which).fade);
}

// With nothing selected, no control equals the empty optional, and all of them turn white with
// their marks hidden.
void DIYKeyMenu::MarkSelected(std::optional<selectChange> selected) {
    for (const Which which : allControls) {
        Color& tint = PictureOf(which).idleColor;
        // The tint's own alpha is kept, since only the colour tells of the selection.
        tint = (which == selected ? selectedColor : Color::White).WithAlpha(tint.a);
        ControlOf(which).Find("bg/guangquan")->SetActive(which == selected);  // as stored
    }
}

void DIYKeyMenu::Movement(ChangeVector direction) {
    const Vec2 steps[] = {Vec2::Left, Vec2::Right, Vec2::Down, Vec2::Up};
    // The direction's number picks the step, so this array must keep the order of ChangeVector.
    // Each call moves by one unit of offset, within the limits of MoveTo.
    MoveTo(ControlOf(currentSelect).Offset() + steps[static_cast<int>(direction)]);
}

void DIYKeyMenu::MoveTo(Vec2 offset) {
    // A control whose middle has left the screen could never be picked again.
    const TouchControl& control = ControlOf(currentSelect);
    // The two screen corners as offsets of this control. With low.x at -8 and high.x at 2, a wish
    // for 5 ends at 2. They are worked out on each call, as they depend on the control and the
    // screen size.
    const Vec2 low = control.OffsetAt(control.ScreenToWorld(Vec2::Zero));
    const Vec2 high = control.OffsetAt(control.ScreenToWorld(Screen::Size()));
    Entry(currentSelect).offsetX = Math::Clamp(offset.x, low.x, high.x);
    Entry(currentSelect).offsetY = Math::Clamp(offset.y, low.y, high.y);
    Apply(currentSelect);
}

void DIYKeyMenu::ChangeSize(float size) {
    Entry(currentSelect).size = size;
    Apply(currentSelect);
}

void DIYKeyMenu::ChangeFade(float fade) {
    Entry(currentSelect).fade = fade;
    Apply(currentSelect);
}

// Goes straight to the map, without passing through working; with no map it does nothing.
void DIYKeyMenu::ChangeMiniMapFade(float fade) {
    if (GameScreens::minimap) GameScreens::minimap->SetFade(fade / fullFade);
}

void DIYKeyMenu::OptionClicked() {
    GameDataManager::gameSettings.ifSkillCount = !GameDataManager::gameSettings.ifSkillCount;
    ShowSecondsToggle();
}

void DIYKeyMenu::ShowSecondsToggle() const {
    skillCountBtnTrue->SetActive(GameDataManager::gameSettings.ifSkillCount);
    skillCountBtnFalse->SetActive(!GameDataManager::gameSettings.ifSkillCount);
}

void DIYKeyMenu::IfShowList(bool show) {
    listBg->SetActive(show);
    tools->SetActive(!show);
}

// A drag takes two presses: the first selects the control, and one that begins on the selected
// control moves it. So a tap on Skill2 while Skill5 is selected shifts nothing, but pressing
// Skill2 again and holding drags it.
void ControlHandle::Update() {
    if (!DIYKeyMenu::IsOpen()) return;
    DIYKeyMenu& editor = *DIYKeyMenu::Instance();
    const Pointer& pointer = Input::PrimaryPointer();
    // A press on the editor's own panel must not reach a control that lies beneath it.
    if (pointer.contact.WasPressed() && !Interface::GraphicAt(pointer.position) &&
        DIYKeyMenu::ControlAt(pointer.position) == control) {
        // Compared before Select, which would make it true for every press.
        ifCanMove = editor.currentSelect == control;
        editor.Select(control);
    }
    // Letting go ends the drag, and only a new press can start another.
    ifCanMove = ifCanMove && pointer.contact.IsHeld();
    if (!ifCanMove) return;
    const TouchControl& dragged = DIYKeyMenu::ControlOf(control);
    // The control's middle goes to the pointer itself, wherever on the picture the press landed.
    editor.MoveTo(dragged.OffsetAt(dragged.ScreenToWorld(pointer.position)));
}

// The parent object's name tells which control this handle moves; a name that is not in the enum
// falls back to Skill0.
void SkillController::Awake() { control = ParseEnum<Which>(Object().Parent()->Name()).value_or(Which::Skill0); }

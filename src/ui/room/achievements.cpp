/*
 * Shows the grid of achievements next to the run history and the details of the chosen one. Each
 * button's label holds the id from which its record, name and description are looked up. A mouse
 * click and a pad's Confirm both end in the button's onClick, and so in showAchievementInfo; the
 * pad's cursor alone changes no details. The panel relies on its parent's RunHistoryUI for
 * closing, for going back and for the input device.
 */
#include "ui/room/achievements.h"

#include "core/language.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/input/action_set.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/records/game_data.h"
#include "game/records/game_settings.h"
#include "game/run/achievement.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/input_controller.h"
#include "ui/hud/game_ui.h"
#include "ui/menus/menu_tools.h"
#include "ui/room/run_history.h"

REGISTER_COMPONENT(AchievementUI);

namespace {

// An id that isn't the name of an Achievement gets a default record instead of failing.
GameData::AchievementData RecordOf(const std::string& id) {
    const std::optional<Achievement> which = ParseEnum<Achievement>(id);
    return which ? GameDataManager::gameData.GetAchievementData(*which) : GameData::AchievementData{};
}

}  // namespace

void AchievementUI::Awake() {
    for (size_t i = 0; i < achievementButtons.size(); ++i) {
        // Walks buttonNames in order, so the position in that list is also the index that the
        // pad's cursor uses.
        achievementButtons[i] = Find<Button>(Format("Panel/{}", buttonNames[i]));
    }
    achievementName = Find<Text>("AchievementName");
    description = Find<Text>("Description");
    date = Find<Text>("Date");
    chooseAchievement = Find<Image>("ChooseAchievement");
    chooseCursor = Find("Panel/ChooseCursor");
    rightButton = Find<Button>("RightButton");
    closeBtn = Find<Button>("CloseBtn");
    RText = Find<Text>("RightButton/RText");
    title = Find("Title");
    readPrompt = Find("ReadPrompt");
    readImage = Find<Image>("ReadPrompt/ReadImage");
    runHistoryUI = Object().Parent()->Get<RunHistoryUI>();
    for (const Ref<Text>& label : {achievementName, description, date}) TextManager::AddUIRef("", label);
    TextManager::AddUIRef("runHistoryUI-rightButtonText", RText);
    rightButton->onClick.Add(this, &AchievementUI::BackToHistory);
    // The history's own close button is hidden behind this panel, so its work is done here.
    closeBtn->onClick.Add(this, [this] { runHistoryUI->Toggle(false); });
    for (const Ref<Button>& button : achievementButtons) {
        // Each handler holds its own Ref to its button, and reads the id from the label only when
        // clicked.
        button->onClick.Add(this, [this, target = Ref(button)] { showAchievementInfo(IdOf(*target), *target); });
    }
    Init();
}

// The label has to carry the exact name of the Achievement value, since RecordOf parses it. A
// translated label would find no record.
std::string AchievementUI::IdOf(const Button& button) { return std::string(button.Find<Text>("Label")->GetText()); }

// Hands control back to the history, then swaps this panel for the history's overlay.
void AchievementUI::BackToHistory() {
    runHistoryUI->isControl = true;
    Object().SetActive(false);
    runHistoryUI->overlay->SetActive(true);
}

void AchievementUI::Init() {
    buttons.assign(achievementButtons.begin(), achievementButtons.end());
    for (const Ref<Button>& button : buttons) InitAchievement(*button);
}

void AchievementUI::InitAchievement(Button& button) { SetAchievementIcon(button, RecordOf(IdOf(button)).isUnlock); }

// Child 0 must be the lit picture and child 1 the dark one. Besides switching the button, this
// copies the picture that applies into the large image, so the last button passed in is the one
// shown there.
void AchievementUI::SetAchievementIcon(Button& button, bool unlock) {
    const Ref<SceneObject> lit = button.Object().Child(0), dark = button.Object().Child(1);
    lit->SetActive(unlock);
    dark->SetActive(!unlock);
    // Inactive objects are searched too, so the picture is found even while it is hidden.
    chooseAchievement->sprite = (unlock ? lit : dark)->GetInChildren<Image>(Inactive::Include)->sprite;
}

// A locked achievement hides its name and date but still tells what it asks for.
void AchievementUI::SetSetAchievementText(const std::string& id, bool unlock) {
    achievementName->SetText(unlock ? TextManager::GetAchievementName(id) : lockedName);
    description->SetText(TextManager::GetAchievementDescription(id));
    date->SetText(unlock ? RecordOf(id).date : "");
}

void AchievementUI::showAchievementInfo(const std::string& id, Button& button) {
    chooseCursor->SetPosition(button.Object().Position());
    const bool unlock = RecordOf(id).isUnlock;
    SetSetAchievementText(id, unlock);
    SetAchievementIcon(button, unlock);
}

// Brings each button up to date with its record. The details and the cursor go along with every
// step and are left on the last button, which is why OnEnable then shows the first one again.
void AchievementUI::OnEnableUpdateAchievement() {
    for (const Ref<Button>& button : buttons) showAchievementInfo(IdOf(*button), *button);
}

void AchievementUI::OnEnable() {
    OnEnableUpdateAchievement();
    // Its buttons wake after it, so the first one's click is made here.
    if (!buttons.empty()) showAchievementInfo(IdOf(*buttons.front()), *buttons.front());
    currentIndex = 0;
    const bool chinese = GameDataManager::gameSettings.language == Language::Chinese;
    title->Find("CNText")->SetActive(chinese);
    title->Find("ENText")->SetActive(!chinese);
}

void AchievementUI::Update() {
    // The page's name stands beside the arrow, or beyond a pad's bumper or the key where one shows.
    const bool glyph = Menus::ShowPadGlyphs(rightButton->Object(), "Slot5");
    Layout::Of(RText->Object()).SetAt({glyph ? -18.0f : -2.0f, 0});
    // Moving the cursor shows nothing by itself, so the button that does is named beside what it shows.
    const bool controller = Menus::IsController();
    readPrompt->SetActive(controller);
    if (controller) readImage->sprite = GameUI::GetInputSprite(runHistoryUI->inputDev.get(), "Confirm");
    if (controller) ControllerHandle();
}

// Confirm is only noted here and carried out by HandleValueUpdates, before the cursor can move, so
// it opens the achievement the cursor stood on. If the bumper comes in the same frame, Confirm
// wins.
void AchievementUI::ControllerHandle() {
    if (InputController::GetAnyDeviceButtonDown("Confirm")) {
        inputReceived = true;
    } else if (ActionsController::Instance().RightBumper.WasPressed()) {
        // Returns at once, because the click hides this panel and the cursor has nothing more to
        // do.
        return rightButton->Click();
    }
    HandleValueUpdates(currentIndex);
    // A negative index means that none is forced, so the d-pad is read.
    HandleNavigation(-1);
}

void AchievementUI::HandleValueUpdates(int index) {
    if (inputReceived && !buttons.empty()) buttons.at(static_cast<size_t>(index))->Click();
    inputReceived = false;
}

void AchievementUI::HandleNavigation(int forcedIndex) {
    if (forcedIndex >= 0) return SelectOption(forcedIndex);
    const ActionsController& actions = ActionsController::Instance();
    const int count = static_cast<int>(buttons.size());
    if (count == 0) return;
    const int step = actions.DPadRight.WasPressed() ? 1 : actions.DPadLeft.WasPressed() ? -1 : 0;
    if (step == 0) return;
    // Adding count lets the cursor wrap both ways: left from 0 gives (0 - 1 + 19) % 19 = 18, and
    // right from 18 gives 38 % 19 = 0.
    currentIndex = (currentIndex + step + count) % count;
    SelectOption(currentIndex);
    Sounds::PlayAudio("MenuMove", 1, true);
}

void AchievementUI::SelectOption(int index) {
    currentIndex = index;
    // The index must lie within the list, as at throws for one outside it.
    chooseCursor->SetPosition(buttons.at(static_cast<size_t>(index))->Object().Position());
}

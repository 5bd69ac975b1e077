/*
 * Shows one saved run for each game mode and lets the player erase them all. LoadData copies the
 * saved runs into a static array, and Load draws that array into three panels, so both have to
 * run, in that order, after the saved data changes. Toggle opens and closes the screen and keeps
 * the player, the input device and the place where it was opened. Update closes it when the player
 * moves too far off, and otherwise handles buttons or, while a reset is being asked about, hands
 * each frame to HandleConfirm.
 */
#include "ui/room/run_history.h"

#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/action_set.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "game/records/game_vars.h"
#include "game/records/run_history_entry.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/player_input.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "relics/item.h"
#include "rooms/home/trophy_shelf.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/play_interface.h"
#include "ui/menus/confirm_window.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/pause_menu.h"

const ::Template* RunHistoryUI::Template() { return ::Template::Find("UI/RunHistoryUI"); }

REGISTER_COMPONENT(RunHistoryUI);
START_UP_OBJECT(Core, 170, "RunHistoryUI", "Assets/Templates/UI/RunHistoryUI.template", GameScreens::runHistoryUI);

namespace {

// Indexed by the number of the GameMode, so the order has to follow that enum; at() throws for a
// mode past the third.
constexpr std::array modeTitleKeys{"runHistoryUI-gameMode-standard", "runHistoryUI-gameMode-speed",
                                   "runHistoryUI-gameMode-endless"};

}  // namespace

// -- One record

void RunHistoryEntryUI::LoadRefs(SceneObject& parent) {
    statsObj = parent.Find("Stats");
    trophyObj = parent.Find("Trophy");
    titleText = parent.Find<Text>("Trophy/TypeText");
    noRecordText = parent.Find<Text>("NoRecordText");
    outfitIcon = parent.Find<Image>("Stats/Outfit/OutfitIcon");
    outfitUpgradeObj = parent.Find("Stats/Outfit/OutfitUpgradeImage");
    coopCrownImage = parent.Find<Image>("Stats/Outfit/CoopCrown");
    for (size_t i = 0; i < arcanaIcons.size(); ++i) {
        const Ref<SceneObject> place = parent.Find(Format("Stats/Arcana/Arcana{}", i));
        arcanaBGs[i] = place->Get<Image>();
        arcanaIcons[i] = place->Find<Image>("ArcanaIcon");
    }
    for (size_t i = 0; i < relicIcons.size(); ++i) {
        const Ref<SceneObject> place = parent.Find(Format("Stats/Relic/Relic{}", i));
        relicBGs[i] = place->Get<Image>();
        relicIcons[i] = place->Find<Image>("RelicIcon");
    }
    stageText = parent.Find<Text>("Stats/Stage/StageText");
    timeText = parent.Find<Text>("Stats/Time/TimeText");
    // Filled from the right.
    for (size_t i = 0; i < runModIcons.size(); ++i) {
        // The array runs against the numbering of the places: with six icons, runModIcons[0] is
        // RunMod5 and runModIcons[5] is RunMod0.
        runModIcons[i] = parent.Find<Image>(Format("Stats/RunMods/RunMod{}/RunModIcon", runModIcons.size() - 1 - i));
    }
    newRecordMarker = parent.Find("NewRecordMarker");
    newRecordMarker->SetActive(false);
    TextManager::AddUIRef("runHistoryUI-noRecord", noRecordText);
    TextManager::AddUIRef("", stageText);
    TextManager::AddUIRef("", timeText);
}

// Leaves the panel in its state without a record, from which Load below switches it back. The
// icons and texts keep their old contents, which stay hidden with their parents.
void RunHistoryEntryUI::Reset() {
    initialized = false;
    statsObj->SetActive(false);
    trophyObj->SetActive(false);
    noRecordText->Object().SetActive(true);
    newRecordMarker->SetActive(false);
}

void RunHistoryEntryUI::Load(const RunHistoryEntry& runEntry, const RunHistoryUI& runHistoryUI) {
    gameMode = runEntry.gameMode;
    TextManager::AddUIRef(modeTitleKeys.at(static_cast<size_t>(gameMode)), titleText);
    // Load runs again at every opening, so a ref that is already listed is not added a second
    // time.
    if (UITextRef* ref = TextManager::GetUITextRef(titleText);
        ref && std::ranges::count(TextManager::trophyTextRefs, ref) == 0) {
        TextManager::trophyTextRefs.push_back(ref);
        TextManager::SetUITextFromDict(ref);
    }

    // An outfit ID that is not in the dictionary leaves the icon's palette alone and hides the
    // upgrade mark.
    if (const Shared<Outfit>* outfit = Outfit::OutfitDict().Find(runEntry.outfitID)) {
        outfitIcon->GetMaterial().paletteIndex = static_cast<float>((*outfit)->outfitColorIndex);
        outfitUpgradeObj->SetActive(runEntry.outfitUpgraded);
    } else {
        outfitUpgradeObj->SetActive(false);
    }
    coopCrownImage->Object().SetActive(runEntry.coop && gameMode != GameMode::Speed);
    // Each loop counts as a full set of base tiers, and tiers are shown from 1. With tierCount 1,
    // loopCount 0 and stageCount 2 the text is 2-2; every loop adds maxBaseTierCount to the first
    // number.
    stageText->SetText(Format("{}-{}", runEntry.tierCount + runEntry.loopCount * RunCounters::maxBaseTierCount + 1,
                              runEntry.stageCount));
    timeText->SetText(TextManager::LocalNumber(runEntry.timeText));

    for (size_t i = 0; i < arcanaIcons.size(); ++i) {
        const std::optional<std::string>& id = runEntry.arcanaIDs[i];
        // A slot counts as empty both when it has no ID and when the ID is an empty string.
        const bool filled = id && !id->empty();
        arcanaBGs[i]->color = filled ? Color::White : RunHistoryUI::arcanaDisabledBGColor;
        // The type picks one of three background sprites, so a saved value outside 0 to 2 is
        // brought to the nearest end: 5 becomes 2. An empty slot takes the first sprite, tinted
        // with the disabled color.
        const int type = filled ? std::clamp(runEntry.arcanaTypes[i], 0, 2) : 0;
        arcanaBGs[i]->sprite = runHistoryUI.arcanaSprites.at(static_cast<size_t>(type));
        arcanaIcons[i]->Object().SetActive(filled);
        if (filled) arcanaIcons[i]->sprite = IconManager::GetSkillIcon(*id);
    }
    for (size_t i = 0; i < relicIcons.size(); ++i) {
        const std::optional<std::string>& id = runEntry.relicIDs[i];
        // Cleared for every slot first, since the panel is reused and the run shown before may
        // have had a cursed relic in this place.
        relicBGs[i]->color = Color::Clear;
        relicBGs[i]->GetMaterial().outlineColor = Color::Clear;
        const bool filled = id && !id->empty();
        relicIcons[i]->Object().SetActive(filled);
        if (!filled) continue;
        relicIcons[i]->sprite = IconManager::GetItemIcon(*id);
        // A relic that this game does not know is no curse.
        if (Item::IsCursedItem(*id)) {
            relicBGs[i]->color = RunHistoryUI::cursedItemBGColor;
            relicBGs[i]->GetMaterial().outlineColor = RunHistoryUI::cursedItemOutlineColor;
        }
    }

    // The modifiers are stacked and then taken off from the top, so the last one pushed gets the
    // first place. A loop run with hardMode and floorLock pushes 0, 2 and 5; RunMod5 then shows 5,
    // RunMod4 shows 2 and RunMod3 shows 0.
    runModIndices = {};
    // Loop and speed share one slot, and loop wins if both are set. With the five flags below that
    // makes six at most, as many as there are places.
    if (runEntry.loopMode) {
        runModIndices.push(0);
    } else if (runEntry.speedMode) {
        runModIndices.push(1);
    }
    for (const auto& [flag, index] : {std::pair{runEntry.hardMode, 2},
                                      {runEntry.extraGold, 3},
                                      {runEntry.randomMode, 4},
                                      {runEntry.floorLock, 5},
                                      {runEntry.superBoss, 6}}) {
        if (flag) runModIndices.push(index);
    }
    for (const Ref<Image>& place : runModIcons) {
        const bool shown = !runModIndices.empty();
        // The parent is switched, not just the icon, so an unused place disappears as a whole.
        place->Object().Parent()->SetActive(shown);
        if (!shown) continue;
        place->sprite = runHistoryUI.runModSprites.at(static_cast<size_t>(runModIndices.top()));
        runModIndices.pop();
    }

    statsObj->SetActive(true);
    trophyObj->SetActive(true);
    noRecordText->Object().SetActive(false);
    initialized = true;
}

// -- The screen

void RunHistoryUI::Bind(Fields& f) {
    f("arcanaSprites", arcanaSprites)("runModSprites", runModSprites)("clickBg0", clickBg0)("clickBg1", clickBg1);
    f.Method("ChangeClickBg", this, &RunHistoryUI::ChangeClickBg);
    f.Method("ResetClickBg", this, &RunHistoryUI::ResetClickBg);
}

// This only refreshes the shared array; an open screen keeps showing the old runs until Load is
// called.
void RunHistoryUI::LoadData() {
    const auto saved = GameDataManager::gameVars.GetRunEntries();
    for (size_t mode = 0; mode < runEntryData.size(); ++mode) runEntryData[mode] = saved[mode];
}

void RunHistoryUI::Awake() {
    // A second copy of the screen stops here, with its references unset and its buttons not
    // connected.
    if (!Menus::BecomeInstance(instance, *this)) return;
    for (size_t mode = 0; mode < entries.size(); ++mode) {
        // The panel's number is the mode's number, which Load relies on to find the panel for a
        // run.
        entries[mode].gameMode = static_cast<GameMode>(mode);
        entries[mode].LoadRefs(*Find(Format("Overlay/HistoryLog/LogEntry{}", mode)));
    }
    overlay = Find("Overlay");
    resetPrompt = Find("Overlay/HistoryLog/ResetPrompt");
    resetText = Find<Text>("Overlay/HistoryLog/ResetPrompt/ResetText");
    resetImage = Find<Image>("Overlay/HistoryLog/ResetPrompt/ResetImage");
    achievementUI = Find("AchievementUI");
    leftButton = Find<Button>("Overlay/LeftButton");
    LText = Find<Text>("Overlay/LeftButton/LText");
    closeBtn = Find<Button>("Overlay/CloseBtn");
    resetBtn = Find<Button>("Overlay/ResetBtn");
    // Inactive parts are included because panels and markers are switched on and off later, and
    // they have to fade along with the rest.
    graphicComps = GetAllInChildren<Graphic>(Inactive::Include);
    TextManager::AddUIRef("runHistoryUI-reset", resetText);
    TextManager::AddUIRef("runHistoryUI-leftButtonText", LText);
    leftButton->Object().SetActive(true);
    leftButton->onClick.Add(this, &RunHistoryUI::ShowAchievements);
    closeBtn->onClick.Add(this, [this] { Toggle(false); });
    resetBtn->onClick.Add(this, &RunHistoryUI::AskToReset);
}

void RunHistoryUI::Start() {
    LoadData();
    // Going through Toggle hides the screen and sets every graphic's fade to 0, which the first
    // opening fades up from.
    Toggle(false);
}

void RunHistoryUI::ShowAchievements() {
    overlay->SetActive(false);
    achievementUI->SetActive(true);
}

void RunHistoryUI::Toggle(bool show, Player* givenPlayer, SceneObject* givenShelf) {
    if (show) {
        // The prompt names a button to press, so it is left out in touch mode.
        resetPrompt->SetActive(!ActionsController::Instance().IsTouchMode());
        Load();
        // Without a given player the first active one stands in, and the position and the input
        // device are not taken from anybody.
        currentPlayer = givenPlayer ? givenPlayer : Roster::ActivePlayer(0);
        if (givenPlayer) {
            activationPosition = givenPlayer->Position();
            inputDev = givenPlayer->inputDevice;
            resetImage->sprite = GameUI::GetInputSprite(inputDev.get(), "Interact");
        }
        // Unlike the player, the shelf is kept when the screen closes, and an opening without one
        // leaves the earlier shelf in place.
        if (givenShelf) shelfRef = givenShelf;
        isActive = true;
        Object().SetActive(true);
        for (const Ref<Graphic>& graphic : graphicComps) graphic->CrossFadeAlpha(1, fadeTime);
        // The corner buttons would show around the screen, and the cooldown bar beneath its foot; on a wide screen its
        // frame reaches over the players' panels and the money.
        PlayInterface::Cover(*this, PlayInterface::ForReader(currentPlayer.Get(), Object()));
        return;
    }
    // AskToReset may have disabled the player, and closing in the middle of a question skips the
    // end of HandleConfirm, so the player is released here.
    if (currentPlayer) currentPlayer->SetEnabled(true);
    currentPlayer = nullptr;
    inputDev = {};
    activationPosition = {};
    isActive = false;
    PlayInterface::Uncover(*this);
    Object().SetActive(false);
    for (const Ref<Graphic>& graphic : graphicComps) graphic->SetFadeAlpha(0);
    // A question still open is dropped along with its count, so the next reset starts again from
    // the first of the three.
    confirmationRequested = false;
    confirmCount = 0;
    ConfirmHandlerUI::ForceQuitConfirmation();
    // Always, also on the first close as the game starts: that is what first shows the controls of a touch screen.
    ActionsController::Instance().ShowUI(true);
}

void RunHistoryUI::Update() {
    if (!isActive || PauseMenuUI::HoldsInput()) return;
    // The distance is measured from where the player stood at opening. It comes before any input,
    // so a player who is gone or more than 4 away closes the screen at once.
    if (!currentPlayer || (currentPlayer->Position() - activationPosition).Length() > maxDistance) return Toggle(false);
    const bool controller = Menus::IsController();
    if (controller && ActionsController::Instance().LeftBumper.WasPressed()) {
        leftButton->Click();
        // From here on Interact no longer asks for a reset, as it is read further down only while
        // isControl is set.
        isControl = false;
    }
    // The page's name stands beside the arrow on every device, or beyond a pad's bumper or the key where one shows.
    const bool glyph = Menus::ShowPadGlyphs(leftButton->Object(), "Slot4");
    Layout::Of(LText->Object()).SetAt({glyph ? 18.0f : 2.0f, 0});
    resetBtn->Object().SetActive(!controller);
    // While a question is open, Interact and Cancel are not read below, so the press that answers
    // it cannot also start a new reset or close the screen.
    if (confirmationRequested) return HandleConfirm();
    if (!inputDev) return;
    // A player who takes up another device reads its button.
    if (&inputDev->InputDev() != promptsFor) {
        promptsFor = &inputDev->InputDev();
        resetImage->sprite = GameUI::GetInputSprite(inputDev.get(), "Interact");
    }
    // The achievements lie in front of the history once opened, and a reset is not offered from
    // there.
    if (inputDev->GetButtonDown("Interact") && isControl && !achievementUI->IsActiveSelf()) return AskToReset();
    // Pressing the button itself keeps one way of closing for pad, keyboard and pointer.
    if (inputDev->GetButtonDown("Cancel")) closeBtn->Click();
}

void RunHistoryUI::AskToReset() {
    // The shelf holds its reader still while the screen is open; the question gives back only what it took.
    readerWasFree = currentPlayer && currentPlayer->Enabled();
    if (currentPlayer) currentPlayer->SetEnabled(false);
    ConfirmHandlerUI::RequestConfirmation(confirmCount, true);
    confirmationRequested = true;
    confirmationStatus = false;
}

// Called once a frame by Update until the matter is settled. While the window is open, the request
// is repeated to fetch its answer, and the method returns until there is one.
void RunHistoryUI::HandleConfirm() {
    if (ConfirmHandlerUI::RequestInProgress()) {
        confirmationStatus = ConfirmHandlerUI::RequestConfirmation(confirmCount, true);
        if (ConfirmHandlerUI::RequestInProgress()) return;
    }
    // The count rises only on a yes. The first yes makes it 1 and the second 2, and each asks
    // again; the third makes it 3, so the check fails with the status still true and the history
    // is erased. A no skips the count and goes straight to the cleanup.
    if (confirmationStatus && ++confirmCount < resetConfirmReq) {
        confirmationStatus = false;
        ConfirmHandlerUI::RequestConfirmation(confirmCount, true);
        return;
    }
    if (confirmationStatus) {
        ResetRunHistory();
        Sounds::PlayConfirmAudio();
    }
    // A player who was already held still before the question stays held.
    if (currentPlayer && readerWasFree) currentPlayer->SetEnabled(true);
    confirmCount = 0;
    confirmationRequested = confirmationStatus = false;
}

// The saved data is cleared and written first, then the shared array is read again, since Load at
// the end draws from that array and would otherwise bring the old runs back.
void RunHistoryUI::ResetRunHistory() {
    GameDataManager::gameVars.ClearRunEntries();
    GameDataManager::SaveGameVars();
    LoadData();
    // Nothing is updated if no shelf opened the screen or if the object has no TrophyShelf.
    if (const Ref<TrophyShelf> shelf = shelfRef ? shelfRef->Get<TrophyShelf>() : nullptr) shelf->UpdateTrophies();
    Load();
}

void RunHistoryUI::ResetEntries() {
    for (RunHistoryEntryUI& entry : entries) entry.Reset();
}

void RunHistoryUI::Load() {
    // Every panel is emptied first, so a mode without a saved run shows the text for no record and
    // not the run shown before.
    ResetEntries();
    for (const std::optional<RunHistoryEntry>& entry : runEntryData) {
        if (!entry) continue;
        // The panel is chosen by the mode stored in the run, not by its place in the array. A
        // number outside the three panels is skipped; a negative one becomes very large in the
        // cast and is skipped too.
        const auto mode = static_cast<size_t>(entry->gameMode);
        if (mode >= entries.size()) continue;
        entries[mode].Load(*entry, *this);
        entries[mode].newRecordMarker->SetActive(newRecordFlags[mode]);
    }
}

// Bound by name in Bind, as is ResetClickBg; the pair swaps the reset button's picture between its
// two sprites.
void RunHistoryUI::ChangeClickBg() { resetBtn->Get<Image>()->sprite = clickBg1; }

void RunHistoryUI::ResetClickBg() { resetBtn->Get<Image>()->sprite = clickBg0; }

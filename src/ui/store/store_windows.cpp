/*
 * Runs three panels of the arcana store: the list of actions for one arcana, its details, and the
 * slots it can be put into. Taps and stick moves only change indices and flags such as
 * optionWasClicked, skillEquipped and equippingFinished, which stay set for other code to read.
 * Each panel must be loaded with an arcana before it has anything to show, and the list and the
 * slots also need currentPlayer and its input device before their Update reacts. The list keeps
 * whether an option is available in the colour of its label, so painting a label also changes what
 * the stick can reach. Equipping changes the player's slots at once, then ignores input until a
 * timer has run out.
 */
#include "ui/store/store_windows.h"

#include "core/element_type.h"
#include "core/game_numbers.h"
#include "core/skills/stat_data.h"
#include "core/timers/timer_service.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/build_messages.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/wallet.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/icon_manager.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/pause_menu.h"
#include "ui/store/main_window.h"
#include "ui/store/skill_store_purchase.h"
#include "ui/store/store_browsing.h"

REGISTER_COMPONENT(OptionsWindowUI);
REGISTER_COMPONENT(SkillInfoWindowUI);
REGISTER_COMPONENT(EquipWindowUI);

namespace {

// From the place of an option in the list to what it does.
constexpr MainWindow::Option optionOfIndex[] = {MainWindow::Option::Buy, MainWindow::Option::Equip,
                                                MainWindow::Option::Info, MainWindow::Option::Ultimate};
// The names share their order with optionOfIndex, so one index picks the action, the row and the
// label. Indices 0, 1 and 3 are also written out in LoadMenu and SelectOption, and a new order
// must be carried over there.
constexpr const char* optionNames[] = {"BuyOption", "EquipOption", "InfoOption", "UltimateOption"};

// Compares the squared distance over all four channels, so tiny float differences still count as
// equal. A gap of 0.001 in one channel gives 0.000001, well above the limit, and makes the colours
// different.
bool SameColor(Color a, Color b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al < 1e-10f;
}

}  // namespace

// -- The options

void OptionsWindowUI::Bind(Fields& f) { f.Method("OptionClicked", this, &OptionsWindowUI::OptionClicked); }

// Both Start and LoadMenu call this, since a menu may be loaded before Start has run. The flag
// makes the later call do nothing.
void OptionsWindowUI::SetObjects() {
    if (std::exchange(objectsSet, true)) return;
    skillIcon = Find<Image>("Title/SkillIcon");
    skillName = Find<Text>("Title/SkillName");
    TextManager::AddUIRef("", skillName);
    for (int i = 0; i < maxOptionCount; ++i) {
        optionsList[static_cast<size_t>(i)] = Find<Image>(optionNames[i]);
        optionsListText[static_cast<size_t>(i)] = Find<Text>(Format("{}/Text", optionNames[i]));
    }
    // The first option's words change with the arcana's level; the others keep their keys.
    TextManager::AddUIRef("", optionsListText[0]);
    maxedColor = Color{1, 0.725f, 0, 1};
    transparentColor = GameNumbers::transparentColor;
}

void OptionsWindowUI::Start() { SetObjects(); }

// Grey is the only record that an option is unavailable. An index outside the list counts as not
// grey, so callers check the range themselves before using it.
bool OptionsWindowUI::IsGrey(int index) const {
    return index >= 0 && index < maxOptionCount &&
           SameColor(optionsListText[static_cast<size_t>(index)]->color, greyColor);
}

// Resets every row before applying the arcana's state, so nothing lingers from the one shown
// before. A null arcana leaves the old contents standing.
void OptionsWindowUI::LoadMenu(Player::SkillState* skill, bool keepPosition) {
    SetObjects();
    if (!skill) return;
    skillIcon->sprite = IconManager::GetSkillIcon(skill->skillID);
    skillName->SetText(TextManager::GetSkillName(skill->skillID));
    isUltimate = skill->isUltimate;
    for (int i = 0; i < maxOptionCount; ++i) {
        optionsList[static_cast<size_t>(i)]->color = transparentColor;
        optionsListText[static_cast<size_t>(i)]->color = whiteColor;
    }
    optionsListText[0]->SetText(TextManager::GetUIText("skillStore-buy"));
    optionsList[3]->Object().SetActive(false);
    optionsCount = 3;
    isMaxed = false;
    // Only at the highest level does the fourth row appear, and its label is gold if the arcana is
    // the ultimate already. Below that level the first row turns grey when there is no wallet or
    // the balance is short: 100 gold against a cost of 150 is grey, 150 is not.
    if (skill->currentLevel >= SkillStats::maxSkillLevel) {
        isMaxed = true;
        optionsListText[0]->SetText(TextManager::GetUIText("skillStore-max"));
        optionsListText[0]->color = maxedColor;
        optionsList[3]->Object().SetActive(true);
        optionsListText[3]->color = isUltimate ? maxedColor : whiteColor;
        optionsCount = 4;
    } else if (const std::optional<int> cost = SkillStorePurchase::NextLevelCost(*skill);
               !Player::goldWallet || Player::goldWallet->balance < cost.value_or(0)) {
        optionsListText[0]->color = greyColor;
    }
    // An arcana at level 0 is not owned yet, so it can't go into a slot.
    if (skill->currentLevel == 0) optionsListText[1]->color = greyColor;
    // The frame ends below the last option shown.
    const float shortBy = isMaxed ? 0 : ultimateRowHeight;
    // Moving the frame by half of what it loses in height keeps one edge in place, so only the
    // other edge moves.
    Layout::Of(*Find("Frame")).SetSize({frameSize.x, frameSize.y - shortBy});
    Layout::Of(*Find("Frame")).SetAt({0, shortBy / 2});
    if (keepPosition) {
        // The list may have become shorter: index 3 with three options left becomes 2.
        SelectOption(std::min(currentIndex, optionsCount - 1));
    } else {
        currentIndex = 0;
        SelectOption(0);
    }
    optionWasClicked = false;
}

bool OptionsWindowUI::BuySkill(Player::SkillState& skill) { return SkillStorePurchase::Buy(skill); }

void OptionsWindowUI::SelectOption(int index) {
    if (index < 0 || index >= maxOptionCount) return;
    // The option being left gets its resting colour back, gold or white. A grey one is left alone,
    // because repainting it would make it available.
    if (prevIndex >= 0 && prevIndex < maxOptionCount && !IsGrey(prevIndex)) {
        Text& previous = *optionsListText[static_cast<size_t>(prevIndex)];
        previous.color = whiteColor;
        if ((prevIndex == 3 && isUltimate) || (prevIndex == 0 && isMaxed)) previous.color = maxedColor;
    }
    prevIndex = index;
    // A grey option can become the current one but keeps its colour. Update then moves on from it.
    if (!IsGrey(index)) optionsListText[static_cast<size_t>(index)]->color = greenColor;
    currentIndex = index;
    selectedOption = optionOfIndex[index];
    // The band behind the highlighted option; a grey one gets none.
    for (int i = 0; i < maxOptionCount; ++i)
        optionsList[static_cast<size_t>(i)]->Object().Find("Highlight")->SetActive(i == index && !IsGrey(i));
}

// Checks against optionsCount rather than the array size, so the hidden fourth row can't be
// chosen.
void OptionsWindowUI::OptionClicked(int index) {
    if (index < 0 || index >= optionsCount) return;
    prevIndex = currentIndex;
    SelectOption(index);
    optionWasClicked = true;
}

void OptionsWindowUI::MakeSelectionTransparent() {
    if (currentIndex >= 0 && currentIndex < maxOptionCount)
        optionsListText[static_cast<size_t>(currentIndex)]->color = whiteColor;
}

// Takes one step and wraps at both ends, without skipping grey options. With three options,
// forward from 2 gives 0 and back from 0 gives 2.
int OptionsWindowUI::ChangeIndex(int index, bool forward) const {
    const int next = index + (forward ? 1 : -1);
    if (next < 0) return optionsCount - 1;
    return next >= optionsCount ? 0 : next;
}

void OptionsWindowUI::Update() {
    if (!hasFocus || !currentPlayer || !currentPlayer->inputDevice || PauseMenuUI::HoldsInput()) return;
    // Moves one step per frame, so two grey options in a row take two frames to pass. With both
    // buying and equipping grey, the selection goes from 0 to 1, then to 2.
    if (IsGrey(currentIndex)) {
        prevIndex = currentIndex;
        SelectOption(currentIndex + 1 >= optionsCount ? 0 : currentIndex + 1);
    }
    HandleStick();
}

void OptionsWindowUI::HandleStick() {
    cursorVector = currentPlayer->inputDevice->GetMoveVector();
    // One push of the stick makes one move. It counts above 0.3 and must fall to 0.2 or less
    // before the next, so a stick wavering around 0.25 neither moves the selection nor rearms it.
    if (inputReceived) {
        if (std::abs(cursorVector.y) <= 0.2f) inputReceived = false;
        return;
    }
    if (std::abs(cursorVector.y) <= 0.3f) return;
    inputReceived = true;
    prevIndex = originalIndex = currentIndex;
    const bool forward = cursorVector.y < 0;
    // Grey options are skipped until an available one turns up or the search is back where it
    // began, which ends the loop when nothing else is available. No sound plays in that case.
    int index = ChangeIndex(currentIndex, forward);
    while (IsGrey(index) && index != originalIndex) index = ChangeIndex(index, forward);
    SelectOption(index);
    if (index != originalIndex) Sounds::PlayAudio("MenuMove", 1.0f, true);
}

// -- The details

void SkillInfoWindowUI::LoadInfo(const Player::SkillState& skill) {
    // The icon stands for all the labels: they are looked up together on the first call and reused
    // afterwards.
    if (!skillIcon) {
        skillIcon = Find<Image>("Icon");
        skillName = Find<Text>("Name");
        skillLevel = Find<Text>("Level");
        skillDescription = Find<Text>("InfoText");
        goldCost = Find<Text>("Cost");
        for (const Ref<Text>& label : {skillName, skillLevel, skillDescription, goldCost})
            TextManager::AddUIRef("", label);
    }
    skillIcon->sprite = IconManager::GetSkillIcon(skill.skillID);
    skillName->SetText(TextManager::GetSkillName(skill.skillID));
    skillLevel->SetText(SkillSelectionUI::LevelText(skill));
    goldCost->SetText(SkillSelectionUI::PriceText(skill));
    // At the highest level there is no next price, so the coin beside it goes too.
    Find("CostCoin")->SetActive(skill.currentLevel < SkillStats::maxSkillLevel);
    skillDescription->SetText(
        TextManager::GetSkillDescription(skill.skillID, false, skill.element == ElementType::Chaos));
}

// -- The slots

void EquipWindowUI::Bind(Fields& f) { f.Method("SlotClicked", this, &EquipWindowUI::SlotClicked); }

void EquipWindowUI::Awake() {
    titleSkillText = Find<Text>("TitleBar/SkillName");
    titleSkillIcon = Find<Image>("TitleBar/SkillIcon");
    hint = Find<Text>("Hint");
    TextManager::AddUIRef("", titleSkillText);
}

// Only notes the slot. Update takes it up, so taps and buttons pass through the same checks.
void EquipWindowUI::SlotClicked(int slot) {
    if (clicksCount && slot >= 0 && slot < Player::maxSkillCount) clickedSlot = slot;
}

// A fresh load starts a new round of equipping. Equip calls this with fresh off to redraw the
// icons without losing skillEquipped or the colour fade it has just begun.
void EquipWindowUI::LoadEquipWindow(Player::SkillState* skill, bool fresh) {
    if (!currentPlayer || !skill) return;
    if (!std::exchange(uiButtonRefsFound, true)) {
        for (int n = 1; n <= Player::maxSkillCount; ++n)
            buttonImages[static_cast<size_t>(n - 1)] = Find<Image>(Format("EquipBar/ButtonIcons/Button{}", n));
    }
    ShowSlotButtons();
    skillToEquip = skill;
    titleSkillText->SetText(TextManager::GetSkillName(skill->skillID));
    titleSkillIcon->sprite = IconManager::GetSkillIcon(skill->skillID);
    for (int n = 1; n <= Player::maxSkillCount; ++n) {
        const Ref<Image> icon = Find<Image>(Format("EquipBar/Skills/Skill{}/SkillIcon", n));
        const Ref<Player::SkillState>& slotted = currentPlayer->assignedSkills[static_cast<size_t>(n - 1)];
        icon->Object().SetActive(static_cast<bool>(slotted));
        if (slotted) icon->sprite = IconManager::GetSkillIcon(slotted->skillID);
        // Clears the tint that an earlier equip left on a slot.
        if (fresh) Find<Image>(Format("EquipBar/Skills/Skill{}", n))->CrossFadeColor(Color::White, 0, true);
    }
    if (fresh) {
        skillEquipped = equippingFinished = false;
        clickedSlot = -1;
    }
}

// Fingers tap the slots themselves, so a touch screen shows no buttons under them and asks for a tap.
void EquipWindowUI::ShowSlotButtons() {
    if (!uiButtonRefsFound || !currentPlayer || !currentPlayer->inputDevice) return;
    PlayerInput* device = currentPlayer->inputDevice.get();
    const bool buttons = Menus::IsController();
    for (int n = 0; n < Player::maxSkillCount; ++n) {
        Image& image = *buttonImages[static_cast<size_t>(n)];
        // Input names count slots from 0, while the child objects of the window count from 1.
        image.sprite = GameUI::GetInputSprite(device, Format("Slot{}", n));
        image.Object().SetActive(buttons);
    }
    TextManager::AddUIRef(buttons ? "skillStore-equipHint" : "skillStore-equipTapHint", hint.Get());
}

void EquipWindowUI::Update() {
    if (!currentPlayer || !currentPlayer->inputDevice || !skillToEquip || PauseMenuUI::HoldsInput()) return;
    // Once something is equipped the window only waits for its timer, so a second press can't
    // change another slot.
    if (skillEquipped) {
        if (TimerService::Check(equippedStopwatchID)) equippingFinished = true;
        return;
    }
    // Taking the tap out as it is read makes it act once, even when the slot refuses it. The value
    // -1 matches no slot.
    const int clicked = std::exchange(clickedSlot, -1);
    for (int slot = 0; slot < Player::maxSkillCount; ++slot) {
        if (slot != clicked && !currentPlayer->inputDevice->GetButtonDown(PlayerInput::SkillButton(slot))) continue;
        const Ref<Player::SkillState>& there = currentPlayer->assignedSkills[static_cast<size_t>(slot)];
        // A slot holding a dash accepts only another dash, and one holding a basic arcana only
        // another basic. Empty slots accept anything. A refusal changes nothing and leaves the
        // window open for another try.
        if ((there && there->isDash && !skillToEquip->isDash) || (there && there->isBasic && !skillToEquip->isBasic)) {
            Sounds::PlayAudio("MenuError", 1.0f, true);
            return;
        }
        return Equip(slot);
    }
}

void EquipWindowUI::Equip(int slot) {
    Player& player = *currentPlayer;
    Player::SkillState& skill = *skillToEquip;
    // The arcana leaves its old slot first, so that it doesn't end up in two at once.
    for (int s = 0; s < Player::maxSkillCount; ++s) {
        if (player.assignedSkills[static_cast<size_t>(s)] != &skill) continue;
        player.AssignSkillSlot(s, "");
        break;
    }
    // Nor does it stay in reserve.
    if (player.stockSkill == &skill) player.stockSkill = nullptr;
    // This must come before the assignment, while the slot still holds the arcana being replaced;
    // otherwise that one would keep its ultimate mark outside the slots.
    if (const Ref<Player::SkillState>& there = player.assignedSkills[static_cast<size_t>(slot)])
        there->isUltimate = false;
    player.AssignSkillSlot(slot, skill.skillID);
    // Follows the assignment because DesignateUltimate refuses an arcana that is in no slot. The
    // request is cleared as it is read and holds for one equip only.
    if (std::exchange(equipAsUlt, false)) DesignateUltimate(skill);
    BuildMessages::SocketSendChangeSkill();
    Sounds::PlayAudio("Equip", 1.0f, true);
    skillEquipped = true;
    TimerService::Refresh(equippedStopwatchID, equippedWaitTime);
    player.RefreshCooldownEntries();
    equippedIcon = Find<Image>(Format("EquipBar/Skills/Skill{}", slot + 1));
    // The fade takes the first 0.3 of the wait, leaving the rest to show the finished colour: with
    // a wait of 1 second, 0.3 seconds of fading.
    equippedIcon->CrossFadeColor(equippedColor, 0.3f * equippedWaitTime, true);
    LoadEquipWindow(skillToEquip.Get(), false);
}

// Works as a switch: an arcana already marked loses the mark, silently and without needing a slot.
// Otherwise it must be in one of the player's slots, and marking it clears the mark on the others,
// so one choice replaces the last. Returns false only when nothing was changed.
bool EquipWindowUI::DesignateUltimate(Player::SkillState& skill) {
    if (skill.isUltimate) {
        skill.isUltimate = false;
        return true;
    }
    if (!currentPlayer) return false;
    const auto& slots = currentPlayer->assignedSkills;
    if (std::ranges::none_of(slots, [&](const Ref<Player::SkillState>& each) { return each == &skill; })) return false;
    for (const Ref<Player::SkillState>& each : slots)
        if (each) each->isUltimate = each->skillID == skill.skillID;
    Sounds::PlayAudio("Equip", 1.0f, true);
    return true;
}

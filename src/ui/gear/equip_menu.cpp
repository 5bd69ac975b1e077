/*
 * Drives the panel of a player's equipped skills: a row of slots and one stock slot. LoadEquipMenu
 * takes the focus, puts the player in the Paused state and fills the slots. From then on Update
 * pulses the highlight, lets a quick swap go first, and otherwise turns the stick into moves and
 * Confirm or a click into ConfirmAtSelection. A move ends in SelectSlot, which repaints the
 * frames, or in SwapFocus, which hands the focus to the inventory or outfit menu. These steps
 * share navigationIndex, hasFocus and currentlySwapping.
 */
#include "ui/gear/equip_menu.h"

#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/build_messages.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "ui/gear/equip_menu_base.h"
#include "ui/gear/inventory_menu.h"
#include "ui/gear/outfit_menu.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/spellbook/spell_book_ui.h"

REGISTER_COMPONENT(EquipMenu);

static_assert(Player::SkillState::MaxSkillFlags == 8);

void EquipMenu::Bind(Fields& f) {
    f.Method("SkillClicked", this, &EquipMenu::SkillClicked).Method("SkillHovered", this, &EquipMenu::SkillHovered);
}

void EquipMenu::FindReferences() {
    for (int slot = 0; slot < maxSkillCount; ++slot) {
        // Slots count from 0 but the scene's objects from 1, so slot 0 is Button1 and Skill1.
        buttonImages[slot] = Find<Image>(Format("EquipBar/ButtonIcons/Button{}", slot + 1));
        skillBorders[slot] = Find<Image>(Format("EquipBar/Skills/Skill{}", slot + 1));
        skillIcons[slot] = skillBorders[slot]->Find<Image>("SkillIcon");
    }
    stockSkillBar = Find("StockSkillBar");
    skillBorders[stockIndex] = Find<Image>("StockSkillBar/StockSkill");
    skillIcons[stockIndex] = skillBorders[stockIndex]->Find<Image>("SkillIcon");
    skillSelectedBorder = Find("EquipBar/SkillSelectedBorder");
    selectionBorder = skillSelectedBorder->Get<Image>();
    swapText = Find<Text>("SwapText");
    swapPrompt = Find("SwapPrompt");
    dropPrompt = Find("DropPrompt");
    swapButtonImage = swapPrompt->Find<Image>("ButtonIcon");
    dropButtonImage = dropPrompt->Find<Image>("ButtonIcon");
    skillFlagsObj = Find("SkillFlags");
    for (int flag = 0; flag < MaxSkillFlags; ++flag) skillFlags[flag] = skillFlagsObj->Child(flag)->Get<Image>();
    for (int kind = 0; kind < std::ssize(skillFlagSprites); ++kind)
        skillFlagSprites[kind] = SpellBookUI::SkillFlagSprite(kind);
    // The resting colours are kept because Update overwrites the live ones with a pulsing alpha.
    selectionColor = selectionBorder->color;
    swapTextColor = swapText->color;
    for (const auto& [key, path] : {std::pair{"playerMenu-spellsTitle", "TitleBar/Text"},
                                    {"playerMenu-swapping", "SwapText"},
                                    {"playerMenu-swapPrompt", "SwapPrompt/Text"},
                                    {"playerMenu-dropPrompt", "DropPrompt/Text"},
                                    {"playerMenu-reserve", "StockSkillBar/Text"}})
        TextManager::AddUIRef(key, Find<Text>(path));
    swapText->Object().SetActive(false);
    swapPrompt->SetActive(false);
    dropPrompt->SetActive(false);
    referencesFound = true;
}

void EquipMenu::SetUIButtonsToMatchInputDev() {
    // References are found on first use, so this may run before the panel has been loaded; without
    // a player the device is null.
    if (!referencesFound) FindReferences();
    PlayerInput* device = player ? player->inputDevice.get() : nullptr;
    swapButtonImage->sprite = GameUI::GetInputSprite(device, "Confirm");
    dropButtonImage->sprite = GameUI::GetInputSprite(device, "Interact");
    for (int slot = 0; slot < maxSkillCount; ++slot) {
        buttonImages[slot]->sprite = GameUI::GetInputSprite(device, Format("Slot{}", slot));
        buttonImages[slot]->Object().SetActive(false);
    }
}

void EquipMenu::LoadEquipMenu(bool resetIndices) {
    // Cleared before the focus is taken, because SwapFocus leads to SelectSlot, which paints
    // differently during a swap.
    currentlySwapping = false;
    SwapFocus(true, false, 0);
    player->fsm->ChangeState("Paused");
    SetUIButtonsToMatchInputDev();
    LoadSlots(resetIndices);
    // SwapFocus has already selected a slot, but before LoadSlots ran; selecting again brings the
    // info text and flags in line with the loaded slots.
    SelectSlot(navigationIndex);
    Sounds::PlayMenuAudio(true);
}

// As the touch menu does, it tells the other device of two the slots that it leaves.
void EquipMenu::OnExited() {
    Object().SetActive(false);
    BuildMessages::SocketSendChangeSkill();
}

void EquipMenu::OnExchanged() {
    EquipMenuBase::OnExchanged();
    LoadEquipMenu(false);
}

void EquipMenu::Update() {
    if (!player || !hasFocus || !referencesFound || !player->inputDevice) return;
    const float alpha = Pulse();
    selectionBorder->color = selectionColor.WithAlpha(alpha);
    swapText->color = swapTextColor.WithAlpha(alpha);
    if (currentlySwapping && skillToSwapIndex >= 0)
        skillBorders[skillToSwapIndex]->color = skillToSwapColor.WithAlpha(alpha);

    // Tested before any input is handled, so a finished quick swap closes the menu without a
    // further move or confirm.
    if (quickSwapCompleted) return parentHUD->SetEquipMenuStatus(false);
    if (HandleQuickSwap()) {
        swapText->Object().SetActive(true);
        swapPrompt->SetActive(false);
        return;
    }
    if (!currentlySwapping) {
        skillSelectedBorder->SetPosition(skillBorders[navigationIndex]->Object().Position());
        skillBorders[stockIndex]->color = Color::White;
        swapText->Object().SetActive(false);
        swapPrompt->SetActive(true);
    }
    Navigate();
    // A click counts as Confirm on the slot that SkillClicked selected.
    if (player && (player->inputDevice->GetButtonDown("Confirm") || menuClicked)) ConfirmAtSelection();
}

// The larger axis wins and a tie counts as vertical: (0.9, 0.3) moves right, while (0.7, 0.7) goes
// up. Sideways moves do nothing on the stock slot.
void EquipMenu::Navigate() {
    const std::optional<Vec2> moved = stickLatch.Move(player->inputDevice->GetMoveVector());
    if (!moved) return;
    const Vec2 stick = *moved;
    if (std::abs(stick.x) > std::abs(stick.y)) {
        if (navigationIndex != stockIndex) SelectSlot(ChangeHorizontalIndex(navigationIndex, stick.x > 0));
    } else if (stick.y > 0) {
        // Up from the stock slot returns to the last slot of the row; up from the row leaves for
        // the outfit menu.
        navigationIndex == stockIndex ? SelectSlot(maxSkillCount - 1) : SwapFocus(false, false, 1);
    } else if (HasStockSkill() && navigationIndex != stockIndex) {
        SelectSlot(stockIndex);
    } else if (!currentlySwapping) {
        // Down leaves for the inventory, but not in mid-swap. The row gets here only when there is
        // no stock skill to stop at, and then its column is handed over.
        SwapFocus(false, navigationIndex < stockIndex, 0);
    }
}

void EquipMenu::SelectSlot(int index) {
    if (currentlySwapping) {
        for (int slot = 0; slot <= maxSkillCount; ++slot)
            if (slot != skillToSwapIndex) skillBorders[slot]->color = Color::White;
        swapText->Object().SetActive(true);
        swapPrompt->SetActive(false);
        // Must follow the whitening loop, which would otherwise wipe out the dimming. The slot
        // being swapped is left out of that loop to keep its own pulsing colour.
        DimRefusedTargets();
    } else {
        swapText->Object().SetActive(false);
        swapPrompt->SetActive(hasFocus);
        PaintIdleFrames();
    }
    navigationIndex = index;
    skillSelectedBorder->SetPosition(skillBorders[index]->Object().Position());
    // Without focus the slot is still remembered and framed, but the flags are left alone, as the
    // inventory may be using them.
    if (!hasFocus) return;
    WriteInfoText();
    SetSkillFlagImages(SkillAt(index));
}

void EquipMenu::SetSkillFlagImages(const Player::SkillState* skill) {
    // Hiding all icons first leaves the row empty for a null skill and clears leftovers when the
    // next skill has fewer flags.
    for (const Ref<Image>& flag : skillFlags) flag->Object().SetActive(false);
    if (!skill) return;
    std::vector<int> skillFlagList;
    SpellBookUI::SetSkillFlagList(*skill, skillFlagList);
    for (int index = 0; index < MaxSkillFlags && index < std::ssize(skillFlagList); ++index) {
        // The list holds flag kinds, not positions: a list of 4, 1 puts sprite 4 in the first icon
        // and sprite 1 in the second. Entries beyond MaxSkillFlags are not shown.
        skillFlags[index]->sprite = skillFlagSprites[skillFlagList[index]];
        skillFlags[index]->Object().SetActive(true);
    }
}

// A negative incIndex keeps the current slot. Otherwise it is a column wrapped into the row, so
// maxSkillCount lands on slot 0; it is ignored while there is a stock skill.
void EquipMenu::SetFocus(bool status, int incIndex) {
    SetUIButtonsToMatchInputDev();
    hasFocus = status;
    skillSelectedBorder->SetActive(status);
    if (!status) {
        // The flag row is shared with the inventory, so losing focus hides it only if the
        // inventory does not have the focus.
        skillFlagsObj->SetActive(inventoryMenu && inventoryMenu->HasFocus());
        swapPrompt->SetActive(false);
    } else {
        skillFlagsObj->SetActive(true);
        swapPrompt->SetActive(!currentlySwapping);
        if (incIndex >= 0 && !HasStockSkill()) navigationIndex = incIndex % maxSkillCount;
        if (navigationIndex >= 0) SelectSlot(navigationIndex);
    }
    // Marks the stick as held, so that the push that shifted the focus is not read again as a
    // fresh move.
    stickLatch.held = true;
}

// givenMenu matters only when giving the focus away: 0 is the inventory, 1 the outfit menu. An
// index of -1 tells the receiver that no column is passed.
void EquipMenu::SwapFocus(bool takeFocus, bool giveNavIndex, int givenMenu) {
    if (takeFocus) {
        SetFocus(true, -1);
        if (inventoryMenu) inventoryMenu->SetFocus(false, -1);
        if (outfitMenu) outfitMenu->SetFocus(false, -1);
        return;
    }
    SetFocus(false, -1);
    if (givenMenu == 0 && inventoryMenu)
        inventoryMenu->SetFocus(true, giveNavIndex && !HasStockSkill() ? navigationIndex : -1);
    if (givenMenu == 1 && outfitMenu) outfitMenu->SetFocus(true, -1);
}

void EquipMenu::SkillClicked(int slotNumber) {
    if (!player || !player->IsKeyboardInput() || !referencesFound) return;
    if (slotNumber == stockIndex && !HasStockSkill()) return;
    // Focus comes first, since SelectSlot skips the info text and flags without it. The click
    // itself is acted on later, in Update.
    SwapFocus(true, false, 0);
    SelectSlot(slotNumber);
    menuClicked = true;
}

void EquipMenu::SkillHovered(int slotNumber) {
    if (!player || !player->IsKeyboardInput() || !referencesFound) return;
    if (slotNumber == stockIndex && !HasStockSkill()) return;
    // Focus is taken only if missing, so that gliding from slot to slot does not run the whole
    // exchange between menus again. Unlike a click, hovering confirms nothing.
    if (!hasFocus) SwapFocus(true, false, 0);
    SelectSlot(slotNumber);
}

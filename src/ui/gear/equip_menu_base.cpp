/*
 * Carries out arcana swaps for the equipment menus and paints what they share, while the derived
 * menus supply focus and the look of a selected slot through virtual methods. A swap takes two
 * Confirms: the first stores its source in currentlySwapping, skillToSwapIndex and skillToSwap,
 * the second checks the pair and exchanges it, and EndSwap or ExitMenu clears those fields. The
 * quick swap exchanges a slot with the reserve directly and leaves them alone. Both ways ask
 * IsSignificantSkill first when the reserve is involved, and both need a player to be set.
 */
#include "ui/gear/equip_menu_base.h"

#include "core/element_type.h"
#include "core/fsm/fsm.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/lower_hud.h"
#include "ui/menus/menu_tools.h"

namespace {

bool HoldsFixedKind(const Player::SkillState* skill) {
    return skill && (skill->isSignature || skill->isBasic || skill->isDash);
}

std::string IdOf(const Player::SkillState* skill) { return skill ? skill->skillID : std::string(); }

}  // namespace

// The gap between the two limits keeps a wavering stick from moving twice: 0.35 moves, 0.25 still
// counts as held, 0.15 lets go. The call that lets go returns none as well, so a new move comes on
// a later call at the earliest.
std::optional<Vec2> MenuStickLatch::Move(Vec2 stick, bool downOnly) {
    const float length = stick.Length();
    if (held) {
        if (length < release) held = false;
        return std::nullopt;
    }
    if (length <= push || (downOnly && stick.y >= 0)) return std::nullopt;
    held = true;
    Menus::PlayMoveSound();
    return stick;
}

// An empty slot refuses a basic arcana but accepts the other kinds. With no incoming arcana the
// second test still applies, so a dash arcana can't be traded for nothing.
bool EquipMenuBase::IsSignificantSkill(const Player::SkillState* skillToReplace,
                                       const Player::SkillState* incomingSkill) {
    if (incomingSkill && incomingSkill->isBasic) return !skillToReplace || !skillToReplace->isBasic;
    return HoldsFixedKind(skillToReplace);
}

// Wraps within the six slots. Adding maxSkillCount first keeps the sum positive, as % would keep a
// minus sign: left from 0 gives (0 + 6 - 1) % 6 = 5, right from 5 gives 12 % 6 = 0.
int EquipMenuBase::ChangeHorizontalIndex(int navIndex, bool increment) {
    return (navIndex + maxSkillCount + (increment ? 1 : -1)) % maxSkillCount;
}

Player::SkillState* EquipMenuBase::SkillAt(int index) const {
    if (!player) return nullptr;
    if (index == stockIndex) return player->stockSkill;
    return index >= 0 && index < maxSkillCount ? player->assignedSkills[static_cast<size_t>(index)].Get() : nullptr;
}

bool EquipMenuBase::HasStockSkill() const {
    return player && player->stockSkill && !player->stockSkill->skillID.empty();
}

void EquipMenuBase::LoadSlots(bool resetIndices) {
    for (const Ref<Image>& frame : skillBorders) frame->color = Color::White;
    for (int slot = 0; slot < maxSkillCount; ++slot) {
        const Player::SkillState* skill = SkillAt(slot);
        skillIcons[slot]->Object().SetActive(skill != nullptr);
        if (skill) skillIcons[slot]->sprite = IconManager::GetSkillIcon(skill->skillID);
    }
    if (!HasStockSkill()) {
        stockSkillBar->SetActive(false);
        if (resetIndices) navigationIndex = 0;
    } else {
        stockSkillBar->SetActive(true);
        skillIcons[stockIndex]->Object().SetActive(true);
        skillIcons[stockIndex]->sprite = IconManager::GetSkillIcon(player->stockSkill->skillID);
        if (resetIndices) navigationIndex = stockIndex;
    }
    // Without a reset the cursor may still stand on a reserve that has since gone, so it falls
    // back to slot 5.
    if (navigationIndex == stockIndex && !HasStockSkill()) navigationIndex = maxSkillCount - 1;
}

void EquipMenuBase::ExitMenu(bool playAudio) {
    if (player) {
        for (const Ref<Player::SkillState>& skill : player->assignedSkills)
            if (skill) skill->SetSkillSlot();
        if (player->IsInState("Paused")) player->fsm->ChangeState("Idle");
    }
    quickSwapCompleted = false;
    skillToSwapIndex = -1;
    skillToSwap = nullptr;
    // The flag is cleared before SelectSlot runs, so the redraw no longer sees a pending swap.
    // Without found references there is nothing to redraw.
    if (std::exchange(currentlySwapping, false) && referencesFound) SelectSlot(navigationIndex);
    OnExited();
    if (playAudio) Sounds::PlayMenuAudio(false);
}

void EquipMenuBase::Release() {
    // ExitMenu still needs the player to leave the Paused state, so the reference is dropped after
    // it.
    ExitMenu(false);
    player = nullptr;
}

void EquipMenuBase::ConfirmAtSelection() {
    menuClicked = false;
    const int target = navigationIndex;
    if (!currentlySwapping) {
        currentlySwapping = true;
        skillToSwapIndex = target;
        skillToSwap = SkillAt(target);
        SelectSlot(target);
        Sounds::PlayAudio("Equip", 1.0f, true);
        return;
    }
    const int source = skillToSwapIndex;
    // Both halves ask the same question, whether the reserve's arcana may enter the slot,
    // whichever of the two was picked up first. Slot to slot is not checked, since nothing leaves
    // the bar. A refusal returns before EndSwap, so the swap stays pending and another target can
    // be tried.
    const bool refused =
        (source == stockIndex && target < stockIndex && IsSignificantSkill(SkillAt(target), SkillAt(stockIndex))) ||
        (source < stockIndex && target == stockIndex && IsSignificantSkill(SkillAt(source), SkillAt(stockIndex)));
    if (refused) {
        Sounds::PlayAudio("MenuError", 1.0f, true);
        return;
    }
    Exchange(source, target);
    EndSwap();
    Sounds::PlayAudio("Equip", 1.0f, true);
    OnExchanged();
}

void EquipMenuBase::Exchange(int source, int target) {
    if (source == stockIndex && target == stockIndex) return;
    if (source < stockIndex && target < stockIndex) {
        // Both ids are copied before either slot is written, so the second assignment can't pick
        // up what the first one left behind.
        const std::string incoming = IdOf(SkillAt(target));
        const std::string moving = IdOf(skillToSwap);
        player->AssignSkillSlot(source, incoming);
        player->AssignSkillSlot(target, moving);
        return;
    }
    // One side is the reserve here, so the slot is the other. Its arcana becomes the reserve, and
    // the former reserve, held by formerStock while stockSkill is overwritten, goes into the slot
    // by id.
    const int slot = source == stockIndex ? target : source;
    const Ref<Player::SkillState> formerStock = player->stockSkill;
    player->stockSkill = source == stockIndex ? Ref<Player::SkillState>(SkillAt(target)) : skillToSwap;
    player->AssignSkillSlot(slot, IdOf(formerStock));
}

void EquipMenuBase::EndSwap() {
    currentlySwapping = false;
    if (skillToSwapIndex >= 0) skillBorders[static_cast<size_t>(skillToSwapIndex)]->color = Color::White;
    skillToSwapIndex = -1;
    skillToSwap = nullptr;
}

void EquipMenuBase::RefreshCooldownBar() const {
    if (parentHUD && parentHUD->cooldownUI) parentHUD->cooldownUI->RefreshEntries();
}

// Callers must have checked the player and its input device. The buttons are read as held, so
// without quickSwapCompleted the pair would be exchanged again on the next frame; ExitMenu clears
// it.
bool EquipMenuBase::HandleQuickSwap() {
    if (!player->inputDevice->GetButton("EquipMenu") || !HasStockSkill() || quickSwapCompleted) return false;
    skillBorders[stockIndex]->color = skillToSwapColor;
    for (int slot = 0; slot < maxSkillCount; ++slot) {
        if (!player->inputDevice->GetButton(PlayerInput::SkillButton(slot))) continue;
        if (IsSignificantSkill(SkillAt(slot), SkillAt(stockIndex))) {
            Sounds::PlayAudio("MenuError", 1.0f, true);
            continue;
        }
        const Ref<Player::SkillState> formerStock = player->stockSkill;
        player->stockSkill = SkillAt(slot);
        player->AssignSkillSlot(slot, IdOf(formerStock));
        Sounds::PlayAudio("Equip", 1.0f, true);
        RefreshCooldownBar();
        quickSwapCompleted = true;
        break;
    }
    return true;
}

void EquipMenuBase::DimRefusedTargets() {
    // Meant for a pending swap. From the reserve each slot is tested; from a slot the reserve
    // alone can refuse.
    if (skillToSwapIndex == stockIndex) {
        for (int slot = 0; slot < maxSkillCount; ++slot) {
            if (!IsSignificantSkill(SkillAt(slot), SkillAt(stockIndex))) continue;
            skillBorders[slot]->color = dimmed;
            skillIcons[slot]->color = dimmed;
        }
    } else if (HasStockSkill() && IsSignificantSkill(skillToSwap, SkillAt(stockIndex))) {
        skillBorders[stockIndex]->color = dimmed;
        skillIcons[stockIndex]->color = dimmed;
    }
}

void EquipMenuBase::PaintIdleFrames() {
    for (int index = 0; index <= maxSkillCount; ++index) {
        skillIcons[index]->color = Color::White;
        skillBorders[index]->color =
            index < maxSkillCount && HoldsFixedKind(SkillAt(index)) ? greyedFrame : Color::White;
    }
}

void EquipMenuBase::WriteInfoText() {
    const Player::SkillState* skill = SkillAt(navigationIndex);
    if (!skill) return infoText->SetText("");
    infoText->SetText(Format(
        "[<color=#FFCC00>{}</color>]\n{}", TextManager::GetSkillName(skill->skillID),
        TextManager::GetSkillDescription(skill->skillID, skill->IsEmpowered(), skill->element == ElementType::Chaos)));
}

// Unscaled time keeps the pulse going when game time is stopped. The direction turns on the call
// after a limit is reached, so the value may pass 1 or 0.6 by one frame's step.
float EquipMenuBase::Pulse() {
    if (fadeAlphaValue >= 1.0f && !fadeOut)
        fadeOut = true;
    else if (fadeAlphaValue <= 0.6f && fadeOut)
        fadeOut = false;
    fadeAlphaValue += (fadeOut ? -1.0f : 1.0f) * Time::UnscaledDelta();
    return fadeAlphaValue;
}

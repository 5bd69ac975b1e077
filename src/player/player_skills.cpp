// The player's skill slots: filling them, looking into them and casting from them.

#include <ranges>

#include "core/globals.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/scene/clock.h"
#include "fx/sprites/elemental_variants.h"
#include "game/game_screens.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "player/skills/skill_equip_type.h"
#include "player/skills/skill_state.h"
#include "relics/loot/loot_manager.h"
#include "relics/wallet.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/item_notice.h"
#include "ui/hud/new_spell_handler.h"
#include "ui/hud/unlock_notifier.h"

namespace {

using SkillState = Player::SkillState;

// Searches in slot order and skips empty slots; the reserve in stockSkill is not looked at.
// std::invoke lets the test be a data member, a member function or a lambda.
template <class Test>
Ref<SkillState> FirstSlotted(const Player& player, Test test) {
    for (const Ref<SkillState>& skill : player.assignedSkills) {
        if (skill && std::invoke(test, *skill)) return skill;
    }
    return nullptr;
}

// One bad entry rejects the whole build: an ID the player has no skill for, or a signature slot
// whose skill has no signature variant. Empty slots are fine.
bool CanBeLoaded(const Player& player, const PlayerData& build) {
    for (int slot = 0; slot < Player::maxSkillCount; ++slot) {
        if (build.skills[slot].empty()) continue;
        const Ref<SkillState> skill = player.GetSkill(build.skills[slot]);
        if (!skill || (slot == build.signatureSkillIndex && !skill->hasSignatureVariant)) return false;
    }
    return true;
}

void Empower(SkillState& skill, bool status) { skill.SetEmpowered(status, EmpowerStatMods::DefaultEmpowerMod()); }

// Basic and dash come first, so a basic skill taken as a signature still counts as Basic.
SkillEquipType EquipTypeOf(const SkillState& skill, bool asSignature) {
    if (skill.isBasic) return SkillEquipType::Basic;
    if (skill.isDash) return SkillEquipType::Dash;
    return asSignature ? SkillEquipType::Signature : SkillEquipType::Optional;
}

}  // namespace

// -- Filling the slots

NewSpellHandler& Player::NewSpellManager() {
    // One handler serves all players.
    static NewSpellHandler handler;
    return handler;
}

void Player::InitSkills() {
    skillIDs = skillsDict.Keys();
    skillStates = skillsDict.Values();
    for (const Ref<SkillState>& skill : skillStates) skill->SetSkillLevel(1);
    // Checked before any slot is filled, so a build that does not fit this player is reset as a
    // whole and not loaded in part.
    if (!CanBeLoaded(*this, *playerData)) playerData->ResetSkills();
    if (Globals::IsMuseum()) return;
    for (int slot = 0; slot < maxSkillCount; ++slot) {
        // Passes setSignature for every slot, so old marks are overwritten: with a signature index
        // of 2, slot 2 becomes signature and empowered, and the skills in other slots lose both.
        AssignSkillSlot(slot, playerData->skills[slot], slot == playerData->signatureSkillIndex, true);
    }
}

// An ID without a skill empties the slot, and the handlers are still told, with a null skill.
// Without setSignature the skill keeps its signature and empowered state. A slot number out of
// range throws.
void Player::AssignSkillSlot(int skillSlotNum, std::string_view skillID, bool setSignature, bool signatureStatus) {
    const Ref<SkillState> skill = assignedSkills.at(static_cast<size_t>(skillSlotNum)) = GetSkill(skillID);
    if (skill && setSignature) {
        skill->isSignature = signatureStatus;
        Empower(*skill, signatureStatus);
    }
    if (skill) skill->skillSlot = skillSlotNum;
    assignSkillSlotEventHandlers(skill, skillSlotNum);
    skillChangedEventHandlers(skill);
    if (skill) NewSpellManager().Remove(skill->skillID, skill->isSignature);
}

// Puts a skill into a slot or the reserve and settles whether it is empowered. The slot found on
// the way decides which key the notice shows; with -1 it shows none.
void Player::PickUpSkill(std::string_view givenID, bool isSignature, bool isEmpowered) {
    const Ref<SkillState> skill = GetSkill(givenID);
    if (!skill) return;
    if (isSignature) HandleSkillUnlock(skill, true);
    // A signature pick-up counts as empowered whatever the caller passed.
    isEmpowered |= isSignature;

    int slot = -1;
    if (!HasSkill(givenID)) {
        slot = MakeRoomFor(*skill);
        if (slot >= 0) AssignSkillSlot(slot, givenID);
        // MakeRoomFor has already dropped the former reserve, so nothing is lost by overwriting
        // it.
        if (slot < 0) stockSkill = skill;
    } else if (isEmpowered) {
        // Already held, so the empowered pick-up upgrades it where it is.
        slot = skill->SetSkillSlot();
    } else {
        // A plain copy of a held skill trades places with it: the held one is dropped with its
        // empowered state, and the plain one remains.
        HandleSkillDrop(skill);
    }

    // Must follow the drop, which reads the old empowered state and then clears it.
    Empower(*skill, isEmpowered);
    if (IsLocal()) RefreshCooldownEntries();
    ShowSkillNotice(*skill, slot, isSignature, true);
    Sounds::PlayAudio(isEmpowered ? "BuyEmpoweredArcana" : "Powerup");
    skillPickUpEventHandlers(skill);
    skillChangedEventHandlers(skill);
}

// Drops whatever is in the way, and gives the slot; -1 is the reserve.
int Player::MakeRoomFor(const SkillState& skill) {
    // Basic and dash skills each replace their own kind. Other skills have no rival and take the
    // first empty slot.
    const Ref<SkillState> rival = skill.isBasic ? GetBasicSkill() : skill.isDash ? GetDashSkill() : nullptr;
    const int slot = rival ? HandleSkillDrop(rival) : GetEmptySkillSlot();
    // With all slots full, the reserve is dropped to make way for the newcomer; an empty reserve
    // is ignored by HandleSkillDrop.
    if (slot < 0) HandleSkillDrop(stockSkill);
    return slot;
}

// Returns the slot the skill was in, or -1 for null. It does not empty that slot or the reserve:
// the caller fills the place again, as PickUpSkill does.
int Player::HandleSkillDrop(SkillState* givenSkill) {
    if (!givenSkill) return -1;
    skillDropEventHandlers(givenSkill);
    skillChangedEventHandlers(givenSkill);
    // The drop is made before the empowered state is cleared, because it carries that state along.
    LootManager::DropSkill(Position(), 1, givenSkill->skillID, 0, 0, Globals::IsPvPScene(), givenSkill->IsEmpowered());
    Empower(*givenSkill, false);
    return givenSkill->SetSkillSlot();
}

// Unlike a drop, this leaves nothing on the ground. It empties the slot or the reserve, whichever
// holds the skill, and clears the empowered state.
void Player::RemoveSkill(SkillState* givenSkillState) {
    if (!givenSkillState) return;
    if (const int slot = givenSkillState->SetSkillSlot(); slot >= 0) {
        AssignSkillSlot(slot, "");
    } else if (stockSkill == givenSkillState) {
        stockSkill = nullptr;
    }
    Empower(*givenSkillState, false);
    RefreshCooldownEntries();
    ShowSkillNotice(*givenSkillState, -1, givenSkillState->isSignature, false);
    Sounds::PlayAudio("Powerup");
    skillRemoveEventHandlers(givenSkillState);
    skillChangedEventHandlers(givenSkillState);
}

void Player::RemoveSkill(std::string_view givenID) {
    // GetSkill finds skills that are not held as well, so this check keeps those from being
    // announced as removed.
    if (HasSkill(givenID)) RemoveSkill(GetSkill(givenID).Get());
}

// Each exchange sets its flag and tells whether it was unset before, so only the first unlock goes
// on to notify, save and check achievements. For a skill already unlocked, a first signature
// pick-up gives baseUnlocked false and sigUnlocked true.
void Player::HandleSkillUnlock(SkillState* givenSkill, bool isSignature) {
    if (!givenSkill) return;
    const bool baseUnlocked = !std::exchange(givenSkill->isUnlocked, true);
    // The exchange stands last so that signatureUnlocked stays unset unless this is a signature
    // and the skill has such a variant.
    const bool sigUnlocked =
        isSignature && givenSkill->hasSignatureVariant && !std::exchange(givenSkill->signatureUnlocked, true);
    if (!baseUnlocked && !sigUnlocked) return;

    if (GameScreens::unlockNotifier) {
        using enum UnlockNotifier::NoticeType;
        // When both unlock at once, a single notice is shown, for the signature.
        GameScreens::unlockNotifier->Notify(givenSkill->skillID, sigUnlocked ? Signature : Spell);
    }
    GameDataManager::Save(true, false);
    GameDataManager::gameData.PullSkillData();
    AchievementManager::UnlockAchievement(Achievement::UnlockHalfArcana);
    AchievementManager::UnlockAchievement(Achievement::UnlockAllArcana);
    NewSpellManager().Add(givenSkill->skillID, givenSkill->element, baseUnlocked, sigUnlocked,
                          EquipTypeOf(*givenSkill, isSignature), *this);
}

void Player::HandleSkillUnlock(std::string_view givenID, bool isSignature) {
    HandleSkillUnlock(GetSkill(givenID).Get(), isSignature);
}

void Player::RefreshCooldownEntries() const {
    if (lowerHUD) GameUI::RefreshCDUI();
}

void Player::ShowSkillNotice(const SkillState& skill, int slot, bool isSignature, bool acquired) const {
    if (!newItemNoticeUI) return;
    const Sprite* key = slot >= 0 ? CooldownUI::GetKeySpriteFromSkillSlot(slot, inputDevice.get()) : nullptr;
    newItemNoticeUI->Display(TextManager::GetSkillName(skill.skillID), IconManager::GetSkillIcon(skill.skillID), key,
                             true, isSignature, skill.IsEmpowered(), acquired);
}

// -- Looking into them

Ref<SkillState> Player::GetSignatureSkill() const { return FirstSlotted(*this, &SkillState::isSignature); }

Ref<SkillState> Player::GetBasicSkill() const { return FirstSlotted(*this, &SkillState::isBasic); }

Ref<SkillState> Player::GetDashSkill() const { return FirstSlotted(*this, &SkillState::isDash); }

Ref<SkillState> Player::GetAnyStandardSkill() const { return FirstSlotted(*this, &SkillState::IsStandard); }

// Looks in the slots alone; HasSkill adds the reserve, and GetSkill searches every skill the
// player has, held or not.
Ref<SkillState> Player::GetAssignedSkill(std::string_view ID) const {
    return FirstSlotted(*this, [&](const SkillState& skill) { return skill.skillID == ID; });
}

Ref<SkillState> Player::GetSkill(std::string_view ID) const {
    const Ref<SkillState>* skill = skillsDict.Find(ID);
    return skill ? *skill : nullptr;
}

// Picks among the standard skills in the slots and the reserve. Empowered ones need allowEmp and
// the others allowStd, so with both false the result is null.
Ref<SkillState> Player::GetRandomStandardSkill(bool allowEmp, bool allowStd) const {
    std::vector<Ref<SkillState>> held(assignedSkills.begin(), assignedSkills.end());
    held.push_back(stockSkill);
    std::erase_if(held, [&](const Ref<SkillState>& skill) {
        return !skill || !skill->IsStandard() || !(skill->IsEmpowered() ? allowEmp : allowStd);
    });
    // The empty case is handled first, because GetRandomForRand does not return an index for a
    // size of 0 in a networked game.
    return held.empty() ? nullptr : held[GetRandomForRand(static_cast<int>(held.size()))];
}

// Gives the lowest empty slot, or -1 when all are full.
int Player::GetEmptySkillSlot() const {
    const auto empty = std::ranges::find(assignedSkills, nullptr, &Ref<SkillState>::Get);
    return empty == assignedSkills.end() ? -1 : static_cast<int>(empty - assignedSkills.begin());
}

bool Player::HasSkill(std::string_view ID) const {
    return GetAssignedSkill(ID) || (stockSkill && stockSkill->skillID == ID);
}

bool Player::HasSkillType(const SkillApplyCondition& givenCondition) const {
    // Empty slots are passed on as null pointers, so the condition must accept null.
    return std::ranges::any_of(assignedSkills, givenCondition, &Ref<SkillState>::Get);
}

bool Player::AllPlayersHaveSkill(std::string_view skillID) {
    // With no live players this is true, as all_of is for an empty range.
    return std::ranges::all_of(Roster::LivePlayers(), [&](Player* player) { return player->HasSkill(skillID); });
}

bool Player::SkillStateExists(std::string_view skillID) {
    return std::ranges::all_of(Roster::LivePlayers(),
                               [&](Player* player) { return player->skillsDict.contains(skillID); });
}

// In a networked game the number comes from the player's ID and wallet balances instead of a
// random draw. ID 1 with balances of 20 and 134 gives 155, and for a rand of 4 that is 155 % 4 =
// 3.
int Player::GetRandomForRand(int rand) const {
    if (!BattleServerManager::IsNetworked()) return Random::Of(Purpose::Relics).Range(0, rand);
    int agreed = playerID;
    agreed += platWallet->balance + goldWallet->balance;
    // abs keeps the index from being negative, and the test avoids a remainder by zero; for a rand
    // of 0 or less the bare sum is returned.
    return rand > 0 ? std::abs(agreed) % rand : agreed;
}

void Player::ModifySkills(const NumVarStatMod& givenMod, Player* givenPlayer, std::string_view statFieldStr,
                          const SkillApplyCondition& ApplyCondition, bool addMod) {
    if (!givenMod) return;
    const auto modify = [&](SkillState* skill, bool status) {
        // Skills without data are passed over.
        if (skill->skillData) skill->skillData->ModifyMod(statFieldStr, givenMod, status);
    };
    ModifySkills(givenPlayer, ApplyCondition, modify, addMod);
}

void Player::ModifySkills(Player* givenPlayer, const SkillApplyCondition& ApplyCondition,
                          const SkillApplyResult& ApplyResult, bool givenStatus) {
    if (!givenPlayer || !ApplyResult) return;
    // Covers all of the player's skills and not just the slotted ones, so a change also reaches
    // skills picked up later. An empty condition matches every skill.
    for (SkillState* skill : std::views::reverse(givenPlayer->skillStates)) {
        if (!ApplyCondition || ApplyCondition(skill)) ApplyResult(skill, givenStatus);
    }
}

// -- Casting from them

bool Player::HandleSkills(bool allowButtonHeld, std::string_view ignoreStr) {
    // Lower slots come first, and at most one skill starts per call.
    for (int slot = 0; slot < maxSkillCount; ++slot) {
        const Ref<SkillState> skill = assignedSkills[slot];
        if (skill && skill->name != ignoreStr && TransitionToSkill(slot, allowButtonHeld)) return true;
    }
    return false;
}

bool Player::IsInteracting() {
    // An offer counts in its own frame and the next: one made in frame 100 still answers a press
    // in frame 101, but not in 102.
    return Time::Frame() - interactionOfferFrame <= 1 && (IsInState("Idle") || IsInState("Run")) &&
           inputDevice->GetButtonDown("Interact");
}

bool Player::TransitionToSkill(int skillNo, bool checkButtonHeld) {
    // For a remote player no buttons are read and the slot number plays no part.
    if (!IsLocal()) return ReceiveSocketSkill();
    // An interaction takes precedence over slot 0, so that one press does not do both.
    if (!inputDevice || (skillNo == 0 && IsInteracting())) return false;
    const std::string_view button = PlayerInput::SkillButton(skillNo);
    const bool fires = checkButtonHeld ? inputDevice->GetButton(button) : inputDevice->GetButtonDown(button);
    // An empty slot gives false, and HandleSkills goes on to the next one.
    return fires && assignedSkills[skillNo] && assignedSkills[skillNo]->Transition();
}

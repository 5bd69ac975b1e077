/*
 * Runs a challenge offer from the talk at the stand to the reward or the loss. A player's collider
 * claims the stand, Update polls that player's input and the question box, and an accepted
 * question leads to Take, directly in a local game and through the host's message on two devices.
 * From then on the verdict is read afresh from the survival rooms on every update, and a final one
 * leads to End. The claim lives in currentInput and playerScript, which are set and cleared
 * together, while the taken flag lets the challenge begin once.
 */
#include "rooms/challenge/challenge_merchant.h"

#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/game_numbers.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "net/copy_reach.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/survival/enemy_factory.h"
#include "rooms/survival/survival_room.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/overhead_prompt.h"
#include "ui/options/pause_menu.h"

REGISTER_COMPONENT(ChallengeMerchant);

// The first carries a player's request to the host, the other two carry the host's answer out.
// They name the challenger by its position, which the receiver looks up with At.
NET_SENDS(TransportObject, SetChallengeTaken, (int playerID));
NET_SENDS(TransportObject, OnChallengeTaken, (Vec2 place));
NET_SENDS(TransportObject, OnChallengeEnded, (Vec2 place, bool won));

namespace {

constexpr int slotCount = Player::maxSkillCount;

// A missing player counts as being in no state, so callers need no null check of their own.
bool StateHas(const Player* player, std::string_view part) { return player && player->IsInState(part); }

}  // namespace

void ChallengeMerchant::Bind(Fields& f) {
    f("challengeType", challengeType)("rewardLootTableName", rewardLootTableName);
    f.Method("PlayerPressedConfirm", this, &ChallengeMerchant::PlayerPressedConfirm);
    f.Method("PlayerPressedExit", this, &ChallengeMerchant::PlayerPressedExit);
}

void ChallengeMerchant::Awake() {
    spriteObject = Find("Sprite");
    questionBox = Find("Canvas/QuestionBox");
    if (questionBox) {
        challengeTypeText = questionBox->Find<Text>("ChallengeTypeText");
        // In the language's font and size; the question is written as it is asked.
        if (challengeTypeText) TextManager::AddUIRef("", challengeTypeText.Get());
        acceptIconImage = questionBox->Find<Image>("Accept/AcceptButton");
        refuseIconImage = questionBox->Find<Image>("Refuse/RefuseButton");
    }
    circColliders = GetAllInChildren<CircleCollider>(Inactive::Include);
    currentInput = nullptr;
    status = ChallengeStatus::NotStarted;
}

void ChallengeMerchant::Start() {
    survivalRooms = GetAllInChildren<SurvivalRoom>(Inactive::Include);
    challengeRoom = Find("ChallengeRoom");
    // The room stays inactive until Take. The survival rooms in it are gathered with inactive
    // objects included, so they are found whichever state it is in.
    if (challengeRoom) challengeRoom->SetActive(false);
    minimapBox = Find("MinimapBox");
    if (questionBox) questionBox->SetActive(false);
}

void ChallengeMerchant::OnTriggerStay(Collider& other) {
    // Runs on every contact, not just the first, so an enemy coming within 8 units also breaks off
    // a talk already begun: the player leaves the "Paused" state that Ask set, and the box closes.
    const ObjectList nearEnemies = Entity::GetAllTargetsInRange(Roster::enemies, Position(), enemyClearance);
    if (!nearEnemies.empty()) {
        // No talk of challenges with a fight at the door.
        if (playerScript) playerScript->fsm->ChangeState(playerScript->fsm->defaultStateName);
        if (questionBox) questionBox->SetActive(false);
        return OnTriggerExit(other);
    }
    // A set currentInput means the stand is claimed. A second player's contact is ignored until
    // the first one's claim is released.
    if (other.Object().Name() != GameNumbers::allyHBStr || !Enabled() || currentInput) return;
    const Ref<SceneObject> owner = other.Object().Parent();
    const Ref<Player> player = owner ? owner->Get<Player>() : nullptr;
    if (!player) return;
    playerScript = Roster::playerScripts.at(static_cast<size_t>(player->playerID));
    if (!playerScript) return;
    currentInput = playerScript->inputDevice;
    if (playerScript->overheadPrompt)
        playerScript->overheadPrompt->DisplayPrompt("Interact", false, false, false, true);
}

void ChallengeMerchant::OnTriggerExit(Collider& other) {
    if (other.Object().Name() != GameNumbers::allyHBStr || !playerScript) return;
    const Ref<SceneObject> owner = other.Object().Parent();
    // Only the claimant's own collider gives up the claim; the other player walking off leaves the
    // talk as it is.
    if (!owner || owner->Get<Player>() != playerScript) return;
    Release();
}

void ChallengeMerchant::Release() {
    // The prompt is reached through playerScript, so it has to be hidden before the claim is
    // cleared.
    if (playerScript && playerScript->overheadPrompt) playerScript->overheadPrompt->HidePrompt();
    currentInput = nullptr;
    playerScript = nullptr;
}

void ChallengeMerchant::Update() {
    // A challenge under way is watched whoever stands by: on two devices the partner's player may have taken it.
    if (!taken && (!currentInput || !playerScript)) return;
    status = CheckChallengeStatus();
    switch (status) {
        case ChallengeStatus::Failed:
        case ChallengeStatus::Completed:
            if (!BattleServerManager::IsNetworked()) return End(status == ChallengeStatus::Completed);
            // The host judges the end, for both devices, and tells it once.
            if (const auto self = BattleServerManager::Self(); self && BattleServerManager::IsHost() && !endTold) {
                endTold = true;
                Net::OnChallengeEnded(self, Position(), status == ChallengeStatus::Completed);
            }
            return;
        case ChallengeStatus::NotStarted:
            // Returning straight after Ask leaves the answer buttons unread until the next update,
            // and a box already open is not asked again.
            if (!taken && !promised && currentInput && !PauseMenuUI::HoldsInput() &&
                currentInput->GetButtonDown("Interact") && !StateHas(playerScript, "Dead") &&
                !(questionBox && questionBox->IsActiveSelf()))
                return Ask();
            // Presses left over while the box is closed are dropped, or they would answer the next
            // question the moment it opened.
            if (questionBox && !questionBox->IsActiveSelf()) playerConfirm = playerExit = false;
            break;
        case ChallengeStatus::InProgress:
            GameUI::BroadcastNoticeMessage(
                Replace(TextManager::GetUIText("challenge-enemiesLeft"), "{0}", std::to_string(GetEnemyCount())), 1);
            break;
    }
    if (!questionBox || !questionBox->IsActiveSelf()) return;
    if ((currentInput && currentInput->GetButtonUp("Confirm")) || std::exchange(playerConfirm, false)) Accept();
    // The box is checked again because Accept closes it. With confirm and cancel in the same
    // update, the confirm wins and the cancel is not acted on.
    if (questionBox->IsActiveSelf() &&
        ((currentInput && currentInput->GetButtonUp("Cancel")) || std::exchange(playerExit, false)))
        CloseQuestion();
}

void ChallengeMerchant::Ask() {
    if (playerScript->overheadPrompt) playerScript->overheadPrompt->HidePrompt();
    if (challengeTypeText) challengeTypeText->SetText(QuestionText());
    questionBox->SetActive(true);
    SetUIButtonsToMatchInputDev();
    // Holds the player still for the question. Every way out has to put back the default state, as
    // CloseQuestion does.
    playerScript->fsm->ChangeState("Paused");
}

void ChallengeMerchant::Accept() {
    if (!BattleServerManager::IsNetworked() || !playerScript) return Take();
    // The host decides, and both devices take the challenge at its word: the partner may have taken it already.
    if (BattleServerManager::IsHost()) promised = true;
    // The player is let go at once and the fight does not start here: Take runs when
    // OnChallengeTaken arrives, on the host as well.
    CloseQuestion();
    if (const auto self = BattleServerManager::Self()) Net::SetChallengeTaken(self, playerScript->playerID);
}

bool ChallengeMerchant::OffersTo(const Player& taker) const {
    return Enabled() && Object().IsActive() && !taken && !promised && status == ChallengeStatus::NotStarted &&
           Distance(Position(), taker.Position()) <= reachOfACopy;
}

void ChallengeMerchant::Take() {
    // A repeated call, such as a second message for the same challenge, does nothing, so skills
    // are not stripped twice and the list of the dead is not rebuilt mid-fight.
    if (std::exchange(taken, true)) return;
    ToggleNPC(false, true);
    if (challengeRoom) challengeRoom->SetActive(true);
    if (challengeType == ChallengeType::SkillRemoval) EditPlayerSkills(true);
    if (challengeType == ChallengeType::NoDamage) {
        // Notes who is dead at the start, in the order of activePlayers, so that
        // CheckChallengeStatus can tell an old death from a new one. With the second of two
        // players dead, this holds false, true.
        playerDead.clear();
        for (const Ref<Player>& player : Roster::activePlayers)
            playerDead.push_back(player && StateHas(player.Get(), "Dead"));
    }
    CloseQuestion();
    if (minimapBox) minimapBox->SetActive(false);
}

void ChallengeMerchant::End(bool won) {
    // A guest's own reckoning may still find its fight under way, its copies of the last foes falling a moment after
    // the host's: the end is the host's, and so is how it went.
    status = won ? ChallengeStatus::Completed : ChallengeStatus::Failed;
    if (won) return HandleChallengeComplete();
    Sounds::PlayAudio("MenuError");
    // The arcana must be given back before the object goes, since removedSkills is kept in this
    // component.
    if (challengeType == ChallengeType::SkillRemoval) EditPlayerSkills(false);
    Object().Destroy();
}

Ref<ChallengeMerchant> ChallengeMerchant::At(Vec2 place) {
    constexpr float samePlace = 0.5f;
    for (const Ref<ChallengeMerchant>& merchant : Scenes::FindComponents<ChallengeMerchant>()) {
        // Disabled challengers, those whose challenge was won, are passed over. For a place at (4,
        // 7), one at (4.3, 7) matches, while one at (4.5, 7) is exactly half a unit off and does
        // not.
        if (merchant->Enabled() && Distance(merchant->Position(), place) < samePlace) return merchant;
    }
    return nullptr;
}

void ChallengeMerchant::CloseQuestion() {
    if (playerScript) playerScript->fsm->ChangeState(playerScript->fsm->defaultStateName);
    if (questionBox) questionBox->SetActive(false);
}

std::string ChallengeMerchant::QuestionText() const {
    switch (challengeType) {
        case ChallengeType::NoDamage: return TextManager::GetUIText("challenge-questionNoDamage");
        case ChallengeType::SkillRemoval: return TextManager::GetUIText("challenge-questionNoArcana");
        case ChallengeType::StraightSurvival: break;
    }
    return TextManager::GetUIText("challenge-questionSurvival");
}

void ChallengeMerchant::SetUIButtonsToMatchInputDev() {
    const bool keyboard = playerScript && playerScript->IsKeyboardInput();
    if (acceptIconImage)
        acceptIconImage->sprite =
            keyboard ? GameUI::KeyboardKeyIcons("Space") : GameUI::UIButtonIcons("GamepadButtonGreen");
    if (refuseIconImage)
        refuseIconImage->sprite =
            keyboard ? GameUI::KeyboardKeyIcons("Escape") : GameUI::UIButtonIcons("GamepadButtonRed");
}

// Rooms not yet triggered are skipped, and the first triggered room that is lost or uncleared
// settles the answer. With one room cleared and a second triggered but uncleared the result is
// InProgress; once both are cleared it is Completed. With none triggered it stays NotStarted, even
// after the challenge is taken.
ChallengeMerchant::ChallengeStatus ChallengeMerchant::CheckChallengeStatus() {
    bool anyTriggered = false;
    for (const Ref<SurvivalRoom>& room : survivalRooms) {
        if (!room || !room->triggered) continue;
        anyTriggered = true;
        if (challengeType == ChallengeType::NoDamage) {
            for (size_t i = 0; i < Roster::activePlayers.size(); ++i) {
                const Player* player = Roster::activePlayers[i].Get();
                const bool wasDead = i < playerDead.size() && playerDead[i];
                // One player being hurt fails it for everybody. A player dead since the start does
                // not count, but one missing from the noted list is taken to have been alive.
                if (StateHas(player, "Hurt") || (StateHas(player, "Dead") && !wasDead)) return ChallengeStatus::Failed;
            }
        }
        // Tested before roomCleared, so a failed player check loses the challenge even if the room
        // was cleared in the same update.
        if (!SurvivalRoom::CheckPlayers()) return ChallengeStatus::Failed;
        if (!room->roomCleared) return ChallengeStatus::InProgress;
    }
    return anyTriggered ? ChallengeStatus::Completed : ChallengeStatus::NotStarted;
}

void ChallengeMerchant::HandleChallengeComplete() {
    if (challengeType == ChallengeType::SkillRemoval) EditPlayerSkills(false);
    ToggleNPC(true, false);
    TreasureChest::Spawn(rewardLootTableName.empty() ? "TreasureChest" : rewardLootTableName, Position() + Vec2(0, -2));
    // Once disabled, the challenger may be seen again but claims no player, makes no offer and is
    // not found by At.
    SetEnabled(false);
}

// Slot k of each player, in both directions: clearing slot k + 1 took the wrong arcana away and wrote past the last
// slot.
void ChallengeMerchant::EditPlayerSkills(bool remove) {
    for (const Ref<Player>& player : Roster::activePlayers) {
        if (!player) continue;
        // Nothing is recorded for a dead player, so giving back leaves that player's slots alone.
        if (remove && StateHas(player.Get(), "Dead")) continue;
        for (int k = 0; k < slotCount; ++k) {
            // One map serves all players, and the stride keeps their slots apart: with six slots,
            // slot 2 of player 1 has key 2 + 6 * 1 = 8.
            const int key = k + slotCount * player->playerID;
            if (remove) {
                const Ref<Player::SkillState> skill = player->assignedSkills.at(static_cast<size_t>(k));
                if (!skill || skill->name == "Slash" || skill->name == "Dash") continue;
                // Remembered before the slot is overwritten, as this is what the way back reads.
                removedSkills[key] = skill;
                player->AssignSkillSlot(k, "", false, false);
            } else if (const auto kept = removedSkills.find(key); kept != removedSkills.end() && kept->second) {
                player->AssignSkillSlot(k, kept->second->skillID);
            }
        }
        player->RefreshCooldownEntries();
    }
}

int ChallengeMerchant::GetEnemyCount() const {
    int count = 0;
    for (const Ref<SurvivalRoom>& room : survivalRooms) {
        if (!room) continue;
        for (const Ref<EnemyFactory>& factory : room->enemyFactories) {
            // Counts the spawns of the cycles left: 3 enemies per cycle with 1 of 4 cycles done
            // gives 3 * (4 - 1) = 9. Two living enemies found below would make it 11.
            if (factory) count += factory->enemiesPerCycle * (factory->maxSpawnCycles - factory->currentSpawnCycle);
        }
        const Ref<SceneObject> above = room->Object().Parent();
        const Ref<SceneObject> locations = above ? above->Find("EnemyLocations") : nullptr;
        if (!locations) continue;
        for (const Ref<Enemy>& enemy : locations->GetAllInChildren<Enemy>()) count += enemy->IsInState("Dead") ? 0 : 1;
    }
    return count;
}

void ChallengeMerchant::ToggleNPC(bool on, bool includeOverheadImage) {
    if (spriteObject) spriteObject->SetActive(on);
    for (const Ref<CircleCollider>& collider : circColliders) {
        if (collider) collider->SetEnabled(on);
    }
    const Ref<OverheadPrompt> prompt = playerScript ? playerScript->overheadPrompt : nullptr;
    if (includeOverheadImage && prompt) prompt->DisplayPrompt("Interact", false, false, false, true);
    // Comes last, so switching off ends with the prompt hidden, whatever includeOverheadImage
    // asked for.
    if (!on && prompt) prompt->HidePrompt();
}

// -- On two devices

// A player's word that it takes the challenge: the host gives it only where a challenger by that player still offers
// it, and tells both devices, whose challengers step away as the fight begins.
NET_COMMAND(TransportObject, SetChallengeTaken, (int playerID), NetOfFloor) {
    self.RequireSendersPlayer(playerID);
    const Player* taker = Roster::ActivePlayer(playerID);
    Ref<ChallengeMerchant> offering;
    for (const Ref<ChallengeMerchant>& merchant : Scenes::FindComponents<ChallengeMerchant>()) {
        // The host's own challenger promised its player the challenge already.
        if (taker && (merchant->OffersTo(*taker) || (!self.IsPartner() && merchant->promised && !merchant->taken)))
            offering = merchant;
    }
    // Also reached when the roster has no such player, since both conditions above need a taker.
    if (!offering) throw WireError("no challenger here offers the player a challenge");
    // From here OffersTo refuses, so a later request by the partner for the same challenge finds
    // no offer.
    offering->promised = true;
    Net::OnChallengeTaken(&self, offering->Position());
}

NET_REMOTE_CALL(TransportObject, OnChallengeTaken, (Vec2 place), NetOfFloor) {
    const Ref<ChallengeMerchant> merchant = ChallengeMerchant::At(place);
    if (!merchant) throw WireError("no challenger stands there");
    merchant->Take();
}

NET_REMOTE_CALL(TransportObject, OnChallengeEnded, (Vec2 place, bool won), NetOfFloor) {
    const Ref<ChallengeMerchant> merchant = ChallengeMerchant::At(place);
    if (!merchant) throw WireError("no challenger stands there");
    merchant->End(won);
}

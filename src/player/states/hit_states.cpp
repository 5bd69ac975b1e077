/*
 * Wraps the player's own effects around the shared hurt and frozen states, each override running
 * the base state's step and adding to it. Hit-stun keeps a stat mod in place from entry to exit,
 * and the host also sends the stun out. Ice lasts as long as the base's freeze timer, which Update
 * shortens.
 */
#include "player/states/hit_states.h"

#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity_states.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/net/net_message.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "ui/hud/overhead_prompt.h"

NET_SENDS(TransportObject, SetHurtState, (int playerID));

Player::PlayerHurtState::PlayerHurtState(std::string stateName, FSM* parentFSM, Player* player)
    : State(std::move(stateName), parentFSM, player) {
    useStunRecoveryFX = true;
}

void Player::PlayerHurtState::OnEnter() {
    const Ref<TransportObject> self = BattleServerManager::Self();
    if (self && BattleServerManager::IsHost()) Net::SetHurtState(self, parent->playerID);
    HurtState::OnEnter();
    // OnExit takes out this same mod object, so the override of the evade stat ends with the stun.
    parent->health->evadeStat.AddMod(evadeMod);
}

void Player::PlayerHurtState::OnExit() {
    HurtState::OnExit();
    parent->health->evadeStat.RemoveMod(evadeMod);
}

void Player::PlayerFrozenState::OnEnter() {
    constexpr float versusShare = 0.375f;
    durationMultiplier = Roster::pvp ? versusShare : 1;
    FrozenState::OnEnter();
    // Read on entry, so that a stick already held over does not count as a shake.
    lastInputDir = GetInputDirection(*parent->inputDevice);
    parent->overheadPrompt->PlayShakeAnalog(2);
    Sounds::PlayAudio("Frozen");
}

void Player::PlayerFrozenState::Update() {
    constexpr float secondsPerShake = 0.05f;
    if (freezeTimer.Done()) return fsm->ChangeState(fsm->defaultStateName);
    const FacingDirection curInputDir = GetInputDirection(*parent->inputDevice);
    // Any change counts, a return to neutral too: a flick from neutral to the right and back is
    // two changes and takes 0.1 seconds off.
    if (std::exchange(lastInputDir, curInputDir) == curInputDir) return;
    Sounds::PlayAudio("Frozen");
    freezeTimer.Shorten(secondsPerShake);
}

void Player::PlayerFrozenState::OnExit() {
    FrozenState::OnExit();
    parent->overheadPrompt->HidePrompt("ShakeAnalog");
}

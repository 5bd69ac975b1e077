/*
 * Takes the player through death, a fall into a pit and the flight back to firm ground. A finished
 * fall deals its damage once, then either asks for a teleport to a respawn point or, if the player
 * has no health left, puts the body there and queues the dead state. Death waits for a
 * resurrection relic if there is one, and otherwise leads to a ghost or, with everyone dead, to
 * the summary. The states share the roster's list of allies: each takes the player out on entry,
 * and the fall and the teleport put it back on exit.
 */
#include "player/states/return_states.h"

#include "attacks/thrown/thrown_item.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack_info.h"
#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity_states.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/globals.h"
#include "core/motion/fall.h"
#include "core/space_queries.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/status/status_visuals.h"
#include "game/records/game_data.h"
#include "game/records/run_history_entry.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"
#include "game/time/time_scale_controller.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "player/ghost.h"
#include "player/own_draws.h"
#include "player/player.h"
#include "player/player_hud.h"
#include "relics/bases/resurrect_item.h"
#include "relics/inventory.h"
#include "ui/hud/overhead_prompt.h"
#include "ui/menus/death_summary.h"

namespace {

bool IsVersus() { return Roster::pvp || Globals::IsPvPScene(); }

// Enemies only look for those who are in the list of allies.
void SetTargetable(Player& player, bool targetable) {
    // Erased in both cases, so that two calls in a row with true still leave a single entry.
    std::erase(Roster::allies, &player.Object());
    if (targetable) Roster::allies.push_back(player.Object());
}

}  // namespace

// -- Dead

void Player::DeadState::OnEnter() {
    constexpr std::string_view afterFall = "Fall";
    // Off the network, a death over a pit goes through the fall first. The fall ends by queueing
    // the dead state again, and the check of the previous state then stops the two from sending
    // the player back and forth.
    const bool isOverPit = parent->fall->CheckOnPit() && fsm->PreviousStateName() != afterFall;
    if (isOverPit && !BattleServerManager::IsNetworked()) return fsm->ChangeState("Fall");

    parent->facingDirection = FacingDirection::Right;
    PlayDirectional(parent->anim, "DeadDown");
    std::erase(Roster::players, &parent->Object());
    SetTargetable(*parent, false);
    parent->hud->ToggleBars(false);
    SetCollidersEnabled(false);
    run.Begin();
    if (IsVersus()) return;

    TimeScaleController::StandardFreezeIntoEaseOutTimeScale();
    run->resAvailable = parent->inventory->GetResurrectItem() != nullptr;
    // Returning here skips all that follows: with a relic at hand there is no summary and no
    // ghost, and the death is neither counted nor saved.
    if (run->resAvailable) return resurrectTimer.Begin(resurrectDelay);

    // The player has already left Roster::players by now, so the question is asked of a roster
    // without it.
    if (Roster::AllPlayersDead()) {
        SoundManager::SetBGMPaused(true);
        run->deathSummaryQueued = true;
        deathSummaryTimer.Begin(deathSummaryDelay);
    } else if (parent->spawnGhostOnDeath && !currentGhost) {
        SpawnGhost();
    }
    GameDataManager::gameData.UpdateIntStat(GameData::Stat::Death);
    GameDataManager::Save(true, false);
}

void Player::DeadState::Topple() {
    PlayDirectional(parent->anim, "DeadDown", toppling);
    // The knees came down in what was passed over; the body's dust comes as it lands.
    run->kneesHitFloor = true;
}

void Player::DeadState::SetCollidersEnabled(bool enabled) const {
    parent->hurtBoxCollider->SetEnabled(enabled);
    parent->floorCollider->SetEnabled(enabled);
}

void Player::DeadState::SpawnGhost() {
    const Ref<Ghost> ghost = Instantiate<Ghost>("Player/Ghost", {.position = parent->Position()});
    ghost->parentPlayer = parent;
    ghost->inputDevice = parent->inputDevice;
    currentGhost = ghost->Object();
}

void Player::DeadState::Update() {
    RaiseDustOnce(run->kneesHitFloor, 0.33f);
    RaiseDustOnce(run->bodyHitFloor, 0.94f);
    if (run->resAvailable) return HandleResurrect();
    if (run->deathSummaryQueued && !run->deathSummaryActivated && deathSummaryTimer.Done()) ShowDeathSummary();
}

// The flag is the caller's own, passed by reference, so each of the two moments of the clip, at
// 0.33 and 0.94, raises dust once a death.
void Player::DeadState::RaiseDustOnce(bool& raised, float animTime) const {
    if (raised || !AnimPlayed(parent->anim, animTime)) return;
    raised = true;
    parent->dustEmitter->EmitCircle(10, 0.25f, 3);
}

void Player::DeadState::HandleResurrect() {
    // Three stages, one call a frame: the delay runs out, the prompt waits for the button, and the
    // clip of getting up plays to its end before the relic acts.
    if (resurrectTimer.Running()) return;
    if (run->resQueued) {
        if (!AnimPlayed(parent->anim)) return;
        // Looked up afresh, since the clip has played since the press; if no relic is found,
        // nothing happens.
        if (ResurrectItem* relic = parent->inventory->GetResurrectItem()) relic->ResurrectPlayer();
        return;
    }
    parent->overheadPrompt->DisplayPrompt("Confirm", true);
    if (!parent->inputDevice->GetButtonDown("Confirm")) return;
    run->resQueued = true;
    parent->overheadPrompt->HidePrompt();
    PlayDirectional(parent->anim, "GetUp");
    Sounds::PlayAudio("Resurrect");
}

void Player::DeadState::ShowDeathSummary() {
    // Set first, because Update tests it and would otherwise open the summary again in the next
    // frame.
    run->deathSummaryActivated = true;
    RunCounters::pauseTimer = true;
    DeathSummaryUI::Instance()->Activate();
    // Only a run that has completed a loop count of 1 or more enters the history, and a boss rush
    // does not.
    if (!RunCounters::IsBossRush() && RunCounters::loopCount >= 1) RunHistoryEntry::Save();
}

void Player::DeadState::OnExit() {
    if (parent->deathMenu) parent->deathMenu->SetActive(false);
    // The roster entries and the bars that OnEnter took away are not put back here.
    SetCollidersEnabled(true);
}

// -- Fall

void Player::PlayerFallState::OnEnter() {
    FallState::OnEnter();
    PlayDirectional(parent->anim, parent->AnimStr(hurtAnimStr));
    GameDataManager::gameData.UpdateIntStat(GameData::Stat::Fall);
    parent->hurtBoxCollider->SetEnabled(false);
    SetTargetable(*parent, false);
}

void Player::PlayerFallState::Update() {
    FallState::Update();
    if (!FinishedFalling()) return;
    // The exchange gives false only in the first frame after the fall has finished, so the damage
    // is dealt once; later frames go by the stored result.
    if (!std::exchange(run->damageTaken, true)) {
        run->playerAlive = TakeFallDamage();
        returnTimer.Begin(returnDelay);
    }
    if (run->playerAlive) {
        if (returnTimer.Running()) return;
        // The other device's player climbs out where its own device puts it, which its reported place shows; a way
        // back of this device's choosing would walk it off while the owner has it elsewhere.
        if (!parent->IsLocal()) return fsm->ChangeState(fsm->defaultStateName);
        parent->RequestTeleportMoveToLocation(ChooseRespawnPoint());
        return;
    }
    // The body is moved at once, without the teleport state, and before the portal, which is
    // placed at the player's position.
    parent->Object().SetPosition(Vec3(ChooseRespawnPoint()));
    SpawnAllyPortal(parent->Position(), 1, parent->IsLocal());
    // One who was dead before the fall has had no death queued by its damage.
    fsm->QueueChangeState(deadStateName);
}

bool Player::PlayerFallState::TakeFallDamage() const {
    AttackInfo fallAtkInfo;
    fallAtkInfo.skillID = "Pit";
    // Rounded down: a stat of 12.7 takes 12.
    fallAtkInfo.damage = Math::FloorToInt(parent->FallDamage().CurrentValue());
    fallAtkInfo.canHitStun = false;
    fallAtkInfo.isStatusEffect = true;

    Health& health = *parent->health;
    // The spark that the damage itself would show is held back, and one aimed downwards is shown
    // by hand afterwards. The flag must be set again in between, or later hits would stay without
    // sparks.
    health.showHitSpark = false;
    health.TakeDamage(fallAtkInfo);
    health.showHitSpark = true;
    health.ShowHitSpark(HitSparkType::Medium, parent->Position(), parent->Position() + Vec2::Down * 2);
    return health.CurrentHealthValue() > 0;
}

// Tries three places in order: a partner who is too far off, then a spot near where the fall
// began, then the last checkpoint. Vec2::Zero stands for no spot found.
Vec2 Player::PlayerFallState::ChooseRespawnPoint() const {
    if (const std::optional<Vec2> partner = FindDistantPartner()) return *partner;
    const Vec2 spot = OwnSpotNear(parent->fall->preFallPos);
    return spot != Vec2::Zero ? spot : parent->lastCheckpoint;
}

// Two players on one screen cannot be left far apart.
std::optional<Vec2> Player::PlayerFallState::FindDistantPartner() const {
    constexpr float farApart = 30, standingRadius = 0.25f;
    // Empty outside co-op on one device, so that ChooseRespawnPoint goes on to the player's own
    // spot.
    if (!Roster::coopOn || IsVersus() || BattleServerManager::IsNetworked()) return {};
    for (const Player* other : Roster::LivePlayers()) {
        if (other == parent || other->IsInState("Dead") || other->IsInState("Fall")) continue;
        const Vec2 place = other->Position();
        const bool isFirm = SpaceQueries::CheckCircle(place, standingRadius, ChaosCollisions::layerPit);
        // The first partner in the list that qualifies is taken, not the nearest. One at a
        // distance of 30 counts as far apart, one at 29 does not.
        if (isFirm && Distance(place, parent->Position()) >= farApart) return place;
    }
    return {};
}

void Player::PlayerFallState::OnExit() {
    FallState::OnExit();
    parent->hurtBoxCollider->SetEnabled(true);
    // This also runs on the way to the dead state, whose own entry takes the player off the list
    // again.
    SetTargetable(*parent, true);
}

// -- Teleport

void Player::PlayerTeleToLocState::OnEnter() {
    PlayDirectional(parent->anim, parent->AnimStr(hurtAnimStr));
    ToggleTeleVars(false);
    flight.Begin(flightTime);

    currentFMEffect = Instantiate<FallMoveEffect>(
        FallMoveEffect::Template(), {.position = parent->AttackOrigin(), .parent = parent->playerObjTrans});
    currentFMEffect->followTransform = parent->Object();
    Sounds::PlayAudioWithDistance("FallRecover", parent->Position());
    if (parent->throwScript->throwInitiated) parent->throwScript->EndThrow(parent->Position());
}

// One switch for entry and exit, so that whatever the flight turns off comes back on. The airborne
// mod goes the other way: it is in place while the rest is off.
void Player::PlayerTeleToLocState::ToggleTeleVars(bool givenStatus) const {
    parent->spriteRenderer->SetEnabled(givenStatus);
    parent->shadowSprite->SetEnabled(givenStatus);
    parent->airborneStat.Modify(airborneMod, !givenStatus);
    parent->hurtBoxCollider->SetEnabled(givenStatus);
    parent->floorContact->SetActive(givenStatus);
    parent->TogglePreventFallCollider(givenStatus);
    SetTargetable(*parent, givenStatus);
}

void Player::PlayerTeleToLocState::FixedUpdate() {
    if (*moveCompleted) return;
    const float progress = flight.Share();
    // Starts from the present position, not from where the flight began, so each step covers a
    // share of what is left. From 10 away, steps at shares 0.25, 0.5 and 1 leave 7.5, 3.75 and 0.
    parent->Object().SetPosition(Vec3(Lerp(parent->Position(), parent->reqTeleLocation, progress)));
    *moveCompleted = progress >= 1;
}

void Player::PlayerTeleToLocState::Update() {
    // The fixed step only reports the arrival; the portal and the change of state wait for the
    // next frame's Update.
    if (!*moveCompleted) return;
    SpawnAllyPortal(parent->Position());
    fsm->ChangeState(fsm->defaultStateName);
}

void Player::PlayerTeleToLocState::OnExit() {
    // Done on exit rather than on arrival, so that a flight cut short also gives back the sprite,
    // the colliders and the place among the allies.
    ToggleTeleVars(true);
    EndStreak();
}

void Player::PlayerTeleToLocState::EndStreak() {
    // The field is emptied as the streak is taken out, so a second call finds nothing to reset.
    if (const Ref<FallMoveEffect> streak = std::exchange(currentFMEffect, nullptr)) streak->Reset();
}

/*
 * Five kinds of enemy skill built on the shared cycle of wind-up, execution and exit: a storm cast
 * at range, a spell of hiding, a jump to a random spot near the target, healing in ticks, and
 * calling up minions. The storm and the minions count volleys, and a guest's copy makes up a
 * missing one at exit, before the base exit compares the counts. Hiding and healing replace the
 * frame update with timers of their own. Hiding also starts a routine that outlives its state, so
 * the two share the work of restoring the owner's look.
 */
#include "enemies/skills/utility_skills.h"
#include "areaeffects/ice/blizzard.h"
#include "attacks/attack_tools.h"
#include "core/collisions.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "enemies/enemy.h"
#include "enemies/skill_rules.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

namespace {

// Looks for each part anywhere in the name, so "Hurt" would also match "HurtLong"; an empty list
// matches nothing.
bool ContainsAny(std::string_view stateName, const std::vector<std::string>& parts) {
    return std::ranges::any_of(parts, [=](const std::string& part) { return Contains(stateName, part); });
}

}  // namespace

// -- Blizzard

void Enemy::BlizzardState::OnEnter() {
    SkillState::OnEnter();
    PlayCastingAnim();
    const TargetInfo& target = parent->closestTargetInfo();
    // With a range of 5, a target 8 away puts the storm 5 along the way, and one 3 away is hit
    // where it stands. Without a target it falls on the caster.
    targetLocation = target ? MoveTowards(parent->Position(), target.position, castRange) : parent->Position();
    // Settled before the two uses below, so that the circle takes as long to draw as the wind-up
    // lasts. At difficulty 0 and a factor of 1 this is 2 * 0.75 = 1.5.
    if (windupTime < 0) windupTime = 2 * StdExitTime();
    BeginWindup();
    castingCircle = CastingCirclePool::Spawn("Draw", targetLocation,
                                             {.parentObj = parent->Object(),
                                              .trackParent = false,
                                              .unitSizeX = blizzardRadius,
                                              .color = castingCircleColor,
                                              .drawTime = windupTime});
    Sounds::PlayAudioWithDistance("WindHowl", parent->Position());
}

void Enemy::BlizzardState::ExecuteSkill() {
    SkillState::ExecuteSkill();
    CastBlizzard();
}

void Enemy::BlizzardState::CastBlizzard() {
    CountVolley();
    const auto blizzard = MakeOwnHazard<Blizzard>(Blizzard::Template(), targetLocation);
    Arm(blizzard->attackBox);
    blizzard->maxHitCount = maxHits;
    // The storm takes over the circle, and the emptied field keeps OnExit from releasing it under
    // the storm.
    blizzard->castingCircle = std::exchange(castingCircle, nullptr);
    blizzard->castingCircleColor = castingCircleColor;
    ShakeCamera();
}

// A guest's copy, a moment behind, casts as it leaves if the host's enemy cast and it has not yet.
void Enemy::BlizzardState::OnExit() {
    // Comes before the base exit, which would otherwise compare a count that lacks this cast. On
    // the host nothing is owed, so a cast cut short there stays uncast.
    if (VolleysOwed() > 0) CastBlizzard();
    SkillState::OnExit();
    // Still holds a circle only if the skill left before its cast.
    CastingCirclePool::Release(castingCircle, parent->Object());
}

// -- Stealth

Enemy::StealthState::StealthState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules)
    : SkillState(std::move(stateName), parentFSM, owner, rules) {
    // Keeps the base entry and exit from handling the glow: this skill starts it itself and drops
    // it halfway through the fade.
    usePowerUpEffect = playPowerUpAudio = false;
}

void Enemy::StealthState::OnEnter() {
    // While hidden, what it would remember is the stealth look itself.
    if (!stealthRoutine) {
        // Read before the glow starts, since that recolours the outline and the cast colour would
        // then be what is restored later.
        const Material& material = parent->spriteRenderer->GetMaterial();
        prevFlashColor = material.flashColor;
        prevFlashAmount = material.flashAmount;
        prevOutlineColor = material.outlineColor;
    }
    SkillState::OnEnter();
    PlayCastingAnim();
    ActivatePowerUpEffect(spellCastColor);
    fadeTimer.Begin(stealthEnterTime);
}

void Enemy::StealthState::Update() {
    // Past half of the fade the cast glow gives way to the stealth look. The glow is dropped first
    // because doing so clears the outline, which the stealth look then sets.
    if (!stealth->effectDeactivated && fadeTimer.Share() > 0.5f) {
        stealth->effectDeactivated = true;
        DeactivatePowerUpEffect(true);
        ToggleStealthEffects(true);
    }
    // If the owner is already hidden there is no fade to wait for, and the state ends at once.
    if (!stealthRoutine && fadeTimer.Running()) return;
    BeginStealth();
    ExitTransition();
}

void Enemy::StealthState::BeginStealth() {
    // A second routine would add the slow and the damage handler twice, so a running one is left
    // to finish.
    if (!stealthRoutine) stealthRoutine = StartRoutine(StealthMode());
}

void Enemy::StealthState::OnExit() {
    SkillState::OnExit();
    // Before the halfway point the stealth look was not put on in this run, so there is only the
    // glow to drop.
    if (!stealth->effectDeactivated) return DeactivatePowerUpEffect();
    // Asks about the state being entered, as the current one is still this skill.
    const bool goesOn = StealthCheck(false);
    // The host's word may reach a guest's copy just before its own timer has run out.
    if (goesOn && fsm->isNetEnemy && fsm->NextStateName() != "Frozen") BeginStealth();
    // Without the routine, as when it is frozen while fading, nothing else would bring it back into sight.
    if (!goesOn || !stealthRoutine) ToggleStealthEffects(false);
}

// Only raises the flag; the routine sees it at its next check and does the restoring there.
void Enemy::StealthState::EndStealth() {
    stealth->endStealth = true;
    isStealthed = false;
}

// Turning the look off relies on the values that OnEnter remembered, except for the alpha, which
// returns to 1. With `ignoreFlash` the flash amount is left as it is, for a state that is using
// the flash itself.
void Enemy::StealthState::ToggleStealthEffects(bool status, bool ignoreFlash) {
    Material& material = parent->spriteRenderer->GetMaterial();
    material.flashColor = status ? stealthColor : prevFlashColor;
    // A flash only recolours; it is the tint that lets the floor show through.
    parent->spriteRenderer->color.a = status ? stealthColor.a : 1;
    if (status || !ignoreFlash) material.flashAmount = status ? 1 : prevFlashAmount;
    parent->SetOutlineColor(status ? outlineColor : prevOutlineColor);
}

// The same flags choose what is switched off and what comes back, so one cleared while the owner
// is hidden would leave its part inactive.
void Enemy::StealthState::ToggleStealth(bool status, bool ignoreFlash) {
    if (disableParentSprite && parentSprite) parentSprite->Object().SetActive(!status);
    if (disableShadowSprite && parentShadowSprite) parentShadowSprite->Object().SetActive(!status);
    if (disableHurtBox && parent->hurtBoxCollider) parent->hurtBoxTransform->SetActive(!status);
    if (disableFloorCollider && parent->floorCollider) parent->floorContact->SetActive(!status);
    isStealthed = status;
    ToggleStealthEffects(status, ignoreFlash);
}

bool Enemy::StealthState::StealthCheck(bool checkCurrentState) const {
    return !ContainsAny(checkCurrentState ? fsm->CurrentStateName() : fsm->NextStateName(), interruptStates);
}

// Does the hiding from start to end, across whatever states the owner passes through. The steps
// after the loop undo those before it: the handler, the look, the slow and the place in the
// roster. A step added to one half needs its match in the other.
Routine Enemy::StealthState::StealthMode() {
    const NumVarStatMod slow{"StealthSlow", stealthMoveSpeedReduction, 5, VarStatModType::Multiplicative};
    noHitStunInterrupt = false;
    ToggleStealth(true);
    hiddenTimer.Begin(stealthDuration);
    parent->movement->moveSpeedStat.AddMod(slow);
    // Code that walks this list does not find the owner while it is hidden.
    std::erase(Roster::enemies, &parent->Object());
    parent->health->takeDamageActualHandlers.Add(this, &StealthState::OnTakeDamage);

    while (hiddenTimer.Running() && !stealth->endStealth && StealthCheck()) co_await NextFrame();

    // Decided before the look is restored: if the current state drives the flash, its amount is
    // left alone, unless a hit without stun ended the hiding, in which case no such state took
    // over because of it.
    const bool isFlashing = !ignoreFlashAlteringStates && ContainsAny(fsm->CurrentStateName(), flashAlteringStates);
    parent->health->takeDamageActualHandlers.Remove(this, &StealthState::OnTakeDamage);
    ToggleStealth(false, isFlashing && !noHitStunInterrupt);
    // The cooldown already began at entry; starting it again here makes it count from the return
    // to sight.
    StartCooldown();
    parent->movement->moveSpeedStat.RemoveMod(slow);
    // A dead owner must not come back into the list, nor one that now belongs to another group.
    if (!fsm->IsIn("Dead") && parent->currentGroup == &Roster::enemies) AddEnemy(&parent->Object());
}

// A hit that stuns ends it by way of "Hurt".
void Enemy::StealthState::OnTakeDamage(AttackInfo& hit, Entity*) {
    if (hit.canHitStun) return;
    EndStealth();
    // Tells the routine to restore the flash amount even in a state that alters it.
    noHitStunInterrupt = true;
}

// -- Teleport

Enemy::RandomTeleportState::RandomTeleportState(std::string stateName, FSM* parentFSM, Enemy* owner,
                                                const SkillRules& rules)
    : SkillState(std::move(stateName), parentFSM, owner, rules) {
    usePowerUpEffect = false;
    // Set to 0 rather than left negative, which would bring in the standard exit delay.
    windupTime = exitTime = 0;
}

bool Enemy::RandomTeleportState::LocationIsReady() {
    constexpr int maxTries = 3;
    constexpr float roomToStand = 0.25f;
    if (!parent->closestTargetInfo()) return false;
    targetPosition = parent->closestTargetInfo().position;
    for (int attempt = 0; attempt < maxTries; ++attempt) {
        teleportLocation = GetTeleportLocation(targetPosition);
        if (SpaceQueries::CheckCircle(teleportLocation, roomToStand, ChaosCollisions::layerAll) &&
            SpaceQueries::CheckLine(parent->Position(), teleportLocation, ChaosCollisions::layerAllWall)) {
            return true;
        }
    }
    return false;
}

// Picks a random direction from the target and steps back 0.3 from where the cast ends: with a
// range of 4 and nothing in the way, the spot lies 3.7 from the target. The direction comes from
// the owner's own draws, which is what lets host and guest arrive at the same spot.
Vec2 Enemy::RandomTeleportState::GetTeleportLocation(Vec2 center) const {
    constexpr float clearance = 0.3f;
    const Vec2 direction = parent->Draws().Direction();
    const Vec2 end = center + direction * teleportRange;
    return SpaceQueries::GetLinecastVector(center, end, parent->lineOfSightLayerMask) - direction * clearance;
}

void Enemy::RandomTeleportState::OnEnter() {
    SkillState::OnEnter();
    // Placed before the move, so this portal marks the point of departure; the one in ExecuteSkill
    // marks the arrival.
    if (spawnInitialPortal) CreatePortalEffect();
    PlayCastingAnim();
    parent->movement->EndMovement();
    // Stays off through the jump until OnExit turns it on again.
    parent->ToggleFloorContact(false);
    if (PlanWithSharedDraws()) parent->SetPosition(teleportLocation);
}

// A guest's copy is sent here without having been asked whether it is ready, and looks for its spot with the draws
// that the host sent with the state; so that both land on one spot, the host looks again with those draws too, and
// keeps the spot that it was asked about should none be found. A copy that finds none is left to its proxy.
bool Enemy::RandomTeleportState::PlanWithSharedDraws() {
    if (fsm->isNetEnemy) return LocationIsReady();
    // Without a net controller there is no copy to agree with, so the spot found earlier stands.
    if (!parent->netController) return true;
    // Saved because a failed search leaves its last rejected spot in these fields.
    const Vec2 planned = teleportLocation, plannedTarget = targetPosition;
    if (!LocationIsReady()) std::tie(teleportLocation, targetPosition) = std::pair(planned, plannedTarget);
    return true;
}

void Enemy::RandomTeleportState::ExecuteSkill() {
    SkillState::ExecuteSkill();
    if (spawnExitPortal) CreatePortalEffect();
    Sounds::PlayAt("ChaosBeamStart", parent->Position());
    // The base entry faced the target from the old place, so the owner has to turn again after the
    // jump.
    parent->FaceCurrentTarget();
}

void Enemy::RandomTeleportState::CreatePortalEffect(std::optional<Vec2> position) const {
    const Vec2 place = position.value_or(parent->Position());
    SpawnEnemyPortal(place);
    PlayAtPitch("EnemyDead", place, 1.1f, 1.2f);
}

void Enemy::RandomTeleportState::OnExit() {
    SkillState::OnExit();
    parent->ToggleFloorContact(true);
}

// -- Regeneration

bool Enemy::RegenState::IsReady() {
    return parent->health->HealthPercentage() < healThreshold && SkillState::IsReady();
}

// The number of ticks is fixed here from the health missing at entry: 60 missing at 20 a tick
// makes three. Damage taken during the healing adds no ticks.
void Enemy::RegenState::OnEnter() {
    SkillState::OnEnter();
    PlayCastingAnim();
    const NumVarStat& health = parent->health->healthStat;
    const int healAmount = Math::ToInt(health.ModifiedValue() - health.CurrentValue());
    healTimer.BeginTicks(healAmount / healthPerInterval, intervalTime, 0);
}

// Replaces the base update, so there is no wind-up or execution; the timer alone decides when to
// heal and when to leave.
void Enemy::RegenState::Update() {
    const StopwatchState tick = healTimer.Tick();
    if (tick == StopwatchState::Done) return ExitTransition();
    if (tick != StopwatchState::Ready) return;
    parent->health->RestoreHealth(healthPerInterval, true, false);
    PlayAtPitch("Heal", parent->Position(), 1.15f);
}

// -- Summoning

Enemy::SummonState::SummonState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules)
    : SkillState(std::move(stateName), parentFSM, owner, rules), cdResetTime(rules.cooldown) {}

void Enemy::SummonState::OnEnter() {
    // Needed before the early return below, because OnExit would otherwise compare the volleys of
    // the previous run.
    BeginVolleys();
    // One that fell into a pit, or ran out of time, has announced no death.
    RemoveNullValues(*minions);
    curMinionCount = static_cast<int>(minions->size());
    if (curMinionCount >= maxMinionCount) {
        // The base entry, which normally starts the cooldown, is skipped on this path; without
        // this the skill could be chosen again at once.
        StartCooldown();
        return fsm->ChangeState(fsm->defaultStateName);
    }
    SkillState::OnEnter();
    PlayCastingAnim();
    BeginWindup(StdWindupTime());
    // Follows the base entry, which sets the difficulty it depends on, and precedes the execution,
    // which starts the delay. At a factor of 1 it runs from 1.125 down to 0.75.
    exitTime = 1.5f * StdExitTime();
    if (!summonOnExecute) SummonWave();
}

void Enemy::SummonState::ExecuteSkill() {
    SkillState::ExecuteSkill();
    if (summonOnExecute) SummonWave();
}

void Enemy::SummonState::OnExit() {
    // One wave is enough, since a run summons either at entry or at execution, not at both.
    if (VolleysOwed() > 0) SummonWave();
    SkillState::OnExit();
}

void Enemy::SummonState::SummonWave() {
    if (!MaySummon()) return;
    SummonEnemies();
    // Counted after the minions exist, so that those handed to KeepMade belong to this volley. A
    // refused wave is not counted.
    CountVolley();
}

void Enemy::SummonState::ExitTransition() {
    parent->ChangeStateOrDefault(fsm->HasState("Flee") ? "Flee" : "Reposition");
}

// The place straight above the summoner stays empty.
void Enemy::SummonState::SummonEnemies() {
    // Set before the loop, as SummonEnemy gives this modifier to each minion.
    healthMod->modValue = static_cast<float>(healthValue);
    // Uses the count taken at entry. With a maximum of 4 and 1 alive, 3 are called, on places 1 to
    // 3 of a circle of 4; minions lost during the wind-up are not replaced in this wave.
    const int spawnCount = maxMinionCount - curMinionCount;
    const Vec2 center = parent->Position();
    for (int i = 1; i <= spawnCount; ++i) {
        const Vec2 place = center + Geometry::GetCirclePositionVector(spawnCount + 1, i) * spawnRange;
        // Cast from the summoner outwards, to keep minions from being placed beyond a wall or
        // obstacle.
        SummonEnemy(SpaceQueries::GetLinecastVector(center, place, ChaosCollisions::layerAllWallAndObst));
    }
}

void Enemy::SummonState::SummonEnemy(Vec2 position) {
    const Ref<Enemy> minion = Spawn(enemyTemplateKey, position,
                                    {.parent = parent->Object().Parent(),
                                     .dropLoot = false,
                                     .alerted = true,
                                     .spawnCard = true,
                                     .overrideCountDeath = true});
    // A spawn that yields nothing is skipped, and the wave goes on with fewer.
    if (!minion) return;
    KeepMade(minion->Object());
    // A death then frees the minion's place in the list, which the next entry counts.
    minion->health->deathEventHandlers.Add(this, &SummonState::RemoveMinion);
    minion->health->healthStat.AddMod(healthMod);
    minion->parentSummoner = parent->Object();
    minion->summoned = true;
    parent->AddNearbyEnemy(minion);
    AddMinion(minion);
}

void Enemy::SummonState::AddMinion(Entity* minion) {
    minions->push_back(minion);
    if (parentSummonsList) parentSummonsList->push_back(minion);
}

// Also sweeps out entries that are already null. With `useCDResetTime`, each announced death
// starts the cooldown afresh, so the next summoning is timed from the latest loss.
void Enemy::SummonState::RemoveMinion(Entity* minion) {
    const auto isGone = [=](const Ref<Entity>& entry) { return !entry || entry == minion; };
    std::erase_if(*minions, isGone);
    if (parentSummonsList) std::erase_if(*parentSummonsList, isGone);
    if (useCDResetTime) StartCooldown(cdResetTime);
}

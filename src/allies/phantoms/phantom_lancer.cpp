/*
 * Drives a summoned lancer that leaps from enemy to enemy, leaving a ChaosPillar at each landing
 * but the last and a ChaosCircle there, and then departs. Update waits, picks a target and gives
 * the flight to ThrownItem; its landing event calls OnLanding, which sets the flags and the timer
 * for Update's next step. Without a target or a ThrownItem the lancer leaves early.
 */
#include "allies/phantoms/phantoms.h"
#include "engine/scene/template.h"

#include "allies/ally_draws.h"
#include "areaeffects/chaos/chaos_storms.h"
#include "attacks/thrown/thrown_item.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/globals.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/dust_emitter.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

const ::Template* PhantomLancer::Template() { return ::Template::Find("Effects/PhantomLancer"); }

REGISTER_COMPONENT(PhantomLancer);

void PhantomLancer::Awake() {
    throwScript = Get<ThrownItem>();
    // The event now refers to this object, so the handler has to come off before the lancer is
    // gone; OnLanding and OnDestroy both see to that.
    if (throwScript) throwScript->onLandingEventHandlers.Add(this, &PhantomLancer::OnLanding);
    disablePreventFallCollider = true;
    Entity::Awake();
}

void PhantomLancer::Start() {
    Entity::Start();
    currentPosition = Position();
    // A random point around its feet gives the first facing.
    FaceTarget(currentPosition + draws().InsideUnitCircle(), 2);
    SetXScale();
    if (anim) anim->Play("CrouchLand", 0);
    // The random wait spreads out the first leaps of lancers that arrive together.
    delayStopwatchID = TimerService::Begin(draws().Range(0.125f, 0.5f));
    if (spriteRenderer) Globals::SetOutlineColor(spriteRenderer.Get(), PhantomFX::outline);
    // Raised by 1 from the feet to the body, where the effects belong.
    currentPosition += Vec2(0, 1);
    PhantomFX::Arrive(currentPosition, 4, 5);
}

void PhantomLancer::Update() {
    Entity::Update();
    if (resetQueued) {
        if (TimerService::Check(resetStopwatchID)) Reset();
        return;
    }
    // Once the wait is over, delayCompleted spares the timer further checks during the flight.
    // OnLanding clears it to start a new wait.
    if (!delayCompleted) {
        if (!TimerService::Check(delayStopwatchID)) return;
        delayCompleted = true;
    }
    if (!jumpStarted) {
        jumpStarted = true;
        // A failed search ends the attack even when leaps are left.
        if (!FindTarget() || !throwScript) {
            EndAttack();
            return;
        }
        FaceTarget(targetPosition, 2);
        SetXScale();
        if (anim) anim->Play("JumpAlt", 0);
        // From here on it is drawn above what stands on the floor.
        if (spriteRenderer) spriteRenderer->SetSortingLayer("UI");
        throwScript->ThrowToTargetVector(targetPosition);
        currentPosition = Position();
        if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
            dust->EmitCircle(50, 0.25f, -1, -1, currentPosition);
        Sounds::PlayAudioWithDistance("StandardJump", currentPosition, nullptr, Sounds::standardMaxDistance, -1,
                                      Random::Looks().Range(0.9f, 1.1f));
        return;
    }
    // Reached while a leap is under way or after the last landing. In the air, the falling
    // animation is started once; after the last landing, the lancer leaves when the wait set by
    // OnLanding is over.
    if (jumpCompleted) {
        EndAttack();
    } else if (throwScript && throwScript->isFalling && !std::exchange(fallAnimPlayed, true)) {
        if (anim) anim->Play("Jump", 1);
    }
}

bool PhantomLancer::FindTarget() {
    targetList = GetAllTargetsInRange(
        Roster::enemies, Position(), targetRange,
        PhantomFX::OwnerFilter(playerSummonsList, parentObj.Get(), ChaosCollisions::layerAllWallAndObst));
    // Only its first search reaches this far.
    targetRange = 8;
    // The pick comes from the list just filled and empties it.
    targetInfo = PhantomFX::RandomPick(targetList, draws());
    if (!targetInfo) return false;
    // The offset, at most 1 long, makes the lancer land near the target rather than exactly on it.
    targetPosition = targetInfo.position + draws().InsideUnitCircle();
    return true;
}

void PhantomLancer::OnLanding() {
    if (anim) anim->Play("JumpAlt", 1);
    delayCompleted = false;
    // The old value is compared and then lowered. Starting from 3, the first landing leaves 2 and
    // the second leaves 1, both with a pillar; the third finds 1 and makes the circle.
    if (maxJumpCount-- == 1) {
        jumpCompleted = true;
        CreateCircle();
        delayStopwatchID = TimerService::Begin(0.5f);
        throwScript->onLandingEventHandlers.Remove(this, &PhantomLancer::OnLanding);
        return;
    }
    // Clearing jumpStarted sends Update to look for a new target. The last landing returns before
    // this, so there the flag stays set and Update goes on to EndAttack.
    jumpStarted = fallAnimPlayed = false;
    CreatePillar();
    delayStopwatchID = TimerService::Begin(draws().Range(0.125f, 0.25f));
    if (maxJumpCount == 1) {
        // The last leap goes longer and higher.
        throwScript->baseFlightTime += 0.1f;
        throwScript->throwHeight += 0.5f;
    }
}

// Leaves a pillar that hits once, with attack level 1 and without the cast circle and charge
// effect. If no copy can be made, the landing simply has none.
void PhantomLancer::CreatePillar() const {
    const auto pillar = Spawning::MakeCopy<ChaosPillar>(ChaosPillar::Template(), nullptr, Position() + Vec2(0, 0.25f));
    if (!pillar) return;
    if (pillar->attack) pillar->attack->SetAttackInfo(skillCategory, skillID, 1);
    pillar->maxHitCount = 1;
    pillar->useCastCircle = pillar->useChargeEffect = false;
    pillar->readyTime = 0.0625f;
    pillar->hitInterval = 0.125f;
    pillar->playSFXOnInterval = true;
}

void PhantomLancer::CreateCircle() const {
    const auto storm = Spawning::MakeCopy<ChaosCircle>(ChaosCircle::Template(), nullptr, Position() + Vec2(0, 0.5f));
    if (!storm) return;
    if (storm->attack) storm->attack->SetAttackInfo(skillCategory, skillID, 2);
    // The closing attack has its own level, 3, above the 2 set for the others.
    storm->finalAttackLevel = 3;
    storm->maxHitCount = 3;
    storm->attackDuration = 0.225f;
    storm->hitInterval = 0.125f;
}

// Queues the departure; Update then waits out this timer and calls Reset.
void PhantomLancer::EndAttack() {
    if (anim) anim->Play("PointUp", 0.35f);
    resetStopwatchID = TimerService::Begin(0.25f);
    resetQueued = true;
    const Vec2 body = Position() + Vec2(0, 1);
    PhantomFX::Sparks(body, 5);
    PhantomFX::Crackle(body);
}

void PhantomLancer::Reset() {
    if (std::exchange(departed, true)) return;
    PhantomFX::Depart(Position() + Vec2(0, 1), 3);
    DestroyObject();
}

// Covers a lancer that goes before its last landing, when OnLanding has not yet taken the handler
// off.
void PhantomLancer::OnDestroy() {
    if (throwScript) throwScript->onLandingEventHandlers.Remove(this, &PhantomLancer::OnLanding);
    Entity::OnDestroy();
}

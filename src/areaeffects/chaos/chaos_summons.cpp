/*
 * Builds chaos attacks by copying other templates and adjusting their fields: a ward that raises a
 * storm and then throws clusters, an orb that aims and then sends out a coil, and a sword that
 * strikes by ticks. They move through their phases by polling timers in Update or FixedUpdate,
 * with flags that keep a finished phase from running again. The ward and the orb pass their skill
 * names on to the attacks they spawn. Init and the public settings must be filled in before Start,
 * which already uses them.
 */
#include "areaeffects/chaos/chaos_summons.h"

#include "areaeffects/chaos/chaos_storms.h"
#include "areaeffects/chaos/mortal_coil.h"
#include "areaeffects/wards/ward.h"
#include "attacks/attack_tools.h"
#include "attacks/made_draws.h"
#include "attacks/target_line.h"
#include "attacks/thrown/chaos_cluster.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/spawning.h"
#include "core/status/dot_manager.h"
#include "core/status/timed_dots.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

const ::Template* ChaosWard::Template() { return ::Template::Find("AreaEffects/ChaosWard"); }
const ::Template* ChaosCoilOrb::Template() { return ::Template::Find("AreaEffects/ChaosCoilOrb"); }
const ::Template* ChaosSwordSummon::Template() { return ::Template::Find("AreaEffects/ChaosSwordSummon"); }

REGISTER_COMPONENT(ChaosWard);
REGISTER_COMPONENT(ChaosCoilOrb);
REGISTER_COMPONENT(ChaosSwordSummon);

// -- ChaosWard

void ChaosWard::Awake() {
    Ward::Awake();
    // Set after the base's Awake, so nothing done there can overwrite it.
    element = ElementType::Chaos;
}

// Call it before Start, since RaiseStorm already needs the skill names. These are copied into
// strings, but summonList is kept as a bare pointer and must outlive the ward, which reads it at
// each search for a target.
void ChaosWard::Init(SceneObject* playerObj, const ObjectList* summonList, std::string_view category,
                     std::string_view id) {
    parentObj = playerObj;
    parentSummonList = summonList;
    skillCat = category;
    skillID = id;
    draws.Forget();
}

void ChaosWard::Start() {
    // Cleared ahead of the base's Start, so that Start runs with the ward not empowered.
    isEmpowered = false;
    Ward::Start();
    RaiseStorm();
    // Starting the stopwatch here puts the first cluster one full interval after the arrival.
    atkStopwatch.SetIsRunning(true);
}

void ChaosWard::RaiseStorm() {
    // The pillar is only to be seen: it carries no hit record.
    if (const auto pillar = Spawning::MakeCopy<ChaosPillar>(ChaosPillar::Template(), nullptr, Position() + Vec2::Up)) {
        // With no wait the pillar bursts as soon as its Update finds the ready timer done.
        pillar->readyTime = 0;
        pillar->useCastCircle = false;
        pillar->maxHitCount = 3;
        pillar->hitInterval = 0.125f;
        pillar->playSFXOnInterval = true;
    }
    if (const auto storm = Spawning::MakeCopy<ChaosCircle>(ChaosCircle::Template(), nullptr, Position())) {
        // The storm opens at level 2 and ends at level 3: once it hits a creature, that hit and
        // three more stay at 2 and the fifth is at 3. If it hits no creature, 0.5 s at 0.125 s
        // gives 4 ticks.
        if (storm->attack) storm->attack->SetAttackInfo(skillCat, skillID, 2, false);
        storm->finalAttackLevel = 3;
        storm->attackDuration = 0.5f;
        storm->hitInterval = 0.125f;
        storm->maxHitCount = 5;
    }
}

void ChaosWard::FixedUpdate() {
    if (destroyQueued) return;
    Ward::FixedUpdate();
    // The flag is tested again because the base step in between may have queued the ward's
    // removal. The stopwatch restarts before the search, so a search that finds nobody also costs
    // a full interval.
    if (destroyQueued || atkStopwatch.IsRunning()) return;
    atkStopwatch.SetIsRunning(true);
    currentInfo = Entity::GetClosestTarget(Roster::enemies, Position(), targetRange,
                                           {.excludeList = parentSummonList,
                                            .excludeTarget = parentObj.Get(),
                                            .requireLOS = true,
                                            .LOSLayerMask = ChaosCollisions::layerAllWallAndObst});
    if (currentInfo && currentInfo.gameObject) FireCluster(currentInfo.gameObject->Position());
}

void ChaosWard::FireCluster(Vec2 target) {
    const Vec2 at = Position();
    const auto cluster = Spawning::MakeCopy<ChaosCluster>(ChaosCluster::Template(), nullptr, at);
    // Without a cluster there is no burst, lightning or sound either.
    if (!cluster) return;
    cluster->SetSkillInfo(skillCat, skillID, 2, false);
    ChaosBurst::Spawn(at + Vec2{0, 1.25f}, 5);
    if (cluster->spriteTrans) cluster->spriteTrans->SetLocalScale(Vec3::One * 0.625f);
    cluster->isPrimer = false;
    cluster->baseFlightTime = 0.2f;
    cluster->throwHeight = 2.5f;
    cluster->pillarHitCount = 3;
    cluster->pillarInterval = 0.125f;
    cluster->pillarFinalLevel = 3;
    cluster->ForceNewHeights(1, 0);
    cluster->skipStartParticles = true;
    // Thrown last, after the flight and pillar settings are in place. The scatter moves the aim by
    // at most 0.25: a target at x 3 is aimed at between 2.75 and 3.25.
    cluster->ThrowToTargetVector(target + draws.Of(skillCat, skillID).InsideUnitCircle() * 0.25f);
    EmitEffect("ChaosLightningBurst", {3, at + Vec2{0, 1.25f}});
    Sounds::PlayAudioWithDistance("ChaosBeamStart", at, nullptr, Sounds::standardMaxDistance, 0.1f, 1.1f);
}

// The base version is not called, so this effect stands in place of the ward's usual one.
// Destructibles and entities without a dotManager are left alone.
void ChaosWard::OnTargetHit(Entity* entity) {
    if (!entity || IsDestructible(*entity) || !entity->dotManager) return;
    entity->dotManager->AddDot<DamageTakenDotEffect>(entity, 0.1f, dotDuration);
}

// -- ChaosCoilOrb

void ChaosCoilOrb::Bind(Fields& f) { f("targetTime", targetTime)("attackRange", attackRange); }

void ChaosCoilOrb::Awake() {
    spriteTrans = Find("Sprite");
    targetLine = Find<TargetLine>("TargetLine");
}

void ChaosCoilOrb::Start() {
    targetStopwatchID = TimerService::Begin(targetTime);
    if (targetLine) {
        // The line takes its aim once, while CreateCoil reads targetVector when the wait ends;
        // keep the vector unchanged in between, or the coil leaves the line that was shown.
        targetLine->aimVector = targetVector;
        targetLine->IsVisible(true);
    }
    lineStartPos = spriteTrans ? spriteTrans->Position() : Position();
    EmitEffect("ChaosLightningBurst", {2, lineStartPos});
    PlayAtPitch("ChaosLightningCrackle", lineStartPos, 0.8f, 1.2f);
    // With targetTime 1 the charge begins after 0.15 s and plays for 0.3 s, well inside the wait.
    PlayEffect("ChaosBlobChargeEffect",
               {.emissionRate = 20, .position = lineStartPos, .playTime = targetTime * 0.3f, .delayTime = 0.15f});
}

// First waits out the aim, then watches the coil. The orb goes once currentMortalCoil is empty,
// which also covers a copy that could not be made: the next Update removes the orb.
void ChaosCoilOrb::Update() {
    if (destroyQueued) return;
    if (!coilCreated) {
        if (!TimerService::Check(targetStopwatchID)) return;
        coilCreated = true;
        CreateCoil();
        if (targetLine) targetLine->IsVisible(false);
        return;
    }
    if (!currentMortalCoil) Remove();
}

void ChaosCoilOrb::CreateCoil() {
    const Vec2 from = spriteTrans ? spriteTrans->Position() : Position();
    currentMortalCoil = Spawning::MakeCopy<MortalCoil>(MortalCoil::Template(), &Object(), lineStartPos);
    if (!currentMortalCoil) return;
    // Without a parentObject the coil is tied to the orb itself.
    SceneObject* tiedTo = parentObject ? parentObject.Get() : &Object();
    currentMortalCoil->Initialize(from.x, from.y, 0, targetVector.x, targetVector.y, skillCategory, skillID, true,
                                  tiedTo, attackRange);
    // These three are read by Strike, not by Initialize, and Strike runs from the coil's own
    // Update, so setting them here is in time.
    currentMortalCoil->goThroughWalls = true;
    currentMortalCoil->returningSnapDistance = 0.5f;
    currentMortalCoil->delayStopwatchTime = 0.3f;
    if (currentMortalCoil->attackBox)
        currentMortalCoil->attackBox->entityCollisionEventHandlers.Add(this, &ChaosCoilOrb::ForwardHit);
}

// The handler comes off before the coil is destroyed, so no further hit is handed on. Destroying
// the coil also resets its projectile through its OnDestroy. If the coil is not out yet,
// destroyQueued keeps Update from making it.
void ChaosCoilOrb::StopCoil() {
    if (currentMortalCoil) {
        if (currentMortalCoil->attackBox)
            currentMortalCoil->attackBox->entityCollisionEventHandlers.Remove(this, &ChaosCoilOrb::ForwardHit);
        currentMortalCoil->Object().Destroy();
    }
    Remove();
}

void ChaosCoilOrb::Remove() {
    // The exchange returns the old flag, so only the first call destroys the orb.
    if (std::exchange(destroyQueued, true)) return;
    Object().Destroy();
}

// -- ChaosSwordSummon

void ChaosSwordSummon::Bind(Fields& f) {
    f("anim", anim)("attack", attack)("attackCol", attackCol)("swordSprite", swordSprite)("delayTime", delayTime);
    f.Method("SetFlashAmount", this, &ChaosSwordSummon::SetFlashAmount);
    f.Method("DestroySelf", this, &ChaosSwordSummon::DestroySelf);
}

void ChaosSwordSummon::Awake() {
    if (!anim) anim = Get<Animator>();
}

void ChaosSwordSummon::Start() {
    // The hit box finds its collider as it wakes, which may be after this.
    if (!attackCol && attack) attackCol = attack->collider;
    // With delayTime 0 the ID stays noTimer, and FixedUpdate relies on Check to count that as
    // elapsed.
    if (delayTime > 0) delayStopwatchID = TimerService::Begin(delayTime);
    // Replaces whatever atkCount was set, so isUltimate must be set before Start.
    if (isUltimate) atkCount = 10;
    Sounds::PlayAt("ChaosBeamStart", Position(), 0.85f);
}

void ChaosSwordSummon::FixedUpdate() {
    if (atkCompleted) return;
    if (!delayCompleted) {
        if (!TimerService::Check(delayStopwatchID)) return;
        delayCompleted = true;
        if (anim) anim->Play("Attack", 0);
        // The third argument holds the first tick back by one interval: with the defaults the 5
        // ticks fall from 0.125 to 0.625 s after the clip starts.
        atkStopwatchID = BeginTicks(atkCount, atkInterval, atkInterval);
        ShakeCamera(0.4f);
    }
    if (!attackCol) return;
    switch (GapRearm(atkStopwatchID, *attackCol)) {
        case StopwatchState::Running: break;
        case StopwatchState::Ready:
            if (firstAttack && attack) attack->ChangeAttackInfoLevel(isUltimate ? 4 : 3);
            // The timer is shared by all swords. At the default interval a lone sword ticks every
            // 0.125 s and passes the 0.1 s gate each time; another that ticks inside the gate
            // strikes without the sound.
            if (TimerService::Check(audioStopwatchID)) {
                audioStopwatchID = TimerService::Begin(0.1f);
                Sounds::PlayAt("ChaosLightningCrackle", Position());
            }
            break;
        case StopwatchState::Done:
            // Set first so that the fade and the sound happen once. The object goes after 0.5 s,
            // unless DestroySelf is called sooner.
            atkCompleted = true;
            if (anim) anim->Play("Fade", 0);
            Sounds::PlayAt("ChaosStormEnd", Position(), 0.8f);
            DestroyObject(0.5f);
            break;
    }
}

// Bound by name like DestroySelf; without a sprite the call does nothing.
void ChaosSwordSummon::SetFlashAmount(float amount) {
    if (swordSprite) swordSprite->GetMaterial().SetFloat("_FlashAmount", amount);
}

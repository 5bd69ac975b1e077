/*
 * Raises a stone hand under one target and plays out its grip, from the rift that seeks the target
 * to the release. The wave checks its distance to the target as each column lights, and in reach
 * it spawns a hand and passes it the target before the hand's Start runs. Start then roots the
 * target, the "Grab" clip lands the first hit and starts the stopwatch, and Update deals the
 * ticks. A normal end goes through Reset, which lets go and deals the last blow if it is still
 * owed. A static map from target to hand keeps one holder per target.
 */
#include "areaeffects/waves/grasping_earth.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/waves/wave.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/status/timed_dots.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"

const ::Template* GraspingEarth::Template() { return ::Template::Find("AreaEffects/GraspingEarth"); }
const ::Template* GraspingEarthWave::Template() { return ::Template::Find("AreaEffects/GraspingEarthWave"); }

REGISTER_COMPONENT(GraspingEarth);
REGISTER_COMPONENT(GraspingEarthWave);

// -- The hand

void GraspingEarth::Bind(Fields& f) {
    f.Method("ApplyFirstHit", this, &GraspingEarth::ApplyFirstHit);
    f.Method("EmitDebris", this, &GraspingEarth::EmitDebris);
}

void GraspingEarth::Awake() {
    anim = Get<Animator>();
    attack = GetInChildren<Attack>(Inactive::Include);
    health = Get<Health>();
}

void GraspingEarth::Start() {
    if (isEmpowered) {
        dmgInterval *= 0.75f;
        intervalCount *= 2;
    }
    // Added after the doubling, so the default 5 becomes 6, or 11 when empowered, with 0.375 s
    // between ticks instead of 0.5 s.
    intervalCount += 1;
    if (health) {
        if (const auto back = Find<SpriteRenderer>("SpriteBG")) health->entitySprites.push_back(back);
    }
    if (!targetEntity || !targetEntity->health) return Reset();
    entityInstID = targetEntity->Object().InstanceId();
    // A hand that already holds this target is finished first. Its Reset removes its own map entry
    // and deals its last blow if that is still owed.
    if (const auto held = entityHitDict.find(entityInstID); held != entityHitDict.end() && held->second != this)
        held->second->Reset();
    entityHitDict[entityInstID] = this;
    targetTrans = targetEntity->Object();
    targetHealth = targetEntity->health;
    // The instance id sets this hand's movement mods apart from those of another hand with the
    // same skill, so releasing one does not lift the other's root.
    skillModID =
        (attack && attack->atkInfo ? attack->atkInfo->skillID : std::string()) + std::to_string(Object().InstanceId());
    // Levels do not follow the order of the strikes: 1 lands here in Start, 3 from the clip, 2 on
    // each tick and 4 at the end.
    if (attack) {
        rootAtkInfo = attack->ChangeAttackInfoLevel(1);
        baseAtkInfo = attack->ChangeAttackInfoLevel(2);
        firstAtkInfo = attack->ChangeAttackInfoLevel(3);
        finalAtkInfo = attack->ChangeAttackInfoLevel(4);
    }
    if (CheckTargetState()) {
        ApplyAtkInfo(rootAtkInfo);
    } else {
        // The next Update finds the target still unholdable and goes straight to Reset, which
        // deals this raised blow. Damage is rounded up: 11 becomes 22, or 27 when empowered
        // (26.4).
        isInstantFinal = true;
        if (finalAtkInfo)
            finalAtkInfo->damage =
                static_cast<int>(std::ceil(static_cast<float>(finalAtkInfo->damage) * (isEmpowered ? 2.4f : 2)));
        dmgStopwatchID = TimerService::Begin(0, true, dmgInterval, 1);
    }
    if (anim) anim->Play("Grab", 0);
    PlaySpawnEffects();
    // The handler goes on after the root strike above, so that strike does not wear the hand down.
    // Removing it first keeps it from being listed twice.
    targetHealth->takeDamageEventHandlers.Remove(this, &GraspingEarth::TargetTookDamage);
    targetHealth->takeDamageEventHandlers.Add(this, &GraspingEarth::TargetTookDamage);
}

bool GraspingEarth::CheckTargetState() const {
    return targetEntity && targetHealth && targetHealth->CurrentHealthValue() > 0 && !targetHealth->ignoreGrab;
}

void GraspingEarth::ApplyAtkInfo(const Shared<AttackInfo>& record) {
    if (!targetEntity || !targetHealth || !record) return;
    // The root is lifted for the strike and put back afterwards. The target is checked again in
    // between, because the damage may have removed it.
    targetEntity->ignorePrevHitStunDuration = true;
    RootDotEffect::ToggleMovementMods(targetEntity.Get(), false, true, true, skillModID);
    // A hit record is rewritten as it is dealt, so each strike deals a copy.
    AttackInfo hit = *record;
    targetHealth->TakeDamage(hit);
    if (targetEntity) RootDotEffect::ToggleMovementMods(targetEntity.Get(), true, true, true, skillModID);
}

void GraspingEarth::ApplyFirstHit() {
    if (!firstHit || durationComplete) return;
    ApplyAtkInfo(firstAtkInfo);
    // Against a player in PvP this replaces the count from Start, empowered or not.
    if (Roster::pvp && targetEntity.As<Player>()) intervalCount = 2;
    dmgStopwatchID = TimerService::Begin(dmgInterval, true, dmgInterval, intervalCount);
    firstHit = false;
}

void GraspingEarth::EmitDebris() {
    if (floorCrack) floorCrack->Fade(1);
    const Vec2 top = Position() + Vec2(0, 2);
    EmitEffect("RockMedDebrisEmitter", {6, top});
    EmitEffect("RockMedDebrisEmitter", {3, top, RockMedDebrisEmitter::SmallCircleExplosionOverride});
}

void GraspingEarth::Update() {
    if (durationComplete) return;
    // A target that cannot be held gets here at once, and takes the last blow with a burst of earth.
    if (CheckTargetState()) {
        // Until the clip has landed the first hit there are no ticks, and a broken hand is not
        // noticed either.
        if (firstHit) return;
        const StopwatchState state = TimerService::CheckInterval(dmgStopwatchID);
        if (state == StopwatchState::Done) return Reset();
        if (state == StopwatchState::Ready) {
            if (TimerService::IntervalIsActive(dmgStopwatchID)) {
                if (anim) anim->Play("Attack", 0);
                ApplyAtkInfo(baseAtkInfo);
            } else {
                ApplyAtkInfo(finalAtkInfo);
                // Tells Reset that the last blow has landed, so it is not dealt twice.
                finalHitApplied = true;
            }
        }
        if (!health || health->CurrentHealthValue() > 0) return;
    }
    Reset();
}

void GraspingEarth::LateUpdate() {
    // Undoes the offset used at spawning: a target at height 3.25 gets a hand at 3 and is held at
    // 3.25. Running after Update, it overrides movement made there.
    if (targetTrans) targetTrans->SetPosition(Position() - SpawnOffset().XY());
}

void GraspingEarth::TargetTookDamage(AttackInfo& record, Entity*) {
    // Once it has let go, the hand no longer answers for its old target.
    if (!targetTrans || durationComplete) return;
    if (targetEntity && targetEntity->movement) targetEntity->movement->EndMovement();
    if (health) {
        // The hand takes its damage from a copy, so the caller's record stays as it was for
        // whoever reads it next.
        AttackInfo copy = record;
        health->TakeDamage(copy);
    }
    EmitEffect("RockBurstDirectionalEffect", {3, Position() + Vec2(0, 1), {}, {}, 0, -2.0f});
    // 50 damage shakes by 1, and anything from 100 up by 2.
    if (record.shakeCamera) ShakeCamera(std::min(static_cast<float>(record.damage) * 0.02f, 2.0f));
}

void GraspingEarth::ReleaseTarget() {
    if (targetEntity) RootDotEffect::ToggleMovementMods(targetEntity.Get(), false, true, true, skillModID);
    targetTrans = nullptr;
    if (const auto held = entityHitDict.find(entityInstID); held != entityHitDict.end() && held->second == this)
        entityHitDict.erase(held);
}

void GraspingEarth::Reset() {
    if (durationComplete && !targetEntity) return;
    // Set before the last blow, so that TargetTookDamage ignores it and Update and ApplyFirstHit
    // do nothing more. The root also comes off before the blow lands.
    durationComplete = firstHit = true;
    ReleaseTarget();
    if (targetEntity && targetHealth && !finalHitApplied && finalAtkInfo) {
        // Marked before the damage is dealt, so a Reset called from within it cannot strike again.
        finalHitApplied = true;
        targetEntity->ignorePrevHitStunDuration = true;
        AttackInfo hit = *finalAtkInfo;
        targetHealth->TakeDamage(hit);
        if (isInstantFinal) EarthBurst::CreateBurst(Position() + Vec2(0, 1), "", "", 1, 3);
    }
    if (targetHealth) targetHealth->takeDamageEventHandlers.Remove(this, &GraspingEarth::TargetTookDamage);
    targetEntity = nullptr;
    if (anim) anim->Play("Break", 0);
    Sounds::PlayAt("GroundSlam", Position());
    DestroyObject(1);
}

// Covers a hand destroyed without a Reset: the target is unrooted, and the map, which holds raw
// pointers, keeps no entry for a dead hand.
void GraspingEarth::OnDestroy() {
    ReleaseTarget();
    if (targetHealth) targetHealth->takeDamageEventHandlers.Remove(this, &GraspingEarth::TargetTookDamage);
    TimerService::Stop(dmgStopwatchID);
}

void GraspingEarth::PlaySpawnEffects() {
    floorCrack = PoolManager::GetPoolItem<FloorCrackEffect>();
    if (floorCrack) floorCrack->Crack(Position() - SpawnOffset().XY(), 0, 5, 0.5f);
    EmitEffect("RockMedDebrisEmitter", {10, Position()});
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>()) dust->EmitCircle(50, 1, 6, -1, Position());
}

// -- The wave

void GraspingEarthWave::Start() {
    if (targetEntity) targetTrans = targetEntity->Object();
    Wave::Start();
    if (!targetEntity) StopWave(true);
}

void GraspingEarthWave::ActivateWave() {
    Wave::ActivateWave();
    EmitTrail("FloorRift", activationPosition, activationPosition - moveVector);
    if (waveCount % 2 == 0) Sounds::PlayAt("SummonRock", activationPosition);
    if (!targetEntity || Distance(activationPosition, targetEntity->Position()) >= 1) return;
    GrabTarget(targetEntity.Get());
    // Stops even if GrabTarget refused, so a target that is airborne at this moment is not tried
    // again.
    StopWave(true);
}

void GraspingEarthWave::GrabTarget(Entity* entity) {
    if (targetHit || !entity || entity->airborneStat.CurrentValue()) return;
    targetHit = true;
    const auto hand = Spawning::MakeCopy<GraspingEarth>(GraspingEarth::Template(), nullptr,
                                                        entity->Position() + GraspingEarth::SpawnOffset().XY());
    if (!hand) return;
    // The hand's Awake must have run by now to fill in `attack`, while its Start must still be to
    // come, since it reads the target and `isEmpowered` set below.
    if (hand->attack) hand->attack->SetAttackInfo(waveSkillCategory, waveSkillID, 1);
    hand->targetEntity = entity;
    hand->isEmpowered = isEmpowered;
    Sounds::PlayAt("BoulderShield", Position());
}

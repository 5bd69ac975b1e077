/*
 * Runs a boulder through charging, flight, grinding and bursting, with flags marking the stage.
 * Until `released`, Update turns the charge into size and speed; at release it fixes direction and
 * damage and lets the base flight run. The first foe or wall sets `targetHit`, after which
 * FixedUpdate pulses the hit box on a stopwatch and spends `currentCharge`. When that stopwatch is
 * done, ResetProjectile sets off the blast and, at full charge, the caltrops.
 */
#include "attacks/projectiles/earth/exploding_boulder.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/charge_clash.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/thrown_earth.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/effect_kinds.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

class Entity;

const ::Template* ExplodingBoulder::Template() { return ::Template::Find("Projectiles/ExplodingBoulder"); }

REGISTER_COMPONENT(ExplodingBoulder);

void ExplodingBoulder::Bind(Fields& f) {
    Projectile::Bind(f);
    f("maxCharge", maxCharge)("currentCharge", currentCharge)("hitDelay", hitDelay)("animSpeed", animSpeed);
    f("minScale", minScale)("maxScale", maxScale);
}

void ExplodingBoulder::Awake() {
    Projectile::Awake();
    // Inactive children are gathered too, and before the call below, which can only switch off
    // what is already in the list.
    circCols = GetAllInChildren<CircleCollider>(Inactive::Include);
    EnableColliders(false);
    Hide();
}

void ExplodingBoulder::EnableColliders(bool status) const {
    for (const Ref<CircleCollider>& collider : circCols) {
        if (collider) collider->SetEnabled(status);
    }
}

void ExplodingBoulder::Start() {
    Projectile::Start();
    // Kept apart because the release overwrites `calculatedDamage` with a multiple of it; a
    // negative value counts as none.
    baseDamage = std::max(calculatedDamage, 0);
    // Taken off before it is added, so that a repeated Start does not leave the handler subscribed
    // twice.
    attackBox->entityCollisionEventHandlers.Remove(this, &ExplodingBoulder::OnTargetHit);
    attackBox->entityCollisionEventHandlers.Add(this, &ExplodingBoulder::OnTargetHit);
}

void ExplodingBoulder::Update() {
    if (IsSpent()) return;
    if (!targetHit) rolling.Sustain(Object());
    if (!releaseVarsSet) {
        if (!chargeCompleted) {
            chargeProgress = LerpValue();
            chargeCompleted = chargeProgress >= 1;
            // With 10 of 20 charges c is 0.5, which gives an animation speed of 1.55, a move speed
            // of 15 and, at the default scales, a sprite scale of 0.925.
            const float c = Math::Clamp01(chargeProgress);
            if (anim) anim->SetSpeed(0.1f + 2.9f * c);
            moveSpeed = 10 + 10 * c;
            // It swells with its charge.
            const float scale = minScale + (maxScale - minScale) * c;
            if (projectileSprite) projectileSprite->SetLocalScale({scale, scale, 1});
        }
        if (!projectileSpriteRenderer->Enabled()) Show();
        // While it is held the base Update is not reached. The charge is read above first, so one
        // gained by the frame of release still counts.
        if (!released) return;
        releaseVarsSet = true;
        // Done once, at release. The direction is kept for laying out the caltrops later, and the
        // damage grows with the charge: a base of 5 at 10 charges makes 50.
        releaseVector = moveVector;
        EnableColliders(true);
        calculatedDamage = baseDamage * currentCharge;
    }
    Projectile::Update();
}

void ExplodingBoulder::OnTargetHit(Entity* entity) {
    // A null entity counts only when a wall has been hit, and a destructible thing does not stop
    // the boulder in open flight.
    if (!hitWall && (!entity || IsDestructible(*entity))) return;
    if (std::exchange(targetHit, true)) return;
    rolling.Stop();
    moveSpeed = 3;
    --currentCharge;
    // The first hit has used one charge, so a boulder with 10 sets up 9 repeats. The flight time
    // becomes 0.062 * 9 + 1 = 1.558, a second more than the repeats need. Both clamps keep an
    // empty boulder from a negative count or time.
    hitStopwatchID = TimerService::Begin(hitDelay, true, hitDelay, std::max(currentCharge, 0));
    flyTime = hitDelay * static_cast<float>(std::max(currentCharge, 0)) + 1;
    RefreshFlightTime();
    PlayPop(Position());
}

void ExplodingBoulder::FixedUpdate() {
    Projectile::FixedUpdate();
    if (!targetHit || IsSpent()) return;
    const StopwatchState state = TimerService::CheckInterval(hitStopwatchID, true);
    if (state == StopwatchState::Done) return ResetProjectile();
    // The hit box is shut on steps between pulses, and Grind opens it again when an interval has
    // passed.
    if (state == StopwatchState::Running) return attackBox->Object().SetActive(false);
    Grind();
}

// One pulse: everything that stands in it is struck again.
void ExplodingBoulder::Grind() {
    --currentCharge;
    attackBox->Object().SetActive(true);
    // The flag flips only at a wall, as the test stops short otherwise, so sparks come on every
    // other pulse there, beginning with the first.
    if (hitWall && (showSpark = !showSpark)) {
        currentPosition = Position();
        EmitHitSpark(HitSparkType::Small, currentPosition, currentPosition + Random::Looks().InsideUnitCircle());
    }
    PlayPop(Position());
}

void ExplodingBoulder::HandleWallCollision(Collider&) {
    if (hitWall) return;
    // Must be set before OnTargetHit, which would otherwise turn the null entity away and never
    // start the grinding. If a foe has already started it, that call changes nothing, but the
    // sparks and the caltrops still take account of the wall.
    hitWall = true;
    HaltAtWall(*this);
    OnTargetHit(nullptr);
    globalProjectileWallCollisionEvents(*this);
    PlayPop(Position());
}

void ExplodingBoulder::OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) {
    SettleChargedClash(*this, *attackBox->collider, other, otherProjectile, doCalculations, currentCharge, baseDamage);
}

void ExplodingBoulder::ResetProjectile() {
    if (IsSpent()) return;
    // Noted before the base reset, as the effects, the blast and the caltrops all use this point.
    currentPosition = Position();
    rolling.Stop();
    attackBox->entityCollisionEventHandlers.Remove(this, &ExplodingBoulder::OnTargetHit);
    attackBox->Object().SetActive(false);

    if (const auto leaves = PoolManager::GetPoolItem<LeafEmitter>("FallingLeafEmitter"))
        leaves->EmitSingle({4, currentPosition + Vec2(0, 1), ParticleEffectOverrides::RadiusTwo});
    EmitEffect("ThornEmitter", {30, currentPosition});
    EmitEffect("ThornEmitter", {10, currentPosition, ParticleEffectOverrides::Radius0p25});

    Projectile::ResetProjectile();
    PlayPop(currentPosition);
    Sounds::PlayAt("ExplosionPop", currentPosition);
    // One that ends while still held gives its leaves, thorns and sounds, but no blast or
    // caltrops.
    if (!released) return;
    if (chargeCompleted) CreateCaltropRing();
    const Shared<AttackInfo> record = attackBox->GetAtkInfoAtLevel(chargeCompleted ? 3 : 2);
    if (const auto burst = EarthBurst::CreateBurst(currentPosition, record.get(), 2.5f)) burst->skipParticleEmit = true;
}

// One at the middle, six near it and six farther out, turned by the throw; none inside a wall.
void ExplodingBoulder::CreateCaltropRing() {
    const Shared<AttackInfo> record = attackBox->GetAtkInfoAtLevel(4);
    if (!record) return;
    caltropInfo = *record;
    // The caltrops get a target list of their own, so that the floor targets set next do not alter
    // the boulder's record.
    caltropInfo.targetNames = Shared<AttackInfo::TargetNames>::Make(*record->targetNames);
    AttackInfo::SetFloorTargets(*caltropInfo.targetNames);
    Vec2 centre = currentPosition + Vec2(0, -0.9f);
    // At a wall the middle is drawn back against the throw, so that the ring lies more on the side
    // it came from.
    if (hitWall) centre -= releaseVector * 1.5f;
    CreateCaltrop(centre, centre);
    for (int i = 0; i < 6; ++i) {
        // The inner angles run 30, 90 and so on to 330 and the outer ones 0, 60 and so on to 300,
        // so the two rings are staggered. Their radii scale with the length of `releaseVector`.
        const float inner = 30 + 60 * static_cast<float>(i), outer = 60 * static_cast<float>(i);
        CreateCaltrop(centre, centre + releaseVector.Rotated(inner) * 1.5f);
        CreateCaltrop(centre, centre + releaseVector.Rotated(outer) * 2.75f);
    }
}

void ExplodingBoulder::CreateCaltrop(Vec2 centre, Vec2 point) {
    // A free spot only.
    if (!SpaceQueries::CheckCircle(point, 0.125f, ChaosCollisions::layerAllWallAndObst)) return;
    // Each caltrop is made at the middle and given its own point as target. It takes its attack
    // from `caltropInfo`, which must be filled before this is called.
    currentThrownCaltrop = Spawning::MakeCopy<ThrownCaltrop>(ThrownCaltrop::Template(), nullptr, centre);
    if (!currentThrownCaltrop) return;
    if (currentThrownCaltrop->attack) currentThrownCaltrop->attack->SetAttackInfo(caltropInfo);
    currentThrownCaltrop->targetPosition = point;
    currentThrownCaltrop->lifeTime = 3.5f;
    currentThrownCaltrop->layerMask = ChaosCollisions::layerAllWallAndObst;
    currentThrownCaltrop->useLineCastPosition = true;
}

void ExplodingBoulder::PlayPop(Vec2 at) { Sounds::PlayAt("PopSnap", at); }

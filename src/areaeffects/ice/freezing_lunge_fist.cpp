/*
 * Drives the fist from forming to breaking. The caster fills in the skill, the direction and the
 * object to follow before Start, then calls Execute to thrust it. LateUpdate places it each frame
 * from followTrans, followOffset and followStopwatch, and breaks it when its life runs out, thrust
 * or not. Reset is the single way out, whether called from there or from outside, and it alone
 * decides whether ice shards fly.
 */
#include "areaeffects/ice/freezing_lunge_fist.h"

#include "attacks/projectiles/ice/ice_shots.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* FreezingLungeFist::Template() { return ::Template::Find("AreaEffects/FreezingLungeFist"); }

REGISTER_COMPONENT(FreezingLungeFist);

void FreezingLungeFist::Bind(Fields& f) { f("iceShardCount", iceShardCount); }

void FreezingLungeFist::Awake() {
    anim = Get<Animator>();
    attack = Find<Attack>("Attack");
    if (!attack) return;
    attackCol = attack->Get<CircleCollider>();
    attack->attackCollisionEventHandlers.Add(this, &FreezingLungeFist::TargetHit);
}

// Only stores the values, copying the text; Start hands them to the attack, so this has to be
// called before then. The shards use them again later.
void FreezingLungeFist::SetSkillInfo(std::string_view category, std::string_view id, int level, bool ultimate) {
    skillCategory = category;
    skillID = id;
    skillLevel = level;
    skillIsUltimate = ultimate;
}

void FreezingLungeFist::Start() {
    lifeStopwatch.SetIsRunning(true);
    formEffect = PoolManager::GetPoolItem<IcicleFormEffect>();
    if (formEffect) formEffect->Play(80, -20, 0.2f, 3, &Object());
    // The skill and the knockback direction are passed on once, here.
    attack->SetAttackInfo(skillCategory, skillID, skillLevel, skillIsUltimate);
    attack->knockbackOverwriteVector = attackVec;
}

// Held behind the caster until it is thrust, in a sixteenth of a second, ahead.
void FreezingLungeFist::LateUpdate() {
    if (followTrans) {
        // While no thrust is running the share is 1, so the fist sits at its full offset, both
        // before Execute and after the thrust. Halfway through the thrust the share is 0.5, which
        // puts it 0.75 of attackVec from the caster.
        const float t = followStopwatch.IsRunning() ? Math::Clamp01(followStopwatch.TimePercentage()) : 1;
        SetPosition(followTrans->Position() + followOffset * t);
    }
    if (!resetQueued && !lifeStopwatch.IsRunning()) Reset();
}

void FreezingLungeFist::Execute() {
    // Remembered for Reset: an empowered fist that breaks before it was ever thrust throws no
    // shards.
    attackInitiated = true;
    if (attackCol) attackCol->SetEnabled(true);
    StopEffects();
    // Replaces the offset that held the fist while it formed, so the thrust is measured from the
    // caster's own position.
    followOffset = attackVec * 1.5f;
    followStopwatch.SetIsRunning(true);
}

// Each foe once.
void FreezingLungeFist::TargetHit(Collider& other) { attack->IgnoredTargets().push_back(other.Object().InstanceId()); }

void FreezingLungeFist::StopEffects() {
    // Taking the reference out first makes a second call harmless: Execute and Reset both come
    // here, and the effect must be stopped only once.
    if (const Ref<IcicleFormEffect> crystals = std::exchange(formEffect, nullptr)) crystals->Stop();
}

void FreezingLungeFist::Reset() {
    // The life timer and an outside caller may both ask for this; only the first call breaks the
    // fist.
    if (std::exchange(resetQueued, true)) return;
    anim->Play("Break", 0);
    if (attackCol) attackCol->SetEnabled(false);
    if (isEmpowered && attackInitiated) SpawnIceShards();
    StopEffects();
    const Vec2 currentPosition = Position();
    EmitEffect("IcicleBreakEffect", {10, currentPosition, ParticleEffectOverrides::StartSpeed10});
    Sounds::PlayAt("IceExplode", currentPosition);
    Sounds::PlayAt("IceSolidify", currentPosition);
    // Half a second is left for the breaking clip to show.
    DestroyObject(0.5f);
}

void FreezingLungeFist::SpawnIceShards() {
    const Vec2 currentPosition = Position();
    for (int i = 0; i < iceShardCount; ++i) {
        // The steps start at -1, so three shards get -1, 0 and 1, an even fan around attackVec.
        // Another iceShardCount would tilt the fan: five would run from -1 to 3.
        const Vec2 spawnVector = Geometry::GetRotatedCircleVector(30, i - 1, attackVec);
        const auto shard = Projectile::CreateProjectile<IceDaggerProjectile>(
            parentEntity, IceDaggerProjectile::Template(), currentPosition,
            Geometry::GetRotationQuaternion(spawnVector));
        shard->parentObject = parentObject;
        shard->parentEntity = parentEntity;
        // Speed times flight time gives the reach: 48 for 0.25 seconds is 12 units.
        shard->moveSpeed = 48;
        shard->flyTime = 0.25f;
        // The shards strike as the same skill, but at their own level instead of the fist's.
        shard->attackBox->SetAttackInfo(skillCategory, skillID, iceShardAttackLevel, skillIsUltimate);
        shard->attackBox->knockbackOverwriteVector = shard->moveVector = spawnVector;
        if (skillIsUltimate) {
            shard->disableOnHit = false;
        } else {
            // Foes the fist has already struck are passed over by its shards. An ultimate skips
            // this, so its shards may strike them again, and they are not spent on a hit.
            shard->attackBox->ignoreTargetsList = attack->SharedIgnoredTargets();
        }
    }
}

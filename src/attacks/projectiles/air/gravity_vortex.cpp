/*
 * A drifting well tugs at foes on each physics step and then collapses. The detonated flag splits
 * its life: until it is set, FixedUpdate pulls and ResetProjectile starts the collapse; once it is
 * set, ResetProjectile goes to the base reset. The end of flight and a detonation by hand thus
 * both pass through Detonate into Collapse, which calls ResetProjectile as its last act.
 */
#include "attacks/projectiles/air/gravity_vortex.h"

#include "areaeffects/bursts/wind_burst.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/entity/entity.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

const ::Template* GravityVortex::Template() { return ::Template::Find("Projectiles/GravityVortex"); }

REGISTER_COMPONENT(GravityVortex);

namespace {

// How fast it draws a foe in for each unit between them, as it drifts and as it collapses.
constexpr float driftPull = 0.6f, collapsePull = 2.5f;

}  // namespace

void GravityVortex::Start() {
    if (isEmpowered) {
        pullRadius = 4;
        openRadius = 5;
    }
    Projectile::Start();
    atkCollider = attackBox->Get<CircleCollider>();
    Sounds::PlayAt("WindVortexLoop", Position());
}

void GravityVortex::FixedUpdate() {
    Projectile::FixedUpdate();
    if (!detonated) Pull(pullRadius, driftPull);
}

// Each foe within reach is set moving towards its heart, the faster the farther off.
void GravityVortex::Pull(float radius, float strength) {
    for (const Ref<SceneObject>& target : Entity::GetAllTargetsInRange(Roster::enemies, Position(), radius)) {
        const Ref<Entity> entity = Entity::GetEntityFromObject(target.Get());
        if (!entity) continue;
        // The vector grows with distance: a foe 3 units off gets 1.8 while the vortex drifts and
        // 7.5 while it collapses.
        pullInfo.knockbackVector = (Position() - entity->Position()) * strength;
        entity->ApplyKnockback(pullInfo);
    }
}

void GravityVortex::ResetProjectile() {
    if (!detonated) return Detonate(false);
    Projectile::ResetProjectile();
}

void GravityVortex::Detonate(bool byHand) {
    // Keeps a second trigger from starting a second Collapse.
    if (std::exchange(detonated, true)) return;
    StartRoutine(Collapse(byHand));
}

Routine GravityVortex::Collapse(bool byHand) {
    // A flight that ran out during the collapse would go straight to the base reset and cut it
    // short, so the time is renewed first.
    RefreshFlightTime();
    moveVector = Vec2::Zero;
    if (rigidbody2D) rigidbody2D->SetVelocity(Vec2::Zero);
    if (anim) anim->Play("Collapse");
    if (atkCollider) atkCollider->SetRadius(openRadius);
    attackBox->ChangeAttackInfoLevel(pullLevel);
    Sounds::PlayAt("WindBlastDeep", Position());
    ShakeCamera(0.2f);
    for (int tick = 0; tick < collapseTicks; ++tick) {
        Pull(openRadius, collapsePull);
        // The collider is open for one physics step and shut for the interval, so each tick meets
        // the foes inside anew.
        if (atkCollider) atkCollider->SetEnabled(true);
        EmitEffect("WindSwirlMed", {1, Position(), {}, Vec3(0, 0, Random::Looks().Range(0.0f, 360.0f))});
        co_await PhysicsStep();
        if (atkCollider) atkCollider->SetEnabled(false);
        co_await Seconds(collapseInterval);
    }

    // It bursts where it stands, with the skill's own record at the level of the way it was opened.
    if (const AttackInfo* record = attackBox->atkInfo.get()) {
        // Skipped when the box has no record; the dust, sound and shake below still come.
        WindBurst::CreateBurst(Position(), record->skillCategory, record->skillID, byHand ? handBurstLevel : burstLevel,
                               openRadius);
    }
    EmitDustCircle(60, openRadius * 0.5f, Position());
    EmitEffect("WindBurstEffect", {6, Position()});
    Sounds::PlayAt("WindBlastSharp", Position());
    ShakeCamera(byHand ? 0.5f : 0.35f);
    if (projectileSpriteRenderer) projectileSpriteRenderer->SetEnabled(false);
    // The detonated flag is set by now, so this reaches the base reset.
    ResetProjectile();
}

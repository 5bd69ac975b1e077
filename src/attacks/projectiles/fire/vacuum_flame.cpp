/*
 * Takes an orb through three phases: charging, flight and vortex. Update follows `currentCharge`
 * until release, SetReleaseVars then fixes strength and speed, and a hit or the first
 * ResetProjectile in flight calls OpenVortex instead of ending it. From there FixedUpdate drives
 * it by ticks, with Pulse spending a charge at each, and End leads to the base reset.
 * `currentCharge` links the phases: it sets speed and strength, shrinks in a clash and counts the
 * pulses.
 */
#include "attacks/projectiles/fire/vacuum_flame.h"
#include "areaeffects/fire/fire_strikes.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/stat_data.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* VacuumFlame::Template() { return ::Template::Find("Projectiles/VacuumFlame"); }
const ::Template* VacuumFlameSmall::Template() { return ::Template::Find("AreaEffects/VacuumFlameSmall"); }

// -- VacuumFlame

REGISTER_COMPONENT(VacuumFlame);

void VacuumFlame::Bind(Fields& f) {
    Projectile::Bind(f);
    f("attackCollider", attackCollider)("warmEmitter", warmEmitter)("orbitSpriteObj", orbitSpriteObj)("whirl", whirl);
}

void VacuumFlame::Start() {
    EnableColliders(false);
    orbitSpriteObj->SetActive(isUltimate);
    if (isUltimate) attackCollider->SetRadius(1.25f);
    Projectile::Start();
    // `calculatedDamage` stands for one charge here. SetReleaseVars multiplies it up later, so the
    // single value is kept; a negative one counts as 0.
    baseDamage = std::max(calculatedDamage, 0);
    attackBox->attackCollisionEventHandlers.Add(this, &VacuumFlame::OnTargetHit);
}

void VacuumFlame::EnableColliders(bool enabled) const {
    attackCollider->SetEnabled(enabled);
    wallCollider->SetEnabled(enabled);
}

void VacuumFlame::UpdateCalculatedDamage(bool initDamageOverride) {
    Projectile::UpdateCalculatedDamage(initDamageOverride);
    if (!projectileStatData || attackBox->damageOverride >= 0) return;
    const int pulseDamage = projectileStatData->GetValue<int>(StatData::damageStr, 2);
    calculatedDamage = Math::ToInt(projectileCollisionModifier * static_cast<float>(pulseDamage));
}

void VacuumFlame::Update() {
    if (!releaseVarsSet) {
        HandleChargeProgress();
        // A move vector releases it as well. The progress has just been brought up to date, so
        // SetReleaseVars works with this frame's charge.
        if (!released && moveVector == Vec2::Zero) return;
        SetReleaseVars();
    }
    if (!targetHit) Projectile::Update();
    for (const auto& wheel : vacuumSmallArray) {
        if (wheel) wheel->movement->OrbitTarget(Position());
    }
}

void VacuumFlame::HandleChargeProgress() {
    chargeProgress = Math::Clamp01(static_cast<float>(currentCharge) / static_cast<float>(maxCharge));
    fullyCharged = currentCharge >= maxCharge;
    warmEmitter->rate = 80 * chargeProgress;
    projectileSprite->SetLocalScale(Vec2::One * chargeProgress);
}

void VacuumFlame::SetReleaseVars() {
    released = releaseVarsSet = true;
    EnableColliders(true);
    // With 4 of 10 charges, a base of 5 and a speed of 20, it leaves with strength 20 and speed 8.
    calculatedDamage = baseDamage * currentCharge;
    moveSpeed *= chargeProgress;
}

void VacuumFlame::OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) {
    if (doCalculations) {
        // Kept because the next line changes it, and the other side must lose the full strength:
        // 50 against 20 leaves 30 and -30. The other projectile then settles its side with false,
        // so that nothing is subtracted twice.
        const int own = calculatedDamage;
        calculatedDamage -= otherProjectile.calculatedDamage;
        otherProjectile.calculatedDamage -= own;
        otherProjectile.OnProjectileCollision(*attackCollider, *this, false);
    }
    collidedProjectiles.push_back(&otherProjectile);
    if (calculatedDamage > minCollisionDiff) {
        // What is left is turned back into whole charges, rounded down: 32 at 5 for each charge
        // leaves 6. The vortex will have that many pulses.
        currentCharge = baseDamage > 0 ? calculatedDamage / baseDamage : 0;
        otherProjectile.calculatedDamage = 0;
    } else {
        currentCharge = calculatedDamage = 0;
        HandleCollision(other);
    }
}

void VacuumFlame::OpenVortex() {
    constexpr float whirlRadius = 3;  // Of the art.
    if (std::exchange(targetHit, true)) return;
    moveSpeed = 0;
    ignoreProjectileCollisions = true;
    EnableColliders(false);
    // One tick for each charge: 10 charges at 0.125 seconds take about 1.25 seconds.
    hitStopwatchID = BeginTicks(currentCharge, hitDelay);
    attackBox->ChangeAttackInfoLevel(2);

    const float atkRadius = isUltimate ? 4.5f : 2.5f;
    attackCollider->SetRadius(atkRadius);
    orbitSpriteObj->SetActive(false);
    whirl->SetActive(true);
    whirl->SetLocalScale(Vec2::One * atkRadius / whirlRadius);
    if (!isUltimate) return vortices.Play(Object(), 3, 3, 0.5f);
    AddSatellites();
    projectileSprite->SetLocalScale(Vec2::One * 1.75f);
    FireExplosion::SpawnExplosion(Position(), 2.5f, 1, 150, 150);
}

void VacuumFlame::AddSatellites() {
    for (int i = 0; i < 6; ++i) {
        const bool outer = i >= 3;
        const auto wheel = Spawning::MakeCopy<VacuumFlameSmall>(VacuumFlameSmall::Template(), nullptr, Position());
        wheel->movement->orbitRadius = outer ? 4 : 3;
        wheel->movement->orbitSpeed = outer ? 2 : 6;
        // Three steps to the turn set the wheels of a ring 120 degrees apart. For the outer ring
        // `i` runs from 3 to 5, a full turn further on, which comes to the same spacing.
        wheel->movement->InitOrbitAngle(Geometry::GetRotatedCircleVector(3, i, outer ? Vec2::Down : Vec2::Right), true);
        if (outer) wheel->Object().SetLocalScale(GameNumbers::ScaleVec0p75);
        vacuumSmallArray.push_back(wheel);
    }
}

void VacuumFlame::FixedUpdate() {
    Projectile::FixedUpdate();
    if (!targetHit || IsSpent()) return;
    const StopwatchState state = PulseRearm(hitStopwatchID, *attackCollider);
    if (state == StopwatchState::Ready) Pulse();
    if (state == StopwatchState::Done) End();
}

void VacuumFlame::Pulse() {
    Sounds::PlayAt("FireWallStart", Position());
    if (--currentCharge > 0) return;
    // `fullyCharged` was fixed at release, so charges spent here or lost in a clash don't change
    // it.
    if (!fullyCharged) return FireExplosion::SpawnExplosion(Position(), 2, 1, 20, 20);
    attackBox->ChangeAttackInfoLevel(isUltimate ? 4 : 3);
    const int sparks = isUltimate ? 150 : 100;
    FireExplosion::SpawnExplosion(Position(), isUltimate ? 2.5f : 2, 1, sparks, sparks);
    Sounds::PlayAudioWithDistance("CombustionWaveEnd", Position());
}

// Before release it simply ends. In flight the first call opens the vortex, and a later one ends
// it.
void VacuumFlame::ResetProjectile() { released && !targetHit ? OpenVortex() : End(); }

void VacuumFlame::End() {
    if (IsSpent()) return;
    vortices.Stop();
    // Swapping the list out first leaves it empty, so Update has no wheels left to move and none
    // is cleaned up twice.
    for (const auto& wheel : std::exchange(vacuumSmallArray, {})) {
        if (wheel) wheel->CleanUp();
    }
    for (const Vec2 offset : {Vec2(-1, 1.2f), Vec2(1, 1.2f), Vec2(1, -1.2f), Vec2(-1, -1.2f), Vec2::Zero})
        EmitEffect("SmokeEmitter", {4, Position() + offset, SmokeEmitter::SmokeMedOverride});
    Projectile::ResetProjectile();
}

// -- VacuumFlameSmall

REGISTER_COMPONENT(VacuumFlameSmall);

// Fetched this early because AddSatellites uses it straight after making the copy.
void VacuumFlameSmall::Awake() { movement = Get<Movement>(); }

void VacuumFlameSmall::CleanUp() {
    // The trail is let go first; it would vanish with the object otherwise.
    LeaveToFade(Find<ParticleSystem>("Trail"));
    DestroyObject();
}

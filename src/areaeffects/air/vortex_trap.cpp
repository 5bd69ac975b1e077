/*
 * Runs a trap through warming up, lying armed and ending. Update watches two stopwatches started
 * together in Start: one arms the trap by switching its collider on, the other ends it. Once
 * armed, the attack's collision event reaches OnEntityHit, which fires the vacuum shot and ends
 * the trap early. Both ways out meet in EndTrap, whose destroyQueued flag shuts off everything
 * after it. SetSkillInfo has to come before the first hit, as the shot takes its skill row from
 * there.
 */
#include "areaeffects/air/vortex_trap.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/air/vacuum_shot.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"

const ::Template* VortexTrap::Template() { return ::Template::Find("AreaEffects/VortexTrap"); }

REGISTER_COMPONENT(VortexTrap);

namespace {

constexpr float armingTrailLifetime = 0.4f;
constexpr float removalDelay = 1;
const Vec3 halfTurn{0, 0, 180};

}  // namespace

void VortexTrap::Bind(Fields& f) {
    f("attack", attack)("windPartSys", windPartSys)("dustPartSys", dustPartSys)("warmupTime", warmupTime)(
        "lifeTime", lifeTime)("alignVacuumToKBVec", alignVacuumToKBVec);
}

// Off from the start, so that nothing is caught before the warmup is over.
void VortexTrap::Awake() { SetColliderEnabled(false); }

void VortexTrap::SetSkillInfo(std::string_view category, std::string_view id, Entity* owner) {
    if (attack) attack->SetAttackInfo(category, id, 3);
    skillCategory = category;
    skillID = id;
    parentEntity = owner;
}

void VortexTrap::Start() {
    if (attack) {
        // Removed before it is added, so that the handler is never registered twice and one hit is
        // not reported twice.
        attack->entityCollisionEventHandlers.Remove(this, &VortexTrap::OnEntityHit);
        attack->entityCollisionEventHandlers.Add(this, &VortexTrap::OnEntityHit);
    }
    warmupStopwatch.SetDelay(warmupTime, true, true);
    // Runs from Start and not from the arming: with 3.5 and 0.5 seconds the trap lies armed for 3.
    lifeStopwatch.SetDelay(lifeTime, true, true);
    currentPos = Position();
    EmitEffect("WindSwirlMed", {1, currentPos});
    EmitEffect("WindSwirlMed", {.particleCount = 1, .position = currentPos, .localEulerAngles = halfTurn});
    if (const auto trail = PoolManager::GetPoolItem<SectionedTrailEmitter>("WindTrail")) {
        // The default offset (0, 1) times 2.5 starts both trails 2.5 units above the spot, and
        // they run down to it.
        for (int i = 0; i < 2; ++i)
            trail->Emit(currentPos + spawnOffset * 2.5f, currentPos, {.startLifetime = armingTrailLifetime});
    }
}

void VortexTrap::Update() {
    if (destroyQueued) return;
    // Checked before the warmup, so a lifeTime no longer than warmupTime ends the trap without
    // arming it.
    if (!lifeStopwatch.IsRunning()) return EndTrap();
    if (!warmupCompleted) {
        currentPos = Position();
        if (!warmupStopwatch.IsRunning()) {
            // Four bursts stacked at heights 0.25, 0.5, 0.75 and 1, the second and fourth given a
            // half turn.
            for (int i = 1; i <= 4; ++i) {
                EmitOptions burst{.particleCount = 1, .position = currentPos + Vec2(0, 0.25f * static_cast<float>(i))};
                if (i % 2 == 0) burst.localEulerAngles = halfTurn;
                EmitEffect("SpinningAirBurst", burst);
            }
            if (dustPartSys) dustPartSys->Emit(100);
            warmupCompleted = true;
            SetColliderEnabled(true);
            if (windPartSys) windPartSys->Play();
            EmitEffect("WindSwirlMed", {1, currentPos});
        } else if (!halfWarmupShown && warmupStopwatch.TimePercentage() >= 0.5f) {
            // Shown once, at 0.25 seconds of a 0.5 second warmup. If a long frame leaps over the
            // rest of the warmup, the trap arms and this is left out.
            halfWarmupShown = true;
            EmitEffect("WindSwirlMed", {1, currentPos});
            EmitEffect("WindSwirlMed", {.particleCount = 1, .position = currentPos, .localEulerAngles = halfTurn});
        }
    }
    spinAudio.Sustain(Object());
}

void VortexTrap::OnEntityHit(Entity* entity) {
    // A destructible object does not spring the trap, which stays armed for a creature.
    if (targetHit || destroyQueued || !entity || IsDestructible(*entity)) return;
    targetHit = true;
    const Vec2 between = entity->Position() - Position();
    // A victim exactly on the trap's position gives no direction, and a zero vector cannot be
    // normalized. Otherwise a victim 3 to the right and 4 up gives (0.6, 0.8).
    FireVacuumShot(between.LengthSquared() > 0 ? between.Normalized() : Vec2::Zero);
    EmitEffect("WindTwirlSmallEffect", {1, currentPos});
    EmitEffect("WindTwirlSmallEffect", {.particleCount = 1, .position = currentPos, .localEulerAngles = halfTurn});
    EndTrap();
}

void VortexTrap::FireVacuumShot(Vec2 direction) {
    if (alignVacuumToKBVec && attack) direction = attack->knockbackOverwriteVector;
    currentPos = Position();
    const auto shot =
        Projectile::CreateProjectile<VacuumShot>(parentEntity.Get(), VacuumShot::Template(), currentPos + spawnOffset,
                                                 Geometry::GetRotationQuaternion(direction));
    if (!shot) return;
    shot->attackBox->SetAttackInfo(skillCategory, skillID, 1);
    shot->Aim(direction);
    PlayAtPitch("VacuumShot", currentPos, 0.9f, 1.1f);
}

void VortexTrap::EndTrap() {
    // Only the first call passes; a second would repeat the effects and queue the removal again.
    if (std::exchange(destroyQueued, true)) return;
    if (windPartSys) {
        windPartSys->Stop();
        // Clearing wipes the whirl at once, while the dust below is only stopped and may settle.
        windPartSys->Clear();
    }
    if (dustPartSys) dustPartSys->Stop();
    SetColliderEnabled(false);
    // The object outlasts the whirl by a second, and until then Update returns at its first line.
    Object().Destroy(removalDelay);
    if (attack) attack->entityCollisionEventHandlers.Remove(this, &VortexTrap::OnEntityHit);
    currentPos = Position();
    EmitEffect("SpinningCircleBurst", {1, currentPos});
    EmitEffect("SpinningAirBurst", {1, currentPos + Vec2(0, 0.5f)});
    EmitEffect("SpinningAirBurst",
               {.particleCount = 1, .position = currentPos + Vec2(0, 1), .localEulerAngles = halfTurn});
    spinAudio.Stop();
}

void VortexTrap::SetColliderEnabled(bool enabled) const {
    if (!attack) return;
    if (const auto collider = attack->Get<Collider>()) collider->SetEnabled(enabled);
}

/*
 * Strikes twice from one spot: a brief first hit, then after a fuse a larger explosion at another
 * attack level. Run holds the whole sequence as one routine, with Explode as its second half, and
 * finally destroys the object. The casting circle is shown only when there is a delay, and it
 * stays until Explode or OnDestroy releases it.
 */
#include "areaeffects/fire/vacuum_explosion.h"

#include "core/combat/attack.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/markers/casting_circle.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* VacuumExplosion::Template() { return ::Template::Find("AreaEffects/VacuumExplosion"); }

REGISTER_COMPONENT(VacuumExplosion);

void VacuumExplosion::Bind(Fields& f) { f("attack", attack)("fireEmitter", fireEmitter); }

Routine VacuumExplosion::Run() {
    constexpr float radius = 2.5f;
    if (delayDuration > 0) {
        castingCircle = CastingCirclePool::Spawn("Draw", Position(),
                                                 {.parentObj = Object(),
                                                  .unitSizeX = radius,
                                                  .color = CastingCircle::enemyColor,
                                                  .drawTime = delayDuration});
        co_await Seconds(delayDuration);
    }
    attack->EnableForOneFrame();
    fireEmitter->Play();
    Sounds::PlayAudioWithDistance("VacuumExplosionForm", Position());
    ShakeCamera(0.75f);
    // Gives the one-frame attack its frame before the fuse starts, so that even a very short fuse
    // does not run the two hits together.
    co_await NextFrame();
    co_await Seconds(fuseDuration);
    Explode();
    co_await Seconds(attackDuration);
    DestroyObject();
}

void VacuumExplosion::Explode() {
    CastingCirclePool::Release(castingCircle, Object());
    fireEmitter->Stop();
    // The level changes before the collider comes on, so the second hit already lands with the new
    // values. The collider then stays on until the object is destroyed after attackDuration.
    attack->ChangeAttackInfoLevel(explosionAttackLevel);
    attack->collider->SetEnabled(true);
    FireExplosion::SpawnExplosion(Position(), 1, 1, 50, 50);
    FireExplosion::SpawnExplosion(Position(), 2.5f, 1.5f, 50, 75);
    Sounds::PlayAt("MeteorExplosion", Position());
}

// Covers an object destroyed during the delay or the fuse, before Explode has released the circle.
void VacuumExplosion::OnDestroy() { CastingCirclePool::Release(castingCircle, Object()); }

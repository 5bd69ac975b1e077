/*
 * Plays the flash, sound and shake of a thunderclap as it starts, then removes itself a quarter of
 * a second later. The attack and its collider are only bound here; the lifetime is what limits how
 * long they can strike.
 */
#include "areaeffects/lightning/thunder_boom.h"

#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ThunderBoom::Template() { return ::Template::Find("AreaEffects/ThunderBoom"); }

REGISTER_COMPONENT(ThunderBoom);

namespace {
constexpr float lifeTime = 0.25f;
}

void ThunderBoom::Bind(Fields& f) { f("attack", attack)("atkCollider", atkCollider); }

void ThunderBoom::Start() {
    atkStopwatchID = TimerService::Begin(lifeTime);
    // Kept as the origin of both effects. The blast is drawn at this point plus atkVector, so the
    // vector's length sets how far ahead it appears; atkVector must be set before Start.
    currentPos = Position();
    EmitEffect("LightningHitEffect", {10, currentPos});
    if (const auto blast = PoolManager::GetPoolItem<LightningBlastEffect>("LightningBlastEffect"))
        blast->Play(currentPos + atkVector, Geometry::GetRotationVector(atkVector));
    Sounds::PlayAt("ThunderClap", Position(), 1.1f);
    ShakeCamera(0.25f);
}

void ThunderBoom::FixedUpdate() {
    // The flag lets Destroy be asked for just once, even if another physics step comes first.
    if (atkCompleted || !TimerService::Check(atkStopwatchID)) return;
    atkCompleted = true;
    Object().Destroy();
}

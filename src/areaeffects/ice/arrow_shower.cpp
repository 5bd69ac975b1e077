/*
 * Marks where the arrows will land, waits, then plays the fall. Start draws the circle and begins
 * the timer, Update plays the "Fall" clip once when that timer is up, and the clip calls Impact
 * through the name given in Bind. Impact plays the landing, lets the circle go and removes the
 * object.
 */
#include "areaeffects/ice/arrow_shower.h"

#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ArrowShower::Template() { return ::Template::Find("AreaEffects/ArrowShower"); }

REGISTER_COMPONENT(ArrowShower);

void ArrowShower::Bind(Fields& f) {
    f("fallTime", fallTime)("useCastCircle", useCastCircle);
    f.Method("Impact", this, &ArrowShower::Impact);
}

void ArrowShower::Awake() {
    anim = Get<Animator>();
    attackBox = GetInChildren<Attack>(Inactive::Include);
    if (attackBox) attackCollider = attackBox->Object().Get<CircleCollider>();
    fallAnimPlayed = false;
    // Awake sets this itself, so a creator that wants no circle must clear it after Awake and
    // before Start.
    useCastCircle = true;
}

void ArrowShower::Start() {
    // Without the circle no timer is begun either, and the id stays at -1.
    if (!useCastCircle) return;
    // The circle must match the hit area as scaled in the world: a collider radius of 1.5 at scale
    // 2 gives 3.
    const float reach = attackCollider ? Object().LocalScale().x * attackCollider->Radius() : 1;
    castingCircle = CastingCirclePool::Spawn(
        "Draw", Position(), {.parentObj = Object(), .unitSizeX = reach, .color = CastingCircle::enemyColor});
    fallStopwatchID = TimerService::Begin(fallTime);
}

void ArrowShower::Update() {
    if (fallAnimPlayed || !TimerService::Check(fallStopwatchID)) return;
    fallAnimPlayed = true;
    if (anim) anim->Play("Fall", 0);
}

void ArrowShower::Impact() {
    ShakeCamera(1);
    EmitEffect("IcicleBreakEffect", {50, Position()});
    Sounds::PlayAudioWithDistance("IceExplode", Position(), nullptr, Sounds::standardMaxDistance, -1,
                                  Sounds::StandardPitchRange());
    if (castingCircle) castingCircle->Reset(true);
    castingCircle = nullptr;
    Object().Destroy(0.25f);
}

/*
 * Spins a lash of fire through swirlCount whole turns, easing in and out over the full time rather
 * than over each turn. Start fixes the starting angle and the total time, and FixedUpdate derives
 * every angle from the stopwatch's progress, so no error builds up between steps. EndFlameSwirl
 * runs when progress reaches 1 or when called from outside.
 */
#include "areaeffects/fire/flame_swirl.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* FlameSwirl::Template() { return ::Template::Find("AreaEffects/FlameSwirl"); }

REGISTER_COMPONENT(FlameSwirl);

void FlameSwirl::Bind(Fields& f) { f("attack", attack)("lash", lash)("trailEmitter", trailEmitter); }

void FlameSwirl::Start() {
    constexpr float empoweredLength = 3.5f;
    startRotationValue = Object().LocalAngle();
    swirlStopwatch.SetDelay(swirlTime * static_cast<float>(swirlCount), false, true);
    if (!isEmpowered) return;
    const auto box = attack->Get<BoxCollider>();
    // The ratio needs the box's old length, so this must come before SetSize; afterwards it would
    // be 1 and the lash would keep its size.
    lash->SetLocalScale(Vec2::One * empoweredLength / box->Size().y);
    box->SetSize({0.5f, empoweredLength});
    // Half the length down puts one end of the box at the origin and the other at -3.5, where the
    // trail is emitted.
    box->SetOffset({0, -empoweredLength / 2});
    trailEmitter->Object().SetLocalPosition(Vec2(0, -empoweredLength));
}

void FlameSwirl::FixedUpdate() {
    if (destroyQueued) return;
    if (followTrans) SetPosition(followTrans->Position());
    const float progress = Geometry::GetSmoothLerpValue(Math::Clamp01(swirlStopwatch.TimePercentage()));
    const float turns = progress * static_cast<float>(swirlCount);
    attack->Object().SetLocalAngle(Math::Lerp(-30, 30, progress));
    Object().SetLocalAngle(startRotationValue + 360 * turns);
    trailEmitter->Emit(5);
    // Sounds once as each turn begins: with two turns, just after 0 and just after 1. The final
    // value of 2 is not above the count of 2, so no extra sound plays at the end.
    if (turns > static_cast<float>(lastRotationCount)) {
        ++lastRotationCount;
        Sounds::PlayAudioWithDistance("FireBlast", Position());
        Sounds::PlayAudioWithDistance("StandardHeavySwing", Position());
    }
    if (progress >= 1) EndFlameSwirl();
}

void FlameSwirl::EndFlameSwirl() {
    if (std::exchange(destroyQueued, true)) return;
    attack->collider->SetEnabled(false);
    lash->SetActive(false);
    followTrans = nullptr;
    DestroyObject(1);
    for (const Vec2 point : {Vec2(1, -2), Vec2(1, -4)})
        EmitEffect("SmokeEmitter", {4, Object().ToWorld(point), SmokeEmitter::SmokeMedOverride});
}

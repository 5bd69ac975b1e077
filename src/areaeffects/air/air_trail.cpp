/*
 * Runs a timed hit box along a dash lane. Start takes the collider from the attack found in Awake
 * and begins the ticks; FixedUpdate lets PulseRearm work the hit box until they are done, then
 * fades and removes the object.
 */
#include "areaeffects/air/air_trail.h"

#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* AirTrail::Template() { return ::Template::Find("PlayerSkills/AirTrail"); }

REGISTER_COMPONENT(AirTrail);

void AirTrail::Awake() { attack = GetInChildren<Attack>(); }

void AirTrail::Start() {
    if (attack) hitBox = attack->Get<Collider>();
    // At least one hit, so the division below cannot be by zero. With the defaults, 8 hits over 1
    // second fall 0.125 seconds apart.
    const int count = std::max(maxHitCount, 1);
    hitStopwatchID = BeginTicks(count, duration / static_cast<float>(count));
    Sounds::PlayAt("WindBlastSharp", Position());
    EmitDustCircle(20, 0.25f, Position());
    // Crescents of wind run down the lane as it is laid.
    const Vec2 along = Object().Up();
    const Vec3 turn = Geometry::GetRotationVector(along);
    const float length = Object().LocalScale3().y;
    // A lane 5 units long gets crescents at 0.75, 2.25 and 3.75, delayed by 0.015, 0.045 and 0.075
    // seconds.
    for (float at = 0.75f; at < length; at += 1.5f) {
        EmitEffect("AirWaveShockwave", {.particleCount = 1,
                                        .position = Position() + along * at,
                                        .localEulerAngles = turn,
                                        .delayTime = at * 0.02f});
    }
}

void AirTrail::FixedUpdate() {
    if (ended || !hitBox) return;
    if (PulseRearm(hitStopwatchID, *hitBox) != StopwatchState::Done) return;
    // The object lives 0.3 seconds more for the fade; this keeps later ticks from ending it again.
    ended = true;
    if (const auto anim = GetInChildren<Animator>()) anim->Play("Fade");
    DestroyObject(0.3f);
}

/*
 * Moves a boulder's sprite up, holds it and drops it, while the object and its hit box stay on the
 * floor. FixedUpdate runs one phase per step: Rise and Wait each start the next stopwatch as they
 * end, and Fall ends in Land. Both strikes go through ActivateAttack, and the top of FixedUpdate
 * switches the hit box off again. With the default fields the phases take 0.25 + 0.15 + 0.0625 =
 * 0.4625 seconds, a little more in practice because the stopwatches are read once per step.
 */
#include "areaeffects/earth/boulder_drop.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* BoulderDrop::Template() { return ::Template::Find("AreaEffects/BoulderDrop"); }

REGISTER_COMPONENT(BoulderDrop);

namespace {

constexpr float highLayerShare = 0.75f;  // Past this share of its rise it is drawn over everything on the floor.

}  // namespace

void BoulderDrop::Bind(Fields& f) { f("riseHeight", riseHeight)("waitTime", waitTime); }

void BoulderDrop::Awake() {
    attack = Find<Attack>("Attack");
    atkCollider = Find<CircleCollider>("Attack");
    spriteTrans = Find("Sprite");
    sprite = Find<SpriteRenderer>("Sprite");
    explosionEmitter = Find<ParticleSystem>("ExplosionEmitter");
    startHeight = spriteTrans->LocalPosition().y;
}

void BoulderDrop::Start() {
    currentPosition = Position();
    riseStopwatch.SetIsRunning(true);
    // waitTime can be set from the template, so this stopwatch gets its length here and not in its
    // declaration.
    waitStopwatch.SetDelay(waitTime);
    Sounds::PlayAt("SummonRock", currentPosition);
    EmitEffect("FloorCrackEmitter", {1, currentPosition});
    ActivateAttack(1);
}

void BoulderDrop::ActivateAttack(int level) {
    atkComplete = false;
    atkCollider->SetRadius(level == 1 ? 1.0f : 2.0f);
    atkCollider->SetEnabled(true);
    attack->ChangeAttackInfoLevel(level);
    atkStopwatch.SetIsRunning(true);
}

void BoulderDrop::FixedUpdate() {
    // Tested ahead of the phases, so the landing strike is ended too, when all three are already
    // complete.
    if (atkCollider->Enabled() && !atkStopwatch.IsRunning()) {
        atkCollider->SetEnabled(false);
        atkComplete = true;
    }
    if (!riseComplete) return Rise();
    if (!waitComplete) return Wait();
    if (!fallComplete) Fall();
}

void BoulderDrop::SetSpriteHeight(float height) const { spriteTrans->SetLocalPosition(Vec2(0, height)); }

void BoulderDrop::Rise() {
    const float p = riseStopwatch.TimePercentage();
    // Eases in and out: a quarter of the time gives 0.156 of the rise, or 0.625 on the way from 0
    // to 4, and half gives half. At 0.7 of the time the result is 0.784, already past
    // highLayerShare.
    const float eased = p * p * (3 - 2 * p);
    SetSpriteHeight(startHeight + (riseHeight - startHeight) * Math::Clamp01(eased));
    lerpValue = eased;
    if (eased > highLayerShare) sprite->SetSortingLayer("UI");
    if (p < 1) return;
    riseComplete = true;
    waitStopwatch.SetIsRunning(true);
}

void BoulderDrop::Wait() {
    lerpValue = waitStopwatch.TimePercentage();
    if (lerpValue < 1) return;
    waitComplete = true;
    fallStopwatch.SetIsRunning(true);
}

void BoulderDrop::Fall() {
    const float p = fallStopwatch.TimePercentage();
    lerpValue = p;
    SetSpriteHeight(riseHeight + Math::Clamp01(p) * (startHeight - riseHeight));
    if (p >= 1) Land();
}

void BoulderDrop::Land() {
    // Keeps FixedUpdate from landing the boulder again while the object lingers.
    fallComplete = true;
    ActivateAttack(2);
    spriteTrans->SetActive(false);
    explosionEmitter->Play();
    EmitDustCircle(100, 1, currentPosition);
    Sounds::PlayAt("GroundSlam", currentPosition);
    EmitEffect("FloorCrater", {1, currentPosition});
    ShakeCamera(slamShake);
    // The second of lingering outlasts the 0.1-second strike and gives the explosion time to play.
    DestroyObject(lingerTime);
}

/*
 * Flies a water bomb that marks its target with a casting circle and trails drops, then bursts.
 * InitThrow takes up the circle and the trail. OnLanding gives both up, and OnDestroy does the
 * same for a bomb that is removed while still in flight.
 */
#include "attacks/thrown/water_bomb.h"

#include "attacks/thrown/thrown_item.h"
#include "core/combat/attack.h"
#include "core/motion/movement.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* WaterBomb::Template() { return ::Template::Find("ThrownItems/WaterBomb"); }

REGISTER_COMPONENT(WaterBomb);

void WaterBomb::Bind(Fields& f) {
    ThrownItem::Bind(f);
    f("useCastCircle", useCastCircle)("blastScale", blastScale);
}

void WaterBomb::Awake() {
    ThrownItem::Awake();
    spriteTrans = Find("ItemSprite");
    if (spriteTrans) spriteRenderer = spriteTrans->Get<SpriteRenderer>();
    attack = Find<Attack>("Attack");
    movement = Get<Movement>();
}

void WaterBomb::Start() {
    ThrownItem::Start();
    // A bomb with no flight time gets no splash at its start.
    if (baseFlightTime > 0) EmitEffect("WaterExplosion", {1, Position()});
}

void WaterBomb::InitThrow() {
    ThrownItem::InitThrow();
    // Orbiting is switched off so that it does not compete with the throw.
    if (movement) movement->orbit = false;
    if (useCastCircle) {
        // Spawned after the base InitThrow, so it uses the target as that call leaves it.
        // trackParent is off to keep the circle on the landing spot while the bomb moves.
        castingCircle = CastingCirclePool::Spawn("Draw", targetPosition,
                                                 {.parentObj = Object(),
                                                  .trackParent = false,
                                                  .useCastTime = true,
                                                  .castTime = baseFlightTime,
                                                  .unitSizeX = 3.5f,
                                                  .unitSizeY = 3.5f,
                                                  .color = CastingCircle::enemyColor,
                                                  .drawTime = baseFlightTime});
    }
    // Follows the sprite rather than the object, so the drops come from the bomb's height and not
    // from the ground under it.
    waterDropEmitter =
        PlayEffect("WaterDropEmitter", {.emissionRate = 25, .playTime = 4, .followTransform = spriteTrans});
}

void WaterBomb::OnLanding() {
    ThrownItem::OnLanding();
    if (anim) anim->Play("Burst", 0);
    StopDrops();
    PlayAnimEffect("WaterBombExplosion", Position(), {.givenScale = blastScale});
    EmitEffect("WaterDropEmitter",
               {.particleCount = 60, .position = Position() + Vec2(0, 2), .overrides = pSysOverride});
    Sounds::PlayAt("DelugeBomb", Position());
    CastingCirclePool::Release(castingCircle, Object());
    ShakeCamera(0.8f);
}

void WaterBomb::OnDestroy() {
    StopDrops();
    CastingCirclePool::Release(castingCircle, Object());
}

void WaterBomb::StopDrops() {
    // The handle is emptied as it is read, so the call from OnDestroy after a landing finds
    // nothing to stop.
    if (const Ref<ParticleEffect> drops = std::exchange(waterDropEmitter, nullptr)) drops->Stop();
}

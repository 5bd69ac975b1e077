/*
 * Runs a bomb of ice from its placing to its removal. Start hands both durations to the Fuse
 * routine, which sets the order from then on: wait, Explode, a short spell with the hit box on, a
 * fade of one second, destruction. Awake gathers the parts that the later steps switch on and off,
 * and each is tested before it is used, so a template may lack a light, particles or a blast
 * picture.
 */
#include "areaeffects/ice/ice_bomb.h"

#include "core/combat/attack.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* IceBomb::Template() { return ::Template::Find("Items/IceBomb"); }

REGISTER_COMPONENT(IceBomb);

void IceBomb::Bind(Fields& f) {
    f("spawnCastingCircle", spawnCastingCircle)("fuseDuration", fuseDuration)("explosionDuration", explosionDuration);
    f("startHidden", startHidden)("attackAllies", attackAllies);
}

void IceBomb::Awake() {
    attackCollider = Find<CircleCollider>("BombAttackBox");
    attackBox = Find<Attack>("BombAttackBox");
    bombCollider = Find<CircleCollider>("BombCollider");
    bombSprite = Get<SpriteRenderer>();
    bombBlastSprite = Find<SpriteRenderer>("BombBlastSprite");
    particleSystemObj = Find("SnowParticleSystem");
    particleSystem = Find<ParticleSystem>("SnowParticleSystem");
    bombLight = Find<Light>("BombLight");
    anim = Get<Animator>();
    // Emission stays off through the fuse, until Explode turns it on.
    if (particleSystem) particleSystem->emission = false;
}

void IceBomb::Start() {
    Sounds::PlayAudioWithDistance("IceForm2", Position());
    StartRoutine(Fuse(fuseDuration, explosionDuration));
    // The speed is the inverse of the fuse, so a clip one second long ends with it: a fuse of 1.5
    // plays at about 0.67. A fuse of zero or less has no usable inverse and gets speed 1.
    if (anim) anim->SetSpeed(fuseDuration > 0 ? 1 / fuseDuration : 1);
    // A hidden bomb gives no warning, and one without a hit box has no radius to draw. A scale of
    // 2 and a radius of 1.5 make a size of 3.
    if (spawnCastingCircle && !startHidden && attackCollider) {
        castingCircle =
            CastingCirclePool::Spawn("Draw", Position(),
                                     {.parentObj = Object(),
                                      .unitSizeX = Object().LocalScale().x * attackCollider->Radius(),
                                      .color = attackAllies ? CastingCircle::enemyColor : CastingCircle::defaultColor,
                                      .drawTime = fuseDuration});
    }
    // Only the bomb's own picture is hidden; the blast still shows.
    if (startHidden && bombSprite) bombSprite->SetEnabled(false);
}

Routine IceBomb::Fuse(float fuseTime, float explosionTime) {
    co_await Seconds(fuseTime);
    Explode();
    co_await Seconds(explosionTime);
    // The hit box is live only from Explode to here, so the fade strikes nobody.
    if (attackCollider) attackCollider->SetEnabled(false);
    if (anim) anim->Play("Exploded", 0);
    for (float remaining = 1; remaining > 0; remaining -= Time::Delta()) {
        // The blast starts the fade at an alpha of 0.05 and is at 0.025 after half a second.
        if (bombBlastSprite) bombBlastSprite->color.a = 0.05f * remaining;
        co_await NextFrame();
    }
    DestroyObject();
}

void IceBomb::Explode() {
    if (bombSprite) bombSprite->SetEnabled(false);
    if (bombBlastSprite) bombBlastSprite->Object().SetActive(true);
    if (attackCollider) attackCollider->SetEnabled(true);
    if (particleSystem) {
        particleSystem->emission = true;
        particleSystem->Emit(150);
    }
    Sounds::PlayAudioWithDistance("IceBlast", Position(), nullptr, Sounds::standardMaxDistance, -1,
                                  Sounds::StandardPitchRange());
    Sounds::PlayAudioWithDistance("BlizzardShort", Position(), nullptr, Sounds::standardMaxDistance, -1,
                                  Random::Looks().Range(1.1f, 1.2f));
    EmitEffect("IcicleBreakEffect", {50, Position()});
    if (bombLight) bombLight->intensity = 1.5f;
    ShakeCamera(1);
    // The circle belongs to a pool, so it is handed back and not destroyed. It is null when Start
    // drew none.
    CastingCirclePool::Release(castingCircle, Object());
}

/*
 * Shows a blast at the size its caller asks: Awake gathers the dust, clip and light, and Explode,
 * called afterwards, plays them.
 */
#include "areaeffects/explosion.h"

#include "core/spawning.h"
#include "engine/animation/animator.h"
#include "engine/render/light.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"

const ::Template* Explosion::Template() { return ::Template::Find("Effects/Explosion"); }

REGISTER_COMPONENT(Explosion);

void Explosion::Awake() {
    explosionScale = 1;
    dustEmitter = Spawning::MakeCopy<DustEmitter>(DustEmitter::Template(), &Object(), Position());
    anim = Get<Animator>();
    light = Find<Light>("ExplosionLight");
}

void Explosion::Explode(float scale) {
    explosionScale = scale;
    // The scale multiplies what the object already has, so two calls with 2 leave it four times as
    // large.
    Object().SetLocalScale(Object().LocalScale3() * scale);
    if (dustEmitter) dustEmitter->EmitCircle(100, scale, 22, 1.2f);
    if (anim) anim->Play("Explosion", 0);
}

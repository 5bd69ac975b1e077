/*
 * A candle that hits switch between lit and out instead of destroying it. Awake picks its look and
 * lights it, Start subscribes to damage, and the handler flips the state by the hit's element.
 */
#include "rooms/destructibles/candle.h"

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/stats/var_stat.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "fx/particles/particle_effect.h"
#include "rooms/destructibles/destructible.h"

class Entity;

REGISTER_COMPONENT(Candle);

void Candle::Awake() {
    Destructible::Awake();
    // One index serves both the lit and the unlit animation names, so the two belong together.
    animIndex = Random::Looks().Range(0, 2);
    Light();
    if (health) health->deathProof.SetInitialBaseValue(true);
}

void Candle::InitComponents() {
    Destructible::InitComponents();
    if (!health) return;
    for (BoolVarStat* immunity : {&health->ignoreBurn, &health->ignoreShock})
        immunity->Modify(Health::baseIgnoreMod, true);
    health->ignoreOverdriveProgress = true;
}

void Candle::Start() {
    Destructible::Start();
    if (health) health->takeDamageEventHandlers.Add(this, &Candle::TakeDamageEventHandler);
}

void Candle::Light() {
    // The random second argument keeps candles from all playing in step.
    if (anim) anim->Play(idleAnimNames[animIndex], Random::Looks().Value());
}

void Candle::BlowOut() {
    if (anim) anim->Play(offAnimNames[animIndex], 0);
    EmitEffect("SmokeSmallEmitter", {3, Position() + Vec2::Up});
}

void Candle::TakeDamageEventHandler(AttackInfo& hit, Entity*) {
    const bool fire = hit.elementType == ElementType::Fire;
    // Hits that match the current state do nothing: a lit candle goes out at a non-fire hit,
    // ignores a second one, and lights again at a fire hit.
    if (!off && !fire) {
        off = true;
        BlowOut();
    } else if (off && fire) {
        off = false;
        Light();
    }
}

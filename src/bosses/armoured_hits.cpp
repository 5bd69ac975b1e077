#include "bosses/armoured_hits.h"

#include <memory>
#include "core/combat/attack_info.h"

#include "core/combat/health.h"
#include "core/util/collections.h"
#include "engine/base/ref.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/routine.h"

class Entity;

namespace {

constexpr float armouredFlash = 0.5f;
constexpr float flashSeconds = 0.1f;

Routine ArmouredFlash(Health& health) {
    RemoveNullValues(health.entitySprites);
    for (const Ref<SpriteRenderer>& sprite : health.entitySprites) {
        Material& look = sprite->GetMaterial();
        look.flashAmount = std::max(look.flashAmount, armouredFlash);
    }
    co_await RealSeconds(flashSeconds);
    RemoveNullValues(health.entitySprites);
    for (const Ref<SpriteRenderer>& sprite : health.entitySprites) sprite->GetMaterial().flashAmount = 0;
}

}  // namespace

void FlashArmouredHits(Health& health) {
    // Each light is followed by as long dark, in which a blow shows by its number alone: under a stream of blows, as a
    // lightning field's ten a second, the flash would otherwise never go out, and the figure would read as a pale
    // silhouette for as long as the stream lasts. Both are timed on the real clock, so that a blow that lands as an
    // ultimate slows time blinks as briefly, rather than holding her pale through the slow-down.
    const auto nextLight = std::make_shared<float>(0.0f);
    health.takeDamageEventHandlers.Add(&health, [&health, nextLight](AttackInfo& hit, Entity*) {
        if (health.flashRedOnHit || !hit.showDamageEffect || health.attackShielded || health.guardNextAtk ||
            health.IsInvulnerable())
            return;
        const float now = Time::Real();
        // A clock set back, as a new game's, lets the next blow light at once.
        if (now < *nextLight && now >= *nextLight - 2 * flashSeconds) return;
        *nextLight = now + 2 * flashSeconds;
        health.StartRoutine(ArmouredFlash(health));
    });
}

#include "bosses/armoured_hits.h"

#include "core/combat/health.h"
#include "core/core.h"
#include "engine/render/sprite_renderer.h"

namespace {

constexpr float armouredFlash = 0.5f;
constexpr float flashSeconds = 0.1f;

Routine ArmouredFlash(Health& health) {
    RemoveNullValues(health.entitySprites);
    for (const Ref<SpriteRenderer>& sprite : health.entitySprites) {
        Material& look = sprite->GetMaterial();
        look.flashAmount = std::max(look.flashAmount, armouredFlash);
    }
    co_await Seconds(flashSeconds);
    RemoveNullValues(health.entitySprites);
    for (const Ref<SpriteRenderer>& sprite : health.entitySprites) sprite->GetMaterial().flashAmount = 0;
}

}  // namespace

void FlashArmouredHits(Health& health) {
    health.takeDamageEventHandlers.Add(&health, [&health](AttackInfo& hit, Entity*) {
        if (health.flashRedOnHit || !hit.showDamageEffect || health.attackShielded || health.guardNextAtk ||
            health.IsInvulnerable())
            return;
        health.StartRoutine(ArmouredFlash(health));
    });
}

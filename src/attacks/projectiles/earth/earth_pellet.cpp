/*
 * Ends a short flight with a reset that adds two small puffs of grit to the base projectile's own
 * reset.
 */
#include "attacks/projectiles/earth/earth_pellet.h"
#include "attacks/projectiles/projectile.h"
#include "core/pools/pool_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/particle_override.h"

const ::Template* EarthPellet::Template() { return ::Template::Find("Projectiles/EarthPellet"); }

REGISTER_COMPONENT(EarthPellet);

void EarthPellet::ResetProjectile() {
    // Marked before the base reset runs, so a repeated or nested call still reaches the base but
    // emits no second grit.
    const bool first = !std::exchange(crumbled, true);
    Projectile::ResetProjectile();
    if (!first) return;
    if (const auto grit = PoolManager::GetPoolItem<RockDebrisEmitter>()) {
        grit->EmitSingle({1, Position(), RockDebrisEmitter::SmallCircleSlowExplosionOverride});
        grit->EmitSingle({1, Position(), ParticleEffectOverrides::StartLifeTime0p15});
    }
}

#include "attacks/projectiles/earth/earth_pellet.h"

#include "attacks/attack_kit.h"

REGISTER_COMPONENT(EarthPellet);

void EarthPellet::ResetProjectile() {
    const bool first = !std::exchange(crumbled, true);
    Projectile::ResetProjectile();
    if (!first) return;
    if (const auto grit = PoolManager::GetPoolItem<RockDebrisEmitter>()) {
        grit->EmitSingle({1, Position(), RockDebrisEmitter::SmallCircleSlowExplosionOverride});
        grit->EmitSingle({1, Position(), ParticleEffectOverrides::StartLifeTime0p15});
    }
}

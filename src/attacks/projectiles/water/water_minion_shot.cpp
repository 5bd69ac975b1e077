#include "attacks/projectiles/water/water_minion_shot.h"

#include "attacks/attack_kit.h"

REGISTER_COMPONENT(WaterMinionProjectile);

void WaterMinionProjectile::ResetProjectile() {
    EmitEffect("WaterExplosion", {1, Position()});
    SoundManager::PlayAudioWithDistance("WaterExplode", Position());
    Projectile::ResetProjectile();
}

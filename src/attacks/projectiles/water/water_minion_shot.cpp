#include "attacks/projectiles/water/water_minion_shot.h"
#include "attacks/projectiles/projectile.h"
#include "engine/scene/component.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

REGISTER_COMPONENT(WaterMinionProjectile);

void WaterMinionProjectile::ResetProjectile() {
    EmitEffect("WaterExplosion", {1, Position()});
    Sounds::PlayAudioWithDistance("WaterExplode", Position());
    Projectile::ResetProjectile();
}

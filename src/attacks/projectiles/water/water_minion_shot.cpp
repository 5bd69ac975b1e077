/*
 * Shows a splash and plays its sound where the shot stands, then runs the base reset, in that
 * order so both use the position from before it.
 */
#include "attacks/projectiles/water/water_minion_shot.h"
#include "attacks/projectiles/projectile.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* WaterMinionProjectile::Template() { return ::Template::Find("Projectiles/WaterMinionProjectile"); }

REGISTER_COMPONENT(WaterMinionProjectile);

void WaterMinionProjectile::ResetProjectile() {
    EmitEffect("WaterExplosion", {1, Position()});
    Sounds::PlayAudioWithDistance("WaterExplode", Position());
    Projectile::ResetProjectile();
}

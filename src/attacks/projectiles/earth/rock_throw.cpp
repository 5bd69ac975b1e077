/*
 * Ends a thrown rock in rubble and dust just once, however often it is reset, with a second
 * emission when SetSprite has earlier chosen the large rock.
 */
#include "attacks/projectiles/earth/rock_throw.h"

#include "attacks/projectiles/projectile.h"
#include "core/pools/pool_manager.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "game/sound/sounds.h"

const ::Template* RockThrowProjectile::Template() { return ::Template::Find("Projectiles/RockThrowProjectile"); }

REGISTER_COMPONENT(RockThrowProjectile);

void RockThrowProjectile::Bind(Fields& f) {
    Projectile::Bind(f);
    f("spriteVars", spriteVars);
}

// An index outside the bound list changes nothing, not even isLarge: with a single sprite bound,
// SetSprite(1) leaves the rock small.
void RockThrowProjectile::SetSprite(int index) {
    if (index < 0 || index >= static_cast<int>(spriteVars.size())) return;
    if (projectileSpriteRenderer) projectileSpriteRenderer->sprite = spriteVars[index];
    if (index == 1) isLarge = true;
}

void RockThrowProjectile::ResetProjectile() {
    // The flag goes up before the base reset, so a reset that comes again from inside it cannot
    // crumble the rock twice.
    const bool first = !std::exchange(crumbled, true);
    Projectile::ResetProjectile();
    if (!first) return;
    const Vec2 resetPosition = Position();
    const auto rubble = PoolManager::GetPoolItem<RockMedDebrisEmitter>();
    if (rubble) rubble->EmitSingle({1, resetPosition});
    Sounds::PlayAt("EarthDust", resetPosition);
    if (isLarge && rubble) rubble->EmitSingle({2, resetPosition, RockDebrisEmitter::SmallCircleFastExplosionOverride});
}

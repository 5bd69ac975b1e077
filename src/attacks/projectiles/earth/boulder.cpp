/*
 * Gives a flying rock its sound, its shape and its end. SetEmpowered hooks the attack box's hits
 * to CreateBurst; that path and ResetProjectile both lead to RaiseBurst, where `burstCreated` lets
 * only the first caller make the burst. `crumbled` does the same for the closing debris and sound.
 */
#include "attacks/projectiles/earth/boulder.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/pools/pool_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "game/sound/sounds.h"

const ::Template* Boulder::Template() { return ::Template::Find("Projectiles/Boulder"); }

REGISTER_COMPONENT(Boulder);

void Boulder::Bind(Fields& f) {
    Projectile::Bind(f);
    f("sprites", sprites)("playAudio", playAudio);
}

void Boulder::Start() {
    Projectile::Start();
    if (playAudio) earthLoopAudio = Sounds::PlayAudioWithDistance("EarthLoop", Position(), &Object());
}

void Boulder::SetMode(BoulderType boulderType) {
    const bool left = boulderType == BoulderType::FistLeft;
    // The left fist comes last in the enum, at 6, and borrows sprite 1, the right fist's, before
    // its x scale is negated. An index past the bound list leaves the sprite as it was.
    const auto index = static_cast<size_t>(left ? BoulderType::FistRight : boulderType);
    if (projectileSpriteRenderer && index < sprites.size()) projectileSpriteRenderer->sprite = sprites[index];
    if (!left || !projectileSprite) return;
    const Vec3 scale = projectileSprite->LocalScale3();
    projectileSprite->SetLocalScale(Vec3(-scale.x, scale.y, scale.z));
}

void Boulder::SetEmpowered(bool givenStatus) {
    isEmpowered = givenStatus;
    // Without empowerment the burst counts as already made, so RaiseBurst creates none.
    burstCreated = !givenStatus;
    if (!attackBox) return;
    attackBox->attackCollisionEventHandlers.Remove(this, &Boulder::CreateBurst);
    if (givenStatus) attackBox->attackCollisionEventHandlers.Add(this, &Boulder::CreateBurst);
}

// The burst passes over what the boulder itself has just struck.
void Boulder::RaiseBurst(Collider* col) {
    // The flag is spent even if there is no attack record to build from, so a later hit does not
    // try again.
    if (!std::exchange(burstCreated, true) && attackBox && attackBox->atkInfo) {
        currentEarthBurst = EarthBurst::CreateBurst(Position(), attackBox->atkInfo->skillCategory,
                                                    attackBox->atkInfo->skillID, 3, 3.5f);
    }
    // Later hits reach this too and join the same burst's ignored list; the null that
    // ResetProjectile passes adds nobody.
    if (col && currentEarthBurst && currentEarthBurst->attack)
        currentEarthBurst->attack->IgnoredTargets().push_back(col->Object().InstanceId());
}

void Boulder::ResetProjectile() {
    // The base's reset runs on every call, the rest only on the first.
    const bool first = !std::exchange(crumbled, true);
    Projectile::ResetProjectile();
    if (!first) return;
    if (isEmpowered) RaiseBurst(nullptr);
    if (const auto chunks = PoolManager::GetPoolItem<RockMedDebrisEmitter>())
        chunks->EmitSingle({4, Position(), RockMedDebrisEmitter::SmallCircleExplosionOverride});
    Sounds::PlayAudioWithDistance("ImpactEarthAlt", Position());
    if (earthLoopAudio && earthLoopAudio->IsPlaying()) earthLoopAudio->Stop();
}

#include "attacks/projectiles/earth/earth_boomerang.h"

#include "attacks/attack_kit.h"
#include "fx/elements/earth_effects.h"

REGISTER_COMPONENT(EarthBoomerang);

void EarthBoomerang::Start() {
    Projectile::Start();
    crumbled = false;
    const float scale = isUltimate ? ultimateScale : 1;
    Object().SetLocalScale({scale, scale, 1});
}

void EarthBoomerang::Update() {
    Projectile::Update();
    if (!IsSpent()) rollAudio.Sustain(Object());
}

// Home to the hand that threw it, where the thrower's own centre would leave it short.
void EarthBoomerang::HandleBoomerang() {
    if (!parentTrans) return Projectile::HandleBoomerang();
    const Vec2 toHand = parentTrans->Position() - Position();
    if (toHand != Vec2::Zero) moveVector = toHand.Normalized();
}

// It strikes again on the way back, and kicks up grit where it turns.
void EarthBoomerang::OnBoomerangReturn() {
    Projectile::OnBoomerangReturn();
    if (const auto grit = PoolManager::GetPoolItem<RockDebrisEmitter>())
        grit->EmitSingle({3, Position(), RockDebrisEmitter::SmallCircleSlowExplosionOverride});
    SoundManager::PlayWithDistAndSPR("EarthPebble", Position());
}

void EarthBoomerang::ResetProjectile() {
    const bool first = !std::exchange(crumbled, true);
    Projectile::ResetProjectile();
    if (!first) return;
    rollAudio.Stop();
    if (const auto chunks = PoolManager::GetPoolItem<RockMedDebrisEmitter>())
        chunks->EmitSingle({4, Position(), RockMedDebrisEmitter::SmallCircleExplosionOverride});
    SoundManager::PlayWithDistAndSPR("EarthDust", Position());
}

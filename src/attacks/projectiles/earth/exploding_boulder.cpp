#include "attacks/projectiles/earth/exploding_boulder.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/attack_kit.h"
#include "core/combat/attack.h"
#include "fx/elements/earth_effects.h"

REGISTER_COMPONENT(ExplodingBoulder);

void ExplodingBoulder::Bind(Fields& f) {
    Projectile::Bind(f);
    f("maxCharge", maxCharge)("currentCharge", currentCharge)("minScale", minScale)("maxScale", maxScale);
    f("minBurstScale", minBurstScale)("maxBurstScale", maxBurstScale);
}

void ExplodingBoulder::Start() {
    Projectile::Start();
    armed = exploded = false;
    shownScale = minScale;
    SetArmed(false);
    if (projectileSprite) projectileSprite->SetLocalScale({shownScale, shownScale, 1});
    rumbleAudio = SoundManager::PlayAudioWithDistance("EarthLoop", Position(), &Object());
}

float ExplodingBoulder::ChargeShare() const {
    constexpr int emptyCharge = 5;
    const int steps = std::max(maxCharge - emptyCharge, 1);
    return Math::Clamp01(static_cast<float>(currentCharge - emptyCharge) / static_cast<float>(steps));
}

void ExplodingBoulder::Update() {
    Projectile::Update();
    if (IsSpent()) return;
    if (released && !std::exchange(armed, true)) SetArmed(true);
    // It swells toward its charge rather than jumping, and shakes off grit as it does.
    const float wanted = minScale + (maxScale - minScale) * ChargeShare();
    if (shownScale < wanted) {
        shownScale = std::min(wanted, shownScale + Time::Delta() * 4);
        if (projectileSprite) projectileSprite->SetLocalScale({shownScale, shownScale, 1});
    }
}

void ExplodingBoulder::ResetProjectile() {
    const bool first = !std::exchange(exploded, true);
    if (first && rumbleAudio && rumbleAudio->IsPlaying()) rumbleAudio->Stop();
    if (first && released && attackBox && attackBox->atkInfo) {
        const bool full = currentCharge >= maxCharge;
        const float scale = minBurstScale + (maxBurstScale - minBurstScale) * ChargeShare();
        if (const auto burst = EarthBurst::CreateBurst(Position(), attackBox->atkInfo->skillCategory,
                                                       attackBox->atkInfo->skillID, full ? 3 : 2, scale))
            burst->attack->knockbackOverwriteVector = moveVector;
        if (const auto chunks = PoolManager::GetPoolItem<RockMedDebrisEmitter>())
            chunks->EmitSingle({8, Position(), RockMedDebrisEmitter::CircleExplosionOverride});
        SoundManager::PlayWithDistAndSPR("EarthExplosionShort", Position());
        CameraController::ShakeCamera(full ? 0.5f : 0.3f);
    } else if (first) {
        if (const auto chunks = PoolManager::GetPoolItem<RockMedDebrisEmitter>())
            chunks->EmitSingle({3, Position(), RockMedDebrisEmitter::SmallCircleExplosionOverride});
        SoundManager::PlayWithDistAndSPR("EarthDust", Position());
    }
    Projectile::ResetProjectile();
    released = false;  // for its next throw from the pool
}

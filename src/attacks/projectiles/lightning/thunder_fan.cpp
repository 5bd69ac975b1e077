#include "attacks/projectiles/lightning/thunder_fan.h"

#include "areaeffects/lightning/lightning_stream.h"
#include "attacks/attack_kit.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "game/sound/sound_manager.h"

REGISTER_COMPONENT(ThunderFanProjectile);

void ThunderFanProjectile::Start() {
    Projectile::Start();
    maxSpeed = moveSpeed;
}

void ThunderFanProjectile::FixedUpdate() {
    Projectile::FixedUpdate();
    if (!lerpSpeed || speedLerpComplete) return;
    const float p = speedStopwatchID < 0 ? 1 : VodezUzavaduzu::GetTimePercentage(speedStopwatchID);
    speedLerpComplete = p >= 1;
    moveSpeed = maxSpeed + std::min(p * p, 1.0f) * (minSpeed - maxSpeed);
}

void ThunderFanProjectile::ResetProjectile() {
    Projectile::ResetProjectile();
    const Vec2 currentPosition = Position();
    EmitEffect("LightningHitEffect", {2, currentPosition});
    SoundManager::PlayWithDistAndSPR("LightningBurst", currentPosition);
    if (!isEmpowered || !empTrans || !attackBox || !attackBox->atkInfo) return;
    const Vec2 anchor = empTrans->Position();
    if ((anchor - currentPosition).Length() >= maxDistance) return;
    if (!Entity::HasLineOfSight(currentPosition, anchor, maxDistance, ChaosCollisions::layerUpperWallAndObst)) return;
    currentLS = Instantiate<LightningStream>(LightningStream::Template(),
                                             {.position = currentPosition, .parent = Object().Parent().Get()});
    if (!currentLS) return;
    const AttackInfo hit = *attackBox->atkInfo;
    attackBox->SetAttackInfo(hit.skillCategory, hit.skillID, 2, hit.isUltimate);
    if (currentLS->attack) currentLS->attack->SetAttackInfo(*attackBox->atkInfo);
    currentLS->hitCount = 1;
    currentLS->targetTrans = empTrans;
}

#include "attacks/projectiles/ice/ice_shots.h"

#include "attacks/attack_kit.h"

REGISTER_COMPONENT(FrostFanProjectile);

void FrostFanProjectile::Start() {
    Projectile::Start();
    snowEffect = PlayEffect("SnowEmitter", {.emissionRate = 15, .playTime = lifeTime, .followTransform = Object()});
    SoundManager::PlayWithDistAndSPR("IceFormQuick", Position());
}

void FrostFanProjectile::ResetProjectile() {
    EmitEffect("IcicleBreakEffect", {5, Position()});
    SoundManager::PlayAudioWithDistance("IceExplode", Position());
    // The pool may have handed the emitter on.
    if (snowEffect && snowEffect->followTransform == &Object()) snowEffect->Stop();
    Projectile::ResetProjectile();
}

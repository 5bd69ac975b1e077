#include "attacks/thrown/thrown_water.h"

#include "areaeffects/water/aqua_vortex.h"
#include "attacks/attack_kit.h"
#include "fx/elements/water_effects.h"
#include "fx/markers/casting_circle.h"
#include "fx/sprites/animated_effects.h"

REGISTER_COMPONENT(WaterBomb);
REGISTER_COMPONENT(AquaVortexBomb);

namespace {

// The splash of drops that both bombs burst in.
void SplashDrops(Vec2 bombPosition) {
    if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
        drops->Emit({60, bombPosition + Vec2(0, 2), WaterBomb::pSysOverride});
}

void Drip(WaterDropEmitter* emitter) {
    if (emitter) emitter->Play({.emissionRate = 25, .playTime = 4});
}

}  // namespace

// -- WaterBomb

void WaterBomb::Bind(Fields& f) {
    ThrownItem::Bind(f);
    f("useCastCircle", useCastCircle)("blastScale", blastScale)("waterDropEmitter", waterDropEmitter);
}

void WaterBomb::Awake() {
    ThrownItem::Awake();
    attack = Find<Attack>("Attack");
    movement = Get<Movement>();
}

void WaterBomb::Start() {
    ThrownItem::Start();
    if (baseFlightTime > 0) EmitEffect("WaterExplosion", {1, Position()});
}

void WaterBomb::InitThrow() {
    ThrownItem::InitThrow();
    if (useCastCircle)
        castingCircle = CastingCirclePool::Spawn("Draw", targetPosition,
                                                 {.parentObj = Object(),
                                                  .trackParent = false,
                                                  .useCastTime = true,
                                                  .castTime = baseFlightTime,
                                                  .unitSizeX = 3.5f,
                                                  .color = CastingCircle::enemyColor,
                                                  .drawTime = baseFlightTime});
    Drip(waterDropEmitter);
}

void WaterBomb::OnLanding() {
    ThrownItem::OnLanding();
    anim->Play("Burst", 0);
    if (waterDropEmitter) waterDropEmitter->Stop();
    if (const auto splash = PoolManager::GetPoolItem<AnimEffect>("WaterBombExplosion"))
        splash->Play(Position(), {.givenScale = blastScale});
    SplashDrops(Position());
    SoundManager::PlayWithDistAndSPR("DelugeBomb", Position());
    ResetCircle();
    CameraController::ShakeCamera(0.8f);
}

void WaterBomb::ResetCircle() {
    if (const Ref<CastingCircle> circle = std::exchange(castingCircle, nullptr)) circle->Reset();
}

// -- AquaVortexBomb

void AquaVortexBomb::Bind(Fields& f) {
    ThrownItem::Bind(f);
    f("waterDropEmitter", waterDropEmitter);
}

void AquaVortexBomb::SetSkillData(std::string_view givenCategory, std::string_view givenID, int givenLevel) {
    skillCategory = givenCategory;
    skillID = givenID;
    skillLevel = givenLevel;
}

void AquaVortexBomb::Start() {
    ThrownItem::Start();
    EmitEffect("WaterExplosion", {1, Position()});
}

void AquaVortexBomb::InitThrow() {
    ThrownItem::InitThrow();
    Drip(waterDropEmitter);
}

void AquaVortexBomb::OnLanding() {
    ThrownItem::OnLanding();
    if (waterDropEmitter) waterDropEmitter->Stop();
    SplashDrops(Position());
    SoundManager::PlayAudioWithDistance("DelugeBomb", Position());
    CameraController::ShakeCamera(1);
    const auto vortex = Globals::ChaosInst<AquaVortex>(AquaVortex::Template(), Object().Parent().Get(), Position());
    vortex->attack->SetAttackInfo(skillCategory, skillID, 1);
    vortex->hitCount = 3;
    vortex->hitInterval = 0.1f;
}

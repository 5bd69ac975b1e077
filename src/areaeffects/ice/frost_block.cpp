#include "areaeffects/ice/frost_block.h"

#include "attacks/attack_kit.h"
#include "bosses/ice/ice_boss.h"

REGISTER_COMPONENT(FrostBlock);

void FrostBlock::Bind(Fields& f) { f("anim", anim)("blastSys", blastSys)("burstRadius", burstRadius); }

void FrostBlock::Init(SceneObject* givenTrans, float givenLifeTime, std::string_view givenCategory,
                      std::string_view givenID, int givenLevel, float givenRadius) {
    followTrans = givenTrans;
    lifeTime = givenLifeTime;
    skillCat = givenCategory;
    skillID = givenID;
    skillLvl = givenLevel;
    burstRadius = givenRadius;
}

void FrostBlock::Start() { lifeStopwatchID = TimerService::Begin(lifeTime); }

void FrostBlock::LateUpdate() {
    if (followTrans) SetPosition(followTrans->Position());
}

void FrostBlock::Update() {
    if (!destroyQueued && TimerService::Check(lifeStopwatchID)) Shatter();
}

void FrostBlock::Shatter() {
    destroyQueued = true;
    followTrans = nullptr;
    const Vec2 spot = Position();
    IceBurst::CreateBurst(spot, skillCat, skillID, skillLvl, burstRadius);
    if (const auto icicles = PoolManager::GetPoolItem<ParticleEffect>("IcicleBreakEffect")) {
        for (const auto& [count, height] : {std::pair{20, 0.0f}, {15, 1.0f}, {12, 2.0f}})
            icicles->Emit({count, spot + Vec2(0, height), IceBoss::unfortifyEffectOverrides});
    }
    if (anim) anim->Play("Hide", 0);
    if (blastSys) blastSys->Emit(100);
    for (const char* sound : {"Shatter", "IceBlast", "ImpactIce"}) SoundManager::PlayWithDistAndSPR(sound, spot);
    CameraController::ShakeCamera(0.5f);
    DestroyObject(1);
}

/*
 * Keeps a block of ice on its caster until its time is up, then bursts it. Init must come before
 * Start, because Start begins the timer with the lifetime set there. From then on LateUpdate
 * copies the followed object's position while Update watches the timer, and Shatter runs once to
 * deal the burst and play the break.
 */
#include "areaeffects/ice/frost_block.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "bosses/ice/ice_boss.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* FrostBlock::Template() { return ::Template::Find("AreaEffects/FrostBlock"); }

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
    // The object lives on for a second, and its timer would otherwise set it off again in the next
    // Update.
    destroyQueued = true;
    // The remains stay where the block broke instead of trailing after the caster.
    followTrans = nullptr;
    const Vec2 spot = Position();
    IceBurst::CreateBurst(spot, skillCat, skillID, skillLvl, burstRadius);
    if (const auto icicles = PoolManager::GetPoolItem<ParticleEffect>("IcicleBreakEffect")) {
        // Three bursts stacked up the block, thinning towards the top: 20 pieces at its foot, 15
        // one unit up and 12 two units up.
        for (const auto& [count, height] : {std::pair{20, 0.0f}, {15, 1.0f}, {12, 2.0f}})
            icicles->Emit({count, spot + Vec2(0, height), IceBoss::unfortifyEffectOverrides});
    }
    if (anim) anim->Play("Hide", 0);
    if (blastSys) blastSys->Emit(100);
    for (const char* sound : {"Shatter", "IceBlast", "ImpactIce"}) Sounds::PlayAt(sound, spot);
    ShakeCamera(0.5f);
    DestroyObject(1);
}

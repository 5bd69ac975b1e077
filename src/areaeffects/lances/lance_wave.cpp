/*
 * Adds warning circles and a palette to a wave of lances, and drives a single stabbing lance by a
 * timer of its own. LanceWave leaves the rest to Wave, whose methods its overrides call.
 * FixedUpdate fills `ccList` in landing order and ActivateWave looks it up by `wavesElapsed`, so a
 * circle's index must stay that of its lance. LanceStab shares no state with the wave.
 */
#include "areaeffects/lances/lance_wave.h"

#include "areaeffects/lances/lance_strike.h"
#include "areaeffects/waves/wave.h"
#include "attacks/attack_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "game/sound/sounds.h"

const ::Template* LanceWave::Template() { return ::Template::Find("AreaEffects/LanceWave"); }
const ::Template* LanceStab::Template() { return ::Template::Find("AreaEffects/LanceStab"); }

REGISTER_COMPONENT(LanceWave);
REGISTER_COMPONENT(LanceStab);

void LanceWave::Bind(Fields& f) {
    Wave::Bind(f);
    f("paletteIndex", paletteIndex);
}

void LanceWave::Awake() {
    Wave::Awake();
    // Set after the base call, so that this mask is the one that stands.
    stopLayerMask = ChaosCollisions::layerAllWall;
}

void LanceWave::Start() {
    Wave::Start();
    if (paletteIndex != 0) {
        // Runs after Wave::Start and recolours the columns then in the pool; empty entries and
        // those without a LanceStrike are passed over.
        for (const Ref<SceneObject>& column : wavePoolTrans) {
            if (const Ref<LanceStrike> lance = column ? column->Get<LanceStrike>() : nullptr)
                lance->SetPaletteIndex(paletteIndex);
        }
    }
    // Shares the windup out among the circles: 1.5 seconds and 5 columns give one every 0.3
    // seconds, each drawn in that time. The lower bound of 1 prevents a division by zero.
    castInterval = initSpawnRate / static_cast<float>(std::max(maxWaveCount, 1));
    castStopwatchID = TimerService::Begin(0, true, castInterval, maxWaveCount);
    castVector = moveVector * spacing;
    castCounter = 0;
}

void LanceWave::FixedUpdate() {
    Wave::FixedUpdate();
    if (castCompleted) return;
    const StopwatchState tick = TimerService::CheckInterval(castStopwatchID);
    if (tick == StopwatchState::Done) {
        castCompleted = true;
    } else if (tick == StopwatchState::Ready) {
        // The first circle lies on the origin itself, and the third two steps of `castVector`
        // further on.
        const Vec2 spot = origin + castVector * static_cast<float>(castCounter);
        ccList.push_back(CastingCirclePool::Spawn("Draw", spot,
                                                  {.parentObj = Object(),
                                                   .trackParent = false,
                                                   .unitSizeX = 1,
                                                   .color = CastingCircle::enemyColor,
                                                   .drawTime = castInterval}));
        ++castCounter;
    }
}

void LanceWave::ActivateWave() {
    // Looked up before the base call, with the count as it stands when the lance is due. A lance
    // whose circle has not been drawn yet lands without one.
    if (wavesElapsed < std::ssize(ccList)) {
        if (const Ref<CastingCircle> circle = ccList[wavesElapsed]) circle->Reset();
    }
    Wave::ActivateWave();
    // Every other lance or so is drawn the other way round.
    if (!layerMaskHit && Random::Looks().Value() < 0.5f) CurrentColumn()->SetLocalScale({-1, 1, 1});
}

void LanceWave::DestroyWave() {
    Wave::DestroyWave();
    // Covers the circles whose lances never landed, when the wave ends early.
    for (const Ref<CastingCircle>& circle : ccList) {
        if (circle) circle->Reset();
    }
    ccList.clear();
}

void LanceStab::Bind(Fields& f) {
    f("lanceSprite", lanceSprite)("attackSprite", attackSprite)("attack", attack)("attackDelay", attackDelay);
}

void LanceStab::Start() {
    anim = Get<Animator>();
    if (paletteIndex != 0) {
        for (const Ref<SpriteRenderer>& sprite : {lanceSprite, attackSprite}) {
            if (sprite) sprite->GetMaterial().paletteIndex = static_cast<float>(paletteIndex);
        }
    }
    attackStopwatchID = TimerService::Begin(attackDelay);
    PlayAtPitch("LancerAttackWindup", Position(), Sounds::StandardPitchRange());
}

void LanceStab::FixedUpdate() {
    // The flag is tested first, so the strike plays once and the timer is not asked again. With
    // the default delay the windup sounds a second before the strike.
    if (attackCompleted || !TimerService::Check(attackStopwatchID)) return;
    attackCompleted = true;
    if (anim) anim->Play("Strike", 0);
    Sounds::PlayAudioWithDistance("KnightAttack", Position(), nullptr, Sounds::standardMaxDistance, -1, 1, true);
}

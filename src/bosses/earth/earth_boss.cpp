/*
 * Adds one boss's own behaviour to the shared Boss class: how he arrives, idles, gets ready, dies
 * and leaves, plus the effects that his skills borrow. InitFSM registers the states by name and
 * keeps typed references to the skills. A state that has a boss version beneath it runs that
 * first, then adds its own clips, sounds and stones through parent. Flags that must start afresh
 * on each entry sit in a Run struct held by Fresh, while plain fields last from one entry to the
 * next.
 */
#include "bosses/earth/earth_boss.h"

#include "areaeffects/earth/earth_boss_cube.h"
#include "areaeffects/earth/earth_pillar.h"
#include "attacks/thrown/thrown_item.h"
#include "bosses/boss.h"
#include "bosses/boss_states.h"
#include "bosses/earth/earth_boss_skills.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/run_counters.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"

// The levels of the skill rows that the boss's states read.
namespace {
SKILL_LEVELS(DrillAttackLevel, grind, finish);
// The quoted names here are the ones under which InitFSM registers the two skill states.
READS_SKILL_LEVELS("EarthBossDrillAttack", DrillAttackLevel);
SKILL_LEVELS(EarthClapLevel, slam, pellets);
READS_SKILL_LEVELS("EarthBossEarthClap", EarthClapLevel);
}  // namespace

REGISTER_COMPONENT(EarthBoss);

// He heaves himself up out of a ring of pillars.
class EarthBoss::EarthBossIntroState : public State<EarthBoss, BossIntroState> {
public:
    using State::State;

    void OnEnter() override {
        BossIntroState::OnEnter();
        // The timer covers the rise and the delay after it, so he stays on Hidden until the
        // pillars begin to crumble. With a rise of 0.8 s he appears after 1.8 s, or after 1.3 s in
        // a boss rush.
        pillarTimer.Begin(
            SpawnIntroPillars(parent->Position(), parent->bossObjects.Get(), RunCounters::IsBossRush() ? 0.5f : 1.0f));
        parent->anim->Play("Hidden", 0);
    }
    void Update() override {
        if (run->introAnimPlayed || pillarTimer.Running()) return;
        run->introAnimPlayed = true;
        Sounds::PlayAudio("EarthBossHmph");
        parent->anim->Play("Intro", 0);
    }

private:
    StateTimer pillarTimer{*this};  // Until the pillars stand.
    // What each run of it begins without.
    struct Run {
        bool introAnimPlayed = false;
    };
    Fresh<Run> run{*this};
};

// He sinks back behind his pillars, and is gone.
class EarthBoss::EarthBossOutroState : public State<EarthBoss> {
public:
    using State::State;

    void OnEnter() override { parent->anim->Play("Outro", 0); }
    void Update() override {
        const float time = GetAnimTime(parent->anim);
        // The time is tested first, so the exchange cannot set the flag before the pillars are
        // due. A slow frame that jumps from 0.7 to 1.5 still raises them before he is destroyed
        // below.
        if (time >= 0.8f && !std::exchange(run->outroAnimPlayed, true))
            SpawnIntroPillars(parent->Position(), parent->bossObjects.Get(), 1);
        if (time >= 1.4f) parent->DestroyObject();
    }

private:
    // What each run of it begins without.
    struct Run {
        bool outroAnimPlayed = false;
    };
    Fresh<Run> run{*this};
};

// He flexes, never the same way twice running.
class EarthBoss::EarthBossIdleState : public State<EarthBoss, BossIdleState> {
public:
    using State::State;

    void OnEnter() override {
        BossIdleState::OnEnter();
        PlayAnimation();
    }
    void Update() override {
        BossIdleState::Update();
        // The clip started on entry gets one update before its progress is read. The base update
        // may also have changed the state, and a new flex would then play over the next state's
        // clip.
        if (std::exchange(run->firstFrame, false) || !IsCurrent()) return;
        if (AnimPlayed(parent->anim)) PlayAnimation();
    }

private:
    static constexpr std::array<std::string_view, 3> animNames{"FlexDown", "FlexRight", "FlexLeft"};
    static constexpr int animCount = static_cast<int>(animNames.size());

    void PlayAnimation() {
        // A step of 1 or 2 round three entries cannot land where it began: from index 2, a step of
        // 2 gives 4 % 3 = 1.
        animIndex = (animIndex + Random::Looks().Range(1, animCount)) % animCount;
        const std::string_view flex = animNames[static_cast<size_t>(animIndex)];
        // Only the sideways flexes turn him. FlexDown leaves his facing as it was.
        if (Contains(flex, "Left") || Contains(flex, "Right")) parent->SetDirectionByStateName(flex);
        PlayDirectional(parent->anim, flex);
        Sounds::PlayAudio(Format("EarthBossFlex{}", Random::Looks().Range(0, 4)));
    }

    // Kept outside Run, so the first flex of a new idle also differs from the last one of the idle
    // before.
    int animIndex = 0;
    // What each run of it begins without.
    struct Run {
        bool firstFrame = true;
    };
    Fresh<Run> run{*this};
};

// He lifts a ring of spinning stones, and they burst as the pattern begins.
class EarthBoss::EarthBossReadyState : public State<EarthBoss, BossReadyState> {
public:
    using State::State;

    void SetVars() override { idleNormalizedTime = 0.8f; }
    void OnEnter() override {
        BossReadyState::OnEnter();
        // With a StdExitTime() of 1 s, this gives 0.5 s of wind-up and 1.5 s on the way out.
        WindUpFor(0.5f * StdExitTime());
        exitTime = 1.5f * StdExitTime();
    }
    void OnExit() override {
        BossReadyState::OnExit();
        // Runs however the state ends, so an interrupted flourish leaves no stones hanging. A slot
        // is empty if the flair had not come yet, or if its stone could not be made.
        for (const Ref<EarthBossCube>& cube : *earthBossCubes)
            if (cube) cube->Burst();
    }

protected:
    void PlayFlair() override {
        BossReadyState::PlayFlair();
        const Vec2 currentPosition = parent->Position();
        const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>();
        for (int i = 0; i < maxCubeCount; ++i) {
            // Six stones at a radius of 1.5 stand 60 degrees apart, each with its own puff of
            // rubble when the pool has an emitter to lend.
            const Vec2 spot = currentPosition + 1.5f * Geometry::GetCirclePositionVector(maxCubeCount, i);
            (*earthBossCubes)[static_cast<size_t>(i)] = MakeOwnHazard<EarthBossCube>(EarthBossCube::Template(), spot);
            if (rubble) rubble->EmitSingle({2, spot});
        }
        Sounds::PlayAudioWithDistance("RockForm", currentPosition);
        EmitEffect("FloorCrater", {1, currentPosition});
        Sounds::PlayAt("GroundSlam", currentPosition);
    }
    void PlayEndFlair() override {
        for (const Ref<EarthBossCube>& cube : *earthBossCubes)
            if (cube && cube->anim) cube->anim->SetSpeed(2);
    }

private:
    static constexpr int maxCubeCount = 6;

    Fresh<std::array<Ref<EarthBossCube>, maxCubeCount>> earthBossCubes{*this};
};

// The shared boss death, with his achievement and a last grunt on top.
class EarthBoss::EarthBossDeadState : public BossDeadState {
public:
    using BossDeadState::BossDeadState;

    void OnEnter() override {
        BossDeadState::OnEnter();
        AchievementManager::UnlockAchievement(Achievement::DefeatEarthBoss);
        Sounds::PlayAudioWithDistance("EarthBossGrunt", parent->Position(), nullptr, Sounds::standardMaxDistance, -1,
                                      Random::Looks().Range(0.7f, 0.9f));
    }
};

float EarthBoss::SpawnIntroPillars(Vec2 position, SceneObject* parent, float delay) {
    constexpr int pillarCount = 8;
    Ref<EarthPillar> last;
    for (int i = 0; i < pillarCount; ++i) {
        const Vec2 spot = position + 1.25f * Geometry::GetCirclePositionVector(pillarCount, i);
        last = Spawning::MakeCopy<EarthPillar>(EarthPillar::Template(), parent, spot);
        // A pillar that could not be made leaves a gap, and the rest of the ring still rises.
        if (!last) continue;
        last->destroyDelay = delay;
        last->useWarnAnim = false;
        // One pillar sounds for the whole ring, or eight copies would start together.
        last->playAudio = i == 0;
    }
    // The last pillar's clip stands for all of them, since they rise together from one template.
    // If that one is missing, the rise counts as 0 and the caller waits for the delay alone.
    const float rise = last && last->anim ? last->anim->ClipLength("Spawn") : 0;
    return rise + delay;
}

void EarthBoss::Awake() {
    // The name and the number of facings are in place before the base class wakes.
    bossDisplayName = TextManager::GetUIText("enemyName-bossEarth");
    animFacingDirections = 4;
    Boss::Awake();
}

void EarthBoss::InitComponents() {
    Boss::InitComponents();
    // The boss's object must carry a ThrownItem, because the reference is used straight away.
    throwScript = Get<ThrownItem>();
    throwScript->layerMask = ChaosCollisions::layerAll;
    throwScript->floorContact = Find("EnemyFloorContact");
    dustEmitter = Instantiate<DustEmitter>(DustEmitter::Template(), {.parent = &Object()});
    if (dustEmitter) dustEmitter->parentTrans = Object();
}

void EarthBoss::InitAudio() {
    Boss::InitAudio();
    hurtAudioIDs = {"EarthBossHurt0", "EarthBossHurt1", "EarthBossHurt2", "EarthBossHurt3"};
}

void EarthBoss::InitFSM() {
    AddState<EarthBossIntroState>("Intro");
    AddState<EarthBossOutroState>("Outro");
    AddState<EarthBossIdleState>("Idle");
    AddState<EarthBossDeadState>("Dead");
    bossReadyState = AddState<EarthBossReadyState>("Ready");
    bossHurtState = AddState<BossHurtState>("Hurt");
    leapState = AddState<EarthBossLeapAttackState>("EarthBossLeapAttack");
    rockState = AddState<EarthBossRockThrowState>("EarthBossRockThrow");
    drillState = AddState<EarthBossDrillAttackState>("EarthBossDrillAttack");
    poisonState = AddState<EarthBossPoisonBombState>("EarthBossPoisonBomb");
    pillarState = AddState<EarthBossEarthPillarState>("EarthBossEarthPillar");
    clapState = AddState<EarthBossEarthClapState>("EarthBossEarthClap");
    wallState = AddState<EarthBossWallWaveState>("EarthBossWallWave");
    // The leap serves twice, as an ordinary skill and as the ultimate, so both references point at
    // one state object and share its fields.
    bossUltimateState = leapState;
    // This comes last because the intro must be registered before the machine can change to it.
    if (transitionToIntro) fsm->ChangeState("Intro");
}

void EarthBoss::Start() {
    Boss::Start();
    // An origin of (10, 6) puts the centre of the stage at (10, 2).
    stageCenter = myOrigin + Vec2(0, -4);
}

// The chunks are turned against the direction, so a start to the right throws them left. They and
// the floor crack come whatever the two flags say, which cover just the air burst and the sound.
void EarthBoss::SpawnMovementBurstEffects(Vec2 direction, bool playBurst, bool playAudio) const {
    if (playBurst) DashAirBurst::Spawn(attackOriginTrans->Position(), direction, true);
    if (playAudio) Sounds::PlayAudioWithDistance("GroundSlam", Position());
    if (const auto chunks = PoolManager::GetPoolItem<RockMedDebrisEmitter>())
        chunks->EmitSingle(
            {10, Position(), RockMedDebrisEmitter::FloorExplosionOverride, Geometry::GetRotationVector(-direction)});
    EmitEffect("FloorCrackEmitter", {1, Position()});
}

// Safe to repeat either way: a loop still playing is not started twice, and the reference is
// emptied as the loop stops, so a second stop finds nothing. Skills use this by stopping it both
// when they finish and in OnExit.
void EarthBoss::PlayEarthLoop(bool status) {
    if (!status) {
        if (const Ref<AudioSource> loop = std::exchange(earthLoopAudio, nullptr)) loop->Stop();
        return;
    }
    if (earthLoopAudio && earthLoopAudio->IsPlaying()) return;
    earthLoopAudio = Sounds::PlayAudioWithDistance("EarthLoop", Position());
}

// Stopping empties the reference first, so a repeated stop does nothing. Starting borrows an
// emitter from the pool for 5 seconds and follows the sprite where there is one, otherwise the
// boss's own object.
void EarthBoss::SetLeafEmitter(bool status, int emissionRate) {
    if (!status) {
        if (const Ref<LeafEmitter> leaves = std::exchange(leafEmitter, nullptr)) leaves->Stop();
        return;
    }
    leafEmitter = PoolManager::GetPoolItem<LeafEmitter>("FallingLeafBurstEmitter");
    if (!leafEmitter) return;
    leafEmitter->PlaySingle({.emissionRate = static_cast<float>(emissionRate),
                             .position = spriteRenderer ? spriteRenderer->Object().Position() : Position(),
                             .playTime = 5,
                             .followTransform = spriteRenderer ? spriteRenderer->Object() : Object()});
}

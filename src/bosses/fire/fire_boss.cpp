/*
 * Builds the fire boss and gives her the behaviour outside her attacks: entrance, idling,
 * readiness, death and exit. InitComponents gathers the hair emitters and makes the wings, and
 * InitFSM registers the states by name, her skills among them, before it may start the intro. The
 * states act through their parent, sharing PlaySpawnEffects for coming and going and PlayWings for
 * the flair. Once a frame, after the base's update, the hair emitters are placed anew from the
 * hair sprite's position and hairOffsetMode.
 */
#include "bosses/fire/fire_boss.h"

#include "attacks/attack_tools.h"
#include "attacks/thrown/thrown_item.h"
#include "bosses/boss.h"
#include "bosses/boss_states.h"
#include "bosses/fire/fire_boss_skills.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/follow_transform.h"
#include "core/skills/skill_levels.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/sorting.h"
#include "game/camera/camera_shake.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/run_counters.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"

// The levels of the skill rows that the boss's states read.
namespace {
SKILL_LEVELS(HeelDropLevel, drop, waveEnd);
READS_SKILL_LEVELS("FireBossHeelDrop", HeelDropLevel);
SKILL_LEVELS(FireComboLevel, firstKick, secondKick, lastKick);
READS_SKILL_LEVELS("FireBossFireCombo", FireComboLevel);
SKILL_LEVELS(VacuumExplosionLevel, pull, blast);
READS_SKILL_LEVELS("FireBossVacuumExplosion", VacuumExplosionLevel);
}  // namespace

REGISTER_COMPONENT(FireBoss);

// She bursts out of the floor and limbers up.
class FireBoss::FireBossIntroState : public State<FireBoss, BossIntroState> {
public:
    using State::State;

    void OnEnter() override {
        BossIntroState::OnEnter();
        warmUp = StartRoutine(WarmUp());
    }
    // Stops the routine with the state, or its exercises would go on playing over the animations
    // of the next one.
    void OnExit() override {
        BossIntroState::OnExit();
        warmUp.Stop();
    }

private:
    static constexpr float revealDelay = 0.2f, idleDelay = 0.75f;

    Routine WarmUp() {
        const Ref<Animator> anim = parent->anim;
        // Hidden comes before the effects, so she is out of sight for the first 0.2 seconds while
        // the burst covers the spot.
        anim->Play("Hidden", 0);
        PlaySpawnEffects(parent->Position());
        co_await Seconds(revealDelay);
        anim->Play("IdleDown", 0);
        // In a boss rush the intro's routine ends here, with her standing idle and no exercises.
        if (RunCounters::IsBossRush()) co_return;
        co_await Seconds(idleDelay);
        // Each exercise plays to its end before the next begins; the first starts about 0.2 + 0.75
        // = 0.95 seconds after entry.
        for (const char* exercise : {"StretchLeft", "StretchRight", "Squat"}) {
            anim->Play(exercise, 0);
            while (!AnimPlayed(anim)) co_await NextFrame();
        }
        anim->Play("IdleDown", 0);
    }

    RoutineHandle warmUp;
};

// She stamps, and is gone.
class FireBoss::FireBossOutroState : public State<FireBoss> {
public:
    using State::State;

    void OnEnter() override { stompTimer.Begin(stompTime); }
    void Update() override {
        // The clip is set to its start for the first 0.75 * 0.4 = 0.3 seconds and to its end for
        // the last 0.1, so the stamp falls in one sudden step.
        if (stompTimer.Running()) return parent->anim->Play("Stomp", stompTimer.Share() < 0.75f ? 0.0f : 1.0f);
        // She exists for another hideDelay after this, and Update may run again in that time; the
        // flag keeps the burst and the removal to one.
        if (std::exchange(run->stompPlayed, true)) return;
        PlaySpawnEffects(parent->Position());
        parent->DestroyObject(hideDelay);
    }

private:
    static constexpr float hideDelay = 0.2f, stompTime = 0.4f;

    StateTimer stompTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool stompPlayed = false;
    };
    Fresh<Run> run{*this};
};

// She shows off, never the same way twice running.
class FireBoss::FireBossIdleState : public State<FireBoss, BossIdleState> {
public:
    using State::State;

    void OnEnter() override {
        BossIdleState::OnEnter();
        Flex();
    }
    void Update() override {
        BossIdleState::Update();
        // The base's Update may already have changed the state, and a flex would then play over
        // the new state's animation.
        if (IsCurrent() && AnimPlayed(parent->anim)) Flex();
    }
    void OnExit() override {
        // Emptied as it is stopped, so no grunt sounds on into the next state.
        if (const Ref<AudioSource> grunt = std::exchange(flexAudio, nullptr)) grunt->Stop();
    }

private:
    static constexpr std::array<std::string_view, 3> animNames{"Squat", "StretchRight", "StretchLeft"};

    void Flex() {
        // The upper bound is exclusive, so the step is 1 or 2 and, modulo 3, cannot lead back to
        // the same clip: from 2 it goes to 0 or 1. The index outlives the state's exit, so the
        // rule also holds from one idle to the next.
        animIndex = (animIndex + Random::Looks().Range(1, 3)) % 3;
        // The two stretches carry a side in their names and turn her to it; the squat at index 0
        // keeps her facing.
        if (animIndex > 0) parent->SetDirectionByStateName(animNames[animIndex]);
        PlayDirectional(parent->anim, animNames[animIndex]);
        flexAudio = Sounds::PlayAudio(Random::Looks().Range(0, 2) == 0 ? "FireBossFlex0" : "FireBossFlex1");
    }

    int animIndex = 0;
    Ref<AudioSource> flexAudio;
};

class FireBoss::FireBossReadyState : public State<FireBoss, BossReadyState> {
public:
    using State::State;

protected:
    void PlayFlair() override {
        BossReadyState::PlayFlair();
        parent->PlayWings("Open");
        PlaySound("MageFireballRelease");
    }
    // Hides the wings that PlayFlair opened.
    void PlayEndFlair() override { parent->PlayWings("Hidden"); }
};

class FireBoss::FireBossDeadState : public BossDeadState {
public:
    using BossDeadState::BossDeadState;

    void OnEnter() override {
        BossDeadState::OnEnter();
        AchievementManager::UnlockAchievement(Achievement::DefeatFireBoss);
    }
};

void FireBoss::PlaySpawnEffects(Vec2 position) {
    EmitEffect("FloorFlameBurstEffect", {30, position});
    EmitDustCircle(70, 0.5f, position);
    Sounds::PlayAudioWithDistance("FireBlast", position);
    ShakeCamera();
}

void FireBoss::Bind(Fields& f) {
    Boss::Bind(f);
    f("hairOffsetMode", hairOffsetMode);
}

// The name and the four facing directions are set before Boss::Awake, so they are in place when it
// runs.
void FireBoss::Awake() {
    bossDisplayName = TextManager::GetUIText("enemyName-bossFire");
    animFacingDirections = 4;
    Boss::Awake();
}

void FireBoss::InitComponents() {
    Boss::InitComponents();
    throwScript = Get<ThrownItem>();
    throwScript->layerMask = ChaosCollisions::layerAll;
    // UpdateHairPosition uses these three without a null check, so her template must contain these
    // paths.
    hairSpriteTrans = Find("EnemySprite/HairSprite");
    hairEffectTrans = Find("FireHairEmitter");
    hairSideEffectTrans = Find("FireSideHairEmitter");
    // Gathered once here, so the update of each frame need not search the children.
    hairEffectSorters = hairEffectTrans->GetAllInChildren<SortParticleLayer>();
    // The wings belong to bossObjects and are not her child, so they need followTransform to stay
    // with her, 1.625 above her position.
    fireWings = Spawning::MakeCopy<FireWings>(FireWings::Template(), bossObjects, Position());
    fireWings->followTrans->followTransform = Object();
    fireWings->followTrans->followOffset = Vec2(0, 1.625f);
}

void FireBoss::InitAudio() {
    Boss::InitAudio();
    minPitch = 1;
    maxPitch = 1.05f;
    hurtAudioIDs = {"FireBossHurt0", "FireBossHurt1", "FireBossHurt2"};
}

void FireBoss::InitFSM() {
    AddState<FireBossIntroState>("Intro");
    AddState<FireBossOutroState>("Outro");
    AddState<FireBossIdleState>("Idle");
    AddState<FireBossDeadState>("Dead");
    bossReadyState = AddState<FireBossReadyState>("Ready");
    bossHurtState = AddState<BossHurtState>("Hurt");
    bossUltimateState = AddState<FireBossHeelDropState>("FireBossHeelDrop");
    AddState<FireBossDragonLineState>("FireBossDragonLine");
    AddState<FireBossFireComboState>("FireBossFireCombo");
    AddState<FireBossFireBarrageState>("FireBossFireBarrage");
    AddState<FireBossFlareFadeState>("FireBossFlareFade");
    AddState<FireBossVacuumExplosionState>("FireBossVacuumExplosion");
    AddState<FireBossFireDashState>("FireBossFireDash");
    // Comes last, since the intro has to be registered before it can be entered.
    if (transitionToIntro) fsm->ChangeState("Intro");
}

void FireBoss::Start() {
    throwScript->useLineCastPosition = true;
    Boss::Start();
    stageCenter = myOrigin;
}

void FireBoss::Update() {
    Boss::Update();
    // After the base's update, so the emitters take the hair's position as that update leaves it.
    UpdateHairPosition();
}

void FireBoss::PlayWings(std::string_view clip) const {
    if (fireWings) fireWings->anim->Play(clip, 0);
}

void FireBoss::UpdateHairPosition() {
    using enum HairMode;
    // The mode is stored as a float, so it is rounded to the nearest whole number before it
    // becomes a HairMode.
    const auto mode = static_cast<HairMode>(Math::RoundToInt(hairOffsetMode));
    const Vec2 crown = hairSpriteTrans->Position();
    hairEffectTrans->SetPosition(crown + Vec2(0, 0.25f));
    hairSideEffectTrans->SetPosition(crown + Vec2(0, 0.25f));
    // Set in every mode, so the offset for Behind does not linger after the mode changes.
    for (const Ref<SortParticleLayer>& sorter : hairEffectSorters)
        sorter->yValueOffset = mode == Behind ? -1.75f : 0.0f;
    if (mode == StreamingBack || mode == StreamingForward) {
        const float side = mode == StreamingForward ? 1.0f : -1.0f;
        // Multiplying by the x scale mirrors the offset with her: streaming forward gives 0.25 at
        // scale 1 and -0.25 at scale -1.
        hairSideEffectTrans->SetPosition(crown + Vec2(0.25f * side * Object().LocalScale().x, 0.5f));
        hairSideEffectTrans->SetLocalAngle(-100 * side);
    }
    // Exactly one of the two emitters is active after this: the upright one for Behind and
    // Upright, the side one otherwise.
    const bool upright = mode == Behind || mode == Upright;
    hairEffectTrans->SetActive(upright);
    hairSideEffectTrans->SetActive(!upright);
}

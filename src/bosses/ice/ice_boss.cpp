/*
 * Sets up the ice boss and drives her body and her wheel through every state that is not a skill.
 * InitComponents looks up the wheel, its animator and its centre sprite, InitFSM registers all her
 * states, and those defined here reach the wheel through the parent they share. Most steps are
 * paced by asking whether a clip has played, or by a timer, and guarded by flags in a Fresh<Run>,
 * so that a step which must happen once does not repeat as Update is called again. The overrides
 * here call the base version first wherever they add to it.
 */
#include "bosses/ice/ice_boss.h"

#include "bosses/boss.h"
#include "bosses/boss_states.h"
#include "bosses/ice/ice_boss_skills.h"
#include "core/animation/animation_tools.h"
#include "core/entity/entity_states.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/run_counters.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"

REGISTER_COMPONENT(IceBoss);

// She rises out of the ice, and laughs.
class IceBoss::IceBossIntroState : public State<IceBoss, BossIntroState> {
public:
    using State::State;

    void OnEnter() override {
        BossIntroState::OnEnter();
        const Vec2 at = parent->Position();
        // The four bursts stand at the corners of a diamond one unit wide and one tall, its lowest
        // corner at her position.
        for (const Vec2 offset : {Vec2(0, 0), Vec2(-0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, 1)})
            EmitEffect("IceFloorBurst", {.particleCount = 30, .position = at + offset, .delayTime = 0.8f});
        parent->anim->Play("Intro", 0);
        parent->PlayWheel("Fold");
        delayTimer.Begin(1.5f);
    }
    void Update() override {
        // Two waits share one timer: 1.5 before the laugh, then 1.83 while it lasts, so she
        // settles into Idle after 3.33 in all. In a boss rush none of this runs, and introFinished
        // stays false.
        if (RunCounters::IsBossRush() || run->introFinished || delayTimer.Running()) return;
        // std::exchange gives back the old value as it sets the new one, so this branch is taken
        // once. Its return keeps the lines below from ending the intro before the second wait has
        // run.
        if (!std::exchange(run->laughPlayed, true)) {
            Sounds::PlayAudio("IceBossLaugh");
            delayTimer.Begin(1.83f);
            parent->anim->Play("Laugh", 0);
            parent->PlayWheel("Open");
            return;
        }
        run->introFinished = true;
        parent->anim->Play("Idle", 0);
        parent->PlayWheel("Idle");
    }

private:
    StateTimer delayTimer{*this};
    struct Run {
        bool laughPlayed = false;
        bool introFinished = false;
    };
    Fresh<Run> run{*this};
};

// She freezes into a shell of ice, and breaks out of it as she goes.
class IceBoss::IceBossOutroState : public State<IceBoss> {
public:
    using State::State;

    void OnEnter() override {
        parent->anim->Play("Fortify", 0);
        parent->PlayWheel("Hide");
    }
    void Update() override {
        // The first Update passes without a look at the animator, so AnimPlayed is first asked
        // about Fortify on the second.
        if (std::exchange(run->firstFrame, false)) return;
        if (!run->fortified) {
            if (!AnimPlayed(parent->anim)) return;
            run->fortified = true;
            pauseTimer.Begin(fortifyPause);
        } else if (!run->outroFinished) {
            // The finished shell holds for 0.35 before it breaks. The Outro clip and the burst
            // start in the same step, and her object is destroyed once that clip has played.
            if (pauseTimer.Running()) return;
            run->outroFinished = true;
            parent->anim->Play("Outro", 0);
            parent->Unfortify();
        } else if (AnimPlayed(parent->anim) && !std::exchange(run->destroyed, true)) {
            parent->DestroyObject();
        }
    }

private:
    static constexpr float fortifyPause = 0.35f;

    StateTimer pauseTimer{*this};
    struct Run {
        bool firstFrame = true;
        bool fortified = false;
        bool outroFinished = false;
        bool destroyed = false;
    };
    Fresh<Run> run{*this};
};

// She laughs at them, her wheel folded: their opening.
class IceBoss::IceBossIdleState : public State<IceBoss, BossIdleState> {
public:
    using State::State;

    void OnEnter() override {
        BossIdleState::OnEnter();
        // Played after the base's OnEnter, so that the laugh is the last clip asked for.
        parent->anim->Play("Laugh", 0);
        parent->PlayWheel("Fold");
    }
};

// A snowflake forms on her wheel, rises and shatters: the sign of a pattern to come.
class IceBoss::IceBossReadyState : public State<IceBoss, BossReadyState> {
public:
    IceBossReadyState(std::string stateName, FSM* parentFSM, IceBoss* owner)
        : State(std::move(stateName), parentFSM, owner) {
        idleNormalizedTime = 1;  // She holds her pose to the end.
    }

    void OnEnter() override {
        BossReadyState::OnEnter();
        // Update leaves this sprite on OverlayDoodad, so a new flake has to start by putting it
        // back on Actor.
        if (parent->iceWheelCenterSprite) parent->iceWheelCenterSprite->SetSortingLayer("Actor");
        parent->PlayWheel("SnowFlakeForm");
        PlaySound("StandardSpin");
        Sounds::PlayAudioWithDistance("IceForm", parent->Position(), nullptr, Sounds::standardMaxDistance, -1,
                                      Sounds::StandardPitchRange());
    }
    void Update() override {
        BossReadyState::Update();
        // The base Update may already have moved her to another state, and then the flake must be
        // left alone.
        if (!IsCurrent() || !parent->iceWheelAnim) return;
        // From 0.66 of the wheel's clip the flake is drawn on the overlay layer, and at 0.9 it
        // shatters, once. Later updates fall through to the second branch, which sets the same
        // layer again.
        if (!run->shattered && AnimPlayed(parent->iceWheelAnim, 0.9f)) {
            run->shattered = true;
            Shatter();
        } else if (AnimPlayed(parent->iceWheelAnim, 0.66f) && parent->iceWheelCenterSprite) {
            parent->iceWheelCenterSprite->SetSortingLayer("OverlayDoodad");
        }
    }

protected:
    void PlayFlair() override {
        BossReadyState::PlayFlair();
        parent->PlayWheel("SnowFlakeRise");
        parent->FortifyStatus(0);
    }

private:
    void Shatter() const {
        // The flake hangs 3.25 above the wheel's own position, with a burst of 40 particles one
        // unit out on four sides of it, 160 in all.
        const Vec2 flake = parent->iceWheelTrans->Position() + Vec2(0, 3.25f);
        for (const Vec2 offset : {Vec2(0, 1), Vec2(0, -1), Vec2(-1, 0), Vec2(1, 0)})
            EmitEffect("IcicleBreakEffect", {.particleCount = 40, .position = flake + offset});
        Sounds::PlayAudioWithDistance("IceSolidify", parent->Position(), nullptr, Sounds::standardMaxDistance, -1,
                                      Sounds::StandardPitchRange());
    }

    struct Run {
        bool shattered = false;
    };
    Fresh<Run> run{*this};
};

// Staggered, she draws shards of ice about her wheel, and opens it again as she recovers.
class IceBoss::IceBossHurtState : public State<IceBoss, BossHurtState> {
public:
    using State::State;

    void OnEnter() override {
        BossHurtState::OnEnter();
        if (parent->iceWheelAnim) parent->iceWheelAnim->Play("IceShardPrep");
    }
    void Update() override {
        BossHurtState::Update();
        // Read after the base Update, so a recovery that it has just marked opens the wheel in the
        // same step.
        if (stagger->exitHurtState) parent->PlayWheel("Open");
    }
};

// Her wheel sinks a little as she falls.
class IceBoss::IceBossDeadState : public State<IceBoss, BossDeadState> {
public:
    using State::State;

    void OnEnter() override {
        BossDeadState::OnEnter();
        AchievementManager::UnlockAchievement(Achievement::DefeatIceBoss);
        // The flag pairs this drop with the rise in OnExit: a second entry without an exit does
        // not sink the wheel by another 0.25, and an exit without a drop does not lift it.
        if (!std::exchange(lowered, true) && parent->iceWheelTrans)
            parent->iceWheelTrans->Translate({0, -iceWheelOffset});
    }
    void OnExit() override {
        BossDeadState::OnExit();
        if (std::exchange(lowered, false) && parent->iceWheelTrans)
            parent->iceWheelTrans->Translate({0, iceWheelOffset});
    }

private:
    static constexpr float iceWheelOffset = 0.25f;

    // Kept out of a Fresh<Run>, as it records where the wheel really is and has to hold until
    // OnExit has raised it.
    bool lowered = false;
};

void IceBoss::Awake() {
    // Both values are set ahead of Boss::Awake, so they are in place for whatever the base does
    // there.
    bossDisplayName = TextManager::GetUIText("enemyName-bossIce");
    animFacingDirections = 4;
    Boss::Awake();
}

void IceBoss::InitComponents() {
    Boss::InitComponents();
    // Her clips draw her on a sprite of her own.
    if (const auto body = Find<SpriteRenderer>("IceBossSprite")) spriteRenderer = body;
    // A child that is not found leaves its reference null, which is why the states test the wheel,
    // its sprite and the arm before using them.
    iceWheelTrans = Find("IceWheel");
    iceWheelAnim = iceWheelTrans ? iceWheelTrans->Get<Animator>() : nullptr;
    iceWheelCenterSprite = Find<SpriteRenderer>("IceWheel/Center");
    pointArmTrans = Find("PointArm");
}

void IceBoss::InitAudio() {
    Boss::InitAudio();
    minPitch = 0.9f;
    maxPitch = 1;
    hurtAudioIDs = {"IceBossHurt0", "IceBossHurt1"};
}

void IceBoss::InitFSM() {
    AddState<IceBossIntroState>("Intro");
    AddState<IceBossOutroState>("Outro");
    AddState<IceBossIdleState>("Idle");
    AddState<IceBossDeadState>("Dead");
    bossReadyState = AddState<IceBossReadyState>("Ready");
    bossHurtState = AddState<IceBossHurtState>("Hurt");
    // Held in a local of its own type because it fills two places: barrageState as a common skill
    // and bossUltimateState as her ultimate. Both are the same state object, which tells the uses
    // apart by isUltimate.
    const Ref<IceBossWaterBarrageState> barrage = AddState<IceBossWaterBarrageState>("IceBossWaterBarrage");
    barrageState = barrage;
    swordState = AddState<IceBossIceSwordState>("IceBossIceSword");
    lanceState = AddState<IceBossIceLanceState>("IceBossIceLance");
    bombState = AddState<IceBossWaterBombState>("IceBossWaterBomb");
    blizzardState = AddState<IceBossBlizzardState>("IceBossBlizzard");
    beamState = AddState<IceBossAquaBeamState>("IceBossAquaBeam");
    dashState = AddState<IceBossIceDashState>("IceBossIceDash");
    bossUltimateState = barrage;
    // This comes last, as Intro has to be registered before it can be entered by name.
    if (transitionToIntro) fsm->ChangeState("Intro");
}

void IceBoss::Start() {
    Boss::Start();
    // The blizzard lays its path through this point, so it must be the middle of the arena.
    stageCenter = myOrigin;
}

void IceBoss::ExitIntro() {
    anim->Play("Cast", 0.6f);
    Sounds::PlayAudio("SlashIntro");
}

void IceBoss::FortifyStatus(int status) {
    // Without health the call does nothing.
    if (health) SetInvulnerable(status == 1);
}

void IceBoss::Unfortify() {
    const Vec2 at = Position();
    // Three bursts climb her body at heights 0, 2 and 3.5, thinning from 20 particles to 15 and
    // 12.
    EmitEffect("IcicleBreakEffect", {.particleCount = 20, .position = at, .overrides = unfortifyEffectOverrides});
    EmitEffect("IcicleBreakEffect",
               {.particleCount = 15, .position = at + Vec2(0, 2), .overrides = unfortifyEffectOverrides});
    EmitEffect("IcicleBreakEffect",
               {.particleCount = 12, .position = at + Vec2(0, 3.5f), .overrides = unfortifyEffectOverrides});
    Sounds::PlayAudioWithDistance("Shatter", HurtBoxPosition(), nullptr, Sounds::standardMaxDistance, 0.5f);
}

void IceBoss::PlayWheel(std::string_view clip) const {
    // The start time of 0 replays a clip that is already showing. Callers need not check for the
    // animator, as the call is dropped without one.
    if (iceWheelAnim) iceWheelAnim->Play(clip, 0);
}

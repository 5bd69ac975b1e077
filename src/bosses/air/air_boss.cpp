/*
 * Sets up the air boss and runs the scripted parts of his fight: his entrance, exit, taunting
 * pause and the sign before each pattern. InitFSM adds these states and the skill states to one
 * state machine by name. The scripted states move forward through one-way flags in their Run
 * structs, each waiting on a timer or on the progress of a clip. They share the ball of wind,
 * which InitComponents makes hidden and ToggleAirBall shows or puts away, and the ready effect,
 * which Start makes. The bird trigger at the end stands apart from the boss.
 */
#include "bosses/air/air_boss.h"

#include "attacks/attack_tools.h"
#include "attacks/target_line.h"
#include "bosses/air/air_boss_skills.h"
#include "bosses/boss.h"
#include "bosses/boss_states.h"
#include "core/animation/animation_tools.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/follow_transform.h"
#include "core/skills/skill_levels.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/run_counters.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"

const ::Template* AirBoss::ReadyEffectTemplate() { return ::Template::Find("Effects/Air/AirBossReadyEffect"); }
const ::Template* AirBoss::SpawnEffectTemplate() { return ::Template::Find("Effects/Air/AirBossSpawnEffect"); }
const ::Template* AirBoss::AirBallTemplate() { return ::Template::Find("Effects/Air/AirBossBall"); }

// The levels of the skill rows that the boss's states and what they make read.
namespace {
SKILL_LEVELS(AirRailLevel, heavyShot, volley);
READS_SKILL_LEVELS("AirBossAirRail", AirRailLevel);
SKILL_LEVELS(GaleBlastLevel, arrow, lastGrind);
READS_SKILL_LEVELS("AirBossGaleBlast", GaleBlastLevel);
SKILL_LEVELS(TornadoLevel, spin, lastSpin);
READS_SKILL_LEVELS("AirBossTornadoDash", TornadoLevel);
SKILL_LEVELS(VortexLevel, pull, lastSpin);
READS_SKILL_LEVELS("AirBossVortex", VortexLevel);
SKILL_LEVELS(WindArrowBallLevel, ball, arrow, ring);
READS_SKILL_LEVELS("AirBossWindArrowBall", WindArrowBallLevel);
}  // namespace

REGISTER_COMPONENT(AirBoss);
REGISTER_COMPONENT(AirBossBirdTrigger);

// He drops out of a gust spinning, lands, laughs and tosses his ball of wind from hand to hand.
class AirBoss::AirBossIntroState : public State<AirBoss, BossIntroState> {
public:
    using State::State;

    // The gust plays first, while he stays on the Hidden clip until revealTimer has run its 0.27
    // seconds.
    void OnEnter() override {
        BossIntroState::OnEnter();
        parent->anim->Play("Hidden", 0);
        PlaySpawnEffects(parent->Position());
        revealTimer.Begin(RevealDelay);
        Sounds::PlayAudioWithDistance("Woosh", parent->Position());
    }
    // Each branch tests the flag that its own step sets, so the steps run in the order written, at
    // most one to a call, and a step that still waits holds back those after it.
    void Update() override {
        BossIntroState::Update();
        const Ref<Animator> anim = parent->anim;
        const Vec2 at = parent->Position();
        if (!run->bossRevealed) {
            if (revealTimer.Running()) return;
            anim->Play("Spin", 0);
            spinTimer.Begin(SpinDuration);
            run->bossRevealed = true;
            EmitDustCircle(40, 0.5f, at);
            EmitEffect("WindBurstEffect", {6, at + Vec2(0, 1)});
            Sounds::PlayAt("TornadoEnd", at);
        } else if (!run->spinFinished) {
            if (spinTimer.Running()) return;
            run->spinFinished = true;
            anim->Play("SpinEnd", 0);
        } else if (RunCounters::IsBossRush()) {
            // The flags after spinFinished then stay false, so in a boss rush he neither laughs
            // nor brings out the ball.
            return;  // He holds his landing until the room moves him on.
        } else if (!run->spinEndFinished) {
            if (!AnimPlayed(anim, 1.25f)) return;
            run->spinEndFinished = true;
            anim->Play("Taunt", 0);
            Sounds::PlayAudio("AirBossLaugh");
            idleTimer.Begin(idleDelay);
        } else if (!run->idlePausePlayed) {
            if (idleTimer.Running()) return;
            // The second taunt runs faster than the first. Speed returns to 1 when TauntEnd
            // starts, and OnExit resets it too in case the state is left before that.
            anim->SetSpeed(1.25f);
            anim->Play("Taunt", 0);
            parent->ToggleAirBall(true);
            run->idlePausePlayed = true;
        } else if (!run->tauntPlayed) {
            if (!AnimPlayed(anim, 1.25f)) return;
            anim->SetSpeed(1);
            anim->Play("TauntEnd", 0);
            run->tauntPlayed = true;
        } else if (!run->tauntEndPlayed) {
            // The ball goes first. Once it is hidden this test fails, and the branch below can
            // wait for the later mark. A boss without a ball goes straight to that wait.
            if (parent->AirBallShown() && AnimPlayed(anim, 0.5f)) {
                parent->ToggleAirBall(false);
            } else if (AnimPlayed(anim, 2)) {
                anim->Play("Idle", 0);
                run->tauntEndPlayed = true;
            }
        }
    }
    void OnExit() override {
        BossIntroState::OnExit();
        parent->anim->SetSpeed(1);
        // The ball can only still be out if the intro was cut short, as the last step is reached
        // after it has been put away.
        if (!run->tauntEndPlayed) parent->ToggleAirBall(false);
    }

private:
    static constexpr float RevealDelay = 0.27f, SpinDuration = 0.25f, idleDelay = 0.5f;

    StateTimer revealTimer{*this}, idleTimer{*this}, spinTimer{*this};
    struct Run {
        bool bossRevealed = false;
        bool spinFinished = false;
        bool spinEndFinished = false;
        bool idlePausePlayed = false;
        bool tauntPlayed = false;
        bool tauntEndPlayed = false;
    };
    Fresh<Run> run{*this};
};

// He rises into a gust and is gone with it.
class AirBoss::AirBossOutroState : public State<AirBoss> {
public:
    using State::State;

    void OnEnter() override { parent->anim->Play("Ready", 0); }
    void Update() override {
        // std::exchange returns the old value, so the first Update only sets the flag. The
        // progress of the Ready clip is first read on the second one.
        if (!std::exchange(run->frameSkipped, true)) return;
        if (!run->effectPlayed) {
            if (!AnimPlayed(parent->anim, 0.25f)) return;
            PlaySpawnEffects(parent->Position());
            run->effectPlayed = true;
        } else if (AnimPlayed(parent->anim, 0.85f) && !std::exchange(run->destroyed, true)) {
            parent->DestroyObject();
        }
    }

private:
    struct Run {
        bool frameSkipped = false;
        bool effectPlayed = false;
        bool destroyed = false;
    };
    Fresh<Run> run{*this};
};

// He taunts the players with his ball of wind: their opening.
class AirBoss::AirBossIdleState : public State<AirBoss, BossIdleState> {
public:
    using State::State;

    void OnEnter() override {
        BossIdleState::OnEnter();
        parent->anim->SetSpeed(1.5f);
        parent->anim->Play("Taunt", 0);
        parent->ToggleAirBall(true);
    }
    void Update() override {
        BossIdleState::Update();
        // The base update may already have moved on to another state, whose clip and speed the
        // lines below would then overwrite.
        if (!IsCurrent()) return;
        if (!run->endAnimPlayed) {
            // The closing clip starts when the share reaches 0.7, which leaves the rest of the
            // pause for it and for putting the ball away.
            if (IdleShare() < 0.7f) return;
            parent->anim->SetSpeed(1);
            parent->anim->Play("TauntEnd", 0);
            run->endAnimPlayed = true;
        } else if (parent->AirBallShown() && AnimPlayed(parent->anim, 0.5f)) {
            parent->ToggleAirBall(false);
        }
    }
    // An idle that ends before the closing clip is still at speed 1.5 with the ball in his hand.
    // Both are undone here, and the toggle does nothing if the ball has gone already.
    void OnExit() override {
        parent->anim->SetSpeed(1);
        parent->ToggleAirBall(false);
    }

private:
    struct Run {
        bool endAnimPlayed = false;
    };
    Fresh<Run> run{*this};
};

// A gust gathers round him and bursts: the sign of a pattern to come.
class AirBoss::AirBossReadyState : public State<AirBoss, BossReadyState> {
public:
    AirBossReadyState(std::string stateName, FSM* parentFSM, AirBoss* owner)
        : State(std::move(stateName), parentFSM, owner) {
        idleNormalizedTime = 0.8f;
    }

    void OnEnter() override {
        BossReadyState::OnEnter();
        // The effect is null if Start could not make its copy or the copy has no Animator. The
        // state then runs without it.
        if (const Ref<Animator> effect = parent->readyEffect) {
            effect->Object().SetPosition(parent->Position());
            effect->Play("Charge", 0);
        }
        // Windup and exit are given the same length, one standard exit time each, so gathering and
        // bursting are the two equal halves of the state.
        const float half = StdExitTime();
        WindUpFor(half);
        exitTime = half;
        Sounds::PlayAt("AirWindup", parent->Position(), 0.85f);
    }
    // Left empty so that the base class's own windup step does not run in its place.
    void WindupUpdate() override {}

protected:
    void PlayFlair() override {
        BossReadyState::PlayFlair();
        if (parent->readyEffect) parent->readyEffect->Play("Burst", 0);
        parent->anim->Play("ReadyCast", 0);
        Sounds::PlayAt("Woosh", parent->Position(), 0.8f);
    }
};

void AirBoss::PlaySpawnEffects(Vec2 position, SceneObject* /*parentTransform*/) {
    // The copy has no parent, so it does not hang on the boss, whom the outro destroys soon after
    // calling this.
    if (const auto effect = Spawning::MakeCopy<Animator>(SpawnEffectTemplate(), nullptr, position))
        effect->Play("SpawnFull", 0);
    EmitDustCircle(40, 0.5f, position);
    Sounds::PlayAudioWithDistance("Woosh", position);
}

void AirBoss::Awake() {
    disablePreventFallCollider = true;  // He rides the wind over the pits.
    bossDisplayName = TextManager::GetUIText("enemyName-bossAir");
    animFacingDirections = 4;
    // Called last, so that the values above are in place while the base class sets itself up.
    Boss::Awake();
}

void AirBoss::InitComponents() {
    Boss::InitComponents();
    // His clips draw him on a sprite of his own.
    if (const auto body = Find<SpriteRenderer>("AirBossSprite")) spriteRenderer = body;
    ballPosTrans = Find("BallPosition");
    const auto ball = Spawning::MakeCopy(AirBallTemplate(), bossObjects, stageCenter);
    // Each early return leaves a reference null, which AirBallShown reads as no ball shown and
    // ToggleAirBall as nothing to do.
    if (!ball) return;
    airBallAnim = ball->Get<Animator>();
    airBallFollow = ball->Get<FollowTransform>();
    if (!airBallFollow) return;
    airBallFollow->followTransform = ballPosTrans;
    // The follower's enabled flag is the record of whether the ball is shown. It has to start off,
    // or the first ToggleAirBall(true) would take the ball for shown and return.
    airBallFollow->SetEnabled(false);
}

void AirBoss::InitAudio() {
    Boss::InitAudio();
    hurtAudioIDs = {"AirBossHurt0", "AirBossHurt1"};
}

void AirBoss::InitFSM() {
    AddState<AirBossIntroState>("Intro");
    AddState<AirBossOutroState>("Outro");
    AddState<AirBossIdleState>("Idle");
    bossReadyState = AddState<AirBossReadyState>("Ready");
    bossHurtState = AddState<BossHurtState>("Hurt");
    AddState<BossDeadState>("Dead");
    // The reference keeps its full type because one state object serves twice, as the plain rail
    // skill and as the ultimate. The state tells the two apart by isUltimate.
    const Ref<AirBossAirRailState> rail = AddState<AirBossAirRailState>("AirBossAirRail");
    railState = rail;
    galeState = AddState<AirBossGaleBlastState>("AirBossGaleBlast");
    twisterState = AddState<AirBossTwisterSlideState>("AirBossTwisterSlide");
    tornadoState = AddState<AirBossTornadoDashState>("AirBossTornadoDash");
    vortexState = AddState<AirBossVortexState>("AirBossVortex");
    pressureState = AddState<AirBossPressureWaveState>("AirBossPressureWave");
    starState = AddState<AirBossWindArrowBallState>("AirBossWindArrowBall");
    bossUltimateState = rail;
    // Comes after all the AddState calls, since a state has to be there before it can be entered.
    if (transitionToIntro) fsm->ChangeState("Intro");
}

// His arena's middle lies 3 units below where he appears.
void AirBoss::Start() {
    Boss::Start();
    // An origin of (10, 8) gives a middle of (10, 5). It is set after the base start, which
    // therefore cannot overwrite it, and before the two copies below, which are placed there.
    stageCenter = myOrigin - Vec2(0, 3);
    if (const auto effect = Spawning::MakeCopy(ReadyEffectTemplate(), bossObjects, stageCenter))
        readyEffect = effect->Get<Animator>();
    targetLine = Spawning::MakeCopy<TargetLine>(TargetLine::Template(), bossObjects, stageCenter);
    // The plain air rail shows the line at each lock-on and hides it again at the shot.
    if (targetLine) targetLine->IsVisible(false);
}

bool AirBoss::AirBallShown() const { return airBallFollow && airBallFollow->Enabled(); }

void AirBoss::ToggleAirBall(bool spawning) {
    // Asking for what is already so returns before any sound or burst, so states can put the ball
    // away on exit without checking whether it is out.
    if (!airBallAnim || !airBallFollow || airBallFollow->Enabled() == spawning) return;
    Sounds::PlayAt("FlameLight", Position());
    if (spawning) {
        airBallAnim->Play("Form", 0);
        airBallFollow->SetEnabled(true);
        return;
    }
    airBallAnim->Play("Hidden", 0);
    airBallFollow->SetEnabled(false);
    // With no hand position found, the bursts fall at the boss's own position.
    const Vec2 anchor = ballPosTrans ? ballPosTrans->Position() : Position();
    EmitEffect("SpinningAirBurst", {1, anchor - Vec2(0, 0.33f)});
    EmitEffect("SpinningCircleBurst", {1, anchor});
    EmitEffect("WindBallSmallEffect", {4, anchor, ParticleEffectOverrides::StartSpeed5});
}

void AirBossBirdTrigger::Bind(Fields& f) { f("birdEmitter", birdEmitter); }

// Only a player's feet set the birds off, and only once.
void AirBossBirdTrigger::OnTriggerEnter(Collider& other) {
    if (triggered) return;
    const SceneObject& object = other.Object();
    if (object.Tag() != "Player") return;
    // Other colliders tagged as the player pass without using up the trigger.
    if (object.Name() != "AllyFloorContact" && object.Name() != "IgnoreFloorContact") return;
    // Set before the emitter is checked, so a trigger without an emitter is spent as well.
    triggered = true;
    if (birdEmitter) birdEmitter->Emit(flockSize);
}

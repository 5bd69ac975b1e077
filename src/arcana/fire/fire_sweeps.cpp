// The fire arcana whose flames stay in the caster's hands.

#include "areaeffects/beams/element_beams.h"
#include "areaeffects/fire/fire_blast.h"
#include "areaeffects/fire/flame_swirl.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "core/timers/timer_service.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// Drives three fire casts whose effects stay tied to the caster: sweeping beams, a cone of flame
// and turning lashes. Cast strength selects the values, a timed step places the effect objects,
// and later updates poll a StateTimer to see when the cast may move on. Meanwhile the effects
// follow the caster, either by being repositioned from here or through followTrans. A dash can end
// a cast early, so OnExit has to stop or release whatever is still attached. Progress that must
// last from one update to the next sits in a Run struct or in the timers.
class FSM;

// Two beams that cross and sweep apart. The ultimate is six single sweeps, and then a great pair.
class UseFireBeam : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseFireBeam";
    SKILL_LEVELS(Level, plain, empowered, ultimateSweep, ultimateLastPair);

    UseFireBeam(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.1f, 0.2f, 0.25f, 0.55f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override { return isUltimate ? parent->ForehandAnimStr() : parent->PBAoEAnimStr(); }

    void OnEnter() override {
        // ByCast chooses among this class's Sweep constants, not the Level names. The choice must
        // stand before a beam is made, because CreateFireBeam copies thickness and range from it.
        SetSweep(ByCast(plain, empowered, ultimate));
        animStartTime = isUltimate ? animExecTime : 0.1f;
        SkillState::OnEnter();
        ShakeCamera(0.25f);
    }

    void ExecuteSkill() override {
        // Repeated calls walk through phases: fire, keep the salvo going if this is the ultimate,
        // then hold. Once beamFired is set, no further beam can start in this cast.
        if (run->beamFired) {
            HoldPose();
        } else if (!isUltimate) {
            CreateBeamArc(true);
            CreateBeamArc(false);
            StartWaiting();
        } else if (!std::exchange(run->ultStarted, true)) {
            // The opening sweep is fired here, outside the ticks. Of the six ticks, five still
            // have intervals left and add a sweep, and the sixth brings the great pair, so 1 + 5 =
            // 6 single sweeps come first.
            ultTimer.BeginTicks(6, 0.15f, 0.15f);
            return CreateBeamArc(parent->forehandAnimPlayed);
        } else {
            KeepUpSalvo();
        }
        CancelToDash();
    }

    void OnExit() override {
        SkillState::OnExit();
        // The beam routines read this flag after every frame they wait, so a cast cut short takes
        // its beams down instead of letting them finish their arcs.
        run->beamStopped = true;
    }

private:
    struct Sweep {
        int level;
        float beamArcTime, beamThickness, beamRange;
        float reach;  // How far to the side it ends.
    };
    // Levels run from 1 to 4 in the order of the SKILL_LEVELS names. ByCast is not offered finale;
    // KeepUpSalvo switches to it for the last pair.
    static constexpr Sweep plain{1, 0.625f, 0.75f, 8, 0.25f}, empowered{2, 0.75f, 1, 10, 0.5f},
        ultimate{3, 1.125f, 0.75f, 16, 1}, finale{4, 1, 1.5f, 16, 1};

    void SetSweep(const Sweep& value) {
        sweep = value;
        SetSkillLevel(sweep.level);
    }

    Vec2 SweepEnd(bool side) const { return Geometry::GetPerpendicular(inputVector, side) * sweep.reach; }

    void StartWaiting() {
        run->beamFired = true;
        // The hold is shorter than the arc: a plain cast waits 0.75 * 0.625, about 0.47 seconds.
        // After the ultimate, sweep is already finale, so the wait is 0.75 * 1 = 0.75 seconds.
        delayTimer.Begin(0.75f * sweep.beamArcTime);
    }

    void HoldPose() {
        if (delayTimer.Done()) {
            SkillState::ExecuteSkill();
            // Beams that are still turning when the hold runs out are cut off here.
            run->beamStopped = true;
        } else if (AnimTime() >= 0.45f) {
            PlayAnim(parent->PBAoEAnimStr(), 0.3f);
        }
    }

    void KeepUpSalvo() {
        const StopwatchState state = ultTimer.Tick();
        if (state == StopwatchState::Done) StartWaiting();
        if (state != StopwatchState::Ready) return;
        if (TimerService::GetRemainingIntervals(ultTimer.Id()) > 0) {
            // The hand comes first, because the side of the sweep is then read from
            // forehandAnimPlayed.
            PlayAnim(parent->NextHandAnimStr(), 0.25f);
            return CreateBeamArc(parent->forehandAnimPlayed);
        }
        PlayAnim(parent->PBAoEAnimStr(), 0.25f);
        // Beams made from here on take the finale's values, while arcs in flight keep the timer
        // and beam they began with. The pair starts straight along the aim and opens to both
        // sides.
        SetSweep(finale);
        for (const bool side : {true, false}) StartRoutine(FireBeamArc(inputVector, SweepEnd(side), true));
    }

    void CreateBeamArc(bool side) {
        const Vec2 end = SweepEnd(side);
        // The start leans half the reach to the opposite side, so the beam passes over the aim
        // line. With an aim of (1, 0) and an end of (0, 1), the start is (1, -0.5), normalised to
        // about (0.89, -0.45). Opposite sides mirror this, which makes an ordinary cast's two
        // beams cross.
        StartRoutine(FireBeamArc((inputVector - end * 0.5f).Normalized(), end, false));
    }

    // Start and end are taken by value because the routine goes on after its caller has returned.
    // The Ref is tested again after every wait, as the beam may have gone in the meantime.
    Routine FireBeamArc(Vec2 start, Vec2 end, bool eased) {
        const Ref<FireBeam> beam = CreateFireBeam(parent->AttackOrigin() + start, start);
        const int timer = TimerService::Begin(sweep.beamArcTime);
        for (float progress = 0; beam && !run->beamStopped && progress < 1;) {
            progress = TimerService::GetTimePercentage(timer);
            // Cubing makes the finale linger near the aim and then open fast: at half its time it
            // has covered only 0.125 of the way. The result is not normalised, so the beam also
            // slides from one unit out to reach units out.
            const Vec2 direction = Lerp(start, end, eased ? progress * progress * progress : progress);
            beam->SetPosition(parent->AttackOrigin() + direction);
            beam->Object().SetAngle(Geometry::GetRotationAngle(direction));
            co_await NextFrame();
        }
        if (beam) beam->StopBeam();
    }

    Ref<FireBeam> CreateFireBeam(Vec2 position, Vec2 direction) const {
        const auto beam = Place<FireBeam>(position + direction * 0.5f, Geometry::GetRotationQuaternion(direction));
        SetAttackInfo(beam->attack);
        // Knockback keeps the starting direction for the whole sweep; FireBeamArc turns the beam
        // but leaves this alone.
        beam->attack->knockbackOverwriteVector = direction;
        beam->hitCount = 12;
        beam->hitInterval = 0.1f;
        beam->beamThickness = sweep.beamThickness;
        beam->maxRange = sweep.beamRange;
        return beam;
    }

    Sweep sweep = plain;
    StateTimer delayTimer{*this}, ultTimer{*this};
    struct Run {
        bool beamFired = false, beamStopped = false, ultStarted = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseFireBeam);

// A cone of flame. The ultimate bursts all round first, and its cone can be swung about.
class UseFireBlastState : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseFireBlast";
    SKILL_LEVELS(Level, plain, empowered, ultimate);

    UseFireBlastState(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMeleeSkill = useSmartCD = true;
        // The cooldown is started by hand instead: at the blast for an ordinary cast, and once the
        // 1.05 seconds are over for the ultimate.
        startCooldownOnEnter = false;
        SetAnimTimes(0.1f, 0.6f, 0.2f, 0.8f, 0.9f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        currentFireBlast = Place<FireBlast>(parent->AttackOrigin(), AimRotation());
        Arm(currentFireBlast->attack, ByCast(Level::plain, Level::empowered, Level::ultimate), isUltimate);
        ShakeCamera(0.25f);
        if (!isUltimate) {
            currentFireBlast->Blast();
            return StartCooldownTimer();
        }
        currentFireBlast->CircleBlast();
        ultTimer.Begin(1.05f);
        StartCastBar(ultTimer.Id(), false);
        ApplyStopElement();
    }

    void ConcludeSkill() override {
        // An ordinary cast concludes on the first pass. The ultimate comes back here until its
        // timer is done, and on each pass before that it either gives way to a dash or turns the
        // cone.
        if (!isUltimate || ultTimer.Done()) {
            StartCooldownTimer();
            StopAudio();
            SkillState::ConcludeSkill();
        } else if (!CancelToDash() && currentFireBlast) {
            Steer();
        }
    }

    void OnExit() override {
        SkillState::OnExit();
        EndCastBar();
        if (currentFireBlast) currentFireBlast->EndAllAttacks();
        StopAudio();
    }

private:
    void Steer() {
        odLoopAudio.Sustain(parent->Object());
        // The aim is renewed before rotation and knockback are taken from it, which keeps the push
        // in line with the cone.
        ReAim();
        PlayAnim(parent->PBAoEAnimStr(), animHoldTime);
        currentFireBlast->SetPosition(parent->AttackOrigin());
        currentFireBlast->Object().SetRotation(AimRotation());
        currentFireBlast->attack->knockbackOverwriteVector = inputVector;
    }

    void StopAudio() {
        // ConcludeSkill and OnExit both come through here, so this check keeps the closing sound
        // to one for each loop, and silent for casts that had no loop.
        if (!odLoopAudio.IsPlaying()) return;
        odLoopAudio.Stop();
        Sounds::PlayAudioWithDistance("FireBlastODEnd", parent->Position());
    }

    Ref<FireBlast> currentFireBlast;
    StateTimer ultTimer{*this};
    SoundLoop odLoopAudio{"FireBlastODLoop"};
};

REGISTER_ARCANA(UseFireBlastState);

// Two surges, each inside a turning lash of fire. The ultimate is one long surge with three lashes, which go on
// turning.
class UseFlameSwirl : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseFlameSwirl";
    SKILL_LEVELS(Level, plain, empowered, ultimate);

    UseFlameSwirl(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMovementSkill = isMeleeSkill = applyStopElementStatus = true;
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    void OnEnter() override {
        BaseOnEnter();
        // SkillState::OnEnter is bypassed for BaseOnEnter, so the aim is fetched here and the
        // level set below, before the first tick arms a lash with currentLevel.
        inputVector = GetInputVector();
        parent->ToggleEnemyFloorCollisions(false);
        swirlTimer.BeginTicks(isUltimate ? 1 : 2, swirlTime);
        SetSkillLevel(ByCast(Level::plain, Level::empowered, Level::ultimate));
    }

    void Update() override {
        // The flag is read before Tick renews it, so the state can leave no sooner than the update
        // after the timer reports Done.
        if (run->swirlCompleted && ExitToSkillOrRunOrIdle()) return;
        const StopwatchState state = swirlTimer.Tick();
        run->swirlCompleted = state == StopwatchState::Done;
        if (state == StopwatchState::Ready) {
            StartFlameSwirl();
            // The counter goes up only after StartFlameSwirl has read it, so the surges see 0 and
            // then 1. The base step runs with the first surge alone.
            if (run->counter++ == 0) SkillState::ExecuteSkill();
        }
        CancelToDash();
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
        for (const auto& swirl : std::exchange(flameSwirlArray, {})) {
            if (!swirl) continue;
            // Unhooked from the caster, the ultimate's lashes turn on where they are, while those
            // of an ordinary cast are ended.
            swirl->followTrans = nullptr;
            if (!isUltimate) swirl->EndFlameSwirl();
        }
    }

private:
    static constexpr int ultSwirlCount = 3;
    static constexpr float swirlTime = 0.3f, swirlMoveSpeed = 24;

    void StartFlameSwirl() {
        ShakeCamera(0.2f);
        // Only the facing flips; the surge itself keeps to inputVector. Aiming right, the first
        // surge faces right with a forehand and the second faces left with a backhand, so the
        // facing must be set before the animation is picked.
        parent->FaceTarget(parent->Position() + (run->counter % 2 == 0 ? inputVector : -inputVector));
        PlayAnim(parent->isFacingRight ? parent->ForehandAnimStr() : parent->BackhandAnimStr(), animStartTime);
        Surge(inputVector, isUltimate ? 1.75f * swirlMoveSpeed : swirlMoveSpeed);
        for (int i = 0; i < (isUltimate ? ultSwirlCount : 1); ++i)
            flameSwirlArray[i] = CreateFlameSwirl(Geometry::GetRotatedCircleVector(ultSwirlCount, i, inputVector));
    }

    Ref<FlameSwirl> CreateFlameSwirl(Vec2 direction) const {
        const auto swirl = Place<FlameSwirl>(parent->AttackOrigin(), Geometry::GetRotationQuaternion(direction));
        Arm(swirl->attack, currentLevel, isUltimate);
        swirl->isEmpowered = IsEmpowered();
        swirl->followTrans = parent->attackOriginTrans;
        swirl->swirlCount = isUltimate ? 2 : 1;
        swirl->swirlTime = isUltimate ? 0.5f : swirlTime;
        return swirl;
    }

    // An ordinary cast uses slot 0 alone, and its second surge replaces the first lash there. The
    // other slots stay null, hence the test in OnExit.
    std::array<Ref<FlameSwirl>, ultSwirlCount> flameSwirlArray;
    StateTimer swirlTimer{*this};
    struct Run {
        int counter = 0;  // The surges begun.
        bool swirlCompleted = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseFlameSwirl);

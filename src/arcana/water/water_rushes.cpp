// The water and ice arcana that strike while stepping forward.

#include "areaeffects/ice/freezing_lunge_fist.h"
#include "areaeffects/ice/frost_swing.h"
#include "areaeffects/water/aqua_blitz_ball.h"
#include "areaeffects/water/creeping_tendril.h"
#include "areaeffects/water/water_blast.h"
#include "attacks/attack_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/motion/follow_transform.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/skills/stat_data.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/trails.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// Defines five castable player states that move the caster while water or ice attacks are spawned,
// aimed and given their skill levels. OnEnter prepares the cast, repeated calls to ExecuteSkill
// carry it through its phases, and in the longer casts OnExit restores what was changed on the
// player. Progress is mostly kept as flags in a Run struct, and a flag is often set one call
// before the phase it opens begins. The longer casts hold back the base class's ExecuteSkill until
// their own attack is over. A dash, a hit or death can cut a cast short, so OnExit has to cope
// with whatever phase it finds.
class Entity;

namespace {

// The shield of an empowered cast: 50 more while it lasts, taken back at the end unless hits have eaten into it.
class CastShield {
public:
    // Remembers the shield from before the cast, so with 20 the value becomes 70 and 20 is what
    // Reset goes back to. A second Grant with no Reset in between takes the value it finds as its
    // new starting point.
    void Grant(Health& health) {
        originalValue = health.CurrentShieldValue();
        health.SetCurrentShieldValue(originalValue + 50);
        reset = false;
    }
    // Acts once per Grant: the flag starts out true and is set again here, so a later call from
    // OnExit does nothing. After 20 was raised to 70, a shield worn down to 40 goes back to 20,
    // while one worn down to 10 stays at 10.
    void Reset(Health& health) {
        if (std::exchange(reset, true)) return;
        if (health.CurrentShieldValue() > originalValue) health.SetCurrentShieldValue(originalValue);
    }

private:
    int originalValue = 0;
    bool reset = true;
};

// Looks at the state about to be entered, not the current one, so it is meant for OnExit. Any
// state name containing either word counts.
bool IsStruckDown(const FSM& fsm) {
    return Contains(fsm.NextStateName(), "Hurt") || Contains(fsm.NextStateName(), "Dead");
}

}  // namespace

// Seven quick swings, stepping forward, each loosing one of the balls of water that wait in an arc behind the caster.
// Empowered, it lunges in with a shield and an orb of water, and ends in a burst forward that bursts the orb.
class UseAquaBlitz : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseAquaBlitz";
    SKILL_LEVELS(Level, ball, orb, orbBurst);

    UseAquaBlitz(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isMovementSkill = isMeleeSkill = true;
        SetAnimTimes(0.25f, 0.2f, 0.25f, 0.45f, 0.65f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        parent->movement->moveVector = inputVector;
        abList.clear();
        // The tick count and the number of balls come from the same constant, so each Ready tick
        // has a ball to loose.
        swingTimer.BeginTicks(atkCount, atkInterval);
        for (int i = 0; i < atkCount; ++i) CreateAquaBlitz(i);
        // The balls are made in order across the arc. FireAquaBlitz takes from the front, so
        // shuffling makes them leave from random places in it.
        CastDraws().Shuffle(abList);
        // Kept for the whole cast, so that the burst and the clean-up go by the same answer as the
        // shield granted here.
        useEmpowered = IsEmpowered();
        if (!useEmpowered) return;
        CreateShield();
        shield.Grant(*parent->health);
        ApplyStopElement();
        Surge(inputVector, atkMoveSpeed * 2);
    }

    // Ready ticks loose the balls until the timer is Done. One more interval passes, then a last
    // swing comes without a ball. From the next call on the base class takes over, by way of
    // BurstForward when empowered. A dash is checked first, so it can cancel any of these phases.
    void ExecuteSkill() override {
        if (CancelToDash(true)) return;
        if (run->atkCompleted) {
            if (useEmpowered && !BurstForward()) return;
            return SkillState::ExecuteSkill();
        }
        if (!run->comboCompleted) {
            const StopwatchState state = swingTimer.Tick();
            if (state == StopwatchState::Ready) {
                PlayAnimAndMove();
                FireAquaBlitz();
            } else if (state == StopwatchState::Done) {
                run->comboCompleted = true;
                swingTimer.Begin(atkInterval);
            }
            return;
        }
        if (swingTimer.Running()) return;
        run->atkCompleted = true;
        PlayAnimAndMove();
        // Gives the closing swing its own interval, since BurstForward waits on this same timer
        // before it lunges.
        if (useEmpowered) swingTimer.Begin(atkInterval);
    }

    void OnExit() override {
        // A cast ended by a hit or death keeps whatever shield is left. Otherwise the extra is
        // taken back here, unless BurstForward has already done it.
        if (!IsStruckDown(*fsm) && useEmpowered) shield.Reset(*parent->health);
        SkillState::OnExit();
        // The list is emptied before the loop runs, so the state holds no balls afterwards. Fired
        // balls have already left it, and only those still waiting are put away.
        for (const Ref<AquaBlitzBall>& ball : std::exchange(abList, {})) {
            if (ball && !ball->activated) ball->Reset();
        }
        // The orb is still held only if the burst never came, because BurstForward lets go of it
        // after the blast.
        if (const Ref<WaterBlast> orb = std::exchange(shieldWB, nullptr)) orb->Dissipate();
    }

private:
    static constexpr int atkCount = 7, halfCount = 3;
    static constexpr float atkInterval = 0.12f, atkMoveSpeed = 8;

    // Once the swings are over: a lunge, and then the orb bursts ahead. True when it is done.
    bool BurstForward() {
        if (swingTimer.Running()) return false;
        // The first call past the wait starts the lunge at 24, three times the swing speed. Later
        // calls skip this and wait for the clip to reach its execution time.
        if (!std::exchange(run->empStarted, true)) {
            PlayAnim(parent->PBAoEAnimStr(), 0.2f);
            Surge(inputVector, atkMoveSpeed * 3);
            return false;
        }
        if (AnimTime() < animExecTime) return false;
        parent->movement->EndMovement();
        shield.Reset(*parent->health);
        if (shieldWB) shieldWB->Blast();
        // Dropping the reference keeps OnExit from dissipating an orb that has been told to blast,
        // and lets a repeated call pass through without a second blast.
        shieldWB = nullptr;
        return true;
    }

    void CreateAquaBlitz(int index) {
        // Indices 0 to 6 become -3 to 3, so the fourth ball sits straight behind the caster with
        // three to each side.
        const Vec2 offsetVec = Geometry::GetRotatedCircleVector(30, index - halfCount, -inputVector);
        const Vec2 spawnPosition = parent->AttackOrigin() + offsetVec;
        const auto ball = MakeCopy<AquaBlitzBall>(AquaBlitzBall::Template(), spawnPosition);
        ball->attack->SetAttackInfo(parent->skillCategory, skillID, Level::ball);
        // The resting place lies further out on the same line, by 1.25 to 1.75 times the offset,
        // so the waiting balls stand at uneven distances.
        ball->idlePosition = spawnPosition + offsetVec * CastDraws().Range(1.25f, 1.75f);
        ball->idleVector = offsetVec;
        abList.push_back(ball);
    }

    void CreateShield() {
        shieldWB = MakeCopy<WaterBlast>(WaterBlast::Template(), parent->AttackOrigin(), AimRotation());
        shieldWB->attack->SetAttackInfo(parent->skillCategory, skillID, Level::orb);
        shieldWB->attack->knockbackOverwriteVector = inputVector;
        shieldWB->attack->Object().SetLocalScale(shieldWB->attack->Object().LocalScale() * 1.5f);
        // The orb carries two levels: Level::orb for the attack it makes while it is held, and
        // this one for its blast.
        shieldWB->blastSkillLevel = Level::orbBurst;
        if (const auto follow = shieldWB->Object().Add<FollowTransform>())
            follow->followTransform = parent->attackOriginTrans;
    }

    void PlayAnimAndMove() const {
        PlayAnim(parent->NextHandAnimStr(), animExecTime);
        Surge(parent->movement->moveVector, atkMoveSpeed);
    }

    // Takes the ball off the list before firing, so OnExit no longer counts it as waiting. With an
    // input of length one, the random shift of up to 0.2 turns the aim by at most about 11.5
    // degrees. The ball sets off one unit ahead of the attack origin, and the last argument points
    // from where it waited towards that origin.
    void FireAquaBlitz() {
        if (abList.empty()) return;
        const Ref<AquaBlitzBall> ball = abList.front();
        abList.erase(abList.begin());
        if (!ball) return;
        const Vec2 aimVector = (inputVector + CastDraws().InsideUnitCircle() * 0.2f).Normalized();
        ball->Activate(parent->AttackOrigin() + aimVector, aimVector,
                       (parent->AttackOrigin() - ball->Position()).Normalized());
    }

    std::vector<Ref<AquaBlitzBall>> abList;
    Ref<WaterBlast> shieldWB;
    CastShield shield;
    StateTimer swingTimer{*this};
    bool useEmpowered = false;
    struct Run {
        bool atkCompleted = false, comboCompleted = false, empStarted = false;
    };
    // Nothing in the class sets these flags back to false, so a new cast counts on Fresh for a
    // clean start.
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseAquaBlitz);

// Calls up a fan of orbs of water ahead and kicks through them, bursting them. Empowered, one more orb bursts first and
// a shield holds for the cast; the ultimate calls up twelve in three rows that burst row by row, each harder.
class UseWaterBlast : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseWaterBlast";
    SKILL_LEVELS(Level, orb, burst, secondRow, thirdRow);

    UseWaterBlast(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMeleeSkill = true;
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.8f, 0.9f, 1);
    }

    std::string OnEnterAnimStr() override { return isUltimate ? parent->KickAnimStr() : parent->ForehandAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        parent->ToggleEnemyFloorCollisions(false);
        parent->movement->moveSpeedStat.AddMod(attackMoveSpeedMod);
        if (IsEmpowered()) {
            // With stopAtWalls off, this orb stays at the point given, half a step ahead, instead
            // of being sent out along the aim.
            run->empoweredWB =
                CreateWaterBlast(parent->AttackOrigin() + inputVector * 0.5f, inputVector, Level::burst, false);
            run->empoweredWB->Object().SetLocalScale(run->empoweredWB->Object().LocalScale() * 1.25f);
            shield.Grant(*parent->health);
            ApplyStopElement();
        }
        // These have to agree with the wave tables: three orbs are the first wave alone, twelve
        // fill all three. OnExit walks maxBlastCount slots and Burst ticks maxWaveCount times.
        maxBlastCount = isUltimate ? 12 : 3;
        maxWaveCount = isUltimate ? 3 : 1;
        parent->StartRoutine(SummonWaterBlasts());
    }

    // Waits for the orbs, starts the kick, and hands over to Burst once the clip reaches its
    // execution time. A dash sets summonComplete, so the routine stops at its next check instead
    // of calling up more orbs.
    void ExecuteSkill() override {
        if (CancelToDash()) {
            run->summonComplete = true;
            return;
        }
        if (run->kickStarted && AnimTime() >= animExecTime) return Burst();
        if (!run->summonComplete) return;
        run->kickStarted = true;
        // The ultimate already opened on the kick clip in OnEnterAnimStr, so only the other casts
        // switch to it here.
        if (!isUltimate) PlayAnim(parent->KickAnimStr(), 0.1f);
        parent->movement->moveVector = inputVector;
        parent->movement->MoveToMoveVector();
    }

    void OnExit() override {
        if (!IsStruckDown(*fsm) && IsEmpowered()) shield.Reset(*parent->health);
        parent->ToggleEnemyFloorCollisions(true);
        parent->movement->moveSpeedStat.RemoveMod(attackMoveSpeedMod);
        // The routine may still be waiting between two orbs, and without this it would make
        // another after the clean-up below.
        run->summonComplete = true;
        for (int i = 0; i < maxBlastCount; ++i) {
            // Burst leaves its orbs in the array, so Dissipate reaches those that have burst as
            // well as those that have not.
            if (const Ref<WaterBlast>& orb = run->waterBlasts[static_cast<size_t>(i)]) orb->Dissipate();
        }
        if (run->empoweredWB) run->empoweredWB->Dissipate();
        SkillState::OnExit();
    }

private:
    static constexpr float waitForSummonDelay = 0.0625f;
    // Ranges into waterBlasts with the upper end left out: slots 0 to 2, 3 to 6 and 7 to 11.
    // SummonWaterBlasts fills the slots by the same split, so the two must change together.
    static constexpr std::array<int, 3> waveMinIndex = {0, 3, 7}, waveMaxIndex = {3, 7, 12};

    Routine SummonWaterBlasts() {
        // An ordinary cast waits 0.0625 four times, once before the first orb and once after each,
        // so the kick can begin after about a quarter of a second. The ultimate makes all twelve
        // without a pause.
        if (!isUltimate) co_await Seconds(waitForSummonDelay);
        // Position and aim are read once, so the fan keeps its shape if the caster moves or turns
        // between orbs.
        const Vec2 currentPosition = parent->AttackOrigin();
        const Vec2 aim = inputVector;
        for (int a = 0; a < 3; ++a) {
            if (run->summonComplete) co_return;
            run->waterBlasts[static_cast<size_t>(a)] =
                CreateWaterBlast(currentPosition, Geometry::GetRotatedCircleVector(12, a - 1, aim), Level::burst, true);
            if (!isUltimate) co_await Seconds(waitForSummonDelay);
        }
        if (isUltimate && !run->summonComplete) {
            // Taken as 17 steps to the circle, 7 to 10 lie evenly around the half turn at 8.5, and
            // the minus sign swings them back onto the aim. Subtracting 4 puts them in slots 3 to
            // 6.
            for (int k = 7; k <= 10; ++k)
                run->waterBlasts[static_cast<size_t>(k - 4)] = CreateWaterBlast(
                    currentPosition, -Geometry::GetRotatedCircleVector(17, k, aim) * 1.875f, Level::secondRow, true);
            for (int i = 0; i < 5; ++i)
                run->waterBlasts[static_cast<size_t>(i + 7)] = CreateWaterBlast(
                    currentPosition, Geometry::GetRotatedCircleVector(22, i - 2, aim) * 2.75f, Level::thirdRow, true);
        }
        run->summonComplete = true;
        ShakeCamera(0.3f);
    }

    // The length of direction sets how far out the orb lands. With unit vectors the three rows lie
    // 2.75, about 5.16 (1.875 * 2.75) and about 7.56 (2.75 * 2.75) from the caster, or nearer
    // where a wall cuts the line short.
    Ref<WaterBlast> CreateWaterBlast(Vec2 position, Vec2 direction, int level, bool stopAtWalls) const {
        constexpr float reach = 2.75f;
        if (stopAtWalls)
            position = SpaceQueries::GetLinecastVector(position, position + direction * reach,
                                                       ChaosCollisions::layerUpperWallAndObst);
        const auto orb =
            MakeCopy<WaterBlast>(WaterBlast::Template(), position, Geometry::GetRotationQuaternion(direction));
        orb->attack->SetAttackInfo(parent->skillCategory, skillID, Level::orb, isUltimate);
        // The outer rows pass scaled directions, and normalising keeps that scale out of the
        // knockback vector.
        orb->attack->knockbackOverwriteVector = direction.Normalized();
        // The orb's own attack is at Level::orb in every row, and only its burst takes the level
        // passed in.
        orb->blastSkillLevel = level;
        if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
            drops->Emit({10, position, WaterDropEmitter::MedWaterExplosionOverride});
        return orb;
    }

    // The kick bursts the orbs, the ultimate's row by row.
    void Burst() {
        // The first call starts the wave timer and blasts the extra orb, which therefore goes no
        // later than the first row.
        if (!std::exchange(run->waveStarted, true)) {
            waveTimer.BeginTicks(maxWaveCount, 0.1f);
            if (IsEmpowered() && run->empoweredWB) {
                run->empoweredWB->Blast();
                if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
                    drops->Emit({8, run->empoweredWB->Position(), WaterDropEmitter::LargeWaterExplosionOverride});
            }
        }
        const StopwatchState state = waveTimer.Tick();
        if (state == StopwatchState::Ready) {
            // Each Ready tick moves on to the next row, and the cap of 2 keeps the index inside
            // the three-entry tables.
            const size_t wave = static_cast<size_t>(std::min(run->waveCounter++, 2));
            for (int i = waveMinIndex[wave]; i < waveMaxIndex[wave]; ++i) {
                if (const Ref<WaterBlast>& orb = run->waterBlasts[static_cast<size_t>(i)]) orb->Blast();
            }
        } else if (state == StopwatchState::Done) {
            ShakeCamera(0.75f);
            // The base class gets its turn only after the last wave. The shield ends here too, and
            // the Reset in OnExit then finds nothing to do.
            SkillState::ExecuteSkill();
            if (IsEmpowered()) shield.Reset(*parent->health);
        }
    }

    NumVarStatMod attackMoveSpeedMod{staticID, 12, 10, VarStatModType::OverrideWithMods};
    CastShield shield;
    int maxBlastCount = 3, maxWaveCount = 1;
    StateTimer waveTimer{*this};
    struct Run {
        std::array<Ref<WaterBlast>, 12> waterBlasts;
        Ref<WaterBlast> empoweredWB;
        int waveCounter = 0;
        // Also what stops the routine that calls the orbs up, when the cast ends first.
        bool summonComplete = false, kickStarted = false, waveStarted = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseWaterBlast);

// Lunging sweeps of a sword of frost: two, the second harder. Empowered, three that turn back and forth while the
// camera holds still; the ultimate's nine sweep four ways and back, the turns pulling foes along.
class UseFrostSwing : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseFrostSwing";
    SKILL_LEVELS(Level, swing, lastSwing, empoweredSwing, empoweredLastSwing);

    UseFrostSwing(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMovementSkill = isMeleeSkill = true;
        SetAnimTimes(0.15f, 0.2f, 0.25f, 0.55f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override {
        return parent->isFacingRight ? parent->ForehandAnimStr() : parent->BackhandAnimStr();
    }

    void OnEnter() override {
        SkillState::OnEnter();
        useEmpowered = IsEmpowered();
        if (useEmpowered) SetCameraLock(true);
        swingCount = ByCast(2, 3, 9);
        swingInterval = ByCast(0.25f, 0.2f, 0.12f);
        isVertAnim = parent->facingDirection == FacingDirection::Up || parent->facingDirection == FacingDirection::Down;
        parent->ToggleEnemyFloorCollisions(false);
        atkVector = inputVector;
    }

    // Only opens and closes the attack. The first call starts the ticks, FixedUpdate does the
    // swinging, and once that has set atkCompleted the base class takes over.
    void ExecuteSkill() override {
        if (!std::exchange(run->atkStarted, true)) {
            swingTimer.BeginTicks(swingCount, swingInterval);
            atkCount = run->flipCounter = 0;
            isFirst = true;
            // Starts out true for empowered casts, so FixedUpdate does not halt their movement
            // between swings.
            moveCompleted = useEmpowered;
        }
        if (run->atkCompleted) SkillState::ExecuteSkill();
    }

    void FixedUpdate() override {
        if (!run->atkStarted || run->atkCompleted) return;
        switch (swingTimer.Tick()) {
            case StopwatchState::Done: run->atkCompleted = true; return;
            case StopwatchState::Running:
                // An ordinary lunge is stopped once its 0.1 stopwatch has run out, well before the
                // next swing at 0.25. The flag keeps EndMovement to one call per lunge.
                if (!moveCompleted && !moveStopwatch.IsRunning()) {
                    moveCompleted = true;
                    parent->movement->EndMovement();
                }
                return;
            case StopwatchState::Ready: return Swing();
        }
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
        // A cast that ran its course let the camera go on its final swing, and doing so again
        // writes the same offset. A cast cut short before that depends on this call.
        if (useEmpowered) SetCameraLock(false);
    }

private:
    static constexpr int flipThreshold = 3;

    void Swing() {
        // The opening swing uses the clip and direction set on entry, so the dash check, the turn
        // and a new clip begin with the second.
        if (!std::exchange(isFirst, false)) {
            if (CancelToDash(true)) return;
            if (useEmpowered) Turn();
            const bool forehand = useEmpowered && !isUltimate && isVertAnim;
            PlayAnim(forehand ? parent->ForehandAnimStr() : parent->NextHandAnimStr(), animExecTime);
        }
        // Counted before the sweep is made, because CreateFrostSwing and SetUltimateSwing read
        // atkCount, isFinal and flipCounter for the swing in hand.
        isFinal = ++atkCount == swingCount;
        ++run->flipCounter;
        parent->movement->moveVector = atkVector;
        if (!useEmpowered) {
            parent->movement->MoveToMoveVector(30);
            moveStopwatch.SetIsRunning(true);
            moveCompleted = false;
        } else if (isFinal) {
            parent->movement->MoveToMoveVector(45);
            SetCameraLock(false);
        } else {
            parent->movement->MoveToMoveVector(isUltimate ? 14 : 30);
        }
        CreateFrostSwing();
    }

    // Empowered sweeps turn back on every swing; the ultimate's after every four.
    void Turn() {
        // The ultimate's fourth swing brings flipCounter to 4, so the fifth turns and counts again
        // from 0, and the ninth turns back. Its nine swings go four one way, four back and one
        // forward.
        if (!isUltimate) {
            atkVector = -atkVector;
        } else if (run->flipCounter > flipThreshold) {
            run->flipCounter = 0;
            atkVector = -atkVector;
            run->flippedDirection = !run->flippedDirection;
        }
        parent->FaceTarget(parent->Position() + atkVector);
    }

    void CreateFrostSwing() const {
        const auto swing = MakeCopy<FrostSwing>(FrostSwing::Template(), parent->AttackOrigin(),
                                                Geometry::GetRotationQuaternion(atkVector));
        // The second argument is true when hand and facing disagree, as with a forehand facing
        // left or a backhand facing right.
        swing->Init(parent->attackOriginTrans, parent->forehandAnimPlayed != parent->isFacingRight, isFinal);
        // Adding 1 for the final swing works only while each last-swing level directly follows its
        // plain one in SKILL_LEVELS.
        const int level = (useEmpowered ? Level::empoweredSwing : Level::swing) + (isFinal ? 1 : 0);
        swing->attack->SetAttackInfo(parent->skillCategory, skillID, level, isUltimate);
        swing->attack->knockbackOverwriteVector = atkVector;
        if (isUltimate) SetUltimateSwing(*swing);
        ShakeCamera(0.25f);
    }

    // The ultimate's sweeps are larger, tilted by turns, and the one before each turn pulls foes along.
    void SetUltimateSwing(FrostSwing& swing) const {
        // The counter passes 3 on the fourth and eighth swings, just before a turn. The negative
        // value drives foes against the sweep, which is the way the next one goes. The final swing
        // gets no override.
        if (!isFinal) swing.attack->knockbackMultiplierOverride = run->flipCounter > flipThreshold ? -40.0f : 10.0f;
        // Mirroring alternates by swing, and a turn inverts the pattern: 1 and 3 are upright, 2
        // and 4 mirrored, then 5 and 7 mirrored, 6 and 8 upright.
        const bool upright = (atkCount % 2 == 1) != run->flippedDirection;
        const Vec3 size = Vec3::One * (isFinal ? 1.65f : 1.25f);
        swing.Object().SetLocalScale(upright ? size : size * GameNumbers::ScaleVecFlipX);
        if (!isFinal)
            swing.Object().SetLocalRotation(
                swing.Object().LocalRotation() *
                Quat::Euler(atkCount % 2 == 0 ? GameNumbers::Vector3Angle30CCW : GameNumbers::Vector3Angle30CW));
    }

    // Held, the camera stays where the cast began.
    void SetCameraLock(bool status) {
        const Ref<SceneObject>& lock = parent->cameraLockTransform;
        if (!lock) return;
        // The offset is read while the lock still hangs from the player, since a local position
        // depends on its parent. On release the parent has to be set first, and then the old
        // offset puts the camera back where it sat relative to the player.
        if (status) {
            camStartPos = lock->LocalPosition();
            lock->SetParent(nullptr);
        } else {
            lock->SetParent(&parent->Object());
            lock->SetLocalPosition(camStartPos);
        }
    }

    Stopwatch moveStopwatch{0.1f};
    Vec2 camStartPos{0, 1};
    Vec2 atkVector;
    float swingInterval = 0.25f;
    StateTimer swingTimer{*this};
    int swingCount = 2, atkCount = 0;
    bool moveCompleted = false;
    struct Run {
        int flipCounter = 0;  // The sweeps since the last turn.
        bool flippedDirection = false, atkStarted = false, atkCompleted = false;
    };
    Fresh<Run> run{*this};
    bool isFirst = true, isFinal = false, isVertAnim = false, useEmpowered = false;
};

REGISTER_ARCANA(UseFrostSwing);

// A lunge behind a fist of ice that strikes each foe it passes once and ends in a slide; empowered, the fist breaks
// into flying ice daggers. The ultimate chains three lunges, the first two stopping at the first foe they strike.
class FreezingLungeState : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "FreezingLunge";
    SKILL_LEVELS(Level, lunge, shards, heavyLunge);

    FreezingLungeState(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMovementSkill = isMeleeSkill = isHoldSkill = true;
        SetAnimTimes(0, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->ForehandAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        CreateFreezingLunge(isUltimate ? Level::heavyLunge : Level::lunge);
        parent->ToggleEnemyFloorCollisions(false);
        parent->TogglePreventFallCollider(false);
        ResetLunge(velocityMagnitude);
        parent->movement->moveVector = parent->movement->dashVector = inputVector;
    }

    // It lets itself go once the clip is far enough; between the ultimate's lunges a dash may cut it short.
    void HandleHoldButton() override {
        if (isUltimate && run->ultCounter > 0 && CancelToDash(true)) return;
        // Taken from the clip's time alone, without a look at the button.
        cast->holdReleased = AnimTime() >= animExecTime;
    }

    // Each lunge launches, activates its fist, scales its knockback until cancelThreshold and
    // completes, and the call after that goes to NextLunge. ResetLunge clears the three flags,
    // which lets the ultimate run the same steps again.
    void ExecuteSkill() override {
        if (!std::exchange(dashInitiated, true)) {
            // With an input of length one and a dash duration of 0.1, the first lunge sets off at
            // 60 * 0.1 * 8 = 48, and the ultimate's later ones at 24.
            parent->rigidbody2D->SetVelocity(inputVector * calcVelocity *
                                             parent->movement->dashDurationStat.CurrentValue() * 8);
            Sounds::PlayAt("IceDash", parent->Position());
            if (currentFreezingLungeFist) currentFreezingLungeFist->StopEffects();
        }
        if (!std::exchange(attackActivated, true) && currentFreezingLungeFist) currentFreezingLungeFist->Execute();
        if (attackCompleted) return NextLunge();
        if (AnimTime() >= cancelThreshold) return CompleteAttack();
        // Knockback follows the current speed, so a slowing lunge pushes less. The factor is 1 at
        // a speed of 40, 1.5 at 60 and 0 at a standstill.
        if (currentFreezingLungeFist && currentFreezingLungeFist->attack->atkInfo)
            currentFreezingLungeFist->attack->atkInfo->knockbackMultiplier =
                initKbMultiplier * parent->rigidbody2D->Velocity().Length() * 0.025f;
    }

    // A lunge that stopped at nobody slides out.
    void ConcludeSkill() override {
        // Only the ultimate's heavy lunges can set this flag, and making a new fist clears it, so
        // an ultimate that reaches its third lunge slides out as well.
        if (movementStopped) return SkillState::ConcludeSkill();
        fsm->ChangeState("PlayerSlide");
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->movement->EndMovement();
        parent->ToggleEnemyFloorCollisions(true);
        parent->TogglePreventFallCollider(true);
        CleanupFist();
    }

private:
    static constexpr float velocityMagnitude = 60;
    static constexpr int ultHitCount = 3;

    void CreateFreezingLunge(int level) {
        // Clears away the last lunge's fist first, so the state holds at most one and the old
        // handler is off before a new one goes on.
        CleanupFist();
        // Kept for CompleteAttack, which draws the snow trail from here to where the lunge ended.
        startPosition = parent->AttackOrigin();
        currentFreezingLungeFist =
            MakeCopy<FreezingLungeFist>(FreezingLungeFist::Template(), startPosition - inputVector, AimRotation());
        currentFreezingLungeFist->parentObject = parent->Object();
        currentFreezingLungeFist->parentEntity = parent;
        currentFreezingLungeFist->followTrans = parent->attackOriginTrans;
        currentFreezingLungeFist->followOffset = -inputVector;
        currentFreezingLungeFist->SetSkillInfo(parent->skillCategory, skillID, level, isUltimate);
        currentFreezingLungeFist->attackVec = inputVector;
        currentFreezingLungeFist->isEmpowered = IsEmpowered();
        currentFreezingLungeFist->iceShardAttackLevel = Level::shards;
        // The multiplier is held to at least 1, so a value of 0.5 counts as 1, as does having no
        // skill data.
        initKbMultiplier = skillData ? std::max(skillData->GetValue<float>("knockbackMultiplier", level), 1.0f) : 1;
        if (isUltimate && level != Level::lunge)
            currentFreezingLungeFist->attack->entityCollisionEventHandlers.Add(this, &FreezingLungeState::OnTargetHit);
        movementStopped = false;
        Sounds::PlayAudioWithDistance("IceForm", parent->Position());
    }

    void ResetLunge(float velocity) {
        dashInitiated = attackActivated = attackCompleted = false;
        calcVelocity = velocity;
    }

    void CompleteAttack() {
        attackCompleted = true;
        CleanupFist();
        const auto trail = MakeCopy<SnowTrail>(SnowTrail::Template(), parent->AttackOrigin());
        trail->EmitTrail(startPosition, parent->AttackOrigin());
    }

    void NextLunge() {
        if (!isUltimate || run->ultCompleted) return SkillState::ExecuteSkill();
        // The counter rises as it is read: 0 starts the second lunge, 1 the third, and 2 marks the
        // ultimate as done, so the following call reaches the base class.
        switch (run->ultCounter++) {
            case 0:
                PlayAnim(parent->KickAnimStr(), 0.2f);
                CreateFreezingLunge(Level::heavyLunge);
                ResetLunge(velocityMagnitude / 2);
                return;
            case 1:
                PlayAnim(OnEnterAnimStr(), 0);
                CreateFreezingLunge(Level::lunge);
                ResetLunge(velocityMagnitude / 2);
                // Has to come after CreateFreezingLunge, which sets the multiplier afresh and
                // would overwrite the raise.
                initKbMultiplier *= 1.75f;
                return;
            default: run->ultCompleted = true;
        }
    }

    // The ultimate's heavy lunges stop at the first foe.
    void OnTargetHit(Entity* entity) {
        // Destructible things do not stop the lunge, and once one foe has, further hits of the
        // same lunge are ignored.
        if (movementStopped || run->ultCounter >= ultHitCount || !entity || IsDestructible(*entity)) return;
        movementStopped = true;
        parent->movement->EndMovement();
        parent->movement->MoveToMoveVector(6);
    }

    void CleanupFist() {
        // Letting go of the fist first makes a second call do nothing, which matters because
        // CompleteAttack, CreateFreezingLunge and OnExit all come here. The handler is taken off
        // before Reset, so the fist no longer calls back into this state. Remove also runs for
        // fists that were not given one.
        const Ref<FreezingLungeFist> fist = std::exchange(currentFreezingLungeFist, nullptr);
        if (!fist) return;
        fist->attack->entityCollisionEventHandlers.Remove(this, &FreezingLungeState::OnTargetHit);
        fist->Reset();
    }

    Ref<FreezingLungeFist> currentFreezingLungeFist;
    Vec2 startPosition;
    float calcVelocity = velocityMagnitude, initKbMultiplier = 1;
    bool dashInitiated = false, attackActivated = false, attackCompleted = false;
    bool movementStopped = false;
    struct Run {
        int ultCounter = 0;  // The ultimate's lunges after the first.
        bool ultCompleted = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(FreezingLungeState);

// A lunge that lashes a tendril of water ahead; whoever it strikes it latches onto, soaks, and hops on from, foe to
// foe. Empowered, it spins faster, holds longer and soaks harder.
class UseCreepingTendril : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseCreepingTendril";
    SKILL_LEVELS(Level, lash, soak, soakEmpowered);

    UseCreepingTendril(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isMeleeSkill = true;
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->BackhandAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        // The lunge begins on entry and is halted in ExecuteSkill, so the tendril is made while
        // the caster is still being carried forward.
        Surge(inputVector, 32);
        CreateCreepingTendril(parent->AttackOrigin() + inputVector * 0.25f);
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        parent->movement->EndMovement();
        const Vec2 currentPosition = parent->AttackOrigin();
        const Vec2 perpendVec = inputVector.Perpendicular();
        const Vec3 rotateVec = Geometry::GetRotationVector(-inputVector);
        const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>();
        // Without an emitter only the spray is lost, since the lunge has already been ended above.
        if (!drops) return;
        // Seven drops in a small wedge: three at 1.25 ahead, and two on either side at 0.75 ahead,
        // all given a rotation that faces back along the input.
        drops->Emit({3, currentPosition + inputVector * 1.25f, {}, rotateVec});
        drops->Emit({2, currentPosition + inputVector * 0.75f + perpendVec, {}, rotateVec});
        drops->Emit({2, currentPosition + inputVector * 0.75f - perpendVec, {}, rotateVec});
    }

private:
    void CreateCreepingTendril(Vec2 position) {
        const auto tendril = Place<CreepingTendril>(position);
        tendril->attack->SetAttackInfo(parent->skillCategory, skillID, Level::lash);
        tendril->followTrans = parent->attackOriginTrans;
        // Matches the offset used for the spawn point in OnEnter, so the tendril need not jump
        // when it starts to follow.
        tendril->followOffset = inputVector * 0.25f;
        tendril->expandDuration = 0.25f;
        tendril->useRotation = false;
        tendril->rotateClockwise = CastDraws().Value() < 0.5f;
        tendril->isEmpowered = IsEmpowered();
        tendril->Initialize(inputVector, parent->facingDirection);
        tendril->initialAttackMode = true;
    }
};

REGISTER_ARCANA(UseCreepingTendril);

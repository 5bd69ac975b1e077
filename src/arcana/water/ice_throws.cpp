// The ice arcana that throw blades and lances.

#include "arcana/bases/projectile_states.h"
#include "areaeffects/ice/ice_chakram.h"
#include "attacks/projectiles/ice/ice_boomerang.h"
#include "attacks/projectiles/ice/ice_lance.h"
#include "core/combat/attack.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class Projectile;

// A lance of ice formed behind the shoulder, held while the button is, and hurled on release; whoever it strikes is
// carried to the next wall. The ultimate forms five in a chevron, throws them one by one, and then a large one.
class ThrowIceLance : public Player::ProjectileHoldAttackState {
public:
    static constexpr std::string_view staticID = "ThrowIceLance";
    SKILL_LEVELS(Level, thrown, slam, shatter);

    ThrowIceLance(std::string id, FSM* fsm, Player* player) : ProjectileHoldAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0, 0.2f, 0.25f, 0.6f, 0.8f, 1);
        projectileTemplate = IceLance::Template();
        holdRange = 0.75f;
        updateRotation = true;
        recenterOnRelease = false;
        updateHoldAnim = false;
        fireAudioID = "IceSwordSwing";
    }

    // The damage modifier goes on and comes off with the empowered state, and removal goes by its
    // ID. Without skillData the method ends early, and spearScale and spearSpeed keep the values
    // they had.
    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        if (!skillData) return;
        if (IsEmpowered()) {
            skillData->AddMod(StatData::damageStr, damageMod);
        } else {
            skillData->RemoveMod(StatData::damageStr, damageMod->ID);
        }
        spearScale = IsEmpowered() ? 1.25f : 1;
        spearSpeed = IsEmpowered() ? 55 : 40;
    }

    void OnEnter() override {
        if (isUltimate && skillData) skillData->AddMod(StatData::damageStr, ultDmgMod);
        // The counts are set before the base entry, so whatever runs from there already finds this
        // cast's values: 5 and 2 for the ultimate, 1 and 0 otherwise, as 1 / 2 is 0 in whole
        // numbers.
        spawnCount = isUltimate ? ultSpawnCount : 1;
        halfCount = spawnCount / 2;
        ProjectileHoldAttackState::OnEnter();
    }

    Ref<Projectile> CreateHoldProjectile() override {
        // A plain cast fills slot 0 only. Emptying the array first leaves slots 1 to 4 null
        // instead of holding lances from an earlier ultimate.
        lanceArray = {};
        for (int i = 0; i < spawnCount; ++i) {
            const auto lance = ProjectileHoldAttackState::CreateHoldProjectile().As<IceLance>();
            // Only the single empowered lance grows, to 1.25 times its scale. The ultimate's five
            // keep theirs, and its large lance does not pass through this loop.
            if (IsEmpowered() && !isUltimate) lance->Object().SetLocalScale(lance->Object().LocalScale() * spearScale);
            lanceArray[static_cast<size_t>(i)] = lance;
        }
        return currentProjectile;
    }

    // This calls SkillState's version directly and places the lances itself, each time it runs, so
    // that they follow the caster and the aim.
    void HandleHoldButton() override {
        SkillState::HandleHoldButton();
        PlayAnim(parent->ChargeAnimStr(), 1);
        const Vec2 lanceHoldPosition = isUltimate ? parent->AttackOrigin() : HoldPosition();
        const Vec2 perpendVec = inputVector.Perpendicular();
        const Quat rotationVec = AimRotation();
        for (int i = 0; i < spawnCount; ++i) {
            const Ref<IceLance>& lance = lanceArray[static_cast<size_t>(i)];
            if (!lance) continue;
            lance->RefreshFlightTime();
            // A chevron: the middle one in the hand, the others back and to the sides.
            const int fromMiddle = i - halfCount;
            // With five lances, i = 0 gives -2: two steps to one side and none forward. i = 1
            // gives -1: one step to that side and one forward. 3 and 4 mirror these. A single
            // lance has i and halfCount both 0 and so takes the hold position.
            lance->SetPosition(i == halfCount ? HoldPosition()
                                              : lanceHoldPosition + perpendVec * static_cast<float>(fromMiddle) +
                                                    inputVector * static_cast<float>(halfCount - std::abs(fromMiddle)));
            lance->Object().SetRotation(rotationVec);
        }
    }

    // A plain cast throws its lance and finishes in one call. The ultimate needs many: the first
    // starts the timers, calls go to ThrowNextLance until ultCompleted is set, further calls wait
    // out ultTimer, and the last one launches the large lance. Only then do the base version and
    // the cooldown run.
    void ExecuteSkill() override {
        parent->ToggleEnemyFloorCollisions(false);
        if (!isUltimate) {
            ProjectileHoldAttackState::ExecuteSkill();
            ShootIceLance(lanceArray[0], 0);
            PlayAnim(parent->ForehandAnimStr(), animExecTime);
            StartCooldownTimer();
            return;
        }
        // std::exchange returns the old flag while setting it, so the timers are started once
        // however often this is called.
        if (!std::exchange(run->ultStarted, true)) {
            ultTimer.BeginTicks(spawnCount, 0.125f);
            // Ten seconds outlasts the five throws at 0.125 second steps and the 0.2 second pause
            // after them. SyncLances replaces these timers when the large lance flies.
            InitLanceTimers(10);
        }
        if (!run->ultCompleted) return ThrowNextLance();
        // The throwing animation is put back to its start during the pause that ThrowNextLance
        // began on completing.
        PlayAnim(parent->ForehandAnimStr(), 0);
        if (ultTimer.Running()) return;
        PlayAnim(parent->ForehandAnimStr(), animExecTime);
        if (run->currentIceLance) {
            run->currentIceLance->shortWallHitDelay = true;
            ShootIceLance(run->currentIceLance, 0);
            // The stopwatch is asked for after the launch, and the small lances then share it.
            SyncLances(run->currentIceLance->GetFlyStopwatchID());
        }
        ProjectileHoldAttackState::ExecuteSkill();
        StartCooldownTimer();
    }

    void OnExit() override {
        ProjectileHoldAttackState::OnExit();
        // Undoes the switch at the top of ExecuteSkill. It runs on every exit, so a cast that is
        // cut short cannot leave the collisions off.
        parent->ToggleEnemyFloorCollisions(true);
        // FormLargeLance takes this modifier off too, but an ultimate broken off before its fifth
        // throw never gets there.
        if (skillData) skillData->RemoveMod(StatData::damageStr, ultDmgMod->ID);
        const bool forceResetOnExit = Contains(fsm->NextStateName(), "Hurt") || Contains(fsm->NextStateName(), "Dead");
        // After a completed cast the lances are left to fly. The rest of the method clears up a
        // cast that was broken off.
        if (cast->skillExecuted) return;
        for (int i = 0; i < spawnCount; ++i) {
            const Ref<IceLance>& lance = lanceArray[static_cast<size_t>(i)];
            if (!lance || lance->IsSpent()) continue;
            // A lance already in the air gets a quarter of a second more. One still held is reset
            // at once, and so are all unspent ones when the next state's name contains "Hurt" or
            // "Dead".
            if (lance->thrown && !forceResetOnExit) {
                lance->SetNewTimerIDs(TimerService::Begin(0.25f), false);
            } else {
                lance->ResetProjectile();
            }
        }
        if (run->currentIceLance && !run->currentIceLance->thrown) run->currentIceLance->ResetProjectile();
    }

private:
    static constexpr int ultSpawnCount = 5;
    // The order in which the ultimate throws its chevron: the middle first.
    static constexpr std::array<int, ultSpawnCount> shootArr = {2, 1, 3, 0, 4};

    // Each call acts on one timer state: Ready throws a lance, Running draws the next one in, and
    // Done marks the volley complete and reuses the timer for the pause before the large lance.
    void ThrowNextLance() {
        const StopwatchState state = ultTimer.Tick();
        if (state == StopwatchState::Ready) {
            PlayAnim(parent->ForehandAnimStr(), animExecTime);
            // The first lance flies exactly along the aim; the later four scatter a little.
            const float accuracy = run->ultCounter == 0 ? 0 : CastDraws().Range(0.03f, 0.15f);
            ShootIceLance(lanceArray[static_cast<size_t>(shootArr[static_cast<size_t>(run->ultCounter)])], accuracy);
            // The count rises before the test, so the fifth throw makes it 5 and forms the large
            // lance. The ticks asked of ultTimer must match the length of shootArr, which this
            // counter indexes.
            if (++run->ultCounter == spawnCount) FormLargeLance();
        } else if (state == StopwatchState::Running && run->ultCounter < spawnCount) {
            // The next one is drawn in to the hand.
            const Ref<IceLance>& next = lanceArray[static_cast<size_t>(shootArr[static_cast<size_t>(run->ultCounter)])];
            // The blend starts from where the lance is now, not from a stored starting point. At a
            // share of 0.5 it covers half of the distance still left, so the lance closes in
            // faster than a straight blend would.
            if (next && !next->thrown)
                next->SetPosition(Lerp(next->Position(), parent->AttackOrigin(), Math::Clamp01(ultTimer.Share())));
        } else if (state == StopwatchState::Done) {
            run->ultCompleted = true;
            ultTimer.Begin(0.2f);
        }
        CancelToDash(true);
    }

    // The ultimate's damage modifier comes off before the lance is made, so the large one is
    // formed without the small ones' reduction. The base version is called by name because this
    // class's override would empty lanceArray and make five more.
    void FormLargeLance() {
        if (skillData) skillData->RemoveMod(StatData::damageStr, ultDmgMod->ID);
        run->currentIceLance = ProjectileHoldAttackState::CreateHoldProjectile().As<IceLance>();
        run->currentIceLance->isLarge = true;
    }

    void InitLanceTimers(float seconds) {
        for (const Ref<IceLance>& lance : lanceArray) {
            if (lance) lance->SetNewTimerIDs(TimerService::Begin(seconds), true);
        }
    }

    // The small lances end with the large one.
    void SyncLances(int stopwatchID) {
        for (const Ref<IceLance>& lance : lanceArray) {
            if (lance && lance != run->currentIceLance) lance->SetNewTimerIDs(stopwatchID, true);
        }
    }

    void ShootIceLance(IceLance* lance, float accuracy) {
        // An empty slot or a lance already in flight is ignored, so no lance is launched twice.
        if (!lance || lance->thrown) return;
        lance->moveSpeed = spearSpeed;
        // At a steady speed of 40 the lance covers 16 units in this time, and at 55 it covers 22.
        lance->flyTime = 0.4f;
        lance->anim->Play(lance->isLarge ? "IdleLarge" : "Idle", 0);
        lance->thrown = true;
        lance->isPointedAtMoveVector = false;
        // Wherever it was held in the chevron, the lance leaves from the attack origin.
        lance->SetPosition(parent->AttackOrigin());
        Vec2 shootVector = inputVector;
        // A larger accuracy value means a wider scatter. With an aim of length 1, 0.15 shifts its
        // tip by at most 0.15, a turn of under 9 degrees; normalizing keeps the length at 1.
        if (accuracy > 0) shootVector = (shootVector + CastDraws().InsideUnitCircle() * accuracy).Normalized();
        FireProjectile(lance, shootVector);
        Sounds::PlayAudioWithDistance(IsEmpowered() ? "StandardHeavySwing" : "StandardThrow", lance->Position());
        ShakeCamera(0.25f);
    }

    // Modifiers are removed by ID, so these two need different ones: ending the ultimate must not
    // strip the empowered bonus.
    NumVarStatMod damageMod{"emp", 0.2f, 10, VarStatModType::Multiplicative};
    NumVarStatMod ultDmgMod{"ult", -0.6f, 10, VarStatModType::Multiplicative};
    float spearScale = 1, spearSpeed = 40;
    std::array<Ref<IceLance>, ultSpawnCount> lanceArray;
    int spawnCount = 1, halfCount = 0;
    StateTimer ultTimer{*this};
    // ExecuteSkill counts on these defaults at the start of a cast. A leftover ultStarted would
    // skip the timers, and a leftover ultCounter would begin partway through the throwing order.
    struct Run {
        Ref<IceLance> currentIceLance;  // The ultimate's large last lance.
        int ultCounter = 0;
        bool ultStarted = false, ultCompleted = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(ThrowIceLance);

// A spinning blade of ice for each charge while the button is held, which comes back through whatever it passed. The
// ultimate throws six in a fan, which hover before they come home, and spends every charge.
class UseIceBoomerang : public Player::ProjectileChainAttackState {
public:
    static constexpr std::string_view staticID = "UseIceBoomerang";
    SKILL_LEVELS(Level, plain, empowered, returning, ultimateReturning);

    UseIceBoomerang(std::string id, FSM* fsm, Player* player) : ProjectileChainAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.6f, 0.75f, 1);
        shotDelay = 0.125f;
    }

    std::string OnEnterAnimStr() override { return isUltimate ? parent->PBAoEAnimStr() : parent->NextHandAnimStr(); }
    std::string OnHoldAnimStr() override { return parent->NextHandAnimStr(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        SetSkillLevel(IsEmpowered() ? Level::empowered : Level::plain);
    }

    void OnEnter() override {
        constexpr float allCharges = 10;
        ProjectileChainAttackState::OnEnter();
        parent->movement->EndMovement();
        if (isUltimate) {
            StartCooldownTimer(allCharges);
            ShakeCamera(0.2f);
        }
        // Going from this skill straight into itself does not shake the camera again.
        if (fsm->PreviousStateName() != skillID) ShakeCamera(0.1f);
    }

    void HandleHoldButton() override {
        ProjectileChainAttackState::HandleHoldButton();
        // This looks at whether the button is up, not at the moment it was let go, so a release
        // during the first animation is picked up once that has ended. Nothing here clears the
        // flag, so pressing again does not undo it.
        if (!volley->firstAnim && !cast->holdReleased && !IsButtonHeld()) cast->holdReleased = true;
    }

    void FireChainProjectile() override {
        constexpr int fanSteps = 32;
        spawnPosition = parent->AttackOrigin();
        // The curve is positive when forehand and facing right are both true or both false, and
        // negative when they differ.
        if (!isUltimate) return CreateIceBoomerang(inputVector, parent->forehandAnimPlayed == parent->isFacingRight);
        // The whole fan leaves in this one call, so the timer that spaces the chain's shots is
        // stopped.
        shotTimer.Stop();
        // A step is 360 / 32 = 11.25 degrees, so the blades leave at 11.25, 33.75 and 56.25
        // degrees to either side of the aim, 22.5 apart, with none straight along it. The sign of
        // k makes the two halves curve in opposite ways.
        for (const int k : {-5, -3, -1, 1, 3, 5})
            CreateIceBoomerang(Geometry::GetRotatedCircleVector(fanSteps, k, inputVector), k > 0);
    }

private:
    void CreateIceBoomerang(Vec2 direction, bool positiveArc) {
        const auto boomerang = Create<IceBoomerang>(spawnPosition + direction, -direction);
        boomerang->Init(parent->attackOriginTrans, IsEmpowered(), isUltimate, positiveArc);
        FireProjectile(boomerang, direction);
    }

    // FireChainProjectile sets this before any blade is made, so all six of a fan share one
    // origin.
    Vec2 spawnPosition;
};

REGISTER_ARCANA(UseIceBoomerang);

// Three ring blades of ice that circle the caster ever wider. Empowered they close in again; the ultimate's are six,
// and linger before they shatter.
class UseIceChakram : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseIceChakram";

    UseIceChakram(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void OnEnter() override {
        // Written on every entry, because the state object is used again and an ultimate's start
        // time would otherwise carry over to a plain cast.
        animStartTime = isUltimate ? animExecTime : 0.1f;
        SkillState::OnEnter();
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        // CreateIceChakram reads both vars and atkPos, so they must be set before the loop.
        SetChakramVars();
        atkPos = parent->AttackOrigin();
        for (int k = 0; k < 3; ++k) {
            const Vec2 atkVec = Geometry::GetRotatedCircleVector(3, k, inputVector);
            CreateIceChakram(atkVec);
            // The three directions lie 120 degrees apart. Adding the opposite of each puts blades
            // at 180, 300 and 60 degrees as well, which makes an even ring of six.
            if (isUltimate) CreateIceChakram(-atkVec);
        }
        EmitEffect("IcicleFloorBreakEffect", {100, atkPos});
        Sounds::PlayAt("IceFormQuick", atkPos);
        ShakeCamera(0.2f);
    }

private:
    // SetChakramVars fills these by position, so a change of order here must be made there too.
    struct ChakramVars {
        float orbitSpeed, expandRate, resetDelay, returnRadius;
        bool returnCenter;
    };

    void SetChakramVars() {
        // The rows are plain, empowered and ultimate. Only the plain one does not return to the
        // center, and only the ultimate has a delay, 2.5, before its reset.
        vars = ByCast(ChakramVars{8, 1.25f, 0, 2.75f, false}, ChakramVars{8, 1.75f, 0, 2.75f, true},
                      ChakramVars{5, 3, 2.5f, 3.25f, true});
    }

    void CreateIceChakram(Vec2 direction) const {
        const auto chakram = MakeCopy<IceChakram>(IceChakram::Template(), atkPos + direction);
        chakram->Object().SetName(chakram->Name() + parent->Name());
        chakram->parentTrans = parent->attackOriginTrans;
        chakram->movement->InitOrbitAngle(direction, false);
        chakram->maxRadius = 6;
        // The table holds positive speeds; the sign is turned here for all three kinds.
        chakram->orbitSpeed = -vars.orbitSpeed;
        chakram->expandRate = vars.expandRate;
        chakram->resetDelay = vars.resetDelay;
        chakram->minReturnRadius = vars.returnRadius;
        chakram->returnToCenter = vars.returnCenter;
        chakram->attack->SetAttackInfo(parent->skillCategory, skillID, 1, isUltimate);
    }

    ChakramVars vars{};
    Vec2 atkPos;
};

REGISTER_ARCANA(UseIceChakram);

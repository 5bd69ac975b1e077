// The fire arcana that keep shooting for a while.

#include "arcana/bases/projectile_states.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/fire/fire_arc.h"
#include "attacks/projectiles/fire/flame_buster.h"
#include "attacks/projectiles/fire/homing_missile.h"
#include "attacks/projectiles/fire/vacuum_flame.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/cooldown.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;
class Projectile;

// A weaving bolt for each charge. Empowered, they leave in pairs; the ultimate refills the charges and fires threes.
class ShootFireArc : public Player::ProjectileChainAttackState {
public:
    static constexpr std::string_view staticID = "ShootFireArc";

    ShootFireArc(std::string id, FSM* fsm, Player* player) : ProjectileChainAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.55f, 0.75f, 1);
    }

    std::string OnHoldAnimStr() override { return parent->NextHandAnimStr(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        cooldownRef->maxChargeStat.Modify(empMod, IsEmpowered());
        // Losing empowerment can lower the maximum: with 9 charges and a limit that falls from 10
        // to 8, one charge is dropped. The modifier has to change first, so that the new limit is
        // the one read.
        cooldownRef->chargeCount = std::min(cooldownRef->chargeCount, cooldownRef->MaxChargeCount());
        StartCooldownTimer(-1, false);
    }

    void OnEnter() override {
        // Comes before the base's OnEnter, so that the chain starts with the refilled charges and
        // with this cast's delay and start time.
        SetUltVars(isUltimate);
        ProjectileChainAttackState::OnEnter();
        ShakeCamera(0.25f);
    }

    void FireChainProjectile() override {
        // It curves the way that the hand swings.
        const bool side = parent->playForehandAnim != parent->isFacingRight;
        const Vec2 origin = parent->AttackOrigin();
        FireFireArc(origin, inputVector, side);
        if (isUltimate) {
            // Two more bolts start half a length back and one to each side. Their aim leans
            // outward by 0.08, about 4.6 degrees, so the three spread slowly. They take no charges
            // here.
            for (const Vec2 aside : {inputVector.Perpendicular(), -inputVector.Perpendicular()})
                FireFireArc(origin - inputVector * 0.5f + aside, inputVector + aside * 0.08f, side);
        } else if (IsEmpowered() && cooldownRef->chargeCount > 0) {
            FireFireArc(origin, inputVector, !side);
            --cooldownRef->chargeCount;
        }
        if (cooldownRef->chargeCount == 0) shotTimer.Stop();
    }

private:
    void SetUltVars(bool ultimate) {
        if (ultimate) cooldownRef->Reset();
        shotDelay = ultimate ? 0.08f : 0.1f;
        animStartTime = ultimate ? 0.25f : 0.1f;
    }

    void FireFireArc(Vec2 position, Vec2 direction, bool side) {
        // The start is scattered by up to 0.5 and the width of the curve drawn anew, so that bolts
        // fired in quick succession don't follow one line.
        const auto arc = Create<FireArc>(position + direction + CastDraws().InsideUnitCircle() * 0.5f, direction);
        arc->attackBox->knockbackOverwriteVector = arc->targetVector = direction;
        arc->positiveApproach = side;
        arc->arcRange = CastDraws().Range(3.0f, 8.0f);
        arc->flyTime = 0.75f;
        EmitMuzzleBurst(3, position, direction);
    }

    NumVarStatMod empMod{staticID, 0.25f, 10, VarStatModType::Multiplicative};
};

REGISTER_ARCANA(ShootFireArc);

// An orb that is charged in the hand, and becomes a vortex where it stops. The ultimate needs no charging.
class UseVacuumFlame : public Player::ProjectileChargeAttackState {
public:
    static constexpr std::string_view staticID = "UseVacuumFlame";
    SKILL_LEVELS(Level, orb, vortex, lastBlast, ultimate);

    UseVacuumFlame(std::string id, FSM* fsm, Player* player) : ProjectileChargeAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0, 0.2f, 0.25f, 0.8f, 0.9f, 1);
        projectileTemplate = VacuumFlame::Template();
        chargeAudioID = "IgnitionOrbLoop";
        fireAudioID = "FireballCast";
    }

    void OnEnter() override {
        // The ultimate begins at the execute time and so skips the part of the clip in which the
        // orb would charge.
        animStartTime = isUltimate ? animExecTime : 0;
        ProjectileChargeAttackState::OnEnter();
    }

    Ref<Projectile> CreateHoldProjectile() override {
        // An ordinary orb starts at 5 and has room for five more charges. For the ultimate both
        // limits are 12, so it is full from the start.
        maxCharge = isUltimate ? 12 : 10;
        minCharge = isUltimate ? 12 : 5;
        currentVacuumFlame = ProjectileChargeAttackState::CreateHoldProjectile().As<VacuumFlame>();
        currentVacuumFlame->isUltimate = isUltimate;
        currentVacuumFlame->maxCharge = maxCharge;
        currentVacuumFlame->currentCharge = minCharge;
        return currentProjectile;
    }

    void AddProjectileCharge() override {
        if (currentVacuumFlame) ++currentVacuumFlame->currentCharge;
    }

    void ExecuteSkill() override {
        ProjectileChargeAttackState::ExecuteSkill();
        // The orb may be gone by the time of release, so it is checked before it is marked as
        // released.
        if (!currentVacuumFlame) return;
        currentVacuumFlame->released = true;
        ShakeCamera(0.25f);
    }

private:
    Ref<VacuumFlame> currentVacuumFlame;
};

REGISTER_ARCANA(UseVacuumFlame);

// A slow orb, and then a kicked bolt that bursts it into a fan. Holding the button puts off the kick.
class UseFlameBuster : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseFlameBuster";
    SKILL_LEVELS(Level, orb, bolt, fan);

    UseFlameBuster(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        useSmartCD = true;
        startCooldownOnEnter = false;
    }

    std::string OnEnterAnimStr() override { return parent->ForehandAnimStr(); }

    void OnEnter() override {
        // Set on each entry and not in the constructor, because Kick replaces these times for the
        // second half of the cast.
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 1);
        SkillState::OnEnter();
        parent->movement->moveSpeedStat.AddMod(speedMod);
        holdStopwatch.SetIsRunning(true);
    }

    // Once a shot is out, another skill may take over; the base's Update is then left out, as this
    // state has already been given up.
    void Update() override {
        if (!cast->skillExecuted || !CancelToSkills()) SkillState::Update();
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        ShootBuster(!run->primaryFired);
        ShakeCamera(0.25f);
    }

    // Called in both halves of the cast. Before the kick it waits for the run threshold, and then
    // for the button to be let go or for holdStopwatch, started on entry with a length of 1, to
    // run out. After the kick the base ends the skill as usual.
    void ConcludeSkill() override {
        if (run->primaryFired) return SkillState::ConcludeSkill();
        if (AnimTime() >= runThreshold && !(IsButtonHeld() && holdStopwatch.IsRunning())) Kick();
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->movement->moveSpeedStat.RemoveMod(speedMod);
    }

private:
    void Kick() {
        run->primaryFired = true;
        // Clearing this lets ExecuteSkill run a second time in the same cast. With primaryFired
        // already set, that run shoots the bolt. The aim is taken again just below, so the bolt
        // can go another way than the orb.
        cast->skillExecuted = false;
        ReAim();
        Surge(inputVector);
        SetAnimTimes(0.1f, 0.2f, 0.25f, 0.6f, 0.8f, 1);
        PlayAnim(parent->KickAnimStr(), animStartTime);
        ShakeCamera(0.25f);
        StartCooldownTimer();
    }

    void ShootBuster(bool first) {
        SetSkillLevel(first ? Level::orb : Level::bolt);
        const Vec2 origin = parent->AttackOrigin();
        const auto buster = Create<FlameBuster>(first ? origin + inputVector * 0.5f : origin);
        buster->isEmpowered = IsEmpowered();
        buster->isPrimary = first;
        EmitMuzzleBurst(first ? 10 : 5, first ? origin - inputVector * 0.75f : origin, inputVector);
        FireProjectile(buster, inputVector);
    }

    NumVarStatMod speedMod{staticID, 12, 10, VarStatModType::OverrideWithMods};
    Stopwatch holdStopwatch{1};
    struct Run {
        bool primaryFired = false;  // The blast, before the kick.
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseFlameBuster);

// A ring of missiles that circle the caster until they see an enemy. The ultimate keeps it full for three seconds.
class SummonHomingMissilesState : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "SummonHomingMissiles";

    SummonHomingMissilesState(std::string id, FSM* fsm, Player* player)
        : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        // Set before either path creates missiles, since CreateHomingMissile hands it to each one.
        homingRadius = isUltimate ? 7 : 5;
        Sounds::PlayAt("HomingMissile", parent->Position());
        ShakeCamera(0.25f);
        if (!isUltimate) return CreateHomingRing(SpawnCount(), false);
        StartRoutine(CreateHomingCloud());
    }

private:
    static constexpr int SeedMax = 6;  // The places at which the cloud is refilled.

    int SpawnCount() const { return IsEmpowered() ? 10 : 7; }

    // The random direction turns the whole ring, while the spacing stays even: ten missiles are 36
    // degrees apart.
    void CreateHomingRing(int count, bool listed) {
        const Vec2 seedVector = CastDraws().Direction();
        for (int i = 0; i < count; ++i)
            CreateHomingMissile(Geometry::GetRotatedCircleVector(count, i, seedVector), listed);
    }

    // Only the ultimate's missiles are listed and marked as such. The plain ring is left to itself
    // once it is made.
    void CreateHomingMissile(Vec2 offset, bool listed) {
        const auto missile = Create<HomingMissile>(parent->AttackOrigin() + offset);
        missile->InitOrbitVars(offset, IsEmpowered() ? 4 : 2.75f, homingRadius);
        if (!listed) return;
        hmList.push_back(missile);
        missile->attackBox->atkInfo->isUltimate = true;
    }

    // A missile that has left its orbit to chase an enemy no longer counts, which is what frees a
    // place for Refill.
    void CleanUpList() {
        std::erase_if(hmList, [](const Ref<HomingMissile>& missile) { return !missile || !missile->orbitMode; });
    }

    void ResetList() {
        // The list is emptied before the first reset, so nothing that a reset sets off can change
        // the list being walked.
        for (const auto& missile : std::exchange(hmList, {})) {
            if (missile) missile->ResetProjectile();
        }
    }

    Routine CreateHomingCloud() {
        EndCastBar();
        co_await NextFrame();
        // A cloud that is still alive is only renewed; its own routine goes on tending it.
        const bool tended = durationStopwatch.IsRunning();
        if (!tended) {
            ResetList();
            co_await NextFrame();
        }
        durationStopwatch.SetIsRunning(true);
        StartCastBar(durationStopwatch.ID(), false);
        CreateHomingRing(SpawnCount(), true);
        if (tended) co_return;

        // Runs until three seconds have passed since the latest cast, because a renewing cast
        // restarts the same stopwatch. seedValue starts at random and goes up by one, so the
        // refills move round the ring in turn.
        for (int seedValue = CastDraws().Range(0, SeedMax); durationStopwatch.IsRunning();) {
            if (!intervalStopwatch.IsRunning()) Refill(++seedValue);
            co_await NextFrame();
        }
        EndCastBar();
    }

    // The interval starts again even if the ring is full, so at most one missile is added every
    // 0.125 seconds. The list is tidied before it is counted; otherwise missiles already gone
    // would hold their places.
    void Refill(int place) {
        intervalStopwatch.SetIsRunning(true);
        CleanUpList();
        if (std::ssize(hmList) < SpawnCount())
            CreateHomingMissile(Geometry::GetCirclePositionVector(SeedMax, place), true);
    }

    float homingRadius = 5;
    std::vector<Ref<HomingMissile>> hmList;
    Stopwatch durationStopwatch{3}, intervalStopwatch{0.125f};
};

REGISTER_ARCANA(SummonHomingMissilesState);

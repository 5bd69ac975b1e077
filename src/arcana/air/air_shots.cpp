// The air arcana that loose arrows, charged shots and gusts.

#include "attacks/projectiles/air/air_shots.h"
#include "arcana/bases/projectile_states.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/air/charged_arrow.h"
#include "attacks/projectiles/air/twister.h"
#include "attacks/projectiles/air/vacuum_shot.h"
#include "attacks/projectiles/air/wind_arrow.h"
#include "attacks/projectiles/air/wind_ball.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/skills/cooldown.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

namespace {

// A puff of dust blown back past the caster's feet, against the shot.
void EmitRecoilDust(const Player& player, Vec2 aim) {
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
        dust->EmitDirBurst(15, Geometry::GetRotationAngle(-aim), 12, -1, 0.4f, player.Position() + aim * 0.5f);
}

}  // namespace

// A fan of wind arrows that hang a moment before the caster and then dart off. The ultimate looses three fans, each
// a little narrower, back and forth across the aim.
class MultiShotState : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "MultiShot";

    MultiShotState(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0, 0.2f, 0, 0.55f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void OnEnter() override {
        arrowList.clear();
        ProjectileAttackState::OnEnter();
        calcCount = IsEmpowered() ? 9 : 7;
        calcSpread = IsEmpowered() ? 37 : 29;
        halfCount = calcCount / 2;
        if (!isUltimate) return;
        fanTimer.BeginTicks(3, 0.125f);
    }

    void ExecuteSkill() override {
        if (!isUltimate) {
            ProjectileAttackState::ExecuteSkill();
            return CreateMultiShotWave(parent->AttackOrigin(), -halfCount);
        }
        const StopwatchState state = fanTimer.Tick();
        if (state == StopwatchState::Done) return ProjectileAttackState::ExecuteSkill();
        if (state != StopwatchState::Ready) return;
        const int turn = run->ultFlip ? Math::CeilToInt(static_cast<float>(calcSpread) * 0.5f) : 0;
        CreateMultiShotWave(parent->AttackOrigin(), turn - halfCount);
        run->ultFlip = !run->ultFlip;
        --calcCount;
        halfCount = calcCount / 2;
        inputVector = -inputVector;
        calcSpread = static_cast<int>(static_cast<float>(calcSpread) * 1.5f);
        if (calcSpread % 2 == 0) ++calcSpread;
    }

    void OnExit() override {
        ProjectileAttackState::OnExit();
        const std::string next = fsm->NextStateName();
        if (next.find("Hurt") != std::string::npos || next.find("Dead") != std::string::npos) {
            for (auto it = arrowList.rbegin(); it != arrowList.rend(); ++it)
                if (*it) (*it)->CancelProjectile();
        }
        arrowList.clear();
    }

    void CreateMultiShotWave(Vec2 position, int offset) {
        for (int i = 0; i < calcCount; ++i)
            CreateMultiShotArrow(position, Geometry::GetRotatedCircleVector(calcSpread, offset + i, inputVector));
        ShakeCamera(0.25f);
        Sounds::PlayAudioWithDistance("WindArrowEnd", position);
    }

    void CreateMultiShotArrow(Vec2 position, Vec2 direction) {
        currentMultiShotArrow =
            CreateProjectile(ArrowTemplate(), position + direction * 0.5f, Geometry::GetRotationQuaternion(direction))
                .As<MultiShotArrow>();
        currentMultiShotArrow->spawnTrail = true;
        arrowList.push_back(currentMultiShotArrow);
        FireProjectile(currentMultiShotArrow, direction);
    }

private:
    // The player's arrows drift for a moment and speed up on their own, where a foe's wait for its caster.
    static const Template* ArrowTemplate() { return Template::Find("Effects/Air/MultiShotArrow"); }

    int calcSpread = 29, calcCount = 7, halfCount = 3;
    Ref<MultiShotArrow> currentMultiShotArrow;
    std::vector<Ref<MultiShotArrow>> arrowList;
    StateTimer fanTimer{*this};  // The ultimate's three fans.
    struct Run {
        bool ultFlip = false;  // The next fan turns back across the aim.
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(MultiShotState);

// A burst of wind arrows, one for each charge the arcana holds, so a full quiver is a long burst; it needs more than
// two. Empowered they pass through foes. The ultimate fills the quiver to twenty for one burst of homing arrows.
class ShootArrowState : public Player::ProjectileChainAttackState {
public:
    static constexpr std::string_view staticID = "ShootArrow";
    static constexpr int UltCount = 20;
    SKILL_LEVELS(Level, plain, ultimate);

    ShootArrowState(std::string id, FSM* fsm, Player* player) : ProjectileChainAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.25f, 0.2f, 0.35f, 0.6f, 0.8f, 1);
        shotDelay = 0.08f;
    }

    std::string OnHoldAnimStr() override { return parent->NextHandAnimStr(); }

    bool IsReady() override { return cooldownRef->chargeCount > 2 && ProjectileChainAttackState::IsReady(); }

    void OnEnter() override {
        ProjectileChainAttackState::OnEnter();
        ShakeCamera(0.25f);
        if (isUltimate) SetChargeCount(true);
        SetSkillLevel(isUltimate ? Level::ultimate : Level::plain);
        shotDelay = isUltimate ? 0.05f : 0.08f;
    }

    void FireChainProjectile() override {
        currentArrow = Create<Arrow>(parent->AttackOrigin(), inputVector);
        if (IsEmpowered()) currentArrow->disableOnHit = false;
        if (isUltimate) {
            currentArrow->useHoming = true;
            auto& ignored = currentArrow->TargetsHitList();
            ignored.insert(ignored.end(), parent->playerSummonsList.begin(), parent->playerSummonsList.end());
        }
        FireProjectile(currentArrow, inputVector);
        PlayAtPitch("WindArrowStart", parent->Position(), 1.1f);
        DashAirBurst::Spawn(parent->AttackOrigin(), inputVector);
    }

    void OnExit() override {
        ProjectileChainAttackState::OnExit();
        if (isUltimate) SetChargeCount(false);
    }

    // The ultimate's quiver of twenty, and its return to the usual one.
    void SetChargeCount(bool status) {
        cooldownRef->maxChargeStat.Modify(ultMod, status);
        cooldownRef->chargeCount = status ? UltCount : 0;
        StartCooldownTimer(-1, false);
    }

private:
    NumVarStatMod ultMod{"ult", UltCount, 10, VarStatModType::Override};
    Ref<Arrow> currentArrow;
};

REGISTER_ARCANA(ShootArrowState);

// A gust that slows to rest and drags along whatever it meets, hurling it into the wall it reaches. Two charges. The
// ultimate looses four walls of seven gusts, each wall a shallow wedge.
class ShootVacuumShot : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "ShootVacuumShot";
    SKILL_LEVELS(Level, gust, wall);  // The shot reads the second itself, against the wall.

    ShootVacuumShot(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = useSmartCD = true;
        startCooldownOnEnter = false;
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.6f, 0.75f, 1);
        InitChargeSkillSettings(2, 0.125f);
    }

    void OnEnter() override {
        if (isUltimate) {
            cooldownRef->chargeCount = 0;
        }
        ProjectileAttackState::OnEnter();
        parent->ToggleEnemyFloorCollisions(false);
    }

    void OnExit() override {
        ProjectileAttackState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
    }

    void ExecuteSkill() override {
        spawnPosition = parent->AttackOrigin();
        PlayShootEffects();
        if (!isUltimate) {
            CreateVacuumShot(spawnPosition + inputVector * 0.2f);
            ProjectileAttackState::ExecuteSkill();
            return StartCooldownTimer();
        }
        if (!run->ultFired) {
            run->ultFired = true;
            CreateVacuumWall();
            delayStopwatch.SetIsRunning(true);
        }
        if (CancelToDash()) return;
        if (run->ultWaveCounter <= 3) {
            if (delayStopwatch.IsRunning()) return;
            run->ultFired = false;
            ++run->ultWaveCounter;
            return PlayAnim(OnEnterAnimStr(), animStartTime);
        }
        ProjectileAttackState::ExecuteSkill();
        StartCooldownTimer();
    }

protected:
    virtual Ref<Projectile> NewShot(Vec2 position) { return Create<VacuumShot>(position, inputVector); }
    virtual void ArmShot(Projectile& shot) { static_cast<VacuumShot&>(shot).isEmpowered = IsEmpowered(); }

private:
    void PlayShootEffects() const {
        ShakeCamera(0.25f);
        EmitRecoilDust(*parent, inputVector);
        Sounds::PlayAt("VacuumShot", spawnPosition);
    }

    // Seven gusts in a wedge that points ahead, a pace and a half apart across the aim.
    void CreateVacuumWall() {
        perpendVec = Geometry::GetPerpendicular(inputVector, true) * 0.75f;
        spawnPosition += inputVector * 0.25f;
        CreateVacuumShot(spawnPosition);
        for (const int k : {2, 4, 6}) {
            spawnPosition -= inputVector * 0.125f;
            tempOffset = perpendVec * static_cast<float>(k);
            CreateVacuumShot(spawnPosition + tempOffset);
            CreateVacuumShot(spawnPosition - tempOffset);
        }
    }

    // Not inside a wall.
    void CreateVacuumShot(Vec2 position) {
        if (!SpaceQueries::CheckCircle(position, 0.25f, ChaosCollisions::layerUpperWall)) return;
        const Ref<Projectile> shot = NewShot(position + inputVector);
        ArmShot(*shot);
        FireProjectile(shot, inputVector);
        if (isUltimate) shot->moveSpeed *= 1.125f;
        DashAirBurst::Spawn(shot->Position(), inputVector, false);
    }

    Vec2 spawnPosition, perpendVec, tempOffset;
    struct Run {
        int ultWaveCounter = 1;  // The ultimate's walls of wind.
        bool ultFired = false;
    };
    Fresh<Run> run{*this};
    Stopwatch delayStopwatch{0.125f};
};

REGISTER_ARCANA(ShootVacuumShot);

// The undertow gust of the external set: its gusts have a look of their own, and its charges are its own.
class ExternalOptionalSigWind_Test2 : public ShootVacuumShot {
public:
    static constexpr std::string_view staticID = "ExternalOptionalSigWind_Test2";

    ExternalOptionalSigWind_Test2(std::string id, FSM* fsm, Player* player)
        : ShootVacuumShot(std::move(id), fsm, player) {
        isExternal = true;
    }

protected:
    Ref<Projectile> NewShot(Vec2 position) override { return Create<VacuumShot_Test>(position, inputVector); }
};

REGISTER_ARCANA(ExternalOptionalSigWind_Test2);

// A great wind arrow drawn while the button is held, charge by charge; the fuller, the faster and stronger it leaves.
// The spell book has no page for it, so no player's machine holds it.
class ShootChargedArrowState : public Player::ProjectileChargeAttackState {
public:
    static constexpr std::string_view staticID = "ShootChargedArrow";

    ShootChargedArrowState(std::string id, FSM* fsm, Player* player)
        : ProjectileChargeAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0, 0.2f, 0.25f, 0.6f, 0.8f, 1);
        projectileTemplate = ChargedArrow::Template();
        holdRange = 0.5f;
        chargeTime = 0.2f;
        maxCharge = 10;
        minCharge = 5;
        updateRotation = true;
        fireAudioID = "ChargedArrowShoot";
    }

    Ref<Projectile> CreateHoldProjectile() override {
        currentChargedArrow = ProjectileChargeAttackState::CreateHoldProjectile().As<ChargedArrow>();
        currentChargedArrow->maxCharge = maxCharge;
        currentChargedArrow->currentCharge = minCharge;
        return currentProjectile;
    }

    void PlayChargeEffects() override {}

    void AddProjectileCharge() override {
        if (currentChargedArrow) ++currentChargedArrow->currentCharge;
    }

    void ExecuteSkill() override {
        ProjectileChargeAttackState::ExecuteSkill();
        if (currentChargedArrow) currentChargedArrow->released = true;
    }

private:
    Ref<ChargedArrow> currentChargedArrow;
};

// A ball of wind held before the caster while the button is down, filling charge by charge. Loosed, it flies the
// faster the fuller it is, and where it stops it spins up a tornado that strikes once for each charge; a full one ends
// in a burst of wind. Empowered it fills twice as fast.
class UseWindBall : public Player::ProjectileChargeAttackState {
public:
    static constexpr std::string_view staticID = "UseWindBall";
    SKILL_LEVELS(Level, ball, tornado, burst);

    UseWindBall(std::string id, FSM* fsm, Player* player) : ProjectileChargeAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0, 0.2f, 0.25f, 0.8f, 0.9f, 1);
        projectileTemplate = WindBall::Template();
        holdRange = 0.75f;
        chargeTime = 0.2f;
        maxCharge = 10;
        minCharge = 5;
    }

    Ref<Projectile> CreateHoldProjectile() override {
        currentWindBall = ProjectileChargeAttackState::CreateHoldProjectile().As<WindBall>();
        currentWindBall->maxCharge = maxCharge;
        currentWindBall->currentCharge = minCharge;
        currentWindBall->baseDamage = 5;
        return currentProjectile;
    }

    // Once full, its wind goes on whirling.
    void HandlePostStopwatch() override {
        if (postTimer.Done()) {
            postTimer.Begin(0.1f);
            PlayChargeEffects();
        }
    }

    void PlayChargeEffects() override { Sounds::PlayAudioWithDistance("WindCircle", parent->Position()); }

    void AddProjectileCharge() override {
        if (currentWindBall) ++currentWindBall->currentCharge;
    }

    void ExecuteSkill() override {
        ProjectileChargeAttackState::ExecuteSkill();
        if (!currentWindBall) return;
        currentWindBall->released = true;
        EmitRecoilDust(*parent, inputVector);
        ShakeCamera(0.25f);
    }

private:
    Ref<WindBall> currentWindBall;
};

REGISTER_ARCANA(UseWindBall);

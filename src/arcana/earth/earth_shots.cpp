// The earth arcana that shoot: a fan of rock drills, a boulder raised behind the caster and hurled, a spun bolas of
// poison, a boulder that swells in the hand and bursts where it lands, a wheel of stone that rolls
// back, and a cascade of rock shards.

#include "arcana/bases/projectile_states.h"
#include "attacks/projectiles/earth/boulder.h"
#include "attacks/projectiles/earth/earth_boomerang.h"
#include "attacks/projectiles/earth/earth_cascade.h"
#include "attacks/projectiles/earth/earth_drill.h"
#include "attacks/projectiles/earth/exploding_boulder.h"
#include "attacks/projectiles/earth/poison_shots.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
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
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;
class Projectile;

// Drives a drill of rock straight ahead, then two more to either side on each of three beats, seven in a fan. Each
// spins up from standstill and grinds what it meets; empowered, each ends in a burst of earth.
class UseDrillFan : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseDrillFan";
    SKILL_LEVELS(Level, drill, burst);

    UseDrillFan(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0, 0.2f, 0.2f, 0.6f, 0.7f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void OnEnter() override {
        ProjectileAttackState::OnEnter();
        useEmp = IsEmpowered();
    }

    void ExecuteSkill() override {
        if (!std::exchange(run->atkStarted, true)) {
            fanTimer.BeginTicks(3, 0.03f, 0.03f);
            CreateDrillProjectile(parent->AttackOrigin(), inputVector);
            ShakeCamera(0.1f);
        }
        if (run->atkEnded) ProjectileAttackState::ExecuteSkill();
    }

    void FixedUpdate() override {
        ProjectileAttackState::FixedUpdate();
        if (!run->atkStarted || run->atkEnded) return;
        const StopwatchState state = fanTimer.Tick();
        if (state == StopwatchState::Done) {
            run->atkEnded = true;
        } else if (state == StopwatchState::Ready) {
            ++run->atkCounter;
            const Vec2 origin = parent->AttackOrigin();
            CreateDrillProjectile(origin, Geometry::GetRotatedCircleVector(atkSpread, run->atkCounter, inputVector));
            CreateDrillProjectile(origin, Geometry::GetRotatedCircleVector(atkSpread, -run->atkCounter, inputVector));
            ShakeCamera(0.1f);
        }
    }

    static constexpr int atkSpread = 28;  // Slots of the circle that the fan's steps are taken from.

private:
    void CreateDrillProjectile(Vec2 position, Vec2 direction) {
        currentEarthDrillProjectile = Create<EarthDrillProjectile>(position, direction);
        currentEarthDrillProjectile->speedTime = 0.2f;
        currentEarthDrillProjectile->atkCount = 10;
        currentEarthDrillProjectile->isEmpowered = useEmp;
        FireProjectile(currentEarthDrillProjectile, direction, true, 28, 0.75f);
        EmitEffect("RockBurstDirectionalEffect", {2, position, {}, Geometry::GetRotationVector(-direction)});
    }

    Ref<EarthDrillProjectile> currentEarthDrillProjectile;
    StateTimer fanTimer{*this};
    bool useEmp = false;
    struct Run {
        int atkCounter = 0;  // The pairs thrown after the first drill.
        bool atkStarted = false, atkEnded = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseDrillFan);

// Raises a boulder out of the floor behind the caster and, a beat later, hurls it spinning ahead. Rising, it shoves
// back whoever stands there; thrown, it strikes the first it meets and crumbles. Empowered, it ends in a burst of
// earth.
class UseThrowBoulder : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseThrowBoulder";
    SKILL_LEVELS(Level, rise, thrown, burst);

    UseThrowBoulder(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    void OnEnter() override {
        BaseOnEnter();
        ProjectileAttackState::ExecuteSkill();
        inputVector = parent->GetInputVector(true, true, true);
        PlayAnim(parent->ForehandAnimStr());
        const Vec2 behind = -Entity::GetFacingDirectionVector(parent->facingDirection);
        spawnPosition = SpaceQueries::GetFailSafeLinecastVector(parent->Position(), behind, 1,
                                                                ChaosCollisions::layerUpperWallAndObst);
        throwPosition = spawnPosition + Vec2(0, 1);
        SummonBoulder(spawnPosition);
        riseStopwatch.SetIsRunning(true);
    }

    void Update() override {
        UpdateRepeatLock();
        if (!run->boulderThrown && currentBoulder) currentBoulder->RefreshFlightTime(true);
        if (riseStopwatch.IsRunning()) return PlayAnim(parent->ForehandAnimStr());
        if (!std::exchange(run->boulderSummoned, true)) delayStopwatch.SetIsRunning(true);
        if (run->boulderThrown) {
            ExitToSkillOrRunOrIdle();
        } else if (!delayStopwatch.IsRunning()) {
            PlayAnim(parent->ForehandAnimStr(), animExecTime);
            run->boulderThrown = true;
            ThrowBoulder();
        }
    }

    void FixedUpdate() override {
        if (run->boulderSummoned || !currentBoulder || !currentBoulder->rigidbody2D) return;
        currentBoulder->rigidbody2D->MoveTo(
            Lerp(spawnPosition, throwPosition, Math::Clamp01(riseStopwatch.TimePercentage())));
    }

    void OnExit() override {
        ProjectileAttackState::OnExit();
        if (!run->boulderThrown && currentBoulder) currentBoulder->ResetProjectile();
        if (!run->boulderThrown) currentBoulder = nullptr;
    }

private:
    void SummonBoulder(Vec2 position) {
        SetSkillLevel(Level::rise);
        currentBoulder = Create<Boulder>(position, Vec2::Up);
        if (!currentBoulder) return;
        currentBoulder->attackBox->damageOverride = -1;
        currentBoulder->projectileCollisionModifier = 1;
        currentBoulder->UpdateCalculatedDamage(true);
        currentBoulder->goThroughWalls = true;
        currentBoulder->disableOnHit = false;
        currentBoulder->rotation = false;
        currentBoulder->rotationsPerSecond = 1.5f;
        currentBoulder->attackBox->knockbackOverwriteVector =
            -Entity::GetFacingDirectionVector(parent->facingDirection);
        EmitEffect("FloorCrackEmitter", {1, position});
        if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
            rubble->EmitSingle({10, position, RockDebrisEmitter::SmallCircleExplosionOverride});
        if (parent->dustEmitter) parent->dustEmitter->EmitCircle(40, 0.125f, -1, -1, position);
        Sounds::PlayAt("SummonRock", position);
        ShakeCamera(1);
    }

    void ThrowBoulder() {
        if (!currentBoulder) return;
        SetSkillLevel(Level::thrown);
        const Vec2 origin = parent->AttackOrigin();
        if (currentBoulder->rigidbody2D) currentBoulder->rigidbody2D->MoveTo(origin);
        currentBoulder->attackBox->damageOverride = -1;
        FireProjectile(currentBoulder, inputVector, true, 36, 0.5f, "ThrowBoulder", true);
        currentBoulder->rotation = true;
        currentBoulder->goThroughWalls = false;
        currentBoulder->disableOnHit = true;
        currentBoulder->SetEmpowered(IsEmpowered());
        DashAirBurst::Spawn(currentBoulder->Position() + inputVector * 2, inputVector);
        EmitEffect("RockBurstDirectionalEffect", {3, origin, {}, Geometry::GetRotationVector(inputVector)});
    }

    Stopwatch riseStopwatch{0.125f}, delayStopwatch{0.03125f};
    Ref<Boulder> currentBoulder;
    Vec2 spawnPosition, throwPosition;
    struct Run {
        bool boulderThrown = false, boulderSummoned = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseThrowBoulder);

// Spins a bolas of poison in the hand while the button is held and lets it fly on release: it wraps round the first
// foe it meets and poisons it. Empowered, it flies through foes. The ultimate throws a fan of seven, each leaving a
// pool of poison at every foe it strikes.
class UsePoisonBolas : public Player::ProjectileHoldAttackState {
public:
    static constexpr std::string_view staticID = "UsePoisonBolas";
    SKILL_LEVELS(Level, bolas, ultimate);

    UsePoisonBolas(std::string id, FSM* fsm, Player* player) : ProjectileHoldAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0, 0.2f, 0.25f, 0.6f, 0.8f, 1);
        projectileTemplate = PoisonBolasProjectile::Template();
        holdRange = 0.75f;
        fireAudioID = "StandardThrow";
    }

    void OnEnter() override {
        animStartTime = isUltimate ? animExecTime : 0;
        SetSkillLevel(isUltimate ? Level::ultimate : Level::bolas);
        ProjectileHoldAttackState::OnEnter();
        if (const auto held = currentProjectile.As<PoisonBolasProjectile>(); held && isUltimate)
            held->isUltimate = true;
    }

    void ExecuteSkill() override {
        ProjectileHoldAttackState::ExecuteSkill();
        if (const auto thrown = currentProjectile.As<PoisonBolasProjectile>()) ThrowBolas(thrown);
        if (isUltimate) CreateBolasFan();
    }

private:
    void ThrowBolas(const Ref<PoisonBolasProjectile>& bolas) const {
        bolas->isEmpowered = IsEmpowered();
        bolas->isUltimate = isUltimate;
        bolas->ReleaseBolas();
    }

    // Three to either side of the first, 24 degrees apart.
    void CreateBolasFan() {
        for (int k = -3; k <= 3; ++k) {
            if (k == 0) continue;
            currentPoisonBolasProjectile =
                CreateProjectile(PoisonBolasProjectile::Template(), parent->AttackOrigin()).As<PoisonBolasProjectile>();
            if (!currentPoisonBolasProjectile) continue;
            currentPoisonBolasProjectile->releaseOnStart = true;
            FireProjectile(currentPoisonBolasProjectile, Geometry::GetRotatedCircleVector(15, k, inputVector));
            ThrowBolas(currentPoisonBolasProjectile);
        }
    }

    Ref<PoisonBolasProjectile> currentPoisonBolasProjectile;
};

REGISTER_ARCANA(UsePoisonBolas);

// Holds a boulder behind the caster that swells with each charge while the button is held, and throws it on release:
// it grinds against what it strikes, once for each charge left, and bursts there. Empowered, it swells twice as fast.
class UseExplodingBoulder : public Player::ProjectileChargeAttackState {
public:
    static constexpr std::string_view staticID = "UseExplodingBoulder";
    SKILL_LEVELS(Level, boulder, burst, fullBurst, caltrop);

    UseExplodingBoulder(std::string id, FSM* fsm, Player* player)
        : ProjectileChargeAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0, 0.2f, 0.25f, 0.8f, 0.9f, 1);
        projectileTemplate = ExplodingBoulder::Template();
        holdRange = 1;
        fireAudioID = "StandardThrow";
        maxCharge = 10;
        minCharge = 5;
        chargeTime = 0.2f;
    }

    Ref<Projectile> CreateHoldProjectile() override {
        ProjectileChargeAttackState::CreateHoldProjectile();
        currentExplodingBoulder = currentProjectile.As<ExplodingBoulder>();
        if (currentExplodingBoulder) {
            currentExplodingBoulder->maxCharge = maxCharge;
            currentExplodingBoulder->currentCharge = minCharge;
        }
        return currentProjectile;
    }

    void AddProjectileCharge() override {
        if (currentExplodingBoulder) ++currentExplodingBoulder->currentCharge;
    }

    void ExecuteSkill() override {
        ProjectileChargeAttackState::ExecuteSkill();
        if (!currentExplodingBoulder) return;
        currentExplodingBoulder->released = true;
        ShakeCamera(0.25f);
    }

private:
    Ref<ExplodingBoulder> currentExplodingBoulder;
};

REGISTER_ARCANA(UseExplodingBoulder);

// Throws a millstone that spins where its flight ends, striking again and again, and flies back to the hand. Two
// charges, three when empowered. The ultimate spends them all on one that spins wider, longer and crushes the shots it
// meets.
class UseEarthBoomerang : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseEarthBoomerang";
    SKILL_LEVELS(Level, out, spin, ultimateSpin);

    UseEarthBoomerang(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = allowSelfTransition = true;
        InitChargeSkillSettings(2, 0);
        SetAnimTimes(0.1f, 0.2f, 0.25f, 0.5f, 0.7f, 1);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        ProjectileAttackState::SetEmpowered(givenStatus, givenMod);
        cooldownRef->maxChargeStat.Modify(empMod, IsEmpowered());
        cooldownRef->chargeCount = std::min(cooldownRef->chargeCount, cooldownRef->MaxChargeCount());
        StartCooldownTimer(-1, false);
    }

    void OnEnter() override {
        constexpr float allCharges = 99;
        allowSelfTransition = !isUltimate;
        SetSkillLevel(Level::out);
        ProjectileAttackState::OnEnter();
        if (isUltimate) StartCooldownTimer(allCharges);
    }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        currentEarthBoomerang = Create<EarthBoomerang>(parent->AttackOrigin() + inputVector, inputVector);
        if (!currentEarthBoomerang) return;
        currentEarthBoomerang->parentTrans = parent->attackOriginTrans;
        if (isUltimate) {
            currentEarthBoomerang->isUltimate = true;
            currentEarthBoomerang->projectileCollisionModifier = 20;
        }
        FireProjectile(currentEarthBoomerang, inputVector, false, 0, 0, "StandardThrow");
        Sounds::PlayAt("RockThrowShort", parent->Position());
        ShakeCamera(0.125f);
    }

private:
    NumVarStatMod empMod{staticID, 1, 10, VarStatModType::Additive};
    Ref<EarthBoomerang> currentEarthBoomerang;
};

REGISTER_ARCANA(UseEarthBoomerang);

// Flings a slanted row of five rock shards across the aim, which dart off one after another. Empowered, they strike
// harder. The ultimate looses a stream of fifteen that turns slowly after the stick and passes through foes; a dash
// ends it.
class UseEarthCascade : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseEarthCascade";
    SKILL_LEVELS(Level, plain, empowered);

    UseEarthCascade(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.5f, 0.6f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->BackhandAnimStr(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        ProjectileAttackState::SetEmpowered(givenStatus, givenMod);
        SetSkillLevel(IsEmpowered() ? Level::empowered : Level::plain);
    }

    void OnEnter() override {
        ProjectileAttackState::OnEnter();
        if (!isUltimate) return;
        targetVector = inputVector;
        perpendVec = Geometry::GetPerpendicular(targetVector, true) * 0.42f;
    }

    void ExecuteSkill() override { isUltimate ? ExecuteStream() : ExecuteRow(); }

private:
    void ExecuteRow() {
        ProjectileAttackState::ExecuteSkill();
        perpendVec = Geometry::GetPerpendicular(inputVector, !parent->isFacingRight) * 0.25f;
        spawnPosition =
            parent->AttackOrigin() + inputVector - perpendVec * (static_cast<float>(projectileCount) * 0.5f);
        for (int i = 0; i < projectileCount; ++i) {
            const float step = static_cast<float>(i);
            CreateEarthCascade(
                spawnPosition + perpendVec * step + inputVector * static_cast<float>(projectileCount - i) * 0.125f,
                inputVector, step * 0.05f);
        }
        Sounds::PlayAt("StandardThrow", spawnPosition);
    }

    void ExecuteStream() {
        if (!std::exchange(run->ultStarted, true)) streamTimer.BeginTicks(15, 0.0625f);
        const StopwatchState state = streamTimer.Tick();
        if (state == StopwatchState::Ready) {
            SetUltInput();
            if (!std::exchange(run->firstAnim, false)) PlayAnim(parent->NextHandAnimStr(), animExecTime);
            spawnPosition =
                parent->AttackOrigin() + targetVector * 0.5f + perpendVec * (2 * CastDraws().Range(0.0f, 1.0f) - 1);
            CreateEarthCascade(spawnPosition, targetVector, 0);
            Sounds::PlayAt("StandardThrow", spawnPosition);
        } else if (state == StopwatchState::Done) {
            ProjectileAttackState::ExecuteSkill();
        }
        CancelToDash(false);
    }

    // The stream turns toward the stick by an eighth of it a shot, and keeps its way when the stick is let go.
    void SetUltInput() {
        inputVector = GetInputVector(false, true, false);
        if (inputVector == Vec2::Zero) return;
        const Vec2 turned = targetVector + inputVector * 0.125f;
        targetVector = turned.Length() <= 0.00001f ? Vec2::Zero : turned.Normalized();
        parent->FaceTarget(parent->Position() + targetVector, 4);
        perpendVec = Vec2(-targetVector.y, targetVector.x) * 0.75f;
    }

    void CreateEarthCascade(Vec2 position, Vec2 direction, float delay) {
        currentEarthCascade = CreateProjectile(EarthCascade::Template(), position).As<EarthCascade>();
        if (!currentEarthCascade) return;
        FireProjectile(currentEarthCascade, direction);
        currentEarthCascade->SetReleaseVars(direction, delay);
        if (isUltimate) currentEarthCascade->disableOnHit = false;
    }

    int projectileCount = 5;
    Vec2 spawnPosition, targetVector, perpendVec;
    Ref<EarthCascade> currentEarthCascade;
    StateTimer streamTimer{*this};
    struct Run {
        bool ultStarted = false, firstAnim = true;  // The ultimate's stream.
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseEarthCascade);

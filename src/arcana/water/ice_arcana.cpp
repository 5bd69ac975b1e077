/*
 * Three ice arcana, each a player state that does its work from ExecuteSkill. The fan is spread
 * over time: ExecuteSkill starts and chains the throws while FixedUpdate releases the shards, and
 * the two talk through the flags in Run. The wave state builds each line of spikes with common
 * settings and, for the ultimate, overwrites some of them to make it home in on a target. The
 * seekers leave the summoning to their base class and add only sound and icicles.
 */
#include "arcana/bases/projectile_states.h"
#include "arcana/bases/summon_states.h"
#include "areaeffects/seekers/ice_seeker.h"
#include "areaeffects/waves/ice_wave.h"
#include "attacks/projectiles/ice/ice_shots.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// Hops back and throws a fan of five shards, which pierce when empowered. The ultimate throws a second fan the other
// way round, and then two at once.
class UseFrostFan : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseFrostFan";
    SKILL_LEVELS(Level, plain, empowered, ultimate);

    UseFrostFan(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.5f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override {
        return parent->isFacingRight ? parent->BackhandAnimStr() : parent->ForehandAnimStr();
    }

    void OnEnter() override {
        SkillState::OnEnter();
        // The directions are fixed here, from the aim at entry. With five shards the steps are 2,
        // 1, 0, -1, -2 twenty-fourths of a circle, so the middle shard follows the aim and the
        // outer ones stand 30 degrees to either side.
        for (int i = 0; i < projectileCount; ++i)
            targetVecList[i] = Geometry::GetRotatedCircleVector(24, projectileCount / 2 - i, inputVector);
        // Two further throws follow the first in an ultimate: the reversed fan, then the double
        // one.
        ultCounter = isUltimate ? 2 : 0;
        SetSkillLevel(ByCast(Level::plain, Level::empowered, Level::ultimate));
        Surge(-inputVector, moveSpeed);
    }

    // Relies on being called again until the throws are over, since the base ExecuteSkill runs
    // only once the last one has finished. An ultimate goes fan, WindUpAgain (counter 2 to 1),
    // fan, WindUpAgain (1 to 0), double fan, base call; a plain cast goes straight from its fan to
    // the base call.
    void ExecuteSkill() override {
        if (!run->shotStarted) StartFan();
        if (!run->shotFinished) return;
        ultCounter > 0 ? WindUpAgain() : SkillState::ExecuteSkill();
    }

    void FixedUpdate() override {
        if (!run->shotStarted || run->shotFinished) return;
        // The final shot uses the timer as a single delay, not as a series of ticks, so it must be
        // handled before Tick is reached.
        if (run->ultFinalShot) {
            if (shotTimer.Done()) ThrowDoubleFan();
            return;
        }
        const StopwatchState state = shotTimer.Tick();
        // Each Ready tick throws one shard and moves shotCounter on. StartFan asks for
        // projectileCount ticks, which keeps the index within the list; the two counts must stay
        // equal.
        if (state == StopwatchState::Ready)
            ThrowFrostFanProjectile(parent->AttackOrigin(), targetVecList[shotCounter++]);
        run->shotFinished = state == StopwatchState::Done;
    }

private:
    static constexpr int projectileCount = 5;
    static constexpr float moveSpeed = 12;

    void StartFan() {
        run->shotStarted = true;
        shotCounter = 0;
        shotTimer.BeginTicks(projectileCount, 0.025f);
        // Ends the hop begun by Surge, so the shards leave from a caster who has stopped.
        parent->movement->EndMovement();
        Sounds::PlayAt("StandardThrow", parent->Position());
        Sounds::PlayAt("IceDash", parent->Position());
        ShakeCamera(0.3f);
    }

    void WindUpAgain() {
        run->shotFinished = false;
        // Decremented before the test, so the second call here, not the first, picks the double
        // fan.
        run->ultFinalShot = --ultCounter == 0;
        if (run->ultFinalShot) {
            shotTimer.Begin(0.15f);
            PlayAnim(parent->PBAoEAnimStr());
        } else {
            // Clearing shotStarted makes the next ExecuteSkill call StartFan again. The final shot
            // leaves it set, because FixedUpdate does nothing while it is false.
            run->shotStarted = false;
            std::ranges::reverse(targetVecList);
            PlayAnim(parent->NextHandAnimStr(), animStartTime);
        }
        Surge(-inputVector, moveSpeed);
    }

    void ThrowDoubleFan() {
        run->shotFinished = true;
        const Vec2 origin = parent->AttackOrigin(), perpendOffset = inputVector.Perpendicular() * 0.5f;
        Sounds::PlayAt("StandardThrow", origin);
        // The two fans are thrown in mirrored order from points half a unit to either side of the
        // origin: index 0 pairs with 4, 1 with 3, and 2 with itself. All ten shards leave in the
        // same step.
        for (int i = 0; i < projectileCount; ++i) {
            ThrowFrostFanProjectile(origin + perpendOffset, targetVecList[i]);
            ThrowFrostFanProjectile(origin - perpendOffset, targetVecList[projectileCount - 1 - i]);
        }
    }

    void ThrowFrostFanProjectile(Vec2 position, Vec2 direction) {
        const auto shard = Create<FrostFanProjectile>(position + direction, direction);
        if (IsEmpowered()) {
            shard->disableOnHit = false;
            shard->flyTime *= 1.25f;
        }
        FireProjectile(shard, direction);
        EmitEffect("IcicleBreakEffect", {2, position + direction});
    }

    std::array<Vec2, projectileCount> targetVecList;
    StateTimer shotTimer{*this};
    int shotCounter = 0;
    int ultCounter = 0;  // The throws still to come after this one.
    struct Run {
        bool shotStarted = false, shotFinished = false, ultFinalShot = false;
    };
    // OnEnter sets ultCounter itself but not these flags, so each cast counts on Fresh to hand
    // them back as false.
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseFrostFan);

// A line of ice spikes that runs out and back. The ultimate sends a long one after each enemy nearby.
class SummonIceWaveState : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "SummonIceWave";
    SKILL_LEVELS(Level, plain, ultimate);

    SummonIceWaveState(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
        InitChargeSkillSettings(2, 0);
    }

    std::string OnEnterAnimStr() override { return isUltimate ? parent->GSlamAnimStr() : SkillState::OnEnterAnimStr(); }

    void OnEnter() override {
        constexpr float allCharges = 10;
        SkillState::OnEnter();
        if (isUltimate) StartCooldownTimer(allCharges);
        // Set before ExecuteSkill, as CreateIceWave copies currentLevel into each wave it makes.
        SetSkillLevel(isUltimate ? Level::ultimate : Level::plain);
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        ShakeCamera(0.2f);
        if (isUltimate) return HuntEnemies();
        CreateIceWave(parent->Position(), inputVector);
    }

private:
    // Gives a wave the settings of the ordinary cast: five spikes, or seven when empowered, 1.25
    // apart. The ultimate leaves out the return wave here and passes the result to SetUltVars,
    // which must come second because it replaces maxWaveCount.
    Ref<IceWaveBase> CreateIceWave(Vec2 position, Vec2 direction) const {
        const auto wave = Place<IceWaveBase>(position + direction);
        wave->moveVector = direction;
        wave->SetSkillData(parent->skillCategory, skillID, currentLevel, isUltimate);
        wave->spacing = 1.25f;
        wave->spawnRate = 0.05f;
        wave->maxWaveCount = IsEmpowered() ? 7 : 5;
        wave->spawnReturnWave = !isUltimate;
        return wave;
    }

    void HuntEnemies() {
        constexpr size_t mostWaves = 6;
        const Vec2 origin = parent->Position();
        const ObjectList targets = Entity::GetAllTargetsInRange(
            Roster::enemies, origin, 12,
            {.excludeList = &parent->playerSummonsList, .excludeTarget = &parent->Object()});
        // At most six waves go out, one for each target in list order, so with nine enemies in
        // range the last three get none. The first starts from the caster and the others are
        // shifted by a drawn direction, which keeps them from all rising on one spot.
        for (size_t i = 0; i < std::min(targets.size(), mostWaves); ++i)
            SetUltVars(*CreateIceWave(i == 0 ? origin : origin + CastDraws().Direction(), inputVector), targets[i]);
        if (!targets.empty()) return;
        // With nobody to hunt they circle the caster.
        for (int i = 0; i < 3; ++i)
            SetUltVars(*CreateIceWave(origin, Geometry::GetRotatedCircleVector(3, i, inputVector)), parent->Object());
    }

    // Turns an ordinary wave into a hunter: up to 40 spikes, homing from the start with no delay,
    // and passing through the layers that would stop it. The target may be the caster, as when
    // HuntEnemies finds nobody.
    void SetUltVars(IceWaveBase& wave, Ref<SceneObject> target) const {
        wave.maxWaveCount = 40;
        wave.spawnWaveThroughStopLayermask = wave.homing = true;
        wave.homingBias = 8;
        wave.homingDelay = 0;
        wave.parentObject = parent->Object();
        wave.targetTrans = target;
    }
};

REGISTER_ARCANA(SummonIceWaveState);

// Ice seekers, which also ring as they are thrown and scatter icicles where they leave.
class SummonIceSeekersState : public Player::UseSeekers {
public:
    static constexpr std::string_view staticID = "SummonIceSeekers";
    SKILL_LEVELS(Level, touch, burst, bounce);

    SummonIceSeekersState(std::string id, FSM* fsm, Player* player)
        : UseSeekers(std::move(id), fsm, player, IceSeeker::Template()) {}

    // The base call does the summoning; the sound and the icicles, one unit above the caster's
    // position, are only dressing.
    void ExecuteSkill() override {
        UseSeekers::ExecuteSkill();
        Sounds::PlayAudioWithDistance("IceSwordSwing", parent->Position());
        EmitEffect("IcicleBreakEffect", {5, parent->Position() + Vec2(0, 1)});
    }
};

REGISTER_ARCANA(SummonIceSeekersState);

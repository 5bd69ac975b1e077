// The fire arcana that place something and leave it to burn.

#include "areaeffects/fire/circle_burner.h"
#include "areaeffects/fire/flame_trap.h"
#include "areaeffects/waves/combustion_wave.h"
#include "areaeffects/waves/fire_waves.h"
#include "core/collisions.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// Casts fire effects that burn on by themselves: walls, traps, a swelling ring and a running line
// of blasts. Each state waits for ExecuteSkill, works out positions from the caster and the aim,
// places the objects and hands them the skill's identity or attack level along with their
// settings. No state keeps a reference afterwards, so everything an effect needs must be set at
// that moment, and leaving the state does not end it.
class FSM;

// A wall of flames across the aim. Empowered, it grows from the middle and curves round the caster.
class SummonFireWall : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "SummonFireWall";

    SummonFireWall(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0.15f, 0.2f, 0.25f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override {
        if (IsEmpowered()) return parent->PBAoEAnimStr();
        return parent->isFacingRight ? parent->ForehandAnimStr() : parent->BackhandAnimStr();
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        ShakeCamera(0.25f);
        // The linecast looks up to 2.25 units ahead and takes walls and obstacles into account, so
        // close to a wall the middle lies nearer to the caster.
        const Vec2 middle = SpaceQueries::GetSafeLinecastVector(parent->Position(), inputVector, 2.25f,
                                                                ChaosCollisions::layerAllWallAndObst);
        const Vec2 across = inputVector.Perpendicular();
        // Five columns 0.75 apart span 3 units. Starting 2 * 0.75 = 1.5 units to one side puts the
        // third column on the middle.
        if (!IsEmpowered()) return CreateFireWall(middle - across * 2 * waveSpacing, across);
        // Two arms of four columns grow outward. Each starts 0.375 from the middle, so the
        // innermost columns stand the usual 0.75 apart, and the small share of reversed aim slants
        // both arms back towards the caster.
        for (const Vec2 side : {across, -across})
            CreateFireWall(middle + side * waveSpacing / 2, (side - inputVector * 0.125f).Normalized());
    }

private:
    static constexpr float waveSpacing = 0.75f;

    void CreateFireWall(Vec2 position, Vec2 direction) const {
        const auto wall = Place<FireWall>(position);
        wall->SetSkillData(parent->skillCategory, skillID);
        wall->SetColumnCount(IsEmpowered() ? 4 : 5);
        wall->moveVector = direction;
        wall->spacing = waveSpacing;
        // The offsets worked out in ExecuteSkill count on the first column standing at the given
        // position itself, not one spacing further on.
        wall->spawnAtOrigin = wall->lowParticleMode = true;
        wall->ignoreSoundTimeRestriction = false;
        wall->stopLayerMask = ChaosCollisions::layerAllWallAndObst;
        wall->destroyDelay = IsEmpowered() ? 3.5f : 3;
    }
};

REGISTER_ARCANA(SummonFireWall);

// A ring of traps round the caster.
class UseFlameTrap : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseFlameTrap";
    SKILL_LEVELS(Level, flames, burst);

    UseFlameTrap(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.4f, 0.5f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        const int spawnCount = IsEmpowered() ? 4 : 3;
        const float spawnRange = IsEmpowered() ? 1.5f : 1.125f;
        const Vec2 feet = parent->Position();
        // The trap at the feet comes on top of the ring, so an empowered cast lays 1 + 4 = 5 traps
        // against the usual 3.
        if (IsEmpowered()) CreateFlameTrap(feet);
        for (int i = 0; i < spawnCount; ++i) {
            const Vec2 direction = Geometry::GetRotatedCircleVector(spawnCount, i, inputVector);
            // Every trap has its own linecast, so a wall on one side pulls in only the traps that
            // meet it and the rest keep the full range.
            CreateFlameTrap(SpaceQueries::GetFailSafeLinecastVector(feet, direction, spawnRange,
                                                                    ChaosCollisions::layerAllWallAndObst));
        }
        Sounds::PlayAt("FireBlastODStart", feet, 1.1f);
    }

private:
    void CreateFlameTrap(Vec2 position) {
        const auto trap = Place<FlameTrap>(position);
        trap->SetInfo(parent->skillCategory, skillID);
        // A separate draw for each trap spreads their ends over half a second, so that a ring does
        // not go out all at once.
        trap->lifeTime = CastDraws().Range(7.75f, 8.25f);
        trap->hitCount = 5;
        trap->hitInterval = 0.2f;
    }
};

REGISTER_ARCANA(UseFlameTrap);

// A ring of fire that swells round the caster.
class UseCircleBurner : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseCircleBurner";
    SKILL_LEVELS(Level, plain, empowered, lastBlast);

    UseCircleBurner(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        applyStopElementStatus = useSmartCD = true;
        // ExecuteSkill starts the cooldown once the ring is placed, so entering the state does not
        // start it.
        startCooldownOnEnter = false;
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.35f, 0.7f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        const auto ring = Place<CircleBurner>(parent->Position());
        Arm(ring->attack, IsEmpowered() ? Level::empowered : Level::plain);
        ring->isEmpowered = IsEmpowered();
        ShakeCamera(0.5f);
        StartCooldownTimer();
    }
};

REGISTER_ARCANA(UseCircleBurner);

// A line of blasts that ends in a large one.
class UseCombustionWave : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseCombustionWave";
    SKILL_LEVELS(Level, line, end, pillar);

    UseCombustionWave(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        // Must stay paired with the call in OnExit, which also covers a cast that is cut short;
        // otherwise the changed collisions would outlast the skill.
        parent->ToggleEnemyFloorCollisions(false);
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        const auto wave = Place<CombustionWave>(parent->Position());
        wave->SetSkillData(parent->skillCategory, skillID);
        wave->moveVector = inputVector;
        wave->maxWaveCount = 5;
        // At this rate the five blasts follow one another within about a third of a second: 5 *
        // 0.0625 = 0.3125.
        wave->spawnRate = 0.0625f;
        wave->isEmpowered = IsEmpowered();
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
    }
};

REGISTER_ARCANA(UseCombustionWave);

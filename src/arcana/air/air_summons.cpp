// The air arcana whose work an effect that they place does: tornadoes, waves, orbiting vortices and a ring of wind.

#include "areaeffects/air/aero_ring.h"
#include "areaeffects/air/air_wave.h"
#include "areaeffects/air/tornado.h"
#include "areaeffects/air/vortex_orbital.h"
#include "areaeffects/air/vortex_wave.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"
#include "engine/scene/routine.h"
#include "fx/particles/dust_emitter.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// Raises a tornado at the caster's hand. The ultimate sends five more out after it one by one, each farther and
// sooner, along the way that the stick points: a dash lets the chain run on unsteered.
class SummonTornadoState : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "SummonTornado";
    SKILL_LEVELS(Level, spin, lastSpin, ultimateSpin, ultimateLastSpin);  // The tornado reads the last three.

    SummonTornadoState(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = applyStopElementStatus = true;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.8f, 0.9f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        hitCount = IsEmpowered() ? 7 : 5;
    }

    void OnEnter() override {
        SkillState::OnEnter();
        SkillState::ExecuteSkill();
        spawnPosition = parent->AttackOrigin() + inputVector * reach;
        SpawnTornado(spawnPosition);
        if (isUltimate) StartRoutine(SteerTornadoChain(spawnPosition));
        parent->ToggleEnemyFloorCollisions(false);
    }

    void Update() override {
        if (!ultInProgress) SkillState::Update();
    }

    void OnExit() override {
        SkillState::OnExit();
        ultInProgress = false;
        parent->ToggleEnemyFloorCollisions(true);
    }

private:
    void SpawnTornado(Vec2 position) {
        currentTornado = Place<Tornado>(position);
        currentTornado->attackBox->SetAttackInfo(parent->skillCategory, skillID, Level::spin, isUltimate);
        currentTornado->attackBox->knockbackOverwriteVector = inputVector;
        currentTornado->maxHitCount = hitCount;
    }

    // The chain of the ultimate, which outlives the cast once a dash has cut the steering short.
    Routine SteerTornadoChain(Vec2 position) {
        int counter = 0;
        int timerID = TimerService::Begin(0.125f);
        ultInProgress = true;
        while (counter <= 4) {
            if (ultInProgress && CancelToDash()) ultInProgress = false;
            if (TimerService::Check(timerID)) {
                ++counter;
                if (ultInProgress) inputVector = GetInputVector(false, true, true);
                position += inputVector * (static_cast<float>(counter) * 0.5f + 2);
                SpawnTornado(position);
                timerID = TimerService::Begin(static_cast<float>(5 - counter) * 0.025f);
            }
            co_await NextFrame();
        }
        ultInProgress = false;
    }

    static constexpr float reach = 1.25f;  // It rises just before the caster's hand.

    Ref<Tornado> currentTornado;
    Vec2 spawnPosition;
    int hitCount = 5;
    bool ultInProgress = false;
};

REGISTER_ARCANA(SummonTornadoState);

// Sends a run of gusts along the aim that rings chimes as it goes and, while its time lasts, bounces back from the
// walls it meets. Empowered, longer runs that last longer.
class UseAirWave : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseAirWave";

    UseAirWave(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        waveCount = IsEmpowered() ? 12 : 10;
        spawnRate = IsEmpowered() ? 0.025f : 0.03f;
        duration = IsEmpowered() ? 2.5f : 2;
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        const auto wave = Place<AirWave>(parent->AttackOrigin());
        wave->SetSkillData(parent->skillCategory, skillID, -1, false, false);
        wave->moveVector = inputVector;
        wave->SetColumnCount(waveCount);
        wave->spawnRate = spawnRate;
        wave->durationStopwatchID = TimerService::Begin(duration * (Roster::pvpOn() ? 0.65f : 1));
        if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
            dust->EmitDirBurst(18, Geometry::GetRotationAngle(-inputVector), 16, -1, 0.4f,
                               parent->Position() + inputVector * 0.5f);
        ShakeCamera(0.25f);
    }

private:
    int waveCount = 10;
    float spawnRate = 0.03f, duration = 2;
};

REGISTER_ARCANA(UseAirWave);

// Sets four small whirlwinds circling the caster, the first a little clockwise of the aim, which strike as they go
// and break away after three seconds. It is ready again only once the first has broken away. Empowered, five.
class UseVortexOrbital : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseVortexOrbital";
    SKILL_LEVELS(Level, orbit, breakAway);
    static constexpr int MaxCount = 5;

    UseVortexOrbital(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        disableStartCooldown = true;
        SetAnimTimes(0, 0.2f, 0.1f, 0.5f, 0.7f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        spawnCount = IsEmpowered() ? 5 : 4;
    }

    bool IsReady() override { return skillReady && SkillState::IsReady(); }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        spawnPosition = parent->Position();
        atkVector = (inputVector + inputVector.Rotated(-90)).Normalized();
        for (int slot = 0; slot < MaxCount; ++slot) {
            Ref<VortexOrbital>& orbital = voArray[static_cast<size_t>(slot)];
            if (orbital) orbital->Stop();
            orbital = nullptr;
            if (slot < spawnCount)
                orbital = CreateVortexOrbital(spawnPosition, atkVector.Rotated(360.0f / static_cast<float>(spawnCount) *
                                                                               static_cast<float>(slot)));
        }
        Sounds::PlayAt("WindBlastSharp", spawnPosition);
        ShakeCamera(0.3f);
        parent->StartRoutine(HandleCooldown());
    }

    // Left before it was cast, it spends its charge all the same.
    void OnExit() override {
        SkillState::OnExit();
        if (!cast->skillExecuted) StartCooldownTimer();
    }

private:
    Ref<VortexOrbital> CreateVortexOrbital(Vec2 position, Vec2 vector) const {
        const auto orbital = Place<VortexOrbital>(position + vector);
        orbital->attack->SetAttackInfo(parent->skillCategory, skillID, Level::orbit);
        orbital->attack->knockbackOverwriteVector = vector;
        orbital->orbitTrans = &parent->Object();
        orbital->orbitInitVec = vector;
        return orbital;
    }

    // The cooldown starts once the first whirlwind is gone or has broken away.
    Routine HandleCooldown() {
        skillReady = false;
        while (!skillReady) {
            co_await Seconds(0.15f);
            for (const Ref<VortexOrbital>& orbital : voArray) {
                if (orbital && orbital->useOrbit) break;
                skillReady = true;
                StartCooldownTimer();
                break;
            }
        }
    }

    std::array<Ref<VortexOrbital>, MaxCount> voArray;
    Vec2 spawnPosition, atkVector;
    int spawnCount = 4;
    bool skillReady = true;
};

REGISTER_ARCANA(UseVortexOrbital);

// Calls a ring of wind round the caster that goes with it for two seconds, striking all round, and quickens its step
// meanwhile; casting it again starts both afresh. Empowered, a wider ring that strikes harder and faster.
class UseAeroRing : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseAeroRing";
    SKILL_LEVELS(Level, ring, empoweredRing);

    UseAeroRing(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isMeleeSkill = true;
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.4f, 0.5f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        speedMod->modValue = IsEmpowered() ? 0.35f : 0.25f;
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        if (currentAeroRing) currentAeroRing->Reset();
        currentAeroRing = Place<AeroRing>(parent->AttackOrigin());
        currentAeroRing->Init(parent->attackOriginTrans.Get(), parent->skillCategory, skillID, IsEmpowered());
        if (durationStopwatch.IsRunning()) {
            durationStopwatch.SetIsRunning(true);
            return;
        }
        parent->StartRoutine(ActivateBuff(parent));
    }

private:
    // The quickening outlives the cast; it lets go of the player however it ends.
    Routine ActivateBuff(Ref<Player> player) {
        if (!player) co_return;
        durationStopwatch.SetIsRunning(true);
        player->movement->moveSpeedStat.AddMod(speedMod);
        player->ToggleEnemyFloorCollisions(false);
        while (durationStopwatch.IsRunning()) co_await NextFrame();
        if (!player) co_return;
        player->movement->moveSpeedStat.RemoveMod(speedMod);
        player->ToggleEnemyFloorCollisions(true);
    }

    NumVarStatMod speedMod{staticID, 0.25f, 10, VarStatModType::Multiplicative};
    Stopwatch durationStopwatch{2};
    Ref<AeroRing> currentAeroRing;
};

REGISTER_ARCANA(UseAeroRing);

// Lays a line of whirlwinds along the aim, short of the walls, that all strike together a dozen times and then die
// down one by one. Empowered, a longer line that strikes more often.
class UseVortexWave : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseVortexWave";

    UseVortexWave(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->ForehandAnimStr(); }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        const auto wave = Place<VortexWave>(parent->Position() + inputVector * 0.5f);
        wave->SetSkillData(parent->skillCategory, skillID, -1, false, false);
        wave->moveVector = inputVector;
        wave->stopLayerMask = ChaosCollisions::layerAllWallAndObst;
        wave->hitCount = IsEmpowered() ? 14 : 12;
        wave->SetColumnCount(IsEmpowered() ? 6 : 5);
    }
};

REGISTER_ARCANA(UseVortexWave);

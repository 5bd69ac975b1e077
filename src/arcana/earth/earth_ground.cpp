// The earth arcana that strike through the floor round or ahead of the caster: rows of vines, stomping dragons,
// rolling wheels, rings of spikes, churning ground, grasping earth, a kicked stone and thrown stone axes.

#include "areaeffects/earth/earth_stones.h"
#include "areaeffects/earth/earth_wheel.h"
#include "areaeffects/waves/churning_earth.h"
#include "areaeffects/waves/dragon_stomp.h"
#include "areaeffects/waves/earth_waves.h"
#include "areaeffects/waves/grasping_earth.h"
#include "areaeffects/waves/spike_ring.h"
#include "attacks/attack_tools.h"
#include "attacks/thrown/earth_axe.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/earth_effects.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// Turns a cast into things that strike along the floor. Each class is a state of the player that
// takes its aim from inputVector, places area effects or thrown stones, fills in their level,
// direction and size, and leaves them to run by themselves. SkillState::ExecuteSkill closes the
// working part of a cast, so the ultimate ring and axes, spread over many frames, hold that call
// back until their last tick. The kicked stone calls it on entry and is driven by its own Update.
// Place can give nothing, so its result is tested before use.
class BoolVarStatMod;
class FSM;

// Two rows of vines spring up across the aim, 1.4 and 2.8 ahead, spreading sideways a column each tenth of a second,
// and hold the first foe that each one touches. Empowered, the rows are wider.
class UseVineWave : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseVineWave";
    SKILL_LEVELS(Level, vines, empoweredVines);

    UseVineWave(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.75f, 0.9f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    // The near row is two halves that start 0.7 to either side of the aim line, half a spacing, so
    // the gap across the middle matches the gap between columns. With two columns to a half they
    // stand 0.7 and 2.1 out on each side.
    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        spawnPosition = parent->Position() + inputVector * vineSpacing;
        // A quarter turn of the aim: (1, 0) gives (0, 1). Its negative serves the other half of
        // each row.
        perpendVec = {-inputVector.y, inputVector.x};
        vineCount = IsEmpowered() ? 3 : 2;
        CreateVineWave(spawnPosition + perpendVec * 0.7f, perpendVec, vineCount, true);
        CreateVineWave(spawnPosition - perpendVec * 0.7f, -perpendVec, vineCount, true);
        // The far row has a column on the aim line itself. The first half plants it; the second
        // skips its origin and gets one column fewer, so the middle is not planted twice. With a
        // count of two the columns stand at -1.4, 0 and 1.4, in the gaps of the near row.
        spawnPosition += inputVector * vineSpacing;
        CreateVineWave(spawnPosition, perpendVec, vineCount, true);
        CreateVineWave(spawnPosition, -perpendVec, vineCount - 1, false);
        ShakeCamera(1);
        if (parent->dustEmitter) parent->dustEmitter->EmitCircle(100, 0.25f, -1, -1, parent->Position());
        Sounds::PlayAudioWithDistance("VineWaveEnd", parent->Position());
    }

    // Both the step from the caster to each row and the gap between columns. The 0.7 offsets in
    // ExecuteSkill are half of it and have to change with it.
    static constexpr float vineSpacing = 1.4f;

private:
    // Sends out one half of a row. The direction is the way the row spreads, across the aim, not
    // the way the caster faces.
    void CreateVineWave(Vec2 position, Vec2 direction, int count, bool spawnAtPosition) {
        currentVineWave = Place<VineWave>(position);
        if (!currentVineWave) return;
        currentVineWave->SetSkillData(parent->skillCategory, skillID,
                                      IsEmpowered() ? Level::empoweredVines : Level::vines);
        currentVineWave->SetColumnCount(count);
        currentVineWave->moveVector = direction;
        currentVineWave->spawnAtOrigin = spawnAtPosition;
        currentVineWave->spawnRate = 0.1f;
        currentVineWave->spacing = vineSpacing;
        currentVineWave->destroyDelay = 3.75f;
        currentVineWave->destroyInSequence = true;
    }

    Ref<VineWave> currentVineWave;
    Vec2 spawnPosition, perpendVec;
    int vineCount = 2;
};

REGISTER_ARCANA(UseVineWave);

// Spikes burst out of the floor in a ring round the caster, striking all within it. Empowered, the ring comes in
// several bands at once. The ultimate stamps five rings, swaying from foot to foot, and a last, wider one.
class UseSpikeRing : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseSpikeRing";
    SKILL_LEVELS(Level, ring, empoweredRing, ultimateRing);

    UseSpikeRing(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMeleeSkill = useSmartCD = true;
        // ExecuteSkill starts the cooldown itself, after the single ring or after the ultimate's
        // last one, so the automatic start is turned off here.
        startCooldownOnEnter = false;
        disableStartCooldown = true;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.8f, 0.9f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        if (!isUltimate) {
            SetSkillLevel(IsEmpowered() ? Level::empoweredRing : Level::ring);
            return;
        }
        // PlayAnim turns the caster right when this is true and then flips it, so starting from
        // the side already faced keeps the first stamp from turning the caster round.
        switchDirection = parent->facingDirection == FacingDirection::Right;
        SetSkillLevel(Level::ultimateRing);
    }

    void ExecuteSkill() override {
        if (!isUltimate) {
            SkillState::ExecuteSkill();
            CreateSpikeRing(false);
            StartCooldownTimer();
            return;
        }
        // The exchange hands back the old flag, so the timer is begun on the first frame alone:
        // five ticks, 0.15 seconds apart. Ready is a tick to stamp on and Done is the end of the
        // run; until Done, each frame also offers a dash.
        if (!std::exchange(run->ultTimerStarted, true)) ultTimer.BeginTicks(ultHitCount, 0.15f);
        const StopwatchState state = ultTimer.Tick();
        if (state == StopwatchState::Ready) {
            PlayAnim(animExecTime);
            // PlayAnim has already flipped switchDirection, so neighbouring rings get opposite
            // offsets. A caster facing right stamps right and passes false, then stamps left and
            // passes true.
            CreateSpikeRing(switchDirection);
        }
        if (state != StopwatchState::Done) {
            CancelToDash(false);
            return;
        }
        // The first Done does not end the cast: it begins the timer again for one closing ring,
        // with the level changed beforehand because CreateSpikeRing reads currentLevel. The second
        // Done finds the flag set and falls through to the finish.
        if (!std::exchange(run->ultFinalQueued, true)) {
            SetSkillLevel(Level::empoweredRing);
            ultTimer.BeginTicks(1, 0.25f, 0.25f);
            return;
        }
        SkillState::ExecuteSkill();
        StartCooldownTimer();
    }

    // The ultimate's stamps leave the caster facing left or right, so it is turned back to the aim
    // on the way out.
    void OnExit() override {
        SkillState::OnExit();
        parent->FaceTarget(parent->Position() + inputVector);
    }

    static constexpr int ultHitCount = 5;

private:
    // Hides the base method of the same name, which is why the base call is qualified. The flip
    // comes last, so the caster faces by the old value and the ring that follows is offset by the
    // new one.
    void PlayAnim(float time) {
        parent->FaceTarget(parent->Position() + Vec2(switchDirection ? 1.0f : -1.0f, 0), 2);
        SkillState::PlayAnim(parent->GSlamAnimStr(), time);
        switchDirection = !switchDirection;
    }

    void CreateSpikeRing(bool offset) {
        currentSpikeRing = Place<SpikeRing>(parent->Position());
        if (!currentSpikeRing) return;
        currentSpikeRing->SetSkillData(parent->skillCategory, skillID, currentLevel, isUltimate);
        currentSpikeRing->isEmpowered = IsEmpowered();
        currentSpikeRing->useFloorCrack = true;
        currentSpikeRing->SetColumnCount(4);
        if (!isUltimate) return;
        // The count is 0 at the first ring and 5 at the closing one, so these two crack the floor
        // and the four between them do not.
        currentSpikeRing->useFloorCrack = run->hitCount == 0 || run->hitCount == ultHitCount;
        if (run->ultFinalQueued) {
            currentSpikeRing->offsetSpawn = false;
            currentSpikeRing->ringRadiusIncrement += 0.25f;
            currentSpikeRing->initSpawnCount = 9;
            Sounds::PlayAudioWithDistance("EarthExplosion", parent->Position());
        } else {
            currentSpikeRing->ringRadiusIncrement += 0.125f;
            currentSpikeRing->offsetSpawn = offset;
            ++run->hitCount;
        }
    }

    Ref<SpikeRing> currentSpikeRing;
    StateTimer ultTimer{*this};
    bool switchDirection = false;
    struct Run {
        int hitCount = 0;  // The ultimate's rings.
        bool ultTimerStarted = false, ultFinalQueued = false;
    };
    // Put back as each cast begins, so an ultimate cut short cannot leave its flags set for the
    // next one.
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseSpikeRing);

// Two stone dragons chomp away along the aim side by side, each ahead of a line of stomping feet. Empowered, a third
// runs between them, and each line is longer.
class UseDragonStomp : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseDragonStomp";
    SKILL_LEVELS(Level, stomp);

    UseDragonStomp(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    // The base call comes first because the length is chosen by IsEmpowered(), not by givenStatus.
    // The value is kept in waveCount until a cast needs it.
    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        waveCount = IsEmpowered() ? 12 : 10;
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        currentPosition = parent->Position();
        perpendVector = {-inputVector.y, inputVector.x};
        // Neighbouring dragons run 1.25 apart either way: two at 0.625 on each side of the aim, or
        // two at 1.25 with the third on the line between them. That third one starts half a unit
        // ahead of the others.
        float sideDistance = 0.625f;
        if (IsEmpowered()) {
            CreateDragonStomp(currentPosition + inputVector * 0.5f);
            sideDistance = 1.25f;
        }
        perpendVector *= sideDistance;
        CreateDragonStomp(currentPosition + perpendVector);
        CreateDragonStomp(currentPosition - perpendVector);
        Sounds::PlayAt("GroundSlam", currentPosition);
    }

private:
    // Each dragon takes the aim itself as its direction, so the lines stay parallel and do not fan
    // out from the caster.
    void CreateDragonStomp(Vec2 position) {
        currentDragonStomp = Place<DragonStomp>(position);
        if (!currentDragonStomp) return;
        currentDragonStomp->SetSkillData(parent->skillCategory, skillID);
        currentDragonStomp->moveVector = inputVector;
        currentDragonStomp->SetColumnCount(waveCount);
    }

    Ref<DragonStomp> currentDragonStomp;
    Vec2 currentPosition, perpendVector;
    // Matches the plain value in SetEmpowered, for a cast made before that has been called.
    int waveCount = 10;
};

REGISTER_ARCANA(UseDragonStomp);

// The ground heaves up in a furrow that runs out along the aim and churns where it lies, striking whoever stands on it
// every half second. Empowered, it runs farther and churns longer.
class SummonChurningEarth : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "SummonChurningEarth";
    SKILL_LEVELS(Level, churn);

    SummonChurningEarth(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.55f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    // Until the status is first set or cleared the furrow churns ten times; after that eight, or twelve empowered.
    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        hitCount = IsEmpowered() ? 12 : 8;
        waveCount = IsEmpowered() ? 10 : 7;
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        currentPosition = parent->Position();
        currentChurningEarth = Place<ChurningEarth>(currentPosition);
        // Only the furrow depends on this test. The dust, debris, crack and shake below come even
        // when none could be placed.
        if (currentChurningEarth) {
            currentChurningEarth->SetSkillData(parent->skillCategory, skillID);
            currentChurningEarth->moveVector = inputVector;
            currentChurningEarth->SetColumnCount(waveCount);
            currentChurningEarth->hitCount = hitCount;
            currentChurningEarth->hitInterval = hitInterval;
            // Tied to the blows so that the furrow lasts for as long as it strikes: 8 blows half a
            // second apart give 4 seconds, 12 give 6.
            currentChurningEarth->destroyDelay = hitInterval * static_cast<float>(hitCount);
        }
        if (parent->dustEmitter) parent->dustEmitter->EmitCircle(80, 0.25f, -1, -1, currentPosition);
        EmitEffect("RockDebrisEmitter", {4, currentPosition, RockDebrisEmitter::FloorExplosionOverride});
        EmitEffect("RockMedDebrisEmitter", {2, currentPosition, RockMedDebrisEmitter::FloorExplosionOverride});
        EmitEffect("FloorCrackEmitter", {1, currentPosition});
        ShakeCamera(0.5f);
    }

    static constexpr float hitInterval = 0.5f;

private:
    Ref<ChurningEarth> currentChurningEarth;
    Vec2 currentPosition;
    int hitCount = 10, waveCount = 7;
};

REGISTER_ARCANA(SummonChurningEarth);

// Stone wheels heave out of the floor in a row across the aim and roll off along it, each grinding the first foe it
// runs into. Empowered, five wheels. The ultimate raises great wheels, farther apart, that grind longer.
class UseEarthWheel : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseEarthWheel";
    SKILL_LEVELS(Level, wheel, greatWheel);

    UseEarthWheel(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.5f, 0.7f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    // The count is of wheels on each side of the middle one, so 1 makes three wheels and 2 makes
    // five, for the ultimate as well.
    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        spawnCount = IsEmpowered() ? 2 : 1;
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        currentPosition = parent->Position();
        perpendVec = {-inputVector.y, inputVector.x};
        spawnRange = isUltimate ? 1.25f : 1;
        // The step runs through zero, which is the wheel on the caster's own spot. With a count of
        // 1 and the ultimate's gap the offsets are -1.25, 0 and 1.25.
        for (int i = -spawnCount; i <= spawnCount; ++i) CreateEarthWheel(currentPosition, perpendVec, spawnRange * i);
        if (parent->dustEmitter) parent->dustEmitter->EmitCircle(20, 0.25f, -1, -1, currentPosition);
        Sounds::PlayAt("GroundSlam", currentPosition);
        ShakeCamera(0.5f);
    }

private:
    // A negative range means the other side, but the linecast takes a direction and a length, so
    // the sign is moved into the direction. The middle wheel has no length to cast and takes the
    // position as it is.
    void CreateEarthWheel(Vec2 position, Vec2 direction, float range) {
        const Vec2 spot = range == 0 ? position
                                     : SpaceQueries::GetSafeLinecastVector(position, range < 0 ? -direction : direction,
                                                                           std::abs(range), ChaosCollisions::layerAll);
        currentEarthWheel = Place<EarthWheel>(spot);
        if (!currentEarthWheel) return;
        currentEarthWheel->targetVector = inputVector;
        if (isUltimate) {
            Arm(currentEarthWheel->attack, Level::greatWheel, true);
            currentEarthWheel->maxHitCount = 12;
            currentEarthWheel->largeVersion = true;
        } else {
            Arm(currentEarthWheel->attack, Level::wheel);
            currentEarthWheel->maxHitCount = 10;
        }
        // Foes are pushed the way the wheel rolls, whichever side of it they are struck on.
        currentEarthWheel->attack->knockbackOverwriteVector = inputVector;
    }

    Ref<EarthWheel> currentEarthWheel;
    Vec2 currentPosition, perpendVec;
    int spawnCount = 1;
    float spawnRange = 1;
};

REGISTER_ARCANA(UseEarthWheel);

// A standing stone rises two paces ahead and the caster kicks it to pieces: it bursts into a blast of earth that also
// ends the foes' shots. Empowered, a wider blast. The ultimate raises and kicks three stones in a row.
class UseShatterStone : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseShatterStone";
    SKILL_LEVELS(Level, stone, burst, empoweredBurst, ultimateBurst);

    UseShatterStone(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMeleeSkill = true;
        SetAnimTimes(0, 0.2f, 0.3f, 0.8f, 0.9f, 1);
    }

    // Takes the place of the usual entry. The cast is marked as carried out at once, since Update
    // does the rest, and the aim has to be read before StartSkillPrep, which sets the stone's spot
    // and its push from it.
    void OnEnter() override {
        BaseOnEnter();
        SkillState::ExecuteSkill();
        inputVector = GetInputVector(true, true, true);
        StartSkillPrep();
        summonStopwatch.SetIsRunning(true);
        // Foes do not block the caster on the floor while it lunges at the stone. OnExit turns
        // this back on, so the two calls must stay paired.
        parent->ToggleEnemyFloorCollisions(false);
    }

    // Goes through the stages of one stone: wait for it to rise, wait out the kick's delay, lunge,
    // then shatter it when the kick's animation reaches its striking time. The ultimate returns to
    // the start of this for each further stone.
    void Update() override {
        UpdateRepeatLock();
        // Covers a stone that could not be placed as well as a finished cast, so the state cannot
        // wait on a stone that is not there.
        if (!currentShatterStone || run->shatterComplete) {
            ExitToSkillOrRunOrIdle();
            return;
        }
        if (!summonComplete) {
            PlayAnim(animString, 0);
            // This stopwatch is started in OnEnter alone, so the ultimate's second and third
            // stones find it run out and go straight on to the kick's delay. No dash is offered
            // during this wait.
            if (summonStopwatch.IsRunning()) return;
            summonComplete = true;
            kickStopwatch.SetIsRunning(true);
        }
        if (CancelToDash(false)) return;
        if (!kickDelayComplete) {
            if (kickStopwatch.IsRunning()) return PlayAnim(animString, 0);
            kickDelayComplete = true;
            PlayAnim(animString, animHoldTime);
            Surge(inputVector, 16);
            return;
        }
        if (AnimTime() < animExecTime) return;
        currentShatterStone->Shatter();
        // The counter starts at 1, so the first two stones pass here, taking it to 2 and then 3,
        // and the third falls through to the end. It is raised before StartSkillPrep, which picks
        // the animation and the burst by it.
        if (isUltimate && run->ultCounter < ultShatterCount) {
            ++run->ultCounter;
            StartSkillPrep();
            // The new stone's rise is tied to the delay before its kick, so changing one changes
            // both.
            if (currentShatterStone) currentShatterStone->riseDelay = kickStopwatch.Delay();
            parent->movement->EndMovement();
            return;
        }
        // The ultimate's last lunge is left to run on; a plain kick stops at the stone.
        if (!isUltimate) parent->movement->EndMovement();
        run->shatterComplete = true;
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
        // A stone still waiting for its kick when the cast is cut short is broken here, not left
        // standing. Clearing the reference first means that the state no longer holds it,
        // whichever way it went.
        if (const Ref<ShatterStone> stone = std::exchange(currentShatterStone, nullptr); stone && !run->shatterComplete)
            stone->BreakStone();
    }

    static constexpr int ultShatterCount = 3;

private:
    void StartSkillPrep() {
        // The spot comes from a linecast of two units along the aim, against all layers, not
        // straight from the sum.
        spawnPosition = SpaceQueries::GetLinecastVector(parent->Position(), parent->Position() + inputVector * 2,
                                                        ChaosCollisions::layerAll);
        kickDelayComplete = false;
        // The ultimate strikes its first two stones by hand and kicks the third.
        animString =
            isUltimate && run->ultCounter < ultShatterCount ? parent->NextHandAnimStr() : parent->KickAnimStr();
        kickStopwatch.SetDelay(isUltimate ? 0.08f : 0.0625f);
        // Both stage flags are put back before the stone is placed, so Update starts its stages
        // over for each stone.
        summonComplete = false;
        currentShatterStone = Place<ShatterStone>(spawnPosition);
        if (!currentShatterStone) return;
        Arm(currentShatterStone->attack, Level::stone, isUltimate);
        currentShatterStone->attack->knockbackOverwriteVector = inputVector;
        if (IsEmpowered()) currentShatterStone->burstScale = 3.25f;
        // In the ultimate, stones 1 and 2 use its own burst level and stone 3 the empowered one,
        // whether or not the caster is empowered.
        currentShatterStone->burstLevel =
            isUltimate      ? (run->ultCounter < ultShatterCount ? Level::ultimateBurst : Level::empoweredBurst)
            : IsEmpowered() ? Level::empoweredBurst
                            : Level::burst;
        EmitEffect("FloorCrackEmitter", {1, spawnPosition});
        Sounds::PlayAt("SummonRock", spawnPosition);
    }

    Stopwatch summonStopwatch{0.125f}, kickStopwatch{0.0625f};
    Ref<ShatterStone> currentShatterStone;
    Vec2 spawnPosition;
    std::string animString;
    bool summonComplete = false, kickDelayComplete = false;
    struct Run {
        int ultCounter = 1;  // The stone being raised, of the ultimate's three.
        bool shatterComplete = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseShatterStone);

// Throws a stone axe that strikes the floor ahead, bounces on and strikes again with a blast of earth. Two charges.
// Empowered, a wider blast. The ultimate spends every charge on a great axe and four more that fall to either side.
class UseEarthAxe : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseEarthAxe";
    SKILL_LEVELS(Level, bounce, strike, empoweredStrike, sideStrike, greatStrike);

    UseEarthAxe(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = allowSelfTransition = true;
        InitChargeSkillSettings(2, 0.1f);
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.5f, 0.7f, 1);
    }

    // In the ultimate the caller's value is set aside for a fixed one; the choice of spending a
    // charge is passed on as given.
    void StartCooldownTimer(float overrideValue, bool expendCharge) override {
        SkillState::StartCooldownTimer(isUltimate ? 99 : overrideValue, expendCharge);
    }

    void OnEnter() override {
        // The same state serves both forms, so this is set again on each entry, ahead of the base
        // call: plain throws may follow straight on one another, but the ultimate may not be
        // entered from itself.
        allowSelfTransition = !isUltimate;
        SkillState::OnEnter();
        currentRockBurstDirectionalEffect = PoolManager::GetPoolItem<RockBurstDirectionalEffect>();
    }

    void ExecuteSkill() override {
        if (!isUltimate) {
            SkillState::ExecuteSkill();
            if (IsEmpowered()) {
                CreateEarthAxe(Level::empoweredStrike, 4.5f, true, Vec2::Zero, false);
            } else {
                CreateEarthAxe(Level::strike, 4, false, Vec2::Zero, false);
            }
            return;
        }
        // Five ticks, one for each axe. The offset points to one side of the aim, 0.75 out, and is
        // flipped before its first use, so the first side axe falls on the opposite side.
        if (!std::exchange(run->ultStarted, true)) {
            ultTimer.BeginTicks(5, 0.15f);
            ultOffset = Vec2(-inputVector.y, inputVector.x) * 0.75f;
            firstTick = true;
        }
        const StopwatchState state = ultTimer.Tick();
        if (state == StopwatchState::Ready) {
            // The great axe goes first, straight ahead at range 6. The range then grows before
            // each side axe, so from 2 the four fall at 2.75, 3.5, 4.25 and 5, changing sides each
            // time.
            if (std::exchange(firstTick, false)) {
                CreateEarthAxe(Level::greatStrike, 6, true, Vec2::Zero, true);
            } else {
                PlayAnim(parent->NextHandAnimStr(), animExecTime);
                run->ultRange += 0.75f;
                ultOffset = -ultOffset;
                CreateEarthAxe(Level::sideStrike, run->ultRange, false, ultOffset, false);
            }
        }
        if (state != StopwatchState::Done) {
            CancelToDash(false);
            return;
        }
        // Held back until the ticks are done; called sooner, it would end the run of throws early.
        SkillState::ExecuteSkill();
    }

private:
    // Here final marks the ultimate's great axe, which is thrown on the first tick, not the last.
    // The other four are given reduced effects.
    void CreateEarthAxe(int level, float range, bool empowered, Vec2 offset, bool final) {
        currentPos = parent->Position();
        currentEarthAxe = Place<EarthAxe>(currentPos + inputVector * 0.25f);
        if (!currentEarthAxe) return;
        currentEarthAxe->useReducedEffects = isUltimate && !final;
        currentEarthAxe->SetVars(parent->skillCategory, skillID, level, isUltimate, empowered, range, inputVector,
                                 offset);
        // The throw itself is aimed 2.5 ahead whatever the range; the range and the side offset
        // reach the axe through SetVars, which comes before the throw.
        currentEarthAxe->ThrowToTargetVector(currentPos + inputVector * 2.5f);
        if (currentRockBurstDirectionalEffect)
            currentRockBurstDirectionalEffect->EmitSingle({2, currentPos, {}, Vec3(0, 1, 0)});
        Sounds::PlayAudioWithDistance("StandardThrow", currentPos);
        if (final) currentEarthAxe->SetFinal();
    }

    Ref<EarthAxe> currentEarthAxe;
    Ref<RockBurstDirectionalEffect> currentRockBurstDirectionalEffect;
    Vec2 ultOffset, currentPos;
    StateTimer ultTimer{*this};
    bool firstTick = false;
    struct Run {
        float ultRange = 2;  // How far the ultimate's next side axe falls.
        bool ultStarted = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseEarthAxe);

// Held, it slams the floor as a ring of runes spreads round the caster; released, a rift runs out to every foe within
// the ring and a hand of stone rises under each, holding it and striking it again and again. Empowered, the ring is
// at its widest at once and the hands strike faster and longer.
class UseGraspingEarth : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseGraspingEarth";
    SKILL_LEVELS(Level, root, squeeze, grab, lastSqueeze);

    UseGraspingEarth(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isHoldSkill = disableStartCooldown = true;
        SetAnimTimes(0, 0, 0.3f, 0.8f, 0.9f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    // Empowered, the radius starts at its widest, so neither the growth stopwatch nor the cast bar
    // that follows it is started.
    void OnEnter() override {
        SkillState::OnEnter();
        if (IsEmpowered()) {
            calcRadius = maxRadius;
        } else {
            calcRadius = minRadius;
            scaleStopwatch.SetIsRunning(true);
            StartCastBar(scaleStopwatch.ID(), true);
        }
        castCircle = CastingCirclePool::Spawn("Spin", parent->Position(),
                                              {.parentObj = parent->Object(),
                                               .trackParent = true,
                                               .unitSizeX = calcRadius,
                                               .unitSizeY = calcRadius,
                                               .color = CastingCircle::defaultColor});
        castStopwatch.SetIsRunning(true);
    }

    void HandleHoldButton() override {
        PlayAnim(parent->GSlamAnimStr(), animHoldTime);
        // A quick tap still holds for an eighth of a second, because letting go counts only once
        // castStopwatch has run out.
        cast->holdReleased = !castStopwatch.IsRunning() && !IsButtonHeld();
        holdLoop.Sustain(parent->Object());
        if (IsEmpowered()) return;
        // The radius follows the share of 0.35 seconds gone by: halfway gives 4, and the shortest
        // hold about 3.7. ExecuteSkill searches with whatever value was reached last.
        calcRadius = Math::Lerp(minRadius, maxRadius, scaleStopwatch.TimePercentage());
        if (castCircle) castCircle->SetUnitSize(calcRadius);
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        StartCooldownTimer();
        PlayAnim(parent->GSlamAnimStr(), animExecTime);
        EndCastBar();
        ResetCircle();
        currentPosition = parent->Position();
        EmitEffect("RockMedDebrisEmitter", {10, currentPosition, RockMedDebrisEmitter::FloorExplosionOverride});
        EmitEffect("FloorCrackEmitter", {1, currentPosition});
        if (parent->dustEmitter) parent->dustEmitter->EmitCircle(50, 1, 6, -1, currentPosition);
        Sounds::PlayAt("GroundSlam", currentPosition);
        ShakeCamera(1);
        // One wave goes out for each foe found, so with nobody in reach the slam is only for show,
        // though its cooldown has already started.
        for (const Ref<SceneObject>& target : GetTargets())
            CreateGraspingWave(Entity::GetEntityFromObject(target.Get()).Get());
        holdLoop.Stop();
    }

    // A hold broken off before the slam still pays its cooldown here, while a finished cast has
    // paid in ExecuteSkill. The cleaning up is repeated because either way out must leave no bar,
    // ring or sound behind.
    void OnExit() override {
        if (!cast->skillExecuted) StartCooldownTimer();
        SkillState::OnExit();
        EndCastBar();
        ResetCircle();
        holdLoop.Stop();
    }

private:
    // Walls and obstacles block the grasp, so a foe inside the ring but out of sight is passed
    // over, as are the caster and its own summons.
    ObjectList GetTargets() const {
        return Entity::GetAllTargetsInRange(Roster::enemies, parent->Position(), calcRadius,
                                            {.excludeList = &parent->playerSummonsList,
                                             .excludeTarget = &parent->Object(),
                                             .requireLOS = true,
                                             .LOSLayerMask = ChaosCollisions::layerAllWallAndObst});
    }

    // A target object without an entity is skipped. The direction is fixed at launch from where
    // the foe stands, and the wave is also given the foe itself.
    void CreateGraspingWave(Entity* entity) {
        if (!entity) return;
        currentWave = Place<GraspingEarthWave>(parent->Position());
        if (!currentWave) return;
        currentWave->SetSkillData(parent->skillCategory, skillID);
        currentWave->targetEntity = entity;
        currentWave->isEmpowered = IsEmpowered();
        currentWave->moveVector = (entity->Position() - parent->Position()).Normalized();
    }

    // The exchange empties the reference before the reset, so a second call, as when OnExit
    // follows the slam, does nothing.
    void ResetCircle() {
        if (const Ref<CastingCircle> circle = std::exchange(castCircle, nullptr)) circle->Reset();
    }

    static constexpr float minRadius = 3, maxRadius = 5;

    Stopwatch castStopwatch{0.125f}, scaleStopwatch{0.35f};
    Ref<CastingCircle> castCircle;
    Ref<GraspingEarthWave> currentWave;
    SoundLoop holdLoop{"EarthLoop"};
    Vec2 currentPosition;
    float calcRadius = minRadius;
};

REGISTER_ARCANA(UseGraspingEarth);

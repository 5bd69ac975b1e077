// The air arcana that throw blades, booms, twisters and charms.

#include "arcana/bases/projectile_states.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/air/aero_ripple.h"
#include "attacks/projectiles/air/air_sentry.h"
#include "attacks/projectiles/air/air_shots.h"
#include "attacks/projectiles/air/gravity_vortex.h"
#include "attacks/projectiles/air/sword_throw.h"
#include "attacks/projectiles/air/twister.h"
#include "attacks/projectiles/air/wind_falcon.h"
#include "bosses/boss.h"
#include "bosses/mini_boss.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/status/dot_manager.h"
#include "core/status/timed_dots.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "ui/hud/overhead_prompt.h"

class BoolVarStatMod;
class FSM;

// A sword of wind thrown out that comes home to the hand, striking both ways; empowered it splits at the turn and
// comes back twice. The ultimate throws five that sweep out in alternating arcs, each wider than the last.
class SwordThrowState : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "SwordThrow";
    SKILL_LEVELS(Level, out, back, empoweredBack);
    static constexpr std::array<float, 4> ultArcBias{0, 0.5f, 0.75f, 1.125f};

    SwordThrowState(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = useSmartCD = true;
        startCooldownOnEnter = false;
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.6f, 0.75f, 1);
    }

    void ExecuteSkill() override {
        if (!isUltimate) {
            ProjectileAttackState::ExecuteSkill();
            StartCooldownTimer();
            CreateWindBoomerang(inputVector, false, 0);
            EmitEffect("WindBurstEffect", {2, parent->AttackOrigin() + inputVector});
            return ShakeCamera(0.25f);
        }
        if (!std::exchange(run->ultTimerStarted, true)) ultTimer.BeginTicks(5, 0.125f);
        if (CancelToDash()) return;
        const StopwatchState state = ultTimer.Tick();
        if (state == StopwatchState::Done) {
            ProjectileAttackState::ExecuteSkill();
            return StartCooldownTimer();
        }
        if (state != StopwatchState::Ready) return;
        PlayAnim(parent->NextHandAnimStr(), animExecTime);
        CreateWindBoomerang(inputVector, true, run->ultCounter / 2);
        ++run->ultCounter;
    }

    // A sweeping sword leaves turned a step of fifteen degrees for each count, to the side that it sweeps from.
    void CreateWindBoomerang(Vec2 direction, bool arc, int count) {
        currentSwordThrowProjectile = Create<SwordThrowProjectile>(parent->AttackOrigin() + direction);
        currentSwordThrowProjectile->Object().SetRotation(Quat::Identity);
        currentSwordThrowProjectile->parentTrans = parent->attackOriginTrans;
        currentSwordThrowProjectile->isEmpowered = IsEmpowered();
        Vec2 throwVector = direction;
        if (arc) {
            currentSwordThrowProjectile->useArc = true;
            currentSwordThrowProjectile->positiveArc = positiveArc;
            positiveArc = !positiveArc;
            currentSwordThrowProjectile->empoweredStopwatch = ultDelayStopwatch;
            currentSwordThrowProjectile->arcBias = ultArcBias[static_cast<size_t>(count)];
            throwVector = Geometry::GetRotatedCircleVector(
                24, currentSwordThrowProjectile->positiveArc ? count : -count, direction);
        }
        FireProjectile(currentSwordThrowProjectile, throwVector, false, 0, 0, "GaleBoomerang");
    }

private:
    Ref<SwordThrowProjectile> currentSwordThrowProjectile;
    StateTimer ultTimer{*this};
    struct Run {
        int ultCounter = 1;  // The ultimate's next sword, counted from one.
        bool ultTimerStarted = false;
    };
    Fresh<Run> run{*this};
    bool positiveArc = true;  // Carried from cast to cast.
    Shared<Stopwatch> ultDelayStopwatch = Shared<Stopwatch>::Make(0.25f);
};

REGISTER_ARCANA(SwordThrowState);

// A stream of sonic booms from the hand, twelve beats fast, that bend after the stick for as long as the button is
// held; the first beat scatters a handful at once. Empowered they pass through foes; the ultimate looses three abreast.
class UseSonicBoom : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseSonicBoom";

    UseSonicBoom(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        startCooldownOnEnter = false;
        SetAnimTimes(0.18f, 0.2f, 0.3f, 0.5f, 0.6f, 1);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        ProjectileAttackState::SetEmpowered(givenStatus, givenMod);
        resetOnHit = !IsEmpowered();
    }

    void OnEnter() override {
        ProjectileAttackState::OnEnter();
        sbList.clear();
        SetSkillSlot();
    }

    void ExecuteSkill() override {
        if (!std::exchange(run->atkStarted, true)) {
            boomTimer.BeginTicks(12, 0.05f);
            if (parent->overheadPrompt) parent->overheadPrompt->DisplayPrompt(Format("Slot{}", skillSlot));
            ShakeCamera(0.25f);
        }
        const StopwatchState state = boomTimer.Tick();
        if (state == StopwatchState::Ready) {
            PlayAnim(parent->NextHandAnimStr(), animExecTime);
            spawnPosition = parent->AttackOrigin() + inputVector * 0.6f;
            CreateSonicBoom(spawnPosition);
            if (isUltimate) {
                perpendVec = Geometry::GetPerpendicular(inputVector, true);
                CreateSonicBoom(spawnPosition + perpendVec);
                CreateSonicBoom(spawnPosition - perpendVec);
            } else if (std::exchange(run->firstSpawn, false)) {
                CreateSonicBurst(spawnPosition);
            }
        } else if (state == StopwatchState::Done) {
            ProjectileAttackState::ExecuteSkill();
            PlayAnim(parent->PBAoEAnimStr(), animExecTime);
        }
        HandleTracking();
    }

    // It stays while the button is held and a boom is left to steer.
    void ConcludeSkill() override {
        if (!run->isTracking) return ProjectileAttackState::ConcludeSkill();
        run->isTracking = IsButtonHeld();
        HandleTracking();
    }

    void OnExit() override {
        ProjectileAttackState::OnExit();
        sbList.clear();
        if (parent->overheadPrompt) parent->overheadPrompt->HidePrompt();
    }

private:
    void CreateSonicBoom(Vec2 position) {
        currentSonicBoom =
            CreateProjectile(SonicBoom::Template(), position + CastDraws().InsideUnitCircle().Normalized())
                .As<SonicBoom>();
        currentSonicBoom->disableOnHit = resetOnHit;
        FireProjectile(currentSonicBoom, inputVector, true, 10, 3, "GaleBoomerang");
        sbList.push_back(currentSonicBoom);
        PlayAtPitch("WindArrowStart", parent->Position(), 1.1f);
        EmitEffect("WindTwirlSmallEffect",
                   {1, currentSonicBoom->Position(), ParticleEffectOverrides::StartColorAlpha0p25});
    }

    void CreateSonicBurst(Vec2 position) {
        for (int i = 0; i < 4; ++i) CreateSonicBoom(position);
    }

    // Each boom turns a little toward the stick.
    void HandleTracking() {
        if (!run->isTracking) return;
        if (CancelToDash()) return;
        inputVector = GetInputVector(!cast->skillExecuted);
        bool anyLeft = false;
        for (auto it = sbList.rbegin(); it != sbList.rend(); ++it) {
            SonicBoom* boom = it->Get();
            if (!boom || boom->IsSpent()) continue;
            anyLeft = true;
            boom->moveVector = (boom->moveVector + inputVector * 0.2f).Normalized();
        }
        run->isTracking = anyLeft;
    }

    StateTimer boomTimer{*this};
    bool resetOnHit = true;
    struct Run {
        bool atkStarted = false, firstSpawn = true;
        bool isTracking = true;  // A boom is left to steer.
    };
    Fresh<Run> run{*this};
    Vec2 spawnPosition, perpendVec;
    Ref<SonicBoom> currentSonicBoom;
    std::vector<Ref<SonicBoom>> sbList;
};

REGISTER_ARCANA(UseSonicBoom);

// A whirlwind flung along the floor that strikes in pulses as it slows; empowered it is larger and comes to rest.
class UseTwister : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseTwister";

    UseTwister(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0, 0.2f, 0.25f, 0.55f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        atkPosition = parent->AttackOrigin();
        currentTwister = Create<Twister>(atkPosition + inputVector * 0.5f);
        currentTwister->Object().SetRotation(Quat::Identity);
        currentTwister->isEmpowered = IsEmpowered();
        FireProjectile(currentTwister, inputVector);
        Rng& looks = Random::Looks();
        const float turn = looks.Range(-30.0f, 30.0f) + (looks.Value() < 0.5f ? 180.0f : 0.0f);
        EmitEffect("WindTwirlEffect", {1, atkPosition, ParticleEffectOverrides::FlipX, Vec3{0, 0, turn}});
        if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
            dust->EmitCircle(30, 0.05f, -1, -1, parent->Position());
        ShakeCamera(0.4f);
    }

private:
    Ref<Twister> currentTwister;
    Vec2 atkPosition;
};

REGISTER_ARCANA(UseTwister);

// An arrow that charms the first foe it strikes into fighting for the caster, freeing whoever it charmed before.
// Empowered, the charmed foe is also quicker and has its skills ready. Bosses and the great foes cannot be charmed.
class UseMindControlCloud : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseMindControlCloud";
    static constexpr float charmDuration = 300;

    UseMindControlCloud(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.55f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->ForehandAnimStr(); }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        currentCupidArrow = Create<CupidArrow>(parent->AttackOrigin(), inputVector);
        currentCupidArrow->attackBox->entityCollisionEventHandlers.Remove(this, &UseMindControlCloud::OnTargetHit);
        currentCupidArrow->attackBox->entityCollisionEventHandlers.Add(this, &UseMindControlCloud::OnTargetHit);
        FireProjectile(currentCupidArrow, inputVector);
    }

    void OnTargetHit(Entity* entity) {
        if (!entity) return;
        SetBuffStatus(currentTarget.Get(), false);
        SetBuffStatus(entity, true);
        currentTarget = entity;
        if (currentCupidArrow && currentCupidArrow->attackBox)
            currentCupidArrow->attackBox->entityCollisionEventHandlers.Remove(this, &UseMindControlCloud::OnTargetHit);
    }

    void SetBuffStatus(Entity* entity, bool status) const {
        if (!TargetIsValid(entity)) return;
        if (!status) return entity->dotManager->RemoveDot(MindControlCloudDotEffect::mindControlStr);
        Sounds::PlayAudioWithDistance("Charm", entity->Position());
        entity->dotManager->AddDot<MindControlCloudDotEffect>(entity, charmDuration, IsEmpowered());
    }

    static bool TargetIsValid(Entity* entity) {
        if (!dynamic_cast<Enemy*>(entity) || dynamic_cast<MiniBoss*>(entity) || dynamic_cast<Boss*>(entity))
            return false;
        return entity->dotManager && entity->health && !entity->health->ignoreGrab;
    }

private:
    Ref<CupidArrow> currentCupidArrow;
    Ref<Entity> currentTarget;  // Kept from cast to cast.
};

REGISTER_ARCANA(UseMindControlCloud);

// Ripples of wind that rise a few paces ahead and sweep back toward the caster, each smaller and slower than the one
// before, and all over the same ground. Two charges; empowered, four ripples. The ultimate draws a ring of them in,
// then bursts two rings out.
class UseAeroRipple : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseAeroRipple";
    SKILL_LEVELS(Level, ripple, ring, blast);
    static constexpr float flyRange = 3.5f;
    static constexpr std::array<float, 5> scaleArr{1, 0.875f, 0.75f, 0.625f, 0.5f};
    static constexpr std::array<float, 5> speedArr{16, 14, 12, 10, 8};
    // Each goes the same way, the slower for longer.
    static constexpr std::array<float, 5> timeArr{flyRange / speedArr[0], flyRange / speedArr[1],
                                                  flyRange / speedArr[2], flyRange / speedArr[3],
                                                  flyRange / speedArr[4]};

    UseAeroRipple(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = allowSelfTransition = allowRepeating = true;
        SetAnimTimes(0.15f, 0.2f, 0.25f, 0.5f, 0.7f, 1);
        InitChargeSkillSettings(2, 0);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        ProjectileAttackState::SetEmpowered(givenStatus, givenMod);
        rippleCount = IsEmpowered() ? 4 : 3;
    }

    void OnEnter() override {
        ProjectileAttackState::OnEnter();
        parent->ToggleEnemyFloorCollisions(false);
        parent->movement->EndMovement();
        ShakeCamera(0.125f);
        allowSelfTransition = allowRepeating = !isUltimate;
        if (!isUltimate) return SetSkillLevel(Level::ripple);
        StartCooldownTimer(99);
    }

    void OnExit() override {
        ProjectileAttackState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
    }

    void ExecuteSkill() override {
        if (!isUltimate) {
            ProjectileAttackState::ExecuteSkill();
            spawnPosition = parent->AttackOrigin();
            CreateRipples(spawnPosition + inputVector * flyRange, -inputVector, rippleCount);
            return PlayAudio(spawnPosition, false);
        }
        if (!std::exchange(run->ultStarted, true)) {
            ultTimer.BeginTicks(2, 0.25f, 0.25f);
            CreateRippleCircle(Level::ring, 4, 0, false);
        }
        if (CancelToDash()) return;
        switch (ultTimer.Tick()) {
            case StopwatchState::Done: return ProjectileAttackState::ExecuteSkill();
            case StopwatchState::Running: return;
            case StopwatchState::Ready: break;
        }
        if (!std::exchange(run->ultBlasted, true)) {
            CreateRippleCircle(Level::blast, 0, 1, true);
            PlayAnim(parent->ForehandAnimStr(), animExecTime);
            ShakeCamera(0.2f);
        } else {
            CreateRippleCircle(Level::ring, 1.5f, 0, true);
            PlayAnim(parent->PBAoEAnimStr(), animExecTime);
            ShakeCamera(0.3f);
        }
    }

    // Six groups every sixty degrees round the caster, from `range` out, moving out or in.
    void CreateRippleCircle(int level, float range, int offset, bool outward) {
        SetSkillLevel(level);
        spawnPosition = parent->AttackOrigin();
        for (int step = offset; step <= offset + 10; step += 2) {
            ultVector = Geometry::GetRotatedCircleVector(12, step, inputVector);
            CreateRipples(spawnPosition + ultVector * range, outward ? ultVector : -ultVector, 3);
        }
        PlayAudio(spawnPosition, true);
    }

    void CreateRipples(Vec2 position, Vec2 direction, int count) {
        EmitEffect("AirVortex", {2, position});
        for (int i = 0; i < count; ++i) CreateAeroRipple(position, direction, i);
    }

    // The later ones start a little behind, as seen along their way, and are smaller and slower.
    void CreateAeroRipple(Vec2 position, Vec2 direction, int index) {
        const auto i = static_cast<size_t>(index);
        currentAeroRipple = Create<AeroRipple>(position - direction * 0.2f * static_cast<float>(index), direction);
        currentAeroRipple->Object().SetLocalScale(Vec3{scaleArr[i], 1, 1});
        FireProjectile(currentAeroRipple, direction, true, speedArr[i], timeArr[i]);
    }

    static void PlayAudio(Vec2 position, bool blast) {
        Sounds::PlayAt("AirJet", position);
        Sounds::PlayAt(blast ? "WindBlastDeep" : "WindBlastSharp", position);
    }

private:
    int rippleCount = 3;
    Vec2 spawnPosition, ultVector;
    Ref<AeroRipple> currentAeroRipple;
    StateTimer ultTimer{*this};
    struct Run {
        bool ultStarted = false, ultBlasted = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseAeroRipple);

// A falcon of wind that flies until it strikes a foe, then marks it and dives through it again and again from new
// sides. Three charges; empowered, more passes and a faster falcon. The ultimate spends all three on one that splits
// into five.
class UseWindFalcon : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseWindFalcon";

    UseWindFalcon(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        isProjectileSkill = false;
        hasSignatureVariant = true;
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.5f, 0.7f, 1);
        InitChargeSkillSettings(3, 0);
    }

    std::string OnEnterAnimStr() override { return isUltimate ? parent->PBAoEAnimStr() : parent->NextHandAnimStr(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        ProjectileAttackState::SetEmpowered(givenStatus, givenMod);
        hitCount = IsEmpowered() ? 7 : 5;
        flySpeed = IsEmpowered() ? 28.0f : 24.0f;
    }

    void OnEnter() override {
        ProjectileAttackState::OnEnter();
        allowSelfTransition = allowRepeating = !isUltimate;
        if (isUltimate) StartCooldownTimer(99);
    }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        currentWindFalcon = Create<WindFalcon>(parent->AttackOrigin() + inputVector * 0.5f, inputVector);
        currentWindFalcon->maxHits = hitCount;
        currentWindFalcon->moveSpeed = flySpeed;
        currentWindFalcon->disableOnHit = currentWindFalcon->isUltimate = isUltimate;
        FireProjectile(currentWindFalcon, inputVector);
    }

private:
    Ref<WindFalcon> currentWindFalcon;
    int hitCount = 5;
    float flySpeed = 24;
};

REGISTER_ARCANA(UseWindFalcon);

// A spinning disc of wind ringed with sentries, each of which looses a wind arrow at a foe in sight as it passes;
// those left over fly off at random when it bursts. Empowered, more sentries.
class UseAirSentry : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseAirSentry";

    UseAirSentry(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.6f, 0.75f, 1);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        ProjectileAttackState::SetEmpowered(givenStatus, givenMod);
        sentryCount = IsEmpowered() ? 15 : 12;
    }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        const auto sentry =
            CreateProjectile(AirSentry::Template(), parent->AttackOrigin() + inputVector * 0.5f, {}, nullptr, false)
                .As<AirSentry>();
        sentry->Init(parent->playerSummonsList, parent->skillCategory, skillID, sentryCount);
        FireProjectile(sentry, inputVector);
        ShakeCamera(0.25f);
    }

private:
    int sentryCount = 12;
};

REGISTER_ARCANA(UseAirSentry);

// Sends a knot of wind drifting along the aim that draws in the foes about it. A second press opens it: it holds and
// strikes all it has drawn in, then bursts, harder than when it opens by itself at the end of its drift. It can be
// cast again only once it is gone. Empowered, its reach is wider. The spell book has no page for it, so no player's
// machine holds it.
class ShootGravityVortex : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "ShootGravityVortex";
    SKILL_LEVELS(Level, pull, burst, handBurst);

    ShootGravityVortex(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    bool IsReady() override { return !currentGravityVortex && ProjectileAttackState::IsReady(); }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        currentGravityVortex = Create<GravityVortex>(parent->AttackOrigin() + inputVector);
        currentGravityVortex->Object().SetRotation(Quat::Identity);
        currentGravityVortex->isEmpowered = IsEmpowered();
        FireProjectile(currentGravityVortex, inputVector, false);
        parent->StartRoutine(HandleDetonation());
    }

private:
    // The prompt to open it, and the press that does, once it has flown for an eighth of a second.
    Routine HandleDetonation() {
        const Ref<Player> owner = parent;
        if (owner->overheadPrompt) owner->overheadPrompt->DisplayPrompt(Format("Slot{}", skillSlot), true);
        delayStopwatch.SetIsRunning(true);
        co_await NextFrame();
        holdStr = Format("Skill{}", skillSlot);
        while (true) {
            if (!currentGravityVortex || currentGravityVortex->detonated || currentGravityVortex->IsSpent()) {
                currentGravityVortex = nullptr;
                if (owner && owner->overheadPrompt) owner->overheadPrompt->HidePrompt();
                co_return;
            }
            if (!delayStopwatch.IsRunning() && owner && owner->IsLocal() && owner->inputDevice->GetButtonDown(holdStr))
                std::exchange(currentGravityVortex, nullptr)->Detonate();
            co_await NextFrame();
        }
    }

    Ref<GravityVortex> currentGravityVortex;
    Stopwatch delayStopwatch{0.125f};
    std::string holdStr;
};

READS_SKILL_LEVELS(ShootGravityVortex::staticID, ShootGravityVortex::Level);

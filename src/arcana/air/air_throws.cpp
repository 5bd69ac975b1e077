// The air arcana that throw blades, booms, twisters and charms.

#include "arcana/arcana.h"
#include "attacks/projectiles/air/air_shots.h"
#include "attacks/projectiles/air/sword_throw.h"
#include "attacks/projectiles/air/twister.h"
#include "bosses/boss.h"
#include "bosses/mini_boss.h"
#include "core/status/dot_manager.h"
#include "core/status/timed_dots.h"
#include "enemies/enemy.h"
#include "ui/hud/overhead_prompt.h"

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

    void OnEnter() override {
        ProjectileAttackState::OnEnter();
        ultTimerStarted = false;
    }

    void ExecuteSkill() override {
        if (!isUltimate) {
            ProjectileAttackState::ExecuteSkill();
            StartCooldownTimer();
            CreateWindBoomerang(inputVector, false, 0);
            EmitEffect("WindBurstEffect", {2, parent->AttackOrigin() + inputVector});
            return CameraController::ShakeCamera(0.25f);
        }
        if (!std::exchange(ultTimerStarted, true)) {
            ultCounter = 1;
            ultStopwatchID = BeginTicks(5, 0.125f);
        }
        if (CancelToDash()) return;
        const StopwatchState state = VodezUzavaduzu::CheckInterval(ultStopwatchID);
        if (state == StopwatchState::Done) {
            ProjectileAttackState::ExecuteSkill();
            return StartCooldownTimer();
        }
        if (state != StopwatchState::Ready) return;
        PlayAnim(parent->NextHandAnimStr(), animExecTime);
        CreateWindBoomerang(inputVector, true, ultCounter / 2);
        ++ultCounter;
    }

    // A sweeping sword leaves turned a step of fifteen degrees for each count, to the side that it sweeps from.
    void CreateWindBoomerang(Vec2 direction, bool arc, int count) {
        currentST = Create<SwordThrowProjectile>(parent->AttackOrigin() + direction);
        currentST->Object().SetRotation(Quat::Identity);
        currentST->parentTrans = parent->attackOriginTrans;
        currentST->isEmpowered = IsEmpowered();
        Vec2 throwVector = direction;
        if (arc) {
            currentST->useArc = true;
            currentST->positiveArc = positiveArc;
            positiveArc = !positiveArc;
            currentST->empoweredStopwatch = ultDelayStopwatch;
            currentST->arcBias = ultArcBias[static_cast<size_t>(count)];
            throwVector = Globals::GetRotatedCircleVector(24, currentST->positiveArc ? count : -count, direction);
        }
        FireProjectile(currentST, throwVector, false, 0, 0, "GaleBoomerang");
    }

private:
    Ref<SwordThrowProjectile> currentST;
    int ultStopwatchID = noTimer, ultCounter = 0;
    bool ultTimerStarted = false;
    bool positiveArc = true;  // Carried from cast to cast.
    Shared<RivuzEraviVirezozuv> ultDelayStopwatch = Shared<RivuzEraviVirezozuv>::Make(0.25f);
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
        atkStarted = false;
        firstSpawn = isTracking = true;
        sbList.clear();
        SetSkillSlot();
    }

    void ExecuteSkill() override {
        if (!std::exchange(atkStarted, true)) {
            atkStopwatchID = BeginTicks(12, 0.05f);
            if (parent->overheadPrompt) parent->overheadPrompt->DisplayPrompt(Format("Slot{}", skillSlot));
            CameraController::ShakeCamera(0.25f);
        }
        const StopwatchState state = VodezUzavaduzu::CheckInterval(atkStopwatchID);
        if (state == StopwatchState::Ready) {
            PlayAnim(parent->NextHandAnimStr(), animExecTime);
            spawnPosition = parent->AttackOrigin() + inputVector * 0.6f;
            CreateSonicBoom(spawnPosition);
            if (isUltimate) {
                perpendVec = Globals::GetPerpendicular(inputVector, true);
                CreateSonicBoom(spawnPosition + perpendVec);
                CreateSonicBoom(spawnPosition - perpendVec);
            } else if (std::exchange(firstSpawn, false)) {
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
        if (!isTracking) return ProjectileAttackState::ConcludeSkill();
        isTracking = IsButtonHeld();
        HandleTracking();
    }

    void OnExit() override {
        ProjectileAttackState::OnExit();
        sbList.clear();
        if (parent->overheadPrompt) parent->overheadPrompt->HidePrompt();
    }

private:
    void CreateSonicBoom(Vec2 position) {
        currentSB =
            CreateProjectile(SonicBoom::Template(), position + Random::InsideUnitCircle().Normalized()).As<SonicBoom>();
        currentSB->disableOnHit = resetOnHit;
        FireProjectile(currentSB, inputVector, true, 10, 3, "GaleBoomerang");
        sbList.push_back(currentSB);
        PlayAtPitch("WindArrowStart", parent->Position(), 1.1f);
        EmitEffect("WindTwirlSmallEffect", {1, currentSB->Position(), ParticleEffectOverrides::StartColorAlpha0p25});
    }

    void CreateSonicBurst(Vec2 position) {
        for (int i = 0; i < 4; ++i) CreateSonicBoom(position);
    }

    // Each boom turns a little toward the stick.
    void HandleTracking() {
        if (!isTracking) return;
        if (CancelToDash()) return;
        inputVector = GetInputVector(!skillExecuted);
        bool anyLeft = false;
        for (auto it = sbList.rbegin(); it != sbList.rend(); ++it) {
            SonicBoom* boom = it->Get();
            if (!boom || boom->IsSpent()) continue;
            anyLeft = true;
            boom->moveVector = (boom->moveVector + inputVector * 0.2f).Normalized();
        }
        isTracking = anyLeft;
    }

    int atkStopwatchID = noTimer;
    bool atkStarted = false, firstSpawn = true, resetOnHit = true, isTracking = true;
    Vec2 spawnPosition, perpendVec;
    Ref<SonicBoom> currentSB;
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
        currentTW = Create<Twister>(atkPosition + inputVector * 0.5f);
        currentTW->Object().SetRotation(Quat::Identity);
        currentTW->isEmpowered = IsEmpowered();
        FireProjectile(currentTW, inputVector);
        const float turn = Random::Range(-30.0f, 30.0f) + (Globals::RandBool() ? 180.0f : 0.0f);
        EmitEffect("WindTwirlEffect", {1, atkPosition, ParticleEffectOverrides::FlipX, Vec3{0, 0, turn}});
        if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
            dust->EmitCircle(30, 0.05f, -1, -1, parent->Position());
        CameraController::ShakeCamera(0.4f);
    }

private:
    Ref<Twister> currentTW;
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
        currentCA = Create<CupidArrow>(parent->AttackOrigin(), inputVector);
        currentCA->attackBox->entityCollisionEventHandlers.Remove(this, &UseMindControlCloud::OnTargetHit);
        currentCA->attackBox->entityCollisionEventHandlers.Add(this, &UseMindControlCloud::OnTargetHit);
        FireProjectile(currentCA, inputVector);
    }

    void OnTargetHit(Entity* entity) {
        if (!entity) return;
        SetBuffStatus(currentTarget.Get(), false);
        SetBuffStatus(entity, true);
        currentTarget = entity;
        if (currentCA && currentCA->attackBox)
            currentCA->attackBox->entityCollisionEventHandlers.Remove(this, &UseMindControlCloud::OnTargetHit);
    }

    void SetBuffStatus(Entity* entity, bool status) const {
        if (!TargetIsValid(entity)) return;
        if (!status) return entity->dotManager->RemoveDot(MindControlCloudDotEffect::mindControlStr);
        SoundManager::PlayAudioWithDistance("Charm", entity->Position());
        entity->dotManager->AddDot<MindControlCloudDotEffect>(entity, charmDuration, IsEmpowered());
    }

    static bool TargetIsValid(Entity* entity) {
        if (!dynamic_cast<Enemy*>(entity) || dynamic_cast<MiniBoss*>(entity) || dynamic_cast<Boss*>(entity))
            return false;
        return entity->dotManager && entity->health && !entity->health->ignoreGrab;
    }

private:
    Ref<CupidArrow> currentCA;
    Ref<Entity> currentTarget;  // Kept from cast to cast.
};

REGISTER_ARCANA(UseMindControlCloud);

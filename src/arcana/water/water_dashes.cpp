#include "arcana/arcana.h"
#include "attacks/projectiles/ice/ice_shots.h"
#include "attacks/projectiles/water/bubble_projectile.h"
#include "fx/elements/water_effects.h"

// Blows a stream of bubbles while dashing, and a ring of six where it ends. Empowered, they strike harder.
class BubbleDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "BubbleDash";
    SKILL_LEVELS(Level, bubble, empoweredBubble);

    BubbleDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(1, 0);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        BaseDashState::SetEmpowered(givenStatus, givenMod);
        SetSkillLevel(IsEmpowered() ? Level::empoweredBubble : Level::bubble);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        ApplyStopElement();
        atkStopwatchID = BeginTicks(6, 0.025f);
        dropEmitter = PoolManager::GetPoolItem<WaterDropEmitter>();
    }

    void FixedUpdate() override {
        BaseDashState::FixedUpdate();
        if (!cooldownReady || VodezUzavaduzu::CheckInterval(atkStopwatchID) != StopwatchState::Ready) return;
        spawnPosition = parent->AttackOrigin();
        if (dropEmitter) dropEmitter->Emit({2, spawnPosition, WaterDropEmitter::MedWaterExplosionLightOverride});
        CreateBubble(Random::InsideUnitCircle());
    }

    void OnExit() override {
        BaseDashState::OnExit();
        if (!cooldownReady) return;
        spawnPosition = parent->AttackOrigin();
        if (dropEmitter) dropEmitter->Emit({5, spawnPosition});
        for (int slot = 0; slot < 6; ++slot) CreateBubble(Globals::GetRotatedCircleVector(6, slot, inputVector));
        dropEmitter = nullptr;
    }

private:
    // The direction is not a unit one: a shorter one also sends the bubble off more slowly.
    void CreateBubble(Vec2 direction) const {
        const auto bubble = Projectile::CreateProjectile<BubbleProjectile>(parent, BubbleProjectile::Template(),
                                                                           spawnPosition + direction * 0.5f);
        SetAttackInfo(bubble->attackBox);
        bubble->moveVector = direction;
        bubble->moveSpeed = Random::Range(3.0f, 5.0f) * std::max(direction.Length(), 0.2f);
        bubble->flyTime = Random::Range(1.0f, 1.375f);
        SoundManager::PlayAudioWithDistance("BubblePop", spawnPosition);
    }

    int atkStopwatchID = noTimer;
    Vec2 spawnPosition;
    Ref<WaterDropEmitter> dropEmitter;
};

REGISTER_ARCANA(BubbleDash);

// Spreads wings of ice while dashing, whose feathers fly off backwards as the dash ends. Empowered, three pairs.
class FrostWingDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "FrostWingDash";
    SKILL_LEVELS(Level, feather);

    FrostWingDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        isProjectileSkill = true;
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (cooldownReady) CreateWings(parent->AttackOrigin());
    }

    // Even a dash cut short lets its feathers go.
    void OnExit() override {
        BaseDashState::OnExit();
        if (cooldownReady) {
            for (auto feather = fwList.rbegin(); feather != fwList.rend(); ++feather) {
                if (*feather) (*feather)->Release();
            }
        }
        fwList.clear();
    }

private:
    static constexpr float spreadArray[] = {0.225f, 0.525f, 0.9f};

    void CreateWings(Vec2 origin) {
        const Vec2 perpendVec = Globals::GetPerpendicular(inputVector);
        const int shotCount = IsEmpowered() ? 3 : 2;
        for (int k = 0; k < shotCount; ++k) {
            for (const float side : {spreadArray[k], -spreadArray[k]})
                CreateFeather(origin, (perpendVec * side - inputVector).Normalized());
        }
        if (!frostWing) {
            frostWing = ChaosInst<FrostWing>(FrostWing::Template(), origin, AimRotation(), &parent->Object());
        }
        frostWing->Object().SetLocalRotation(Quat::FromAngle(Globals::GetRotationAngle(inputVector)));
        frostWing->Initialize(parent, parent->attackOriginTrans.Get());
        frostWing->Get<Animator>()->Play("Spread");
        SoundManager::PlayAudioWithDistance("IceSwordSwing", origin);
        EmitEffect("IcicleBreakEffect", {12, origin});
    }

    void CreateFeather(Vec2 origin, Vec2 direction) {
        const auto feather = Projectile::CreateProjectile<FrostWingProjectile>(
            parent, FrostWingProjectile::Template(), origin - direction, Globals::GetRotationQuaternion(direction));
        feather->InitFollow(parent->attackOriginTrans.Get(), direction * 0.5f);
        Arm(feather->attackBox, Level::feather);
        feather->attackBox->knockbackOverwriteVector = direction;
        feather->moveVector = direction;
        fwList.push_back(feather);
    }

    Ref<FrostWing> frostWing;  // Made once, and spread again by each dash.
    std::vector<Ref<FrostWingProjectile>> fwList;
};

REGISTER_ARCANA(FrostWingDash);

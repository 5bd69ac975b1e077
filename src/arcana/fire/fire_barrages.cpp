// The fire arcana that keep shooting for a while.

#include "arcana/arcana.h"
#include "attacks/projectiles/fire/fire_arc.h"

// A weaving bolt for each charge. Empowered, they leave in pairs; the ultimate refills the charges and fires threes.
class Player::ShootFireArc : public ProjectileChainAttackState {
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
        cooldownRef->chargeCount = std::min(cooldownRef->chargeCount, cooldownRef->MaxChargeCount());
        StartCooldownTimer(-1, false);
    }

    void OnEnter() override {
        SetUltVars(isUltimate);
        ProjectileChainAttackState::OnEnter();
        CameraController::ShakeCamera(0.25f);
    }

    void FireChainProjectile() override {
        // It curves the way that the hand swings.
        const bool side = parent->playForehandAnim != parent->isFacingRight;
        const Vec2 origin = parent->AttackOrigin();
        FireFireArc(origin, inputVector, side);
        if (isUltimate) {
            for (const Vec2 aside : {inputVector.Perpendicular(), -inputVector.Perpendicular()})
                FireFireArc(origin - inputVector * 0.5f + aside, inputVector + aside * 0.08f, side);
        } else if (IsEmpowered() && cooldownRef->chargeCount > 0) {
            FireFireArc(origin, inputVector, !side);
            --cooldownRef->chargeCount;
        }
        if (cooldownRef->chargeCount == 0) VodezUzavaduzu::Stop(shotStopwatchID);
    }

private:
    void SetUltVars(bool ultimate) {
        if (ultimate) cooldownRef->Reset();
        shotDelay = ultimate ? 0.08f : 0.1f;
        animStartTime = ultimate ? 0.25f : 0.1f;
    }

    void FireFireArc(Vec2 position, Vec2 direction, bool side) {
        const auto arc = Create<FireArc>(position + direction + Random::InsideUnitCircle() * 0.5f, direction);
        arc->attackBox->knockbackOverwriteVector = arc->targetVector = direction;
        arc->positiveApproach = side;
        arc->arcRange = Random::Range(3.0f, 8.0f);
        arc->flyTime = 0.75f;
        EmitMuzzleBurst(3, position, direction);
    }

    NumVarStatMod empMod{staticID, 0.25f, 10, VarStatModType::Multiplicative};
};

REGISTER_ARCANA(ShootFireArc);

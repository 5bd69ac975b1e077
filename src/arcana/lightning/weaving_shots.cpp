// The lightning arcana whose shots weave: dragons that sweep from side to side, and strikes that zigzag across each
// other.

#include "arcana/bases/projectile_states.h"
#include "attacks/projectiles/lightning/lightning_x_strike.h"
#include "attacks/projectiles/lightning/shock_dragon.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/camera/camera_shake.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// A dragon of lightning that weaves ahead, turns back striking harder, then rears up and drops on the nearest foe in a
// burst. Two charges; the ultimate spends both on eight dragons all round that fly through walls and fall one after
// another on the foes about the caster.
class UseShockDragon : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseShockDragon";
    SKILL_LEVELS(Level, dragon, returning, drop);

    UseShockDragon(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = allowSelfTransition = allowRepeating = true;
        InitChargeSkillSettings(2, 0);
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.55f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override { return isUltimate ? parent->GSlamAnimStr() : parent->NextHandAnimStr(); }

    void OnEnter() override {
        ProjectileAttackState::OnEnter();
        if (isUltimate) StartCooldownTimer(99, true);
        allowSelfTransition = allowRepeating = !isUltimate;
    }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        ShakeCamera(0.2f);
        spawnPosition = parent->AttackOrigin();
        Dragon(inputVector, 0);
        if (!isUltimate) return;
        for (int k = 1; k < 8; ++k) Dragon(Geometry::GetRotatedCircleVector(8, k, inputVector), k);
    }

private:
    void Dragon(Vec2 direction, int index) {
        currentShockDragon = CreateProjectile(ShockDragon::Template(), spawnPosition + direction).As<ShockDragon>();
        if (!currentShockDragon) return;
        currentShockDragon->Init(direction, Level::dragon, index, !parent->forehandAnimPlayed, IsEmpowered(),
                                 isUltimate, parent->playerSummonsList);
        FireProjectile(currentShockDragon, direction);
    }

    Vec2 spawnPosition;
    Ref<ShockDragon> currentShockDragon;
};

REGISTER_ARCANA(UseShockDragon);

// Two pairs of strikes of lightning that start on either side of the aim and zigzag across it ahead of the caster;
// empowered, the first pair bursts between its two at each crossing. The ultimate sends four pairs, farther and farther
// out, the first bursting wider.
class UseLightningXStrike : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseLightningXStrike";
    SKILL_LEVELS(Level, strike, burst, ultimateBurst);

    UseLightningXStrike(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.55f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void ExecuteSkill() override {
        ProjectileAttackState::ExecuteSkill();
        currentPosition = parent->AttackOrigin();
        targetVector = inputVector;
        const Vec2 i = targetVector;
        if (!isUltimate) {
            burstLevel = Level::burst;
            burstScale = 1.25f;
            Cross(1.75f, 16, i * 0.25f, IsEmpowered());
            Cross(2.25f, 17, i * (IsEmpowered() ? -0.75f : -0.5f), false);
            return;
        }
        burstLevel = Level::ultimateBurst;
        burstScale = 2.5f;
        Cross(1.75f, 30, i * 0.25f, true);
        Cross(2.5f, 27, Vec2::Zero, false);
        Cross(3, 24, i * -0.25f, false);
        Cross(3.5f, 22.5f, i * -0.5f, false);
    }

private:
    // A pair that starts `distance` to either side of the aim, `offset` along it, and crosses it every distance /
    // speed.
    void Cross(float distance, float speed, Vec2 offset, bool burst) {
        const Vec2 i = targetVector;
        calcTime = distance / speed;
        const Vec2 p = i.Perpendicular();
        leftVec = (p + i).Normalized();
        rightVec = (i - p).Normalized();
        perpendVec = p * distance;
        leftStrike = Strike(currentPosition + offset - perpendVec, leftVec, speed);
        rightStrike = Strike(currentPosition + offset + perpendVec, rightVec, speed);
        if (!leftStrike || !rightStrike) return;
        leftStrike->InitStrike(rightStrike.Get(), leftVec, rightVec, calcTime, i, false, Level::burst, 1);
        rightStrike->InitStrike(leftStrike.Get(), rightVec, leftVec, calcTime, i, burst, burstLevel, burstScale);
        currentLightningXStrike = rightStrike;
    }

    Ref<LightningXStrike> Strike(Vec2 position, Vec2 direction, float speed) {
        const auto strike =
            CreateProjectile(LightningXStrike::Template(), position, Geometry::GetRotationQuaternion(direction))
                .As<LightningXStrike>();
        if (!strike) return strike;
        FireProjectile(strike, direction, false, speed);
        strike->attackBox->knockbackOverwriteVector = targetVector;
        return strike;
    }

    Ref<LightningXStrike> currentLightningXStrike, leftStrike, rightStrike;
    Vec2 currentPosition, targetVector, perpendVec, leftVec, rightVec;
    float calcTime = 0;
    int burstLevel = Level::burst;
    float burstScale = 1.25f;
};

REGISTER_ARCANA(UseLightningXStrike);

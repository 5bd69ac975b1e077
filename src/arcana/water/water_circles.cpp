// The water arcana that call a storm or a vortex down about the caster.

#include "arcana/arcana.h"
#include "areaeffects/ice/blizzard.h"
#include "areaeffects/water/aqua_vortex.h"
#include "fx/markers/casting_circle.h"

// A ring of swirling water about the caster that strikes three times; empowered, it freezes into a frost nova. Two
// charges, which may follow one another at once.
class CircleStrikeState : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "CircleStrike";
    SKILL_LEVELS(Level, vortex, nova);

    CircleStrikeState(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        allowSelfTransition = allowRepeating = isMeleeSkill = applyStopElementStatus = true;
        InitChargeSkillSettings(2, 0);
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        SkillState::ExecuteSkill();
        CreateAquaVortex();
        CameraController::ShakeCamera(0.25f);
        parent->ToggleEnemyFloorCollisions(false);
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
    }

private:
    void CreateAquaVortex() const {
        const auto vortex = Place<AquaVortex>(parent->AttackOrigin());
        vortex->attack->SetAttackInfo(parent->skillCategory, skillID, Level::vortex);
        vortex->isEmpowered = IsEmpowered();
    }
};

REGISTER_ARCANA(CircleStrikeState);

// A storm of icicles that falls a little way ahead; empowered it is wider, longer and strikes more often.
class SummonBlizzardState : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "SummonBlizzard";

    SummonBlizzardState(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.55f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void ExecuteSkill() override {
        constexpr float reach = 3;
        SkillState::ExecuteSkill();
        CreateBlizzard(Globals::GetSafeLinecastVector(parent->Position(), inputVector, reach,
                                                      ChaosCollisions::layerAllWallAndObst));
        CameraController::ShakeCamera(0.2f);
    }

private:
    void CreateBlizzard(Vec2 position) const {
        const auto storm = Place<Blizzard>(position);
        storm->attackBox->SetAttackInfo(parent->skillCategory, skillID, 1);
        storm->castingCircleColor = CastingCircle::defaultColor;
        if (IsEmpowered()) {
            storm->Object().SetLocalScale(storm->Object().LocalScale() * 1.25f);
            storm->maxHitCount = 12;
            storm->duration = 3;
        } else {
            storm->maxHitCount = 10;
            storm->duration = 2.5f;
        }
    }
};

REGISTER_ARCANA(SummonBlizzardState);

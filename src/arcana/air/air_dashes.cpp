#include "arcana/arcana.h"
#include "areaeffects/air/wind_strikes.h"

// The dash of a new player, which drives a gust ahead of itself. Empowered, it is a slam of wind.
class DashState : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "Dash";
    SKILL_LEVELS(Level, gust, slam);

    DashState(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        isMeleeSkill = true;
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        ApplyStopElement();
        IsEmpowered() ? Slam() : Gust();
    }

private:
    void Gust() const {
        const auto channel = Place<AirChannel>(parent->AttackOrigin() - inputVector * 0.5f, AimRotation());
        Arm(channel->attack, Level::gust);
        channel->useShockwaveEffect = true;
        channel->targetVector = inputVector;
    }

    void Slam() const {
        const auto slam = Place<WindSlam>(parent->AttackOrigin() + inputVector * 1.5f, AimRotation());
        Arm(slam->attack, Level::slam);
        if (inputVector.x < 0) slam->Object().SetLocalScale(Globals::ScaleVecFlipX);
    }
};

REGISTER_ARCANA(DashState);

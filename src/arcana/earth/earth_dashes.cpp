#include "arcana/arcana.h"
#include "attacks/thrown/thrown_poison.h"
#include "core/combat/attack.h"

// Tosses a bomb of poison back where the dash began, which opens into a pool of gas at once. Empowered, a second bomb
// lands well ahead.
class PoisonDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "PoisonDash";
    SKILL_LEVELS(Level, pool);

    PoisonDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        currentPosition = parent->Position();
        ThrowBomb(currentPosition);
        if (IsEmpowered()) ThrowBomb(currentPosition + inputVector * 6);
        SoundManager::PlayAudioWithDistance("StandardThrow", currentPosition);
        EmitEffect("FallingLeafBurstEmitter", {7, parent->AttackOrigin()});
    }

private:
    void ThrowBomb(Vec2 target) const {
        const auto bomb = Place<PoisonBomb>(currentPosition + inputVector);
        Arm(bomb->attackBox, Level::pool);
        bomb->targetPosition = target;
        bomb->randomOffset = 0;
        bomb->explosionDelay = 0;
        bomb->useCastingCircle = false;
        bomb->useLineCastPosition = true;
        bomb->baseFlightTime = 0.4f;
        bomb->throwHeight = 2.75f;
        bomb->poisonDuration = 1;
        bomb->attackRadius = 2.5f;
        bomb->poisonType = PoisonType::Green;
    }

    Vec2 currentPosition;
};

REGISTER_ARCANA(PoisonDash);

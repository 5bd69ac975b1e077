#include "arcana/bases/dash_states.h"
#include "areaeffects/lightning/lightning_shadow.h"
#include "core/skills/skill_levels.h"
#include "engine/base/ref.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// A shadow of the caster in lightning appears where the dash begins and, a moment after the dash is over, dashes
// after it through where the caster now stands and bursts. Two charges; empowered, a wider and harder burst.
class LightningShadowDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "LightningShadowDash";
    // The shadow strikes at the first level as it passes, and bursts at the second, or the third when empowered.
    SKILL_LEVELS(Level, shadow, burst, empoweredBurst);

    LightningShadowDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(2, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        ApplyStopElement();
        currentShadow = Place<LightningShadow>(parent->AttackOrigin());
        if (currentShadow)
            currentShadow->Initialize(IsEmpowered(), parent->skillCategory, skillID, parent->attackOriginTrans.Get(),
                                      inputVector, dashDuration, true, false);
    }

private:
    Ref<LightningShadow> currentShadow;
};

REGISTER_ARCANA(LightningShadowDash);

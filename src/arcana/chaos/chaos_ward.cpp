// The chaos school's ward.

#include "arcana/bases/summon_states.h"
#include "areaeffects/chaos/chaos_summons.h"
#include "core/skills/skill_levels.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class BoolVarStatMod;
class FSM;

// Plants a ward of chaos that arrives in a storm and lobs small clusters at the nearest foe while it stands; what its
// pulses strike takes more damage for a while. Always empowered, but the ward keeps its own size.
class UseChaosWard : public Player::BaseWardState {
public:
    static constexpr std::string_view staticID = "UseChaosWard";
    SKILL_LEVELS(Level, pulse, storm, lastStrike);

    UseChaosWard(std::string id, FSM* fsm, Player* player)
        : BaseWardState(std::move(id), fsm, player, ChaosWard::Template()) {
        empoweredStat.Initialize(true);
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}

    void CreateWard(Vec2 givenPosition) override {
        BaseWardState::CreateWard(givenPosition);
        if (const auto ward = currentWard.As<ChaosWard>())
            ward->Init(&parent->Object(), &parent->playerSummonsList, parent->skillCategory, skillID);
    }
};

REGISTER_ARCANA(UseChaosWard);

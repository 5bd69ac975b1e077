#include "arcana/bases/summon_states.h"
#include "areaeffects/wards/fire_ward.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

REGISTER_SUMMON(BaseWardState, "UseFireWard", "AreaEffects/FireWard");
REGISTER_SUMMON(UseBaseMinion, "UseFireMinion", "Allies/FireMinion");
REGISTER_SUMMON(UseSeekers, "UseFlameSeekers", "AreaEffects/FlameSeeker");

// The optional fire ward: the watch brazier again, a variant of its own in the spell book.
class ExternalOptionalFireWard : public Player::BaseWardState {
public:
    static constexpr std::string_view staticID = "ExternalOptionalFireWard";
    static constexpr bool isSig = false;

    ExternalOptionalFireWard(std::string id, FSM* fsm, Player* player)
        : BaseWardState(std::move(id), fsm, player, FireWard_Ext::Template()) {
        isExternal = true;
    }
};

REGISTER_ARCANA(ExternalOptionalFireWard);

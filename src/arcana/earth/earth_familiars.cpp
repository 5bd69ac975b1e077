// The earth school's summons, which differ from their families only in what they summon, and the optional ward.

#include "arcana/bases/summon_states.h"
#include "areaeffects/wards/earth_ward.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

REGISTER_SUMMON(BaseWardState, "UseEarthWard", "AreaEffects/EarthWard");
REGISTER_SUMMON_AS(UseGroundMinion, "UseEarthMinion", "Allies/EarthMinion");
REGISTER_SUMMON(UseSeekers, "UseEarthSeekers", "AreaEffects/EarthSeeker");

// The optional earth ward: the thumping menhir again, a variant of its own in the spell book.
class ExternalOptionalEarthWard : public Player::BaseWardState {
public:
    static constexpr std::string_view staticID = "ExternalOptionalEarthWard";
    static constexpr bool isSig = false;

    ExternalOptionalEarthWard(std::string id, FSM* fsm, Player* player)
        : BaseWardState(std::move(id), fsm, player, EarthWard_Ext::Template()) {
        isExternal = true;
    }
};

REGISTER_ARCANA(ExternalOptionalEarthWard);

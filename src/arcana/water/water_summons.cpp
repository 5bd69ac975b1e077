#include "arcana/bases/summon_states.h"
#include "areaeffects/wards/water_ward.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

REGISTER_SUMMON(UseBaseMinion, "UseWaterMinion", "Allies/WaterMinion");
REGISTER_SUMMON(BaseWardState, "UseWaterWard", "AreaEffects/WaterWard");

// The optional water ward: the rime totem again, a variant of its own in the spell book.
class ExternalOptionalWaterWard : public Player::BaseWardState {
public:
    static constexpr std::string_view staticID = "ExternalOptionalWaterWard";
    static constexpr bool isSig = false;

    ExternalOptionalWaterWard(std::string id, FSM* fsm, Player* player)
        : BaseWardState(std::move(id), fsm, player, WaterWard_Ext::Template()) {
        isExternal = true;
    }
};

REGISTER_ARCANA(ExternalOptionalWaterWard);

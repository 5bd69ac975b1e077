#include "arcana/bases/summon_states.h"
#include "areaeffects/wards/lightning_ward.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// The optional lightning ward: the storm rod again, a variant of its own in the spell book.
class ExternalOptionalLightningWard : public Player::BaseWardState {
public:
    static constexpr std::string_view staticID = "ExternalOptionalLightningWard";
    static constexpr bool isSig = false;

    ExternalOptionalLightningWard(std::string id, FSM* fsm, Player* player)
        : BaseWardState(std::move(id), fsm, player, LightningWard_Ext::Template()) {
        isExternal = true;
    }
};

REGISTER_ARCANA(ExternalOptionalLightningWard);

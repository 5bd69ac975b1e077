// The lightning school's summons, which differ from their families only in what they summon.

#include "arcana/bases/summon_states.h"
#include "core/skills/skill_levels.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

REGISTER_SUMMON(BaseWardState, "UseLightningWard", "AreaEffects/LightningWard");
// The ball of lightning's stream strikes at the one level of its row: empowered it strikes more often instead.
class UseLightningMinion : public UseGroundMinion {
public:
    SKILL_LEVELS(Level, plain);

    using UseGroundMinion::UseGroundMinion;
};

REGISTER_SUMMON_AS(UseLightningMinion, "UseLightningMinion", "Allies/LightningMinion");

// A thunder seeker calls a bolt down on what it meets; the chain of an empowered one strikes at its touch.
class UseThunderSeekers : public Player::UseSeekers {
public:
    static constexpr std::string_view staticID = "UseThunderSeekers";
    SKILL_LEVELS(Level, touch, strike);  // The seeker reads the second by number.

    UseThunderSeekers(std::string id, FSM* fsm, Player* player)
        : UseSeekers(std::move(id), fsm, player, Template::Find("AreaEffects/ThunderSeeker")) {}
};

REGISTER_ARCANA(UseThunderSeekers);

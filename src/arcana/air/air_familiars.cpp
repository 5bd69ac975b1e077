// The air school's summons: whirlwinds that hunt or fight beside the caster, and the howling vane.

#include "arcana/bases/summon_states.h"
#include "core/skills/skill_levels.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// Wind seekers burst in a blast of wind, stronger empowered, and empowered leave a tumbling fist behind.
class UseWindSeekers : public Player::UseSeekers {
public:
    static constexpr std::string_view staticID = "UseWindSeekers";
    SKILL_LEVELS(Level, touch, burst, empoweredBurst, fist);  // The seeker reads the last three by number.

    UseWindSeekers(std::string id, FSM* fsm, Player* player)
        : UseSeekers(std::move(id), fsm, player, Template::Find("AreaEffects/WindSeeker")) {}
};

REGISTER_ARCANA(UseWindSeekers);
// The whirlwind strikes as it dashes through a foe, at the one level of its row: empowered it reaches further and runs
// faster instead.
class UseWindMinion : public Player::UseBaseMinion {
public:
    SKILL_LEVELS(Level, plain);

    using UseBaseMinion::UseBaseMinion;
};

REGISTER_SUMMON_AS(UseWindMinion, "UseWindMinion", "Allies/WindMinion");
REGISTER_SUMMON(BaseWardState, "UseWindWard", "AreaEffects/WindWard");

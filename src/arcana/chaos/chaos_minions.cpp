// The chaos school's minion.

#include "allies/minions/chaos_minion.h"
#include "arcana/bases/summon_states.h"
#include "core/skills/skill_levels.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class BasicMinion;
class BoolVarStatMod;
class FSM;

// Calls up shards of the void that close on a foe and fire short beams at it. As the signature it calls one crowned
// monolith instead, which lasts ten seconds, stands its ground and fires volleys of beams at the foes round its owner;
// it is no part of the arcana's count, so it neither culls nor is culled by the shards. Always empowered.
class UseChaosMinion : public Player::UseBaseMinion {
public:
    static constexpr std::string_view staticID = "UseChaosMinion";
    SKILL_LEVELS(Level, shard, monolith);
    static constexpr float monolithTime = 10;

    UseChaosMinion(std::string id, FSM* fsm, Player* player)
        : UseBaseMinion(std::move(id), fsm, player, ChaosMinion::Template()) {
        hasSignatureVariant = true;
        empoweredStat.Initialize(true);
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}

    void OnEnter() override {
        SetSkillLevel(isUltimate ? Level::monolith : Level::shard);
        UseBaseMinion::OnEnter();
    }

    void SummonAllMinions() override {
        if (isUltimate) {
            summonCount = 1;
            summonDuration = monolithTime;
        }
        UseBaseMinion::SummonAllMinions();
    }

    Ref<BasicMinion> SummonMinion() override {
        const Ref<BasicMinion> minion = UseBaseMinion::SummonMinion();
        if (isUltimate) minionList.pop_back();
        return minion;
    }

    void LimitToMaxMinions() override {
        if (!isUltimate) UseBaseMinion::LimitToMaxMinions();
    }
};

REGISTER_ARCANA(UseChaosMinion);

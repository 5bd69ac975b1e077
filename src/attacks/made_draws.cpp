/*
 * Picks the generator that an attack object draws from. Off the network, or when no active player
 * has the skill category, that is the shared combat generator; otherwise it is one forked on the
 * first draw and kept in own. Both call operators lead to Of, and Forget clears the way for a new
 * fork.
 */
#include "attacks/made_draws.h"

#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/stable_hash.h"
#include "game/roster.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

Rng& MadeDraws::operator()(const Shared<AttackInfo>& armedWith) {
    if (!armedWith) return Random::Of(Purpose::Combat);
    // The record's identity is compared, not its skill, so a new record for the same skill also
    // forks again.
    if (forkedFor != armedWith) {
        Forget();
        forkedFor = armedWith;
    }
    return Of(armedWith->skillCategory, armedWith->skillID);
}

Rng& MadeDraws::operator()(const Attack* hitBox) {
    return hitBox ? (*this)(hitBox->atkInfo) : Random::Of(Purpose::Combat);
}

Rng& MadeDraws::Of(std::string_view skillCategory, std::string_view skillID) {
    if (!BattleServerManager::IsNetworked()) return Random::Of(Purpose::Combat);
    // The names are not compared with those of the earlier fork, so a caller that uses Of directly
    // must call Forget before drawing for another cast.
    if (own) return *own;
    for (const Ref<Player>& player : Roster::activePlayers) {
        if (!player || player->skillCategory != skillCategory) continue;
        if (const Ref<Player::SkillState>* cast = player->skillsDict.Find(std::string(skillID)); cast && *cast)
            return own.emplace((*cast)->CastDraws().Next());
        // A relic's, which both devices run for the player alike: from a seed that names the two.
        return own.emplace(StableHash(skillID, stableHashBasis ^ static_cast<uint64_t>(player->playerID)));
    }
    return Random::Of(Purpose::Combat);
}

void MadeDraws::Forget() {
    own.reset();
    forkedFor = nullptr;
}

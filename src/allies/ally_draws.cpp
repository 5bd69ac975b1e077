/*
 * Gives networked summons a generator of their own; seeding again replaces it.
 */
#include "allies/ally_draws.h"

#include "engine/base/random.h"
#include "net/battle_server_manager.h"

void AllyDraws::SeedFrom(Rng& maker) {
    if (BattleServerManager::IsNetworked()) own.emplace(maker.Next());
}

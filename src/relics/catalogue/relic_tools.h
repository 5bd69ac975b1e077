#pragma once

// What several families of relics share.

#include "core/timers/stopwatch.h"
#include "relics/item.h"

// "+ 20 % | - 20 %"
std::string GainAndLossInfo(const NumVarStatMod& gain, const NumVarStatMod& loss);

bool IsAliveAndWell(const Entity* entity);
// With the number, the sound and the look of a health orb.
void HealWithEffect(Entity& entity, int amount);
void HealFullyWithEffect(Entity& entity);

// The enemies in play that can be hurt.
std::vector<Ref<Health>> EnemyHealths();

// What an inventory holds, with the members of each group in the group's place.
std::vector<Shared<Item>> RelicsAndMembers(const Inventory& inventory);

// Over once the stopwatch has run out or been stopped. Starting it again prolongs the wait.
inline Wait WhileRunning(const RivuzEraviVirezozuv& stopwatch) {
    return Until([&stopwatch] { return !stopwatch.IsRunning(); });
}

#pragma once

// What several families of relics share.

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/routine.h"
#include "game/game_screens.h"
#include "relics/item.h"
#include "services/start/loading_screen.h"

class Entity;
class Health;
class Inventory;
class NumVarStatMod;
struct Vec2;
template <class T>
class Shared;

// "+ 20 % | - 20 %"
std::string GainAndLossInfo(const NumVarStatMod& gain, const NumVarStatMod& loss);

bool IsAliveAndWell(const Entity* entity);
// With the number, the sound and the look of a health orb.
void HealWithEffect(Entity& entity, int amount);
void HealFullyWithEffect(Entity& entity);

// A hit that the relic itself deals its holder, past no critical roll: the price of what it gives.
void HurtByRelic(const Item& relic, Entity& holder, int damage);

// Hooks the handler on the closing of the loading screen after a scene load, or unhooks it.
template <class Relic>
void SetLoadCompleteHandler(bool status, Relic* relic, void (Relic::*handler)()) {
    if (const Ref<LoadingScreen> screen = GameScreens::loadingScreen)
        screen->loadCompleteEventHandlers.Set(status, relic, handler);
}

// The enemies in play that can be hurt.
std::vector<Ref<Health>> EnemyHealths();

// What an inventory holds, with the members of each group in the group's place.
std::vector<Shared<Item>> RelicsAndMembers(const Inventory& inventory);
// Whether a player other than the relic's owner holds one too, alone or in a group. What a relic changes for everyone
// (the floors, the stores, every foe or every player) stays while anyone holds it: each holder puts it on, and only the
// last to let go takes it off.
bool PartnerHolds(const Item& relic);
// Whether the relic is the one of its holders' copies that does what happens once for everyone, as the first player's
// does where both hold it: every copy hears a purchase, but the stand is restocked once.
bool ActsForEveryHolder(const Item& relic);
// How many relics an inventory stands for: a group counts its members, and the ascetic's vow itself and every relic
// that it gave up. (Beside the vow, in wagers.cpp.)
int RelicsHeldCount(const Inventory& inventory);

// Over once the stopwatch has run out or been stopped. Starting it again prolongs the wait.
inline Wait WhileRunning(const Stopwatch& stopwatch) {
    return Until([&stopwatch] { return !stopwatch.IsRunning(); });
}

// A relic that now and then sticks a fire bomb to a foe that its holder strikes. Only the host judges hits, so it
// rolls there, for either player, and tells the guest which foe took the bomb, which the guest then sticks to its copy.
// (Beside the relics that burst where a foe falls, in kill_procs.cpp.)
class FireBombOnHit : public Item {
public:
    // Sticks its bomb to the foe, whose push goes along the hit's.
    virtual void Stick(Entity& foe, Vec2 push) const = 0;

protected:
    using Item::Item;
    // On the host or alone: a bomb on the foe at that chance, of which the guest hears.
    void Roll(float chance, Entity& foe, Vec2 push) const;
};

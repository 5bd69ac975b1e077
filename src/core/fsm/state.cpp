#include "core/fsm/state.h"

#include "core/fsm/fsm.h"
#include "enemies/enemy.h"
#include "net/battle_server_manager.h"
#include "net/enemy_proxy.h"

NET_SENDS(NetEnemyController, SetNextState, (const std::string& stateName, uint32_t drawSeed, int volleysLoosed));

bool IState::IsCurrent() const { return fsm->currentState == this; }

bool IState::WasReentered() const { return IsCurrent() && fsm->previousState == this; }

namespace {

Enemy* HostsEnemyWithProxy(Component* owner) {
    if (!BattleServerManager::IsHost()) return nullptr;
    auto* enemy = dynamic_cast<Enemy*>(owner);
    return enemy && enemy->netController ? enemy : nullptr;
}

}  // namespace

// Each seed comes from the enemy's own sequence, so that the game's numbers are drawn as they would be on one device.
// The host's enemy is seeded so before its proxy has bound it too, as a guest's copy is for the state it is made in,
// so that what the two draw before the host's first word, as they come into being, agrees.
void IState::OnNetEnter() {
    if (!BattleServerManager::IsNetworked()) return;
    if (auto* enemy = dynamic_cast<Enemy*>(owner)) enemy->SeedDraws(enemy->Draws().Next());
}

// The count of the state just left goes with the first word after it, which a state entered on the way may send; a
// state that counts nothing made none.
void IState::OnNetStart() {
    if (Enemy* enemy = HostsEnemyWithProxy(owner)) {
        const int volleys = std::max(std::exchange(enemy->volleysOnLeaving, -1), 0);
        Net::SetNextState(enemy->netController, name, enemy->DrawSeed(), volleys);
    }
}

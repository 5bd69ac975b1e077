#include "core/fsm/state.h"

#include "core/fsm/fsm.h"
#include "enemies/enemy.h"
#include "net/battle_server_manager.h"
#include "net/enemy_proxy.h"

bool IState::IsCurrent() const { return fsm->currentState == this; }

bool IState::WasReentered() const { return IsCurrent() && fsm->previousState == this; }

void IState::OnNetStart() {
    if (!BattleServerManager::IsHost()) return;
    const auto* enemy = dynamic_cast<Enemy*>(owner);
    if (enemy && enemy->netController) enemy->netController->SetNextState(name);
}

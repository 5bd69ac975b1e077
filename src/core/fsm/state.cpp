#include "core/fsm/state.h"

#include "core/fsm/fsm.h"
#include "engine/base/log.h"
#include "net/battle_server_manager.h"

bool IState::IsCurrent() const { return fsm->currentState == this; }

bool IState::WasReentered() const { return IsCurrent() && fsm->previousState == this; }

void IState::OnNetStart() {
    if (!BattleServerManager::IsHost()) return;
    NotBuiltYet("NetEnemyController");
    // auto* enemy = dynamic_cast<Enemy*>(owner);
    // if (enemy && !dynamic_cast<Dove*>(enemy) && enemy->netController) enemy->netController->SetNextState(name);
}

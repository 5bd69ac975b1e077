#include "net/enemy_proxy.h"

#include "engine/engine.h"
#include "net/battle_server_manager.h"

REGISTER_COMPONENT(NetEnemyController);

void NetEnemyController::OnStartServer() { Manager()->GiveAuthority(*Identity(), NetOwner::Host); }

void NetEnemyController::OnStartClient() {
    HealthValue.onReceived = [this] { OnHealthReceived(); };
}

void NetEnemyController::Update() {
    if (!isTracked) return TryToBind();
    IsServer() ? Lead() : Follow();
}

Ref<Entity> NetEnemyController::TrackedEntity() const {
    NotBuiltYet("Enemy");
    return nullptr;
}

void NetEnemyController::OnDestroy() { NotBuiltYet("Enemy"); }
void NetEnemyController::TryToBind() { NotBuiltYet("Enemy"); }
void NetEnemyController::Lead() { NotBuiltYet("Enemy"); }
void NetEnemyController::Follow() { NotBuiltYet("Enemy"); }
void NetEnemyController::OnHealthReceived() { NotBuiltYet("Enemy"); }
void NetEnemyController::RunSetP2Connect() { isP2Connect = true; }
void NetEnemyController::RunSetEnemyPos() { NotBuiltYet("Enemy"); }
void NetEnemyController::RunGetTargetName(float, const std::string&, Vec3, Vec3, const std::string&) {
    NotBuiltYet("Enemy");
}
void NetEnemyController::RunGetNullTarget() { NotBuiltYet("Enemy"); }
void NetEnemyController::RunOnSetNextState(const std::string&) { NotBuiltYet("Enemy"); }
void NetEnemyController::RunGetTargetChange(const std::string&) {}
void NetEnemyController::RunDestorySelf() { DestroyObject(); }
void NetEnemyController::RunNetConnent() { NotBuiltYet("Enemy"); }

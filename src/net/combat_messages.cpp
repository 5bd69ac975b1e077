// The messages of movement and combat. Each device reports its own player's input, place, casts and falls; the host
// decides every hit.

#include "engine/engine.h"
#include "net/enemy_proxy.h"
#include "net/player_sync.h"

void TramsportObject::RunSetPlayerMove(Vec2 move, Vec2 lastMove) {
    playerMove = move;
    playerLastMove = lastMove;
}

void TramsportObject::RunGetPlayerInputVect(Vec2 input) { inputMove = input; }
void TramsportObject::RunSetCurrentVet(Vec2 move) { GetCurrentVect(++serverIndex, move); }

void TramsportObject::RunGetCurrentVect(int number, Vec2 move) {
    if (std::exchange(currentIndex, number) != number) currentVet = move;
}

void TramsportObject::RunSetCurrentPos(Vec2 position) { currentPos = position; }
void TramsportObject::RunSetInteract(bool trigger) { Interact = trigger; }
void TramsportObject::RunGetGhostInput(const std::string& input) {
    BattleServerManager::Server()->emojoList.push_back(input);
}

void TramsportObject::RunGetPlayerAttackVect(Vec2) { NotBuiltYet("Player"); }
void TramsportObject::RunOnFallState(int) { NotBuiltYet("Player"); }
void TramsportObject::RunOnHurtState(int) { NotBuiltYet("Player"); }
void TramsportObject::RunPlayerSetFallLastPos(int, Vec3) { NotBuiltYet("Player"); }
void TramsportObject::RunOnPlayer1HealthChange(int) { NotBuiltYet("Player"); }
void TramsportObject::RunOnPlayer2HealthChange(int) { NotBuiltYet("Player"); }
void TramsportObject::RunGetTakeDamage(const std::string&, const std::string&, Ref<NetEnemyController>) {
    NotBuiltYet("Health");
}

void TramsportObject::RunSetSkillInfo(SocketSkillInfo cast) {
    cast.isNetSend = true;
    SaveSkillState(cast);
}

void TramsportObject::RunSaveSkillState(const SocketSkillInfo& cast) { skillinfo = cast; }

void TramsportObject::RunOnMaxSkill() {
    if (IsPartner()) isMaxSkill = true;
}

void TramsportObject::RunGetPlayerOverProgress(int, float) { NotBuiltYet("Player"); }
void TramsportObject::RunSetPlayerOverdriveProgress(int, float) { NotBuiltYet("Player"); }
void TramsportObject::RunGetPlayersStat(int, EndStat, int) { NotBuiltYet("Player"); }

void TramsportObject::RunCreatEnemyController(bool isEnum, const std::string& enemyName) {
    // Enemies are the host's alone.
    if (!IsClient)
        OnCreatEnemyController(Manager()->Spawn(BattleServerManager::Instance()->enemyCtrl), isEnum, enemyName);
}

void TramsportObject::RunOnCreatEnemyController(Ref<SceneObject> proxy, bool isEnum, const std::string& enemyName) {
    if (enemyName.empty()) return Log::Warning("<color=#00ffff>!!!!!!!!ERROR</color> ");
    const Ref<NetEnemyController> controller = proxy ? proxy->Get<NetEnemyController>() : nullptr;
    if (!controller) return;
    proxy->SetName(enemyName + "_ctrl");
    controller->trackName = enemyName;
    controller->isTrackType = isEnum;
}

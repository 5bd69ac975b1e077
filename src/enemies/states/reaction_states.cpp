#include "enemies/states/reaction_states.h"
#include "attacks/attack_tools.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack_info.h"
#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/entity/entity_states.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "enemies/enemy.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/scene/scene_object.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/loot/drop_table.h"
#include "relics/loot/loot_manager.h"
#include "rooms/destructibles/treasure_chest.h"

NET_SENDS(TransportObject, SetEnemyChest, (const std::string& lootTable, Vec2 position));
NET_SENDS(TransportObject, SetEnemiesFallen, (int count));

namespace {

void PlayOneOf(const Enemy& enemy, const std::vector<std::string>& audioIDs) {
    if (!audioIDs.empty()) enemy.PlayOwnAudio(Random::Looks().Pick(audioIDs));
}

}  // namespace

void Enemy::EnemyHurtState::OnEnter() {
    HurtState::OnEnter();
    if (!std::exchange(parent->alerted, true) && parent->canAlertOthers) parent->AlertNearbyEnemies();
    PlayHurtAudio();
}

void Enemy::EnemyHurtState::ExitTransition() {
    if (fsm->NextStateName() != name) parent->HandleExitTransitions();
}

void Enemy::EnemyHurtState::PlayHurtAudio() { PlayOneOf(*parent, parent->hurtAudioIDs); }

void Enemy::EnemyFrozenState::Update() {
    if (freezeTimer.Done()) parent->HandleExitTransitions(true);
}

void Enemy::EnemyDeadState::OnEnter() {
    if (std::exchange(isDead, true)) return;
    DeadState::OnEnter();
    if (parent->canAlertOthers) parent->AlertNearbyEnemies();
    EnemyDropLoot();
    if (playDeadEffectAudio) PlayDeadAudio();
    parent->ReleaseSurroundPoint();
    if (parent->currentGroup) std::erase(*parent->currentGroup, &parent->Object());
    RecordKill();
}

void Enemy::EnemyDeadState::RecordKill() {
    GameDataManager::gameData.gameStats.EnemyDefeated(parent->enemyTypeString);
    // Only the floor's own foes count, those of its total: not what a foe summons or splits into, nor a dove, nor the
    // exit room's guard, which would carry the count past the total. The count is the host's, told as each falls: each
    // device's doves are its own and fall there alone, so a guest that counted its own put its skulls out at other
    // moments than the host's.
    if (parent->countDeathInStats && !BattleServerManager::IsClient()) {
        ++Level::enemiesDefeatedCount;
        if (const Ref<TransportObject> self = BattleServerManager::Self(); self && BattleServerManager::IsHost())
            Net::SetEnemiesFallen(self, Level::enemiesDefeatedCount);
    }
    lastAtk = parent->health ? parent->health->lastAttack : nullptr;
    const Ref<Player> killer = lastAtk ? lastAtk->entity.As<Player>() : nullptr;
    if (!killer) return;
    if (parent->countDeathInStats) killer->OnEnemyKill(parent);
    killer->OnEnemyKillAbs(parent, *lastAtk);
}

void Enemy::EnemyDeadState::Update() {
    DeadState::Update();
    if (DeathPlayed()) parent->destroyOnDeath ? parent->DestroyObject() : parent->SetEnabled(false);
}

void Enemy::EnemyDeadState::EnemyDropLoot() {
    if (lootSpawnLocation == Vec2::Zero) lootSpawnLocation = parent->Position();
    if (!parent->dropLoot) return;
    if (!parent->dropLootChest) {
        LootManager::DropLoot(parent->enemyTypeString, lootSpawnLocation);
        return;
    }
    // The chest stands where the host's enemy fell. The guest's copy, which glides after the host's and falls at the
    // host's word a moment later, could leave it a unit off, under another name that the host's word of its opening
    // would never find: the host tells the guest where it stands.
    if (BattleServerManager::IsClient()) return;
    TreasureChest::Spawn(parent->chestLootTableID, lootSpawnLocation);
    if (const Ref<TransportObject> self = BattleServerManager::Self(); self && BattleServerManager::IsHost())
        Net::SetEnemyChest(self, parent->chestLootTableID, lootSpawnLocation);
}

// The host's word of the chest that a fallen enemy left, and where.
NET_REMOTE_CALL(TransportObject, SetEnemyChest, (const std::string& lootTable, Vec2 position), NetOfFloor | NetOnce) {
    if (!BattleServerManager::IsClient()) return;
    if (!LootManager::lootDropTable.Find(lootTable)) throw WireError("it names no chest's table");
    TreasureChest::Spawn(lootTable, position);
}

// The host's count of the floor's fallen, which the guest's bar of skulls shows.
NET_REMOTE_CALL(TransportObject, SetEnemiesFallen, (int count), NetOfFloor) {
    if (count < 0) throw WireError("a count of the fallen below nought");
    if (BattleServerManager::IsClient()) Level::enemiesDefeatedCount = count;
}

void Enemy::EnemyDeadState::PlayDeadAudio() {
    Sounds::PlayAudioWithDistance("EnemyDead", parent->Position());
    PlayOneOf(*parent, parent->deadAudioIDs);
}

void Enemy::EnemyFallState::OnEnter() {
    FallState::OnEnter();
    if (parent->health) parent->health->SetCurrentHealthValue(-1);
    parent->ReleaseSurroundPoint();
    std::erase(Roster::enemies, &parent->Object());
    PlayDirectional(parent->anim, parent->multiAnimHurt ? "Hurt" + EnumName(parent->facingDirection) : "Hurt");
    if (parent->hurtBoxCollider) parent->hurtBoxTransform->SetActive(false);
    if (parent->floorContact) parent->floorContact->SetActive(false);
}

void Enemy::EnemyFallState::Update() {
    if (FinishedFalling()) return;
    FallState::Update();
    if (!FinishedFalling()) return;
    fsm->ChangeState("Dead");
    EmitHitSpark(HitSparkType::Medium, parent->Position(), parent->Position() + Vec2::Down * 2);
}

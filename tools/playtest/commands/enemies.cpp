// Spawning enemies, and their part of the state.

#include <set>

#include "core/combat/health.h"
#include "core/element_table.h"
#include "core/fsm/fsm.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "engine/base/data.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/scene/scenes.h"
#include "game/run_counters.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "playtest/commands/lists.h"
#include "playtest/script.h"

NET_SENDS(TransportObject, SpawnEnemyCopy, (const std::string& key, Vec2 position, bool card));

// spawn ENEMY DX DY [card]. On two devices the enemies are the host's: the host's enemy is made on the guest too, where
// the host made it, for the host's proxy to bind as it binds the floor's own; a guest's script may not spawn one.
PLAYTEST_COMMAND("spawn") {
    const std::string key = words.Word();
    if (!Enemy::IsBuilt(key)) throw ScriptFailure("there is no enemy {}", key);
    if (BattleServerManager::IsClient()) throw ScriptFailure("the host makes the enemies: spawn {} on the host", key);
    const Vec2 position = Script::LocalPlayer().Position() + words.Pair();
    const bool card = words.Accept("card");
    if (const Ref<TransportObject> self = BattleServerManager::IsHost() ? BattleServerManager::Self() : nullptr)
        Net::SpawnEnemyCopy(self, key, position, card);
    Enemy::Spawn(key, position, {.spawnCard = card});
}

// Goes before the host's word of the proxy, which binds the copy once it is there.
NET_REMOTE_CALL(TransportObject, SpawnEnemyCopy, (const std::string& key, Vec2 position, bool card), NetOfFloor) {
    if (!BattleServerManager::IsClient()) return;
    if (!Enemy::IsBuilt(key)) throw WireError("it names no enemy");
    Enemy::Spawn(key, position, {.spawnCard = card});
}

// For the enemies that are made from here on.
PLAYTEST_COMMAND("difficulty") { RunCounters::startingDifficulty += words.Int() - Enemy::CurrentDifficulty(); }

PLAYTEST_LIST("enemies", EnemyKinds::Keys);

PLAYTEST_STATE("3 enemies") {
    Enemy::List all = Scenes::FindComponents<Enemy>();
    std::ranges::sort(all, {}, &Ref<Enemy>::InstanceId);
    Data& enemies = state.Set("enemies", Data::List());
    for (const Enemy* enemy : all) {
        const std::string& kind = enemy->enemyTemplateName.empty() ? enemy->ClassName() : enemy->enemyTemplateName;
        enemies.Add(Data::Map({{"kind", kind},
                               {"x", enemy->Position().x},
                               {"y", enemy->Position().y},
                               {"health", enemy->health->CurrentHealthValue()},
                               {"maxHealth", Math::ToInt(enemy->health->healthStat.ModifiedValue())},
                               {"state", enemy->fsm->CurrentStateName()},
                               {"summoned", enemy->summoned},
                               {"ownEach", !enemy->needsNetProxy}}));
    }
}

// `met.ofTier`: the kinds of the floor's element that have woken to fight or taken a blow, since the scene began. A
// sleeper that wakes between two reads of this part is seen only if it is still awake at the next, so a condition on
// it, which reads it four times a second, keeps the count as the game goes on.
namespace {

struct MetOfTier {
    std::string scene;
    std::set<std::string> kinds;

    static MetOfTier& Get() {
        static MetOfTier met;
        if (std::exchange(met.scene, Scenes::Active()) != Scenes::Active()) met.kinds.clear();
        return met;
    }
    static bool OfTier(const Enemy& enemy) {
        const ElementRow* tier = ElementTable::OfTier(Scenes::Active());
        return tier && !enemy.summoned && enemy.health->entityElement == tier->element;
    }
    static void Watch(Enemy* enemy) {
        enemy->health->takeDamageEventHandlers.Add(enemy, [enemy] {
            if (OfTier(*enemy)) Get().kinds.insert(enemy->ClassName());
        });
    }
};

[[maybe_unused]] const bool watching = (Enemy::enemySpawnEventHandlers.Add(&MetOfTier::Watch), true);

}  // namespace

PLAYTEST_STATE("3 enemies met") {
    MetOfTier& met = MetOfTier::Get();
    for (const Enemy* enemy : Scenes::FindComponents<Enemy>()) {
        if (enemy->alerted && MetOfTier::OfTier(*enemy)) met.kinds.insert(enemy->ClassName());
    }
    Data kinds = Data::List();
    for (const std::string& kind : met.kinds) kinds.Add(kind);
    state.Set("met", Data::Map({{"ofTier", kinds}}));
}

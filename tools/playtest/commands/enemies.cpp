// Spawning enemies, and their part of the state.

#include <set>

#include "core/combat/health.h"
#include "core/element_table.h"
#include "enemies/enemy.h"
#include "game/game_controller.h"
#include "player/player.h"
#include "playtest/commands/lists.h"

// spawn ENEMY DX DY [card]
PLAYTEST_COMMAND("spawn") {
    const std::string key = words.Word();
    if (!Enemy::IsBuilt(key)) throw ScriptFailure("there is no enemy {}", key);
    const Vec2 position = Script::LocalPlayer().Position() + words.Pair();
    Enemy::Spawn(key, position, {.spawnCard = words.Accept("card")});
}

// For the enemies that are made from here on.
PLAYTEST_COMMAND("difficulty") { GameController::startingDifficulty += words.Int() - Enemy::CurrentDifficulty(); }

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

// Spawning enemies, and their part of the state.

#include "core/combat/health.h"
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
                               {"summoned", enemy->summoned}}));
    }
}

#pragma once

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "engine/base/ref.h"
#include "game/run_counters.h"
#include "player/player.h"
#include "support/game_fixture.h"

class Enemy;
class SceneObject;
struct Vec2;

// The real game in the arena "DevHub", with a player at the origin who stands still and does not die.
class EnemyTest : public GameTest {
protected:
    EnemyTest();

    // For the enemies that are made from here on.
    static void SetDifficulty(int difficulty) { RunCounters::startingDifficulty = difficulty; }
    // One that has had its first frame.
    static Ref<Enemy> SpawnEnemy(std::string_view key, Vec2 position);
    static Ref<SceneObject> AddPit(Vec2 center, Vec2 size);
    // A hit of the player's that stuns, and never is critical.
    AttackInfo PlayerHit(int damage) const;
    static void Strike(Entity& target, AttackInfo hit) { target.health->TakeDamage(hit, hit.entity); }
    int PlayerHealthLost() const { return playerHealth - player->health->CurrentHealthValue(); }
    // Runs until the actor is in the state of exactly that name.
    [[nodiscard]] static bool Reaches(Ref<Entity> actor, std::string_view stateName, float maxSeconds = 10);

    static constexpr int playerHealth = 100000;
    Ref<Player> player;
};

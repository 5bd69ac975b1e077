#pragma once

#include "engine/scene/component.h"

class SceneObject;

struct EnemySpawnOptions {
    SceneObject* parent = nullptr;
    bool dropLoot = true;
    bool alerted = false;
    bool spawnCard = false;              // It stays inactive until a card has revealed it.
    bool survivalMode = false;           // It finds its target at any distance.
    bool overrideCountDeath = false;     // Killing it does not count in the statistics.
    SceneObject* newEnemyObj = nullptr;  // Placed instead of a new copy of the template.
};

// The kinds of enemy that are built. Only they are spawned, drawn from tables, and put through the tests. Rooms and
// tables name kinds as an EnemyKind (enemies/enemy_kind.h).
class EnemyKinds {
public:
    static bool Register(std::string_view key);
    static bool IsRegistered(std::string_view key);
    // By name.
    static std::vector<std::string> Keys();
};

// Write it beside the definition of an enemy whose template has the class's name.
#define REGISTER_ENEMY(Class)  \
    REGISTER_COMPONENT(Class); \
    REGISTER_ENEMY_KEY(Class)
// For a template with a name of its own.
#define REGISTER_ENEMY_KEY(Key) \
    [[maybe_unused]] static const bool JOIN_TOKENS(enemyRegistered, __COUNTER__) = EnemyKinds::Register(#Key)

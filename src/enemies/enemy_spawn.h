#pragma once

#include "engine/scene/scene_object.h"

// The kinds that rooms and tables can name. Each name is the key of the template "Enemies/<key>".
// clang-format off
NAMED_ENUM(EnemyName,
    Blob, BlobMini, BlobSpitter, BlobRoller, Ghoul, GhoulLarge, Coffin, MovingStatue, EnemyTurret, PoisonPlant,
    MimicEnemy, MimicEnemyLarge, OrbChargeFamiliar, OrbRevolveFamiliar, OrbShootFamiliar,
    Archer, Knight, SkeletonMage, Rogue, Lancer, Summoner,
    FrostArcher, FrostKnight, FrostMage, FrostRogue, FrostLancer, FrostSummoner,
    EarthArcher, EarthKnight, EarthMage, EarthRogue, EarthLancer, EarthSummoner,
    FlameArcher, FlameKnight, FlameMage, FlameRogue, FlameLancer, FlameSummoner,
    WindArcher, WindKnight, WindMage, WindRogue, WindLancer, WindSummoner,
    ThunderArcher, ThunderKnight, ThunderMage, ThunderRogue, ThunderLancer, ThunderSummoner,
    FrostZoneEnemy, EarthZoneEnemy, FlameZoneEnemy, WindZoneEnemy, ThunderZoneEnemy,
    Cyclops, LaserOrb, Spider, SpikeSpider, Dove, Rat, Eagle,
    SuperKnight, SuperMage, SuperRogue, SuperArcher, SuperLancer, SuperSummoner, SuperCoffin, SuperBlob,
    SuperMovingStatue, Contestant);
// clang-format on

struct EnemySpawnOptions {
    SceneObject* parent = nullptr;
    bool dropLoot = true;
    bool alerted = false;
    bool spawnCard = false;              // It stays inactive until a card has revealed it.
    bool survivalMode = false;           // It finds its target at any distance.
    bool overrideCountDeath = false;     // Killing it does not count in the statistics.
    SceneObject* newEnemyObj = nullptr;  // Placed instead of a new copy of the template.
};

// The kinds of enemy that are built. Only they are spawned, drawn from tables, and put through the tests.
class EnemyKinds {
public:
    static bool Register(std::string_view key);
    static bool IsRegistered(std::string_view key);
    // In the order of EnemyName; any others follow by name.
    static std::vector<std::string> Keys();
};

// Write it beside the definition of an enemy whose template has the class's name.
#define REGISTER_ENEMY(Class)  \
    REGISTER_COMPONENT(Class); \
    REGISTER_ENEMY_KEY(Class)
// For a template with a name of its own.
#define REGISTER_ENEMY_KEY(Key) \
    [[maybe_unused]] static const bool JOIN_TOKENS(enemyRegistered, __COUNTER__) = EnemyKinds::Register(#Key)

#pragma once

#include "engine/base/named_enum.h"

// Every kind of enemy, built or to come, by the key of its template "Enemies/<key>": the names that rooms and tables
// place. `bake --check` holds it to the registrations: a registered kind must be here, and one that is here and not
// registered must be listed in assets/not_built_yet.txt. Include it only where a table names kinds.
// clang-format off
NAMED_ENUM(EnemyName,
    Blob, BlobMini, BlobSpitter, BlobRoller, Ghoul, GhoulLarge, Coffin, MovingStatue, EnemyTurret, PoisonPlant,
    MimicEnemy, MimicEnemyLarge, OrbChargeFamiliar, OrbRevolveFamiliar, OrbShootFamiliar, OrbMetalFamiliar,
    Archer, Knight, SkeletonMage, Rogue, Lancer, Summoner,
    FrostArcher, FrostKnight, FrostMage, FrostRogue, FrostLancer, FrostSummoner,
    EarthArcher, EarthKnight, EarthMage, EarthRogue, EarthLancer, EarthSummoner,
    FlameArcher, FlameKnight, FlameMage, FlameRogue, FlameLancer, FlameSummoner,
    WindArcher, WindKnight, WindMage, WindRogue, WindLancer, WindSummoner,
    ThunderArcher, ThunderKnight, ThunderMage, ThunderRogue, ThunderLancer, ThunderSummoner,
    FrostZoneEnemy, EarthZoneEnemy, FlameZoneEnemy, WindZoneEnemy, ThunderZoneEnemy,
    Cyclops, LaserOrb, Spider, SpikeSpider, Dove, Rat, Eagle, Pinata, TrainingDummy, BossDummy,
    SuperKnight, SuperMage, SuperRogue, SuperArcher, SuperLancer, SuperSummoner, SuperCoffin, SuperBlob,
    SuperMovingStatue, Contestant);
// clang-format on

/*
 * Places a foe with a large pool of health at an offset from the player, and lists it for the game
 * and the test.
 */
#include "arcana/arcana_fixture.h"

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/roster.h"
#include "player/player.h"

Ref<Entity> ArcanaTest::AddTarget(Vec2 offset) {
    const auto target = Spawning::MakeCopy<Entity>("Actors/Enemy", nullptr, player->Position() + offset);
    target->health->healthStat.Initialize(targetHealth);
    Roster::enemies.push_back(target->Object());
    // DamageDealt adds up over this list.
    targets.push_back(target);
    return target;
}

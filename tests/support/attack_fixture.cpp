/*
 * Places a dummy by its hurt box instead of its origin and lists it among the roster's enemies.
 */
#include "support/attack_fixture.h"

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/roster.h"

Ref<Entity> AttackTest::SpawnEnemy(Vec2 hurtBoxPosition) {
    // A hurt box wanted at height 2 puts the origin at 1.35.
    const Ref<Entity> enemy = SpawnDummy(hurtBoxPosition - Vec2(0, 0.65f));
    enemy->health->ignoreKnockbackVarStat.Initialize(true);
    Roster::enemies.push_back(enemy->Object());
    return enemy;
}

/*
 * Puts a player with set health and no evasion into the combat setup, then offers enemies, pits
 * and player hits to test against it. Waiting for a state runs frames until the actor is in it or
 * the time is up.
 */
#include "support/enemy_fixture.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/stats/var_stat.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "player/player.h"
#include "support/engine_fixture.h"

EnemyTest::EnemyTest() : player(SpawnPlayer()) {
    player->health->healthStat.Initialize(playerHealth);
    player->health->evadeStat.Initialize(0);
}

Ref<Enemy> EnemyTest::SpawnEnemy(std::string_view key, Vec2 position) {
    const Ref<Enemy> enemy = Enemy::Spawn(key, position);
    RunFrames(1);
    return enemy;
}

Ref<SceneObject> EnemyTest::AddPit(Vec2 center, Vec2 size) {
    const Ref<SceneObject> pit = SceneObject::Create("Pit");
    pit->SetPosition(center);
    // Two boxes of one size share the pit: the "Pit" one is a trigger that bodies can enter, the
    // other is solid.
    for (const Layer layer : {Layer("Pit"), Layer("PreventFallPitCollider")}) {
        const Ref<SceneObject> area = SceneObject::Create(layer.Name(), pit);
        area->SetLayer(layer);
        const Ref<BoxCollider> box = area->Add<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(layer == Layer("Pit"));
    }
    return pit;
}

AttackInfo EnemyTest::PlayerHit(int damage) const {
    AttackInfo hit;
    hit.entity = player;
    hit.skillCategory = player->skillCategory;
    hit.damage = damage;
    return hit;
}

bool EnemyTest::Reaches(Ref<Entity> actor, std::string_view stateName, float maxSeconds) {
    // The actor is checked first in every frame, because it may be gone before it reaches the
    // state, and a lost actor counts as not there.
    return RunUntil([=] { return actor && actor->fsm->CurrentStateName() == stateName; }, maxSeconds);
}

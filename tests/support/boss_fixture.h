#pragma once

#include <gtest/gtest.h>

#include "bosses/boss.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "rooms/boss/boss_room.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

// A tier's boss level, walked into as on a later loop, which has no dialog: the fight has begun when SetUp returns,
// with a player who will not fall.
class BossLevelTest : public GameTest {
protected:
    explicit BossLevelTest(std::string scene) : scene(std::move(scene)) {}

    void SetUp() override;

    // A player's blow that can stagger it.
    void Hit(int damage) const;
    // Plays one skill from an idle boss in the arena's middle, as the last of its pattern so that it idles after it,
    // with the player `offset` from it, and `eachFrame` run in every frame of it; false if the skill does not end in
    // "Idle" within `seconds`.
    bool RunSkill(const std::string& name, Vec2 offset = {7, 0}, float seconds = 10,
                  const std::function<void()>& eachFrame = nullptr);

    std::string scene;
    Ref<Player> player;
    Ref<BossRoomEventHandler> room;
    Ref<Boss> boss;
};

inline void BossLevelTest::SetUp() {
    player = SpawnPlayer();
    EnterScene(scene);
    room = Scenes::FindComponent<BossRoomEventHandler>();
    ASSERT_TRUE(room) << scene;
    room->playBossDialog = false;
    player->health->healthStat.Initialize(100000);
    // Onto the room's trigger, which lies across the way in.
    const Ref<SceneObject> bossRoom = Scenes::Find("BossRoom");
    player->SetPosition(bossRoom->Position() + bossRoom->Get<Collider>()->Offset());
    const Vec2 spawn = Scenes::Find("BossRoom/BossSpawnPosition")->Position();
    ASSERT_TRUE(RunUntil([&] { return room->bossSpawned; }));
    boss = room->boss;
    player->SetPosition(spawn + Vec2(4, -4));
}

inline void BossLevelTest::Hit(int damage) const {
    AttackInfo hit;
    hit.damage = damage;
    hit.canHitStun = true;
    boss->health->TakeDamage(hit, player);
}

inline bool BossLevelTest::RunSkill(const std::string& name, Vec2 offset, float seconds,
                                    const std::function<void()>& eachFrame) {
    boss->fsm->ChangeState("Idle");
    RunSeconds(1.5f);
    boss->SetPosition(boss->stageCenter);
    player->SetPosition(boss->stageCenter + offset);
    RunFrames(2);
    boss->attackIndex = boss->attackIndexCurrentMax;
    boss->fsm->ChangeState(name);
    return RunUntil(
        [&] {
            if (eachFrame) eachFrame();
            return boss->IsInState("Idle");
        },
        seconds);
}

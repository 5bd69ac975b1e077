#include "playtest/bot/bot.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "areaeffects/fire/vacuum_explosion.h"
#include "bosses/boss.h"
#include "bosses/mini_boss.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/fsm/fsm.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/status/dot_manager.h"
#include "core/status/timed_dots.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_feed.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "input/player_input.h"
#include "net/records.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "playtest/bot/route.h"
#include "relics/inventory.h"
#include "relics/pickups/floor_drops.h"
#include "relics/pickups/item_spawner.h"
#include "relics/pickups/pickup_item.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/portals/portal.h"
#include "rooms/survival/survival_room.h"
#include "support/boss_fixture.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "support/log_recorder.h"

// The playtest's bot in the open arena, on its way up to a chest. It counts the player's trips by teleporter.
class BotTest : public GameTest {
protected:
    static constexpr Vec2 start{0, -6}, chestPlace{0, 1};

    BotTest() : player(SpawnPlayer(start)) {
        chest = Spawning::MakeCopy<TreasureChest>(TreasureChest::Template(), nullptr, chestPlace);
        chest->preventMimic = chest->preventElemental = true;
    }

    // A portal there that leads to `target`, with its way back.
    static Ref<Portal> PlacePortal(Vec2 at, Vec2 target) {
        const Ref<Portal> portal = Spawning::MakeCopy<Portal>(Portal::Template(), nullptr, at);
        portal->targetLocation = target;
        return portal;
    }

    void Think() {
        bot.Think();
        const bool available = player->IsAvailable();
        if (std::exchange(wasAvailable, available) && !available) ++trips;
    }

    [[nodiscard]] bool OpensTheChest() {
        return RunUntil([&] { return chest->destroyed || (Think(), false); }, 30);
    }

    Ref<Player> player;
    Ref<TreasureChest> chest;
    Bot bot;
    int trips = 0;
    bool wasAvailable = true;
};

// The partner steps on a portal off to the side and takes the bot's player along, to a spot just below the portal
// back, with its old way leading straight up into that. Walking on along it, the bot would be carried to and fro.
TEST_F(BotTest, CarriedOffByAPortalItFindsItsWayAfreshAndDoesNotStepBackIn) {
    const Ref<Portal> portal = PlacePortal({8, -6}, {0, -9.5f});
    RunFrames(2);
    Think();
    RunFrames(1);
    portal->TeleportPlayer();
    ASSERT_TRUE(OpensTheChest()) << "taken " << trips << " times";
    EXPECT_EQ(trips, 1);
}

// On a guest the pad drives the guest's own player, the second, and the first is the host's: the bot walks the second
// up to the chest and leaves the host's where it stands.
TEST_F(BotTest, OnAGuestItPlaysTheGuestsOwnPlayer) {
    const Ref<Player> own = SpawnPlayer({-4, -6});
    own->inputDevice->HoldOwnDevice(InputFeed::VirtualPad());
    DeviceRole::state = NETWORKSTATE::CLIENT;
    const Vec2 hostsPlace = player->Position();
    EXPECT_TRUE(RunUntil([&] { return Distance(own->Position(), chestPlace) < 2 || (Think(), false); }, 4));
    EXPECT_EQ(player->Position(), hostsPlace);
}

// A portal in the middle of the way: the bot walks round it, however it cuts the corners.
TEST_F(BotTest, ItWalksRoundAPortalInItsWay) {
    PlacePortal(Lerp(start, chestPlace, 0.5f), {15, -9});
    RunFrames(1);
    ASSERT_TRUE(OpensTheChest()) << "taken " << trips << " times";
    EXPECT_EQ(trips, 0);
}

// A relic that slides off over a portal, as a drop pushed away from an exit does: the bot goes after it, but never
// onto the portal.
TEST_F(BotTest, ItFollowsADriftingDropButNotOntoAPortal) {
    chest->Object().Destroy();
    constexpr float slide = 0.04f;
    PlacePortal(start + Vec2(5, 0), {15, -9});
    // Where it lands is drawn from the loot's stream: from this floor's, beside the portal's line, from where the bot
    // follows it round the portal.
    Random::BeginFloor(5);
    const Ref<PickupItem> drop =
        ItemSpawner::Instance()->SpawnItem(PickupPool::ItemDrop, start + Vec2(2.5f, 0), {.otherValue = "DamageUp"});
    RunFrames(2);
    for (int frame = 0; frame < 600 && drop; ++frame) {
        Think();
        if (drop && drop->Position().x < 9) drop->SetPosition(drop->Position() + Vec2(slide, 0));
        RunFrames(1);
    }
    EXPECT_TRUE(!drop || Distance(player->Position(), drop->Position()) < 2) << "it did not follow the drop";
    EXPECT_EQ(trips, 0);
}

// A pit lies right across the arena between the player and the goal. One narrow enough to dash over is the way; over
// one too wide for a dash there is none, however near the goal lies beyond it.
TEST_F(BotTest, ItsWayCrossesOnlyAPitThatADashCarriesItOver) {
    chest->Object().Destroy();
    for (const auto& [width, crossed] : {std::pair(1.5f, true), {6.0f, false}}) {
        const Ref<BoxCollider> pit = MakeObjectWith<BoxCollider>(Vec2(0, -2.5f));
        pit->Object().SetLayer("Pit");
        pit->SetSize({44, width});
        RunFrames(1);
        Route route;
        EXPECT_EQ(route.Plan(start, chestPlace, 0.5f), crossed) << width << " wide, " << route.Length() << " on foot";
        EXPECT_TRUE(!crossed || route.Length() < 12) << route.Length() << " on foot";
        pit->Object().Destroy();
        RunFrames(1);
    }
}

// A blast laid where the bot stands: it is out of the blast's circle before the blast goes off.
TEST_F(BotTest, ItLeavesABlastsCircleBeforeItGoesOff) {
    chest->Object().Destroy();
    const Vec2 spot = start + Vec2(0.5f, 0.5f);
    const Ref<VacuumExplosion> blast = Spawning::MakeCopy<VacuumExplosion>(VacuumExplosion::Template(), nullptr, spot);
    float nearestAtTheEnd = 0;
    EXPECT_TRUE(RunUntil(
        [&] {
            if (!blast) return true;
            Think();
            nearestAtTheEnd = Distance(player->Position(), spot);
            return false;
        },
        5));
    EXPECT_GT(nearestAtTheEnd, 2.5f);
}

// The bot against the Fire boss, whose fixture makes the player hard to kill but not unhurt.
// Shut in a locked room whose last foe a charm has put on the player's side: the charm lasts minutes, and the gates
// stay shut until that foe falls, so the bot fights it rather than wait for foes that will not come.
TEST_F(BotTest, LockedInWithACharmedFoeItFightsThatFoe) {
    chest->Object().Destroy();
    const Ref<SurvivalRoom> room = SceneObject::Create("LockedRoom")->Add<SurvivalRoom>();
    room->SetEnabled(false);
    room->triggered = true;
    const Ref<Enemy> foe = Enemy::Spawn("Ghoul", start + Vec2(6, 4));
    RunFrames(2);
    foe->dotManager->AddDot<MindControlCloudDotEffect>(foe.Get(), 300.0f);
    RunFrames(2);
    ASSERT_FALSE(Contains(Roster::enemies, &foe->Object()));
    EXPECT_TRUE(RunUntil([&] { return !foe || foe->IsInState("Dead") || (Think(), false); }, 20));
}

// Both players stand once a boss has gone, so they duel before the way on opens: the bot fights its partner down
// rather than stand at the arena's middle for good.
TEST_F(BotTest, InADuelItFightsItsPartner) {
    chest->Object().Destroy();
    const Ref<Player> partner = SpawnPlayer(start + Vec2(5, 3));
    RunFrames(2);
    partner->health->SetCurrentHealthValue(100);
    Roster::TogglePvpMode(true);
    EXPECT_TRUE(RunUntil([&] { return partner->IsDead() || (Think(), false); }, 20));
    Roster::TogglePvpMode(false);
}

// A foe behind a barrier loses none of its health while the bot wears the barrier down: that is progress too, where
// the bot took it for none and, after fifteen seconds, let the foe be and stood by it doing nothing.
TEST_F(BotTest, ItFightsOnWhileItWearsDownAFoesBarrier) {
    chest->Object().Destroy();
    KeepFromHarm(*player->health, true);
    const Ref<Enemy> foe = Enemy::Spawn("Ghoul", start + Vec2(2, 0));
    RunFrames(2);
    const NumVarStatMod barrier{"Barrier", 1e6f, 10, VarStatModType::Override, true};
    foe->health->shieldStat.AddMod(barrier);
    ASSERT_GT(foe->health->CurrentShieldValue(), 100000);
    const auto fightFor = [&](float seconds) {
        const int before = foe->health->CurrentShieldValue();
        EXPECT_FALSE(RunUntil([&] { return (Think(), false); }, seconds));
        return before - foe->health->CurrentShieldValue();
    };
    fightFor(20);
    EXPECT_GT(fightFor(5), 0) << "it stopped striking";
    EXPECT_EQ(foe->health->healthStat.CurrentValue(), foe->health->healthStat.ModifiedValue());
    KeepFromHarm(*player->health, false);
}

// With the aim assist off a cast goes the way that the stick points, and a mortal bot circles a guard in the midst of
// her skill: its casts went along its way round and missed her every time, so that a guard fight never ended.
TEST_F(BotTest, WithTheAimAssistOffItsCastsFindABusyGuard) {
    chest->Object().Destroy();
    AttackEnum& aim = GameDataManager::gameSettings.ifAttack;
    const AttackEnum aimBefore = std::exchange(aim, AttackEnum::DontAutoAttack);
    player->health->healthStat.Initialize(100000);
    const Ref<Enemy> guard = Enemy::Spawn("SuperMage", start + Vec2(6, 0));
    RunFrames(2);
    ASSERT_TRUE(guard->Get<MiniBoss>());
    const int full = guard->health->CurrentHealthValue();
    EXPECT_TRUE(RunUntil([&] { return !guard || guard->IsInState("Dead") || (Think(), false); }, 60))
        << "the guard has " << (guard ? guard->health->CurrentHealthValue() : 0) << " of " << full;
    aim = aimBefore;
}

// An arcana that the player holds goes back to the floor as it is taken, and a relic that it holds never offers itself:
// the bot went after either, and took the arcana up again for ever or stood by the relic.
TEST_F(BotTest, ItLeavesBeADropOfWhatItHoldsAlready) {
    chest->Object().Destroy();
    ASSERT_TRUE(player->inventory->AddItem("DamageUp"));
    const std::string held = player->assignedSkills[2]->skillID;
    int dropped = 0;
    player->skillDropEventHandlers.Add(this, [&](Player::SkillState*) { ++dropped; });
    for (const auto& [kind, id] : {std::pair(PickupPool::SkillDrop, held), {PickupPool::ItemDrop, "DamageUp"}}) {
        const Ref<PickupItem> drop = ItemSpawner::Instance()->SpawnItem(
            kind, start + Vec2(3, 0), {.randomizeSpawnLocation = false, .otherValue = id});
        ASSERT_TRUE(drop) << id;
        EXPECT_FALSE(RunUntil([&] { return (Think(), false); }, 4));
        EXPECT_LT(Distance(player->Position(), start), 1) << "it went after " << id;
        drop->Disable();
    }
    EXPECT_EQ(dropped, 0);
}

// Two drops that it cannot take, of which it sees now one and now the other, as it turns between two goals at each
// look: a goal taken up again just after it was left was measured afresh, so it never let either be.
TEST_F(BotTest, TurningBetweenTwoGoalsItStillLetsThemBe) {
    chest->Object().Destroy();
    std::vector<Ref<PickupItem>> drops;
    for (const float side : {-2.5f, 2.5f}) {
        drops.push_back(ItemSpawner::Instance()->SpawnItem(
            PickupPool::ItemDrop, start + Vec2(side, 2), {.randomizeSpawnLocation = false, .otherValue = "DamageUp"}));
    }
    const LogRecorder log;
    EXPECT_FALSE(RunUntil(
        [&] {
            for (size_t i = 0; i < drops.size(); ++i) {
                drops[i]->Get<ItemDrop>()->noPickUpMode = true;
                drops[i]->SetEnabled((Time::Frame() / 40 + i) % 2 == 0);
            }
            Think();
            return false;
        },
        20));
    EXPECT_THAT(log.text, testing::HasSubstr("bot gives up on"));
}

// Held where it stands, as by a talk that it opens again each time it presses the button at a drop beside it, the bot
// stood there for good: after as long as its patience it lets the drop be.
TEST_F(BotTest, HeldStillByItsGoalItLetsItBe) {
    chest->Object().Destroy();
    const Ref<PickupItem> drop = ItemSpawner::Instance()->SpawnItem(
        PickupPool::ItemDrop, start + Vec2(0.5f, 0), {.randomizeSpawnLocation = false, .otherValue = "DamageUp"});
    RunFrames(30);
    Think();
    EXPECT_FALSE(RunUntil(
        [&] {
            player->fsm->ChangeState("Paused");
            Think();
            return false;
        },
        17));
    player->fsm->ChangeState("Idle");
    EXPECT_FALSE(RunUntil([&] { return (Think(), false); }, 2));
    EXPECT_TRUE(drop->Object().IsActive()) << "it stood by it all the while, and took it at once";
}

// The time that it stood at one spot striking at something is no time held up by the goal that it takes up once that
// has gone.
TEST_F(BotTest, StrikingAtOneSpotDoesNotHoldUpTheGoalAfterIt) {
    chest->health->healthStat.Initialize(1e9f);
    EXPECT_FALSE(OpensTheChest());
    const Vec2 struckFrom = player->Position();
    EXPECT_FALSE(RunUntil([&] { return (Think(), false); }, 16));
    ASSERT_LT(Distance(player->Position(), struckFrom), 1) << "it did not strike from one spot";
    chest->Object().Destroy();
    const Ref<PickupItem> drop =
        ItemSpawner::Instance()->SpawnItem(PickupPool::ItemDrop, player->Position() + Vec2(0, -0.5f),
                                           {.randomizeSpawnLocation = false, .otherValue = "DamageUp"});
    EXPECT_TRUE(RunUntil([&] { return !drop->Object().IsActive() || (Think(), false); }, 3));
}

class BotAtABoss : public BossLevelTest {
protected:
    BotAtABoss() : BossLevelTest("FireBossLevel") {}
};

// In the midst of her stamp a mortal bot gets out of her reach, while one that is kept from all harm has nothing to
// fear and stands its ground, casting, until it closes in to cut at her.
TEST_F(BotAtABoss, OnlyAMortalBotKeepsOffHerInTheMidstOfASkill) {
    for (const bool kept : {false, true}) {
        KeepFromHarm(*player->health, kept);
        Bot bot;
        float farthest = 0;
        EXPECT_TRUE(RunSkill("FireBossVacuumExplosion", {4, 0}, 10, [&] {
            bot.Think();
            if (boss->IsInState("VacuumExplosion"))
                farthest = std::max(farthest, Distance(player->Position(), boss->Position()));
        }));
        ReleasePad();
        if (kept)
            EXPECT_LT(farthest, 4.5f);
        else
            EXPECT_GT(farthest, 5.0f);
    }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/game_numbers.h"
#include "core/motion/fall.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/space_queries.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/camera/view_clearance.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "player/states/return_states.h"
#include "relics/pickups/floor_drops.h"
#include "rooms/versus/pvp_controller.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/play_interface.h"

namespace {

class VersusArenaTest : public GameTest {
protected:
    // The arena on one device, in the named room, with both duellists in it.
    static Ref<PvpController> EnterArena(const std::string& room) {
        PvpController::selectedRoomName = room;
        if (Roster::activePlayers.empty()) {
            EnterScene("PvPArena");
            SpawnPlayer({-11, -1});
            SpawnPlayer({11, -1});
        } else {
            LoadLevel("PvPArena");
            FinishSceneChange();
        }
        return Scenes::FindComponent<PvpController>();
    }

    static void WaitForRound(const PvpController& arena) {
        ASSERT_TRUE(RunUntil([&] { return arena.playersReady && !arena.matchOver; }, 20));
        // Past the opening, once the players can be hurt.
        RunSeconds(3.5f);
    }

    static void Strike(std::initializer_list<int> playerIDs) {
        for (const int id : playerIDs) {
            AttackInfo hit;
            hit.skillCategory = "Enemy";
            hit.damage = 5000;
            hit.targetNames->Add(GameNumbers::allyHBStr);
            Roster::ActivePlayer(id)->health->TakeDamage(hit);
        }
    }

    static size_t TokensOf(const std::string& area) {
        return Scenes::Find(Format("PvpController/PvPUI/{}", area))->ChildList().size();
    }
};

// Three wins of five take the match; a round in which both fall counts for nobody and does not move the round on. The
// question after a match puts the on-screen controls away until it is answered.
TEST_F(VersusArenaTest, AMatchEndsAtThreeWinsADrawCountsForNobodyAndARematchStartsAfresh) {
    const Ref<PvpController> arena = EnterArena("DefaultRoom");
    ASSERT_TRUE(arena);
    struct Round {
        std::initializer_list<int> falls;
        int winner, roundAfter;
    };
    for (const auto& [falls, winner, roundAfter] :
         {Round{{1}, 0, 2}, Round{{0, 1}, -1, 2}, Round{{0}, 1, 3}, Round{{1}, 0, 4}, Round{{1}, 0, 1}}) {
        WaitForRound(*arena);
        const int played = arena->roundsPlayed;
        Strike(falls);
        ASSERT_TRUE(RunUntil([&] { return arena->roundsPlayed == played + 1; }, 5));
        EXPECT_EQ(arena->lastRoundWinner, winner);
        // The freeze of the round's end holds both of a draw going down, not reeling from the blows.
        for (const int fallen : winner < 0 ? falls : std::initializer_list<int>{})
            EXPECT_GE(GetAnimTime(Roster::ActivePlayer(fallen)->anim), Player::DeadState::toppling) << fallen;
        ASSERT_TRUE(RunUntil([&] { return arena->requestRestartConfirmation || !arena->playersReady; }, 10));
        EXPECT_EQ(arena->roundCounter, roundAfter);
    }
    EXPECT_EQ(arena->playerWinCounts[0], 3);
    EXPECT_EQ(arena->playerWinCounts[1], 1);
    EXPECT_EQ(arena->matchWinner, 0);
    EXPECT_EQ(TokensOf("P1WinCount"), 3u);
    EXPECT_EQ(TokensOf("P2WinCount"), 1u);
    ASSERT_TRUE(RunUntil([] { return Scenes::Find("PvpController/PvPUI/ButtonPrompts") != nullptr; }, 5));
    // The question puts away the on-screen stick and buttons, which would lie under it, until it is answered.
    EXPECT_TRUE(PlayInterface::CoversTouchControls());

    arena->NetSendResult(0);
    WaitForRound(*arena);
    EXPECT_FALSE(PlayInterface::CoversTouchControls());
    EXPECT_EQ(arena->playerWinCounts[0] + arena->playerWinCounts[1], 0);
    EXPECT_EQ(TokensOf("P1WinCount") + TokensOf("P2WinCount"), 0u);
    EXPECT_EQ(Roster::activePlayers.size(), 2u);
    EXPECT_EQ(Scenes::Active(), "PvPArena");

    // The second match goes to the second player, and both leave for the lobby.
    for (int round = 0; round < 3; ++round) {
        if (round > 0) WaitForRound(*arena);
        const int played = arena->roundsPlayed;
        Strike({0});
        ASSERT_TRUE(RunUntil([&] { return arena->roundsPlayed == played + 1; }, 5));
    }
    ASSERT_TRUE(RunUntil([&] { return arena->requestRestartConfirmation; }, 10));
    EXPECT_EQ(arena->matchWinner, 1);
    ASSERT_TRUE(RunUntil([] { return Scenes::Find("PvpController/PvPUI/ButtonPrompts") != nullptr; }, 5));
    arena->NetSendResult(1);
    ASSERT_TRUE(RunUntil([] { return Scenes::Active() == "PvP" && !IsChangingScene(); }, 10));
    EXPECT_EQ(Roster::activePlayers.size(), 2u);
}

// Each room deals both duellists the same floor: its walls stand as in a mirror between their starts, and its pits
// as in a mirror or a half turn about the middle, so that neither starts nearer a pit or further from a wall.
TEST_F(VersusArenaTest, EveryRoomIsTheSameFromBothStarts) {
    for (const char* room : {"DefaultRoom", "FireRoom", "WaterRoom", "AirRoom", "LightningRoom", "EarthRoom"}) {
        SCOPED_TRACE(room);
        const Ref<PvpController> arena = EnterArena(room);
        ASSERT_TRUE(arena);
        RunFrames(2);
        const Vec2 middle = (arena->p1StartPos + arena->p2StartPos) * 0.5f;
        const auto pit = [](Vec2 point) { return Physics::OverlapPoint(point, ChaosCollisions::layerPit) != nullptr; };
        const auto wall = [](Vec2 point) {
            return Physics::OverlapPoint(point, ChaosCollisions::layerAllWallAndObst) != nullptr;
        };
        int pits = 0, wallsUnlike = 0, pitsUnlikeMirrored = 0, pitsUnlikeTurned = 0;
        for (float x = -19.5f; x < 20; ++x) {
            for (float y = -15.5f; y < 16; ++y) {
                const Vec2 point{x, y}, mirrored{2 * middle.x - x, y}, turned = middle * 2 - point;
                pits += pit(point);
                wallsUnlike += wall(point) != wall(mirrored);
                pitsUnlikeMirrored += pit(point) != pit(mirrored);
                pitsUnlikeTurned += pit(point) != pit(turned);
            }
        }
        EXPECT_GT(pits, 0);
        EXPECT_EQ(wallsUnlike, 0);
        EXPECT_EQ(std::min(pitsUnlikeMirrored, pitsUnlikeTurned), 0)
            << pitsUnlikeMirrored << " points unlike their mirror's, " << pitsUnlikeTurned << " their half turn's";
    }
}

// The players who leave join again before the lobby loads, where the foundry's heart is a shaft: none falls into it on
// the way out and arrives hurt.
TEST_F(VersusArenaTest, LeavingTheFoundryBringsBothUnhurtToTheLobby) {
    const Ref<PvpController> arena = EnterArena("LightningRoom");
    for (int round = 0; round < 3; ++round) {
        WaitForRound(*arena);
        Strike({1});
        ASSERT_TRUE(RunUntil([&] { return arena->roundsPlayed == round + 1; }, 5));
    }
    ASSERT_TRUE(RunUntil([] { return Scenes::Find("PvpController/PvPUI/ButtonPrompts") != nullptr; }, 10));
    arena->NetSendResult(1);
    ASSERT_TRUE(RunUntil([] { return Scenes::Active() == "PvP" && !IsChangingScene(); }, 10));
    RunSeconds(1);
    ASSERT_EQ(Roster::activePlayers.size(), 2u);
    for (const Ref<Player>& player : Roster::activePlayers) {
        EXPECT_FALSE(player->IsInState("Fall")) << player->playerID;
        EXPECT_EQ(player->health->CurrentHealthValue(), Math::ToInt(player->health->healthStat.ModifiedValue()))
            << player->playerID;
    }
}

// The lobby's portal names the room; a name that the arena lacks shows its default room. The room's element lights
// the stage, and Lightning empowers every drop.
TEST_F(VersusArenaTest, ThePortalsRoomIsShownAloneAndLitByItsElement) {
    struct Case {
        std::string asked, shown;
        float light;
        bool empowers;
    };
    for (const auto& [asked, shown, light, empowers] :
         {Case{"FireRoom", "FireRoom", 0.25f, false}, Case{"NoSuchRoom", "DefaultRoom", 0.6f, false},
          Case{"LightningRoom", "LightningRoom", 0.35f, true}, Case{"WaterRoom", "WaterRoom", 0.3f, false}}) {
        const Ref<PvpController> arena = EnterArena(asked);
        ASSERT_TRUE(arena) << asked;
        for (const SceneObject* room : Scenes::Find("PvPRooms")->ChildList())
            EXPECT_EQ(room->IsActiveSelf(), room->Name() == shown) << asked << ": " << room->Name();
        EXPECT_FLOAT_EQ(GameScreens::stageLight->intensity, light) << asked;
        EXPECT_EQ(arena->forceEmpowerDrop, empowers) << asked;
        EXPECT_EQ(Scenes::Find("LightningSky") != nullptr, empowers) << asked;
    }
}

// Drops fall during a round, never twice in a row at one place; in the Lightning room each is empowered.
TEST_F(VersusArenaTest, InTheLightningRoomEveryDropIsEmpoweredAndNoPlaceServesTwiceInARow) {
    const Ref<PvpController> arena = EnterArena("LightningRoom");
    WaitForRound(*arena);
    for (const Ref<Player>& player : Roster::activePlayers) player->health->invulnerable = true;
    std::vector<int> places;
    for (int drop = 0; drop < 5; ++drop) {
        const std::string last = arena->droppedSkillID;
        const int index = arena->skillSpawnLocIndex;
        ASSERT_TRUE(RunUntil([&] { return arena->skillSpawnLocIndex != index || arena->droppedSkillID != last; }, 8));
        places.push_back(arena->skillSpawnLocIndex);
    }
    for (size_t i = 1; i < places.size(); ++i) EXPECT_NE(places[i], places[i - 1]);
    const std::vector<Ref<SkillDrop>> drops = Scenes::FindComponents<SkillDrop>();
    ASSERT_FALSE(drops.empty());
    for (const Ref<SkillDrop>& drop : drops) EXPECT_TRUE(drop->isEmpowered) << drop->skillID;
}

// A drop flies from its place to a spot a unit or a unit and a half off along each axis. From the northern places none
// is aimed over a pit in any room, which moved the card to a spot beside the pit, up under the second duellist's
// portrait: the north-east place stood beside the middle pits of the Foundry and the Terrace.
TEST_F(VersusArenaTest, NoNorthernDropFliesOverAPitInAnyRoom) {
    for (const char* room : {"DefaultRoom", "FireRoom", "WaterRoom", "AirRoom", "LightningRoom", "EarthRoom"}) {
        SCOPED_TRACE(room);
        const Ref<PvpController> arena = EnterArena(room);
        RunFrames(2);
        ASSERT_TRUE(arena);
        for (const Vec2 place : arena->skillSpawnLocations) {
            if (place.y <= arena->p1StartPos.y) continue;
            for (const float x : {-1.5f, -1.0f, 1.0f, 1.5f}) {
                for (const float y : {-1.5f, -1.0f, 1.0f, 1.5f}) {
                    EXPECT_TRUE(SpaceQueries::CheckCircle(place + Vec2(x, y), 0.25f, ChaosCollisions::layerAll))
                        << place.x << ", " << place.y << " and " << x << ", " << y;
                }
            }
        }
    }
}

// Each duellist sees the other on a screen of any shape: side by side at their starts, and one above the other at the
// returns north and south of the middle, clear of the panels at the top and the bar at the foot. On a square or tall
// screen the view drew back by their distance alone, as on a wide one, and left both off the sides of a phone held
// upright; one above the other, it left the one at the foot under the bar even on a wide screen.
TEST_F(VersusArenaTest, BothDuellistsStandInViewAndClearOfTheInterfaceOnEveryShapeOfScreen) {
    const Ref<PvpController> arena = EnterArena("DefaultRoom");
    ASSERT_TRUE(arena);
    WaitForRound(*arena);
    for (const Ref<Player>& player : Roster::activePlayers) player->health->invulnerable = true;
    struct Case {
        int width, height;
        Vec2 first, second;
    };
    for (const auto& [width, height, first, second] :
         {Case{1280, 720, {-11, -1}, {11, -1}}, Case{1024, 768, {-11, -1}, {11, -1}},
          Case{720, 1280, {-11, -1}, {11, -1}}, Case{1680, 720, {0, 9}, {0, -11}}, Case{1280, 720, {0, 9}, {0, -11}},
          Case{1024, 768, {0, 9}, {0, -11}}}) {
        SCOPED_TRACE(Format("{}x{}, from ({}, {}) to ({}, {})", width, height, first.x, first.y, second.x, second.y));
        Screen::SetSize(width, height);
        Roster::ActivePlayer(0)->SetPosition(first);
        Roster::ActivePlayer(1)->SetPosition(second);
        RunSeconds(2);
        const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
        const std::vector<Rect> boxes = ViewClearance::HudBoxes();
        for (const Ref<Player>& player : Roster::activePlayers) {
            const Rect body =
                Rect::FromCorners(Camera::Main()->WorldToScreen(player->Position() + ViewClearance::playerBody.Min()),
                                  Camera::Main()->WorldToScreen(player->Position() + ViewClearance::playerBody.Max()));
            EXPECT_TRUE(screen.Contains(body.Min()) && screen.Contains(body.Max()))
                << player->playerID << " is off the screen at " << body.x << ", " << body.y;
            for (const Rect& box : boxes)
                EXPECT_FALSE(box.Overlaps(body))
                    << player->playerID << " stands under the interface at " << body.x << ", " << body.y;
        }
    }
}

// A player who falls into a pit climbs out at one of the arena's returns, drawn as the fall begins and kept until it
// ends, and drawn afresh for the next fall.
TEST_F(VersusArenaTest, OneWhoFallsClimbsOutAtAReturnDrawnOnceForEachFall) {
    const Ref<PvpController> arena = EnterArena("DefaultRoom");
    WaitForRound(*arena);
    const Ref<Player> faller = Roster::ActivePlayer(0);
    Roster::ActivePlayer(1)->health->invulnerable = true;
    std::set<std::pair<float, float>> used;
    for (int fall = 0; fall < 6; ++fall) {
        SCOPED_TRACE(fall);
        faller->health->SetCurrentHealthValue(Math::ToInt(faller->health->healthStat.ModifiedValue()));
        faller->SetPosition({-10, 8});  // The pit in the hall's north-west corner.
        ASSERT_TRUE(RunUntil([&] { return faller->IsInState("Fall"); }, 1));
        RunFrames(1);
        const Vec2 drawn = faller->fall->preFallPos;
        EXPECT_TRUE(std::ranges::find(arena->respawnLocations, drawn) != arena->respawnLocations.end());
        ASSERT_TRUE(RunUntil(
            [&] {
                EXPECT_EQ(faller->fall->preFallPos, drawn) << "drawn once";
                return !faller->IsInState("Fall");
            },
            3));
        ASSERT_TRUE(RunUntil([&] { return faller->IsInState("Idle"); }, 3));
        EXPECT_LT(Distance(faller->Position(), drawn), 1.5f);
        used.insert({drawn.x, drawn.y});
    }
    EXPECT_GT(used.size(), 1u);
    EXPECT_FALSE(arena->matchOver) << "a fall is no fall in the match";
}

// In network play a portal is closed on both devices by the word of the one whose player took it, which names it.
// No card of the exits of the floors floats over the lobby's portals, and nothing in the lobby counts money.
TEST_F(VersusArenaTest, ALobbyPortalClosedByNameLeadsIntoItsRoom) {
    EnterScene("PvP");
    SpawnPlayer({-1, -3});
    SpawnPlayer({1, -3});
    const Ref<SceneObject> portal = Scenes::Find("KilnPortal");
    ASSERT_TRUE(portal);
    for (const SceneObject* part : portal->ChildList()) EXPECT_NE(part->Name(), "ArcanaMini");
    EXPECT_FALSE(GameUI::moneyStatus);
    EXPECT_TRUE(portal->Call("Deactivate"));
    EXPECT_TRUE(portal->Call("Close"));
    ASSERT_TRUE(RunUntil([] { return Scenes::Active() == "PvPArena" && !IsChangingScene(); }, 10));
    const Ref<PvpController> arena = Scenes::FindComponent<PvpController>();
    ASSERT_TRUE(arena);
    EXPECT_EQ(arena->selectedRoomKey, "FireRoom");
}

// Two who arrive in the lobby see the ways before them whole, not cut off by the top of the screen.
TEST_F(VersusArenaTest, TheLobbyShowsThePortalsBeforeThoseWhoArrive) {
    EnterScene("PvP");
    for (const char* spot : {"PlayerSpawnArea/p1", "PlayerSpawnArea/p2"}) {
        const Ref<SceneObject> place = Scenes::Find(spot);
        ASSERT_TRUE(place) << spot;
        SpawnPlayer(place->Position());
    }
    RunSeconds(2);
    const Rect view = Camera::Main()->View();
    for (const char* portal : {"PoolsPortal", "TerracePortal"}) {
        const Ref<SceneObject> way = Scenes::Find(portal);
        ASSERT_TRUE(way) << portal;
        EXPECT_TRUE(view.Contains(way->Position()))
            << portal << " at " << way->Position().y << ", above the view's top at " << view.y + view.height;
    }
}

// The Air room halves the cooldowns in the skill tables, which outlast the arena: leaving it takes that back.
TEST_F(VersusArenaTest, TheAirRoomsCooldownsAreHalvedOnlyInTheArena) {
    EnterScene("PvP");
    SpawnPlayer({-1, -3});
    SpawnPlayer({1, -3});
    const Ref<Player> player = Roster::ActivePlayer(0);
    const Ref<Player::SkillState> skill = player->GetAnyStandardSkill();
    ASSERT_TRUE(skill);
    const auto cooldown = [&] {
        return StatManager::GetSkillData(player->skillCategory, skill->skillID)->GetValue<float>(StatData::cdStr);
    };
    const float before = cooldown();
    const Ref<PvpController> arena = EnterArena("AirRoom");
    WaitForRound(*arena);
    EXPECT_FLOAT_EQ(cooldown(), before * 0.5f);

    LoadLevel("PvP");
    FinishSceneChange();
    EXPECT_FLOAT_EQ(cooldown(), before);
}

}  // namespace

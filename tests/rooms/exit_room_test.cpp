#include "rooms/exit/exit_room.h"

#include <map>
#include <tuple>
#include <utility>

#include "bosses/mini_boss.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_shake.h"
#include "game/camera/view_fit.h"
#include "game/flow/party.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "level/level.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "level/minimap/minimap.h"
#include "level/minimap/minimap_fullscreen.h"
#include "level/minimap/minimap_section.h"
#include "level/room/room.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/room_discovery.h"
#include "player/player.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/exit/mini_boss_altar.h"
#include "rooms/portals/portal.h"
#include "rooms/survival/barriers.h"
#include "rooms/survival/enemy_factory.h"
#include "rooms/survival/survival_room.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/makes_way.h"
#include "ui/hud/stage_title.h"
#include "ui/options/options_menu.h"

class InputDevice;

namespace {

// The first floor, with an unhurt player standing in the exit room's circle, not yet woken.
struct AtTheCircle {
    Ref<Player> player;
    Ref<MiniBossActivationCircle> circle;
    Ref<ExitRoomEventHandler> handler;
};

class ExitRoomTest : public GameTest {
protected:
    // A finger that lands where nothing is takes the interface up for touch, whose on-screen buttons stand at the
    // screen's foot and right, and whose layout the walks below were measured in: a desktop starts without them.
    static void TakeUpTouch() {
        InputFeed::Touch(0, Screen::Size() * Vec2(0.5f, 0.6f));
        RunFrames(1);
        InputFeed::Lift(0);
        RunFrames(1);
    }

    static AtTheCircle StandAtTheCircle() {
        EnterScene("Fire");
        const Ref<Player> player = Roster::ActivePlayer(0) ? Ref(Roster::ActivePlayer(0)) : SpawnPlayer();
        player->health->invulnerable = true;
        const Ref<MiniBossActivationCircle> circle = MiniBossActivationCircle::currentMiniBossActivationCircle;
        player->SetPosition(circle->Position());
        RunFrames(10);
        return {player, circle, circle->GetInParents<ExitRoomEventHandler>()};
    }

    // The first floor, its exit room not yet found, with an unhurt player held west of it and a teleporter beyond the
    // screen's right edge, in the rows of the corner map: `On` walks the player on towards it at 10 units a second,
    // looking at each frame as it ended, the player where the frame left it: what stands in the way may push it back.
    struct PastTheCornerMap {
        Ref<Player> player;
        Ref<CameraController> camera;
        Vec2 place, at;

        void On(float seconds, const std::function<void()>& eachFrame) {
            std::ignore = RunUntil(
                [&] {
                    eachFrame();
                    at += Vec2(10, 0) * Time::Delta();
                    player->SetPosition(at);
                    return false;
                },
                seconds);
        }
    };
    static PastTheCornerMap TowardsAWayPastTheCornerMap() {
        EnterScene("Fire");
        TakeUpTouch();
        const Ref<Player> player = Roster::ActivePlayer(0) ? Ref(Roster::ActivePlayer(0)) : SpawnPlayer();
        player->health->invulnerable = true;
        for (const CompassIndicatorType kind : {CompassIndicatorType::Exit, CompassIndicatorType::ItemMerchant}) {
            if (Level::ctDict[kind]) Level::ctDict[kind]->Object().SetActive(false);
        }
        const Ref<ExitRoomEventHandler> handler = Scenes::FindComponent<ExitRoomEventHandler>();
        const Ref<CameraController> camera = CameraController::Instance();
        if (!handler || !camera || !Minimap::Instance()) return {};
        const Vec2 at = handler->Position() + Vec2(-14, 4);
        std::ignore = RunUntil(
            [&] {
                player->SetPosition(at);
                return false;
            },
            1);
        const std::optional<Rect> map = Minimap::Instance()->ShownArea();
        if (!map) return {};
        const Ref<Camera> view = camera->Get<Camera>();
        const Vec2 place = view->ScreenToWorld({Screen::Size().x + 2 * view->PixelsPerUnit(), map->Center().y});
        const auto portal = Spawning::MakeCopy<Portal>(Portal::Template(), nullptr, place);
        portal->targetLocation = place + Vec2(0, 40);
        return {player, camera, place, at};
    }

    // The kinds that the fight's spawners have made and that are still there.
    static std::vector<std::string> SpawnedKinds(const SurvivalRoom& fight) {
        std::vector<std::string> kinds;
        for (const auto& factory : fight.enemyFactories) {
            for (const auto& enemy : *factory->spawnedEnemies)
                if (enemy) kinds.push_back(enemy->enemyTypeString);
        }
        return kinds;
    }

    // On a guest's screen both players' panels hang from the top. In a won exit room the portals back stand in a row
    // above the way on, one in each panel's column and one between, so that no view keeps all of them out from under
    // the panels on the way from one where they stand above the panels, off the screen, to one where they stand in
    // sight below them. `Walk` walks the guest's player from one place to another about the way on at 5 units a second,
    // looking at each frame as it ended.
    struct BeforeThePortalsBack {
        Ref<Player> player;
        Ref<CameraController> camera;
        Vec2 wayOn;
        std::vector<Vec2> portals;

        // As the room is won, one in each panel's column and one between.
        void Open() {
            for (const Vec2 offset : {Vec2(-6.5f, 2), Vec2(-3.5f, 4), Vec2(3.5f, 4)}) {
                const auto portal = Spawning::MakeCopy<Portal>(Portal::Template(), nullptr, wayOn + offset);
                portal->targetLocation = wayOn + Vec2(0, 60);
                portals.push_back(portal->Position());
            }
        }

        void Walk(Vec2 start, Vec2 end, const std::function<void()>& eachFrame) const {
            player->SetPosition(wayOn + start);
            std::ignore = RunUntil([] { return false; }, 1.5f);
            const float length = Distance(start, end);
            float walked = 0;
            std::ignore = RunUntil(
                [&] {
                    walked = std::min(walked + 5 * Time::Delta(), length);
                    player->SetPosition(wayOn + start + (end - start) * (walked / length));
                    eachFrame();
                    return false;
                },
                length / 5 + 2);
        }
    };

    static BeforeThePortalsBack GuestBeforeThePortalsBack(bool open = true) {
        EnterScene("Fire");
        if (!Roster::ActivePlayer(0)) SpawnPlayer();
        if (!Roster::ActivePlayer(1)) SpawnPlayer();
        BeforeThePortalsBack room{Roster::ActivePlayer(1), CameraController::Instance()};
        room.player->health->invulnerable = true;
        for (const CompassIndicatorType kind : {CompassIndicatorType::Exit, CompassIndicatorType::ItemMerchant}) {
            if (Level::ctDict[kind]) Level::ctDict[kind]->Object().SetActive(false);
        }
        BattleServerManager::State = NETWORKSTATE::CLIENT;
        room.wayOn = Scenes::FindComponent<ExitRoomEventHandler>()->Position();
        if (open) room.Open();
        return room;
    }
};

}  // namespace

TEST_F(ExitRoomTest, TheCircleLocksTheRoomAndWinningBringsAChestAndTheExit) {
    const auto [player, circle, handler] = StandAtTheCircle();
    circle->Activate(false);
    RunFrames(300);
    const Ref<SurvivalRoom> fight = handler->currentSRoom;
    ASSERT_TRUE(fight->triggered);
    EXPECT_FALSE(fight->roomCleared);
    EXPECT_TRUE(fight->GetInChildren<GateUnit>());
    bool eliteCame = false;
    for (const auto& factory : fight->enemyFactories) {
        for (const auto& enemy : *factory->spawnedEnemies) eliteCame |= enemy && enemy->Get<MiniBoss>();
    }
    EXPECT_TRUE(eliteCame) << "the escort fights alone";

    for (const auto& factory : fight->enemyFactories) {
        for (const auto& enemy : *factory->spawnedEnemies) {
            if (enemy) enemy->health->TakeDie();
        }
    }
    RunFrames(600);
    EXPECT_TRUE(handler->exitSpawned);
    EXPECT_FALSE(fight->GetInChildren<GateUnit>());
    EXPECT_TRUE(fight->roomScript->GetInChildren<Portal>());
    EXPECT_TRUE(handler->GetInChildren<TreasureChest>());
}

// Whether a way at `place` is drawn under a part of the interface or behind the corner
// map, a pixel of rounding all round apart.
bool Hidden(Vec2 place) {
    // What a teleporter shows about its place: its ring and the glow above it.
    const Ref<Camera> view = CameraController::Instance()->Get<Camera>();
    const Rect drawn =
        Rect::FromCorners(view->WorldToScreen(place + Vec2(-1, -0.75f)), view->WorldToScreen(place + Vec2(1, 1.5f)));
    const Rect body = Rect::FromCenter(drawn.Center(), drawn.Size() - Vec2(2, 2));
    // The bar counts where it stands, whether or not it has faded out to make way for the teleporter: what is asked is
    // what the camera does.
    std::vector<Rect> parts = ClearOfHud::EdgeBoxes(ClearOfHud::Reckoned::asKept);
    if (const auto map = Minimap::Instance() ? Minimap::Instance()->ShownArea() : std::nullopt) parts.push_back(*map);
    return std::ranges::any_of(parts, [&](const Rect& part) { return part.Overlaps(body); }) ||
           std::ranges::any_of(ClearOfHud::OnScreenControls(), [&](const ClearOfHud::Disc& disc) {
               return Distance(ViewFit::NearestIn(body, disc.center), disc.center) < disc.radius;
           });
}

// A way found as the view frames its place under the interface, at the screen's corner, opens once the camera has
// cleared that place, soon, and is never drawn under the interface: the exit room's portal back to the start, found
// under the pause button and behind the corner map's lower corner, and a store's portal to the start. They used to
// open at once there, with the camera learning of them only in the next frame, and the corner map was no part of the
// interface for them. A guest opens its portal back at once, at the host's word; from the moment that its own player
// reaches the room, its camera keeps the place clear for it. Where the view would rather stand lies beyond the map,
// past places where the way would stand behind it, the camera went back to the map's edge at once, so that the way
// opened there under the map by a hair, and a quarter of a second later crossed to that place all the same, the way
// behind the map for five to seven frames while the player stood still.
TEST_F(ExitRoomTest, AWayFoundUnderTheInterfaceOpensOnlyWhereItIsClear) {
    enum class Found { exit, store, guestsExit };
    enum class Aim { pauseButton, mapsCorner };
    // Each on a floor of its own seed, or on the one that the draws before it give.
    for (const auto& [what, found, aim, floorSeed] :
         {std::tuple{"the portal back, behind the map, the view rather beyond it", Found::exit, Aim::mapsCorner, 10},
          {"the portal back, under the button", Found::exit, Aim::pauseButton, 1},
          {"the portal back, behind the map", Found::exit, Aim::mapsCorner, 0},
          {"the store's portal", Found::store, Aim::pauseButton, 0},
          {"a guest's portal back", Found::guestsExit, Aim::pauseButton, 0}}) {
        SCOPED_TRACE(what);
        if (floorSeed) Random::Seed(floorSeed);
        EnterScene("Fire");
        const bool guest = found == Found::guestsExit;
        if (!Roster::ActivePlayer(0)) SpawnPlayer();
        if (guest && !Roster::ActivePlayer(1)) SpawnPlayer();
        const Ref<Player> player(Roster::ActivePlayer(guest ? 1 : 0));
        ASSERT_TRUE(player);
        player->health->invulnerable = true;
        const Ref<ExitRoomEventHandler> handler = Scenes::FindComponent<ExitRoomEventHandler>();
        const Ref<CameraController> camera = CameraController::Instance();
        ASSERT_TRUE(handler && camera && OptionsButton::Instance() && Minimap::Instance());
        const Vec2 place =
            found == Found::store ? Level::itemStorePortalOutPosition : handler->Position() + Vec2(-3.5f, 4);
        // Nothing is found before the place lies there.
        for (const CompassIndicatorType kind : {CompassIndicatorType::Exit, CompassIndicatorType::ItemMerchant}) {
            ASSERT_TRUE(Level::ctDict[kind]);
            Level::ctDict[kind]->Object().SetActive(false);
        }
        if (guest) BattleServerManager::State = NETWORKSTATE::CLIENT;
        // Where the player stands, held there, so that the place lies under the middle of the button, or a little
        // inside the map's lower corner next to the view.
        Vec2 at = place - Vec2(10, 5);
        const auto hold = [&](float seconds, const std::function<void()>& eachFrame) {
            std::ignore = RunUntil(
                [&] {
                    player->SetPosition(at);
                    eachFrame();
                    return false;
                },
                seconds);
        };
        for (int settle = 0; settle < 4 && !Hidden(place); ++settle) {
            hold(1, [] {});
            const std::optional<Rect> part = aim == Aim::pauseButton
                                                 ? ClearOfHud::ShownArea(&OptionsButton::Instance()->Object())
                                                 : Minimap::Instance()->ShownArea();
            ASSERT_TRUE(part);
            const Vec2 aimAt = aim == Aim::pauseButton ? part->Center() : part->Min() + Vec2(8, 8);
            at += place - camera->Get<Camera>()->ScreenToWorld(aimAt);
            hold(1, [] {});
        }
        ASSERT_TRUE(Hidden(place)) << "the place does not lie under the interface";
        const auto opened = [&] {
            return std::ranges::any_of(Scenes::FindComponents<Portal>(), [&](const Ref<Portal>& portal) {
                return portal->Object().IsActive() && Distance(portal->Position(), place) < 0.01f;
            });
        };
        ASSERT_FALSE(opened());

        if (found == Found::store) CompassIndicatorTrigger::NoteDiscovery(CompassIndicatorType::ItemMerchant);
        if (found == Found::exit) Level::exitFound = true;
        if (guest) {
            // The guest's own player reaches the room, and the host's word of it comes a moment later.
            Level::ctDict[CompassIndicatorType::Exit]->Activate(false);
            hold(0.25f, [] {});
            Level::exitFound = true;
        }
        int framesUnder = 0;
        bool open = false;
        hold(1.5f, [&] {
            open = open || opened();
            if (open && Hidden(place)) ++framesUnder;
        });
        BattleServerManager::State = NETWORKSTATE::NONE;
        EXPECT_TRUE(open) << "the way never opened";
        EXPECT_EQ(framesUnder, 0) << "frames in which it stood under the interface";
        EXPECT_TRUE(ClearOfHud::ComingWays().empty()) << "its place is still kept clear as a way to come";
    }
}

// A player walks towards a teleporter that stands beyond the screen's right edge, in the rows of the corner map, where
// the pause button, the map and the on-screen buttons leave no gap: the camera holds it off the screen as long as the
// player allows, and then carries it in no faster than a rush, where it used to ease towards where it would rather
// stand by a tenth of the way in a frame, a unit and a half. The walk goes on until the way has come in, and the view
// is measured against where the player stood, not where it was sent: run after other tests on this floor, the walk
// meets what pushes the player back, which the view follows.
TEST_F(ExitRoomTest, AWayComingOnPastTheCornerMapIsCarriedInNoFasterThanARush) {
    PastTheCornerMap walk = TowardsAWayPastTheCornerMap();
    ASSERT_TRUE(walk.camera);
    // The most units a second by which the view moved against the player.
    float fastest = 0;
    std::optional<Vec2> last;
    walk.On(2.5f, [&] {
        const Vec2 standOff = walk.camera->Position() - walk.player->Position();
        if (last) fastest = std::max(fastest, Distance(standOff, *last) / Time::Delta());
        last = standOff;
    });
    ASSERT_GT(fastest, 0) << "the view never moved against the player";
    // A rush, with the walk's own step and a little of the view's rise.
    EXPECT_LE(fastest, 55) << "units a second by which the view moved against the player";
}

// The same walk on: the camera takes the teleporter round the on-screen buttons, over the screen's top and in beside
// the pause button, before the player has walked far, and it never stands under them. It used to stand still while
// the player walked almost to the screen's edge, its way round worked out afresh each frame a walk's step further
// on, and then carried the teleporter in across the buttons.
TEST_F(ExitRoomTest, AWayCarriedInPastTheOnScreenButtonsGoesRoundThemBeforeThePlayerNearsTheEdge) {
    PastTheCornerMap walk = TowardsAWayPastTheCornerMap();
    ASSERT_TRUE(walk.camera);
    const Ref<Camera> view = walk.camera->Get<Camera>();
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    // The frames in which the teleporter stood under the interface wholly on the screen, and the furthest right that
    // the player stood on the screen, as a share of its width.
    int under = 0;
    float rightmost = 0;
    walk.On(2.5f, [&] {
        const Rect drawn = Rect::FromCorners(view->WorldToScreen(walk.place + Vec2(-1, -0.75f)),
                                             view->WorldToScreen(walk.place + Vec2(1, 1.5f)));
        const bool onScreen = drawn.x >= screen.x && drawn.Max().x <= screen.Max().x && drawn.y >= screen.y &&
                              drawn.Max().y <= screen.Max().y;
        if (onScreen && Hidden(walk.place)) ++under;
        rightmost = std::max(rightmost, view->WorldToScreen(walk.player->Position()).x / screen.width);
    });
    EXPECT_EQ(under, 0) << "frames in which the way stood under the interface on the screen";
    EXPECT_LT(rightmost, 0.75f) << "share of the screen's width at which the player stood";
}

// The same walk, as far as the camera carries the teleporter in across the corner map's rows: the map gives way, out
// whole by the time the teleporter reaches it, and comes back once it is clear, going out and back in once each.
TEST_F(ExitRoomTest, TheCornerMapGivesWayToAWayThatPassesBehindIt) {
    PastTheCornerMap walk = TowardsAWayPastTheCornerMap();
    ASSERT_TRUE(walk.camera);
    const Ref<Minimap> map = Minimap::Instance();
    const Ref<Camera> view = walk.camera->Get<Camera>();
    // The frames in which the teleporter stood behind the map while it showed, and how often the map turned from
    // fading out to fading in or back.
    int behind = 0, turns = 0;
    float faintest = 1, last = map->Opacity(), lastStep = 0;
    const auto watch = [&] {
        const Rect drawn = Rect::FromCorners(view->WorldToScreen(walk.place + Vec2(-1, -0.75f)),
                                             view->WorldToScreen(walk.place + Vec2(1, 1.5f)));
        const Rect body = Rect::FromCenter(drawn.Center(), drawn.Size() - Vec2(2, 2));
        const std::optional<Rect> area = map->ShownArea();
        if (area && area->Overlaps(body) && map->Opacity() > 0) ++behind;
        faintest = std::min(faintest, map->Opacity());
        if (const float step = map->Opacity() - last; step != 0) {
            turns += lastStep != 0 && (step > 0) != (lastStep > 0);
            lastStep = step;
        }
        last = map->Opacity();
    };
    walk.On(2.5f, watch);
    // The player stands still beside the teleporter that has come in.
    const Vec2 standing = walk.player->Position();
    std::ignore = RunUntil(
        [&] {
            walk.player->SetPosition(standing);
            watch();
            return false;
        },
        1.5f);
    EXPECT_EQ(faintest, 0) << "the map never faded out whole";
    EXPECT_EQ(behind, 0) << "frames in which the teleporter stood behind the map as it showed";
    EXPECT_LE(turns, 1) << "the map flickered";
}

// The full map, opened while the corner map has made way for a way behind it, draws the same rooms: they show whole,
// and not as faint as the corner map had gone.
TEST_F(ExitRoomTest, TheFullMapShowsItsRoomsWholeThoughTheCornerMapMadeWay) {
    PastTheCornerMap walk = TowardsAWayPastTheCornerMap();
    ASSERT_TRUE(walk.camera);
    const Ref<Minimap> map = Minimap::Instance();
    bool opened = false;
    walk.On(2.5f, [&] {
        if (opened || map->Opacity() > 0) return;
        MinimapFullscreen::Instance()->Activate();
        opened = true;
    });
    ASSERT_TRUE(opened) << "the corner map never made way";
    RunFrames(2);
    for (const Ref<MinimapSection>& section : MinimapSection::MinimapSections()) {
        if (section->IsShown()) EXPECT_EQ(section->Get<MeshRenderer>()->color.a, 1) << section->Name();
    }
}

// Two players on one device walk down a hallway towards a teleporter that lies below the screen and aside, the partner
// above: it comes in under the bar of arcana. The camera, which cannot hold it below the screen any longer, takes it
// out over the bar as fast as a rush, where it panned there at a walk with the teleporter under the bar all the while.
// The floor is built afresh for each test, and a pit may lie on the partner's way: the two are kept from falling.
TEST_F(ExitRoomTest, AWayComingInUnderTheBarBelowTwoPlayersIsTakenOutOfItAtOnce) {
    EnterScene("Fire");
    if (!Roster::ActivePlayer(0)) SpawnPlayer();
    InputDevice& partnerPad = InputFeed::PlugGamepad("Partner");
    if (!Roster::ActivePlayer(1)) Party::Join(&partnerPad);
    const Ref<Player> first(Roster::ActivePlayer(0)), second(Roster::ActivePlayer(1));
    ASSERT_TRUE(first && second);
    for (const CompassIndicatorType kind : {CompassIndicatorType::Exit, CompassIndicatorType::ItemMerchant}) {
        if (Level::ctDict[kind]) Level::ctDict[kind]->Object().SetActive(false);
    }
    const Ref<ExitRoomEventHandler> handler = Scenes::FindComponent<ExitRoomEventHandler>();
    ASSERT_TRUE(handler && CameraController::Instance());
    Party::SetHoldsAtExit(true);
    const Vec2 place = handler->Position() + Vec2(-3.5f, 4);
    Vec2 at = place + Vec2(4, 11);
    const auto walk = [&](float seconds, Vec2 velocity, const std::function<void()>& eachFrame) {
        std::ignore = RunUntil(
            [&] {
                eachFrame();
                at += velocity * Time::Delta();
                for (const auto& [player, above] : {std::pair(first, 0.0f), {second, 4.5f}}) {
                    player->health->invulnerable = true;
                    player->SetPosition(at + Vec2(0, above));
                }
                return false;
            },
            seconds);
    };
    InputFeed::TapKey(KeyCode::Q);  // The keyboard shows the bar of arcana slots.
    walk(1, {}, [] {});
    const auto portal = Spawning::MakeCopy<Portal>(Portal::Template(), nullptr, place);
    portal->targetLocation = place + Vec2(0, 40);
    // The frames from the first in which it stood under the interface to the first in which it stood clear again.
    int under = 0;
    bool out = false;
    walk(1.8f, {0, -5}, [&] {
        if (Hidden(place) && !out) ++under;
        out = out || (under > 0 && !Hidden(place));
    });
    Party::SetHoldsAtExit(false);
    EXPECT_GT(under, 0) << "the way never came in under the bar";
    EXPECT_LE(under, 6) << "frames in which the way stood under the interface as it came in";
}

// The guest's player walks up towards them, from the foot of the room or across it from its right, bringing them
// into the view: the camera used to go back to the edge of the places where they were off the screen each frame, and
// so stood still, or rocked, with a portal under a panel, and across the room it went on at a slant, most of its way
// along the panels, a portal under one for 9 to 16 frames. Now it goes on into the view that shows them all, by the
// shortest way there, passing under the panels in a few frames.
TEST_F(ExitRoomTest, AGuestWalkingUpToTheWayOnBringsThePortalsBackOutFromUnderThePanels) {
    const BeforeThePortalsBack room = GuestBeforeThePortalsBack();
    struct Walk {
        const char* from;
        Vec2 start, end;
    };
    for (const auto& [from, start, end] :
         {Walk{"from the foot of the room", {0.75f, -8}, {0.75f, -0.5f}},
          Walk{"across from the right", {8, -6}, {-6, -3}}, Walk{"up across from the right", {4, -9}, {-6, -3}}}) {
        SCOPED_TRACE(from);
        int framesUnder = 0, turns = 0;
        std::optional<Vec2> last, lastStep;
        room.Walk(start, end, [&] {
            if (std::ranges::any_of(room.portals, Hidden)) ++framesUnder;
            // The view's moves against the player, of more than a fifth of a unit, which turn back by as much only
            // where it rocks.
            const Vec2 standOff = room.camera->Position() - room.player->Position();
            if (last) {
                const Vec2 step = standOff - *last;
                if (lastStep && Dot(step, *lastStep) < 0 && std::min(step.Length(), lastStep->Length()) > 0.2f) ++turns;
                lastStep = step;
            }
            last = standOff;
        });
        EXPECT_LE(framesUnder, 8) << "frames in which a portal back stood under the interface";
        EXPECT_LE(turns, 3) << "frames in which the view turned back";
    }
    BattleServerManager::State = NETWORKSTATE::NONE;
}

// Whether a way at `place` is out of sight behind what the interface draws: as `Hidden`, but a part that has made way,
// faded out whole, hides nothing.
bool HiddenFromSight(Vec2 place) {
    const Ref<Camera> view = CameraController::Instance()->Get<Camera>();
    const Rect drawn =
        Rect::FromCorners(view->WorldToScreen(place + Vec2(-1, -0.75f)), view->WorldToScreen(place + Vec2(1, 1.5f)));
    const Rect body = Rect::FromCenter(drawn.Center(), drawn.Size() - Vec2(2, 2));
    std::vector<Rect> parts = MakesWay::ShownEdgeBoxes();
    if (const Ref<Minimap> map = Minimap::Instance(); map && map->Opacity() > 0) {
        if (const auto area = map->ShownArea()) parts.push_back(*area);
    }
    return std::ranges::any_of(parts, [&](const Rect& part) { return part.Overlaps(body); });
}

// As the guest's player walks up to the won room's portals back, they pass under the players' panels, the money and the
// pause button for a few frames however the view goes: each part that one passes under makes way, out of sight of
// none of them in any frame, and comes back once they are all in sight, turning between fading out and in no more than
// once in a walk, so that none flickers. Through the old fade of the corner buttons, by a sixth in a frame from the
// first sighting, a portal stood half hidden for three frames and a panel turned three times.
TEST_F(ExitRoomTest, ThePartsThatTheWonRoomsPortalsBackPassUnderMakeWay) {
    const BeforeThePortalsBack room = GuestBeforeThePortalsBack();
    struct Walk {
        const char* from;
        Vec2 start, end;
    };
    for (const auto& [from, start, end] :
         {Walk{"from the foot of the room", {0.75f, -8}, {0.75f, -0.5f}},
          Walk{"across from the right", {8, -6}, {-6, -3}}, Walk{"up across from the right", {4, -9}, {-6, -3}}}) {
        SCOPED_TRACE(from);
        int hidden = 0, faded = 0, turns = 0, stillFaded = 0;
        // Each part's last share shown, its last change and its turns.
        std::map<const MakesWay*, std::tuple<float, float, int>> seen;
        room.Walk(start, end, [&] {
            if (std::ranges::any_of(room.portals, HiddenFromSight)) ++hidden;
            stillFaded = 0;
            for (const Ref<MakesWay>& part : Scenes::FindComponents<MakesWay>()) {
                const float shown = part->Shown();
                stillFaded += shown < 1;
                auto& [last, change, turned] = seen.try_emplace(part.Get(), 1.f, 0.f, 0).first->second;
                if (shown != last) {
                    if (change != 0 && (shown > last) != (change > 0)) turns = std::max(turns, ++turned);
                    change = shown - last;
                    last = shown;
                }
            }
            faded += stillFaded > 0;
        });
        EXPECT_EQ(hidden, 0) << "frames in which a portal back stood out of sight behind the interface";
        EXPECT_GT(faded, 0) << "no part made way";
        EXPECT_LE(turns, 1) << "turns between fading out and in";
        EXPECT_EQ(stillFaded, 0) << "parts still faded once the portals stood in sight";
    }
    BattleServerManager::State = NETWORKSTATE::NONE;
}

// Shakes hold the view as the guest's player walks up from the foot of the room, while the place that the camera heads
// for passes to the one that shows the portals. As they let go, the camera went at once to what it would have reached
// meanwhile, across the panels: a leap of five units in one frame. It crosses as fast as a rush at most.
TEST_F(ExitRoomTest, AsShakesLetGoBeforeThePortalsBackTheViewDoesNotLeap) {
    const BeforeThePortalsBack room = GuestBeforeThePortalsBack();
    const Vec2 start(0.75f, -8), end(0.75f, -0.5f);
    float most = 0;
    std::optional<Vec2> last;
    room.Walk(start, end, [&] {
        const Vec2 at = room.player->Position() - room.wayOn;
        if (Distance(at, start) < Distance(start, end) / 3) ShakeCamera(1, true);
        if (last && CameraController::shakeCounter == 0)
            most = std::max(most, Distance(*last, room.camera->Position()));
        last = room.camera->Position();
    });
    EXPECT_LT(most, 1.0f) << "the view's longest step in a frame once the shakes had let go, in units";
    BattleServerManager::State = NETWORKSTATE::NONE;
}

// The guest's player stands at the foot of the room, to the right, as shakes take hold of the view and the portals back
// open above the top of the screen, or dashes across it meanwhile. Once the shakes let go, the camera would rather
// stand four units lower than where they held it, and it went there in one frame, a leap of five units; stepping a
// rush's way of its own, it stepped more than 0.9 units with the dash's step added. It catches up no faster than a
// rush, the player's own move and all.
TEST_F(ExitRoomTest, AsShakesLetGoAfterThePortalsBackOpenedTheViewEasesToWhereItMustStand) {
    for (const auto& [how, pace] : {std::pair("standing", 0.0f), {"dashing across", -30.0f}}) {
        SCOPED_TRACE(how);
        BeforeThePortalsBack room = GuestBeforeThePortalsBack(false);
        Vec2 spot(4, -8);
        const auto hold = [&](float seconds, float speed, const std::function<void()>& eachFrame) {
            std::ignore = RunUntil(
                [&] {
                    spot.x = std::max(spot.x + speed * Time::Delta(), -6.0f);
                    room.player->SetPosition(room.wayOn + spot);
                    eachFrame();
                    return false;
                },
                seconds);
        };
        hold(1.5f, 0, [] {});
        for (int shake = 0; shake < 3; ++shake) ShakeCamera(1, true);
        room.Open();
        float letGo = 0, longestStep = 0;
        int sinceShaken = 2;
        Vec2 last = room.camera->Position();
        hold(2.5f, pace, [&] {
            if (CameraController::shakeCounter > 0) {
                sinceShaken = 0;
            } else {
                const float step = Distance(last, room.camera->Position());
                if (sinceShaken++ < 2) letGo = std::max(letGo, step);
                longestStep = std::max(longestStep, step);
            }
            last = room.camera->Position();
        });
        EXPECT_LT(letGo, 0.9f) << "the view's longest step as the shakes let go, in units";
        EXPECT_LT(longestStep, 1.2f) << "the view's longest step after the shakes, in units";
        EXPECT_FALSE(std::ranges::any_of(room.portals, Hidden)) << "a portal back still under the interface";
        BattleServerManager::State = NETWORKSTATE::NONE;
    }
}

// The guest's player stands near the top of the room, below the call of the combo that won it, while the portals back
// open below the bar of arcana and shakes hold the view. Above the call, the view would show them all; below it, not
// all: no way between keeps the player clear, and the short way out of the bar for the portals carried the view
// straight down at a rush, the player under the call for up to ten frames and 147 pixels. The view waits below the
// call, the player clear throughout and the view never leaping, and brings the portals out once the call has gone.
// On a desktop, without the buttons at the foot, the view stands lower, the player just below the call as it shrinks
// in: there the shakes' jolts carried the player under it for four and five frames, by up to 22 pixels.
TEST_F(ExitRoomTest, AWonRoomsPortalsBackDoNotTakeTheGuestsPlayerUnderTheCallOfItsCombo) {
    // A desktop's first: a finger, once it has landed, keeps the touch layout.
    for (const auto& [touch, spot] :
         {std::pair{false, Vec2(0, 8.5f)}, {false, Vec2(3, 8.5f)}, {true, Vec2(0, 8.5f)}, {true, Vec2(3, 8.5f)}}) {
        SCOPED_TRACE(testing::Message() << (touch ? "touch" : "keys") << " at " << spot.x);
        BeforeThePortalsBack room = GuestBeforeThePortalsBack(false);
        if (touch) TakeUpTouch();
        ASSERT_TRUE(GameScreens::stageTitleUI);
        const auto hold = [&](float seconds, const std::function<void()>& eachFrame) {
            std::ignore = RunUntil(
                [&] {
                    room.player->SetPosition(room.wayOn + spot);
                    eachFrame();
                    return false;
                },
                seconds);
        };
        hold(1.5f, [] {});
        GameScreens::stageTitleUI->AnnounceCombo(21);
        for (int shake = 0; shake < 3; ++shake) ShakeCamera(1, true);
        room.Open();
        int framesUnder = 0, framesCalled = 0;
        float most = 0, longestStep = 0;
        Vec2 last = room.camera->Position();
        hold(2.5f, [&] {
            const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
            for (const Rect& body : room.camera->BodiesOnScreen(room.camera->Position(), false).players) {
                const Rect inner = Rect::FromCenter(body.Center(), body.Size() - Vec2(2, 2));
                if (inner.x >= screen.x && inner.y >= screen.y && inner.Max().x <= screen.Max().x &&
                    inner.Max().y <= screen.Max().y &&
                    std::ranges::none_of(ClearOfHud::EdgeBoxes(), [&](const Rect& box) { return box.Overlaps(inner); }))
                    continue;
                ++framesUnder;
                const Vec2 out = ClearOfHud::KeepClear(body, ClearOfHud::EdgeBoxes(), {}, screen);
                most = std::max({most, std::abs(out.x), std::abs(out.y)});
            }
            if (GameScreens::stageTitleUI->CallArea()) ++framesCalled;
            if (CameraController::shakeCounter == 0)
                longestStep = std::max(longestStep, Distance(last, room.camera->Position()));
            last = room.camera->Position();
        });
        EXPECT_GT(framesCalled, 0) << "the combo was never called";
        EXPECT_EQ(framesUnder, 0) << "frames in which the player stood under the interface, at most " << most << " px";
        EXPECT_LT(longestStep, 1.0f) << "the view's longest step in a frame once the shakes had let go, in units";
        EXPECT_FALSE(std::ranges::any_of(room.portals, Hidden)) << "a portal back still under the interface";
        BattleServerManager::State = NETWORKSTATE::NONE;
    }
}

// Within a run, an exit room's guard comes of another group than the last room's. A run begun anew from the room at
// home draws its first from all of them again, as the game's first run does: where it passed over the last run's,
// it drew a number less from the game's generator, and the same seed built other floors after the first.
TEST_F(ExitRoomTest, ARunBegunAnewFromOneSeedBuildsTheSameFloorsWhateverTheLastRunFought) {
    ExitRoomEventHandler::miniBossSelectedIndex = -1;  // as the game's first run finds it
    const auto run = [] {
        EnterScene("PlayerRoom");
        Random::Seed(5);
        std::vector<Vec2> exits;
        for (int floor = 0; floor < 2; ++floor) {
            EnterScene("Fire");
            const Ref<ExitRoomEventHandler> exit = Scenes::FindComponent<ExitRoomEventHandler>();
            if (exit) exits.push_back(exit->Position());
        }
        return exits;
    };
    const std::vector<Vec2> first = run();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(run(), first);
}

TEST_F(ExitRoomTest, APortalMovesThePlayerAndReleasesItEvenIfSwitchedOffMeanwhile) {
    const Ref<Player> player = SpawnPlayer();
    const auto portal = Spawning::MakeCopy<Portal>(Portal::Template(), nullptr, Vec2(5, 0));
    portal->targetLocation = {-10, 4};
    RunFrames(30);
    player->SetPosition({5, 0});
    RunFrames(5);
    portal->SetPortalStatus(false);
    RunFrames(200);
    EXPECT_LT(Distance(player->Position(), {-10, 3}), 0.1f);
    EXPECT_TRUE(player->IsAvailable());
}

// A floor's own locked fight: walking in shuts the gates, every wave must fall, and then the way is free again.
TEST_F(ExitRoomTest, AFloorsSurvivalRoomLocksThePlayerInOnlyUntilItsLastWaveFalls) {
    Ref<SurvivalRoom> fight;
    for (uint64_t seed = 1; seed < 12 && !fight; ++seed) {
        Random::Seed(seed);
        EnterScene("Fire");
        for (const Ref<SurvivalRoom>& room : Scenes::FindComponents<SurvivalRoom>()) {
            if (!room->GetInParents<ExitRoomEventHandler>() && room->order == 0) fight = room;
        }
    }
    ASSERT_TRUE(fight) << "no floor of these seeds has a survival room";
    const Ref<Player> player = Roster::ActivePlayer(0) ? Ref(Roster::ActivePlayer(0)) : SpawnPlayer();
    player->health->invulnerable = true;
    player->SetPosition(fight->Position());
    ASSERT_TRUE(RunUntil([&] { return fight->triggered; }, 3));
    EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(fight->roomScript->GetInChildren<GateUnit>()); }, 3));
    const std::vector<Ref<SurvivalRoom>> waves = fight->survivalRooms;
    const auto cleared = [&] {
        return std::ranges::all_of(waves, [](const Ref<SurvivalRoom>& wave) { return !wave || wave->roomCleared; });
    };
    for (int round = 0; round < 40 && !cleared(); ++round) {
        for (const Ref<SurvivalRoom>& wave : waves) {
            if (!wave) continue;
            for (const auto& factory : wave->enemyFactories) {
                for (const auto& enemy : *factory->spawnedEnemies)
                    if (enemy) enemy->health->TakeDie();
            }
        }
        RunSeconds(1);
    }
    EXPECT_TRUE(cleared());
    EXPECT_TRUE(RunUntil([&] { return !fight->roomScript->GetInChildren<GateUnit>(); }, 5)) << "the gates stay shut";
    EXPECT_FALSE(player->IsInState("Paused"));
}

// Waking the guard gathers the players in to the one who woke it, each device its own: the partner's copy goes where
// its device reports. The host flew its copy of a guest who stood at the store into the room, frame after frame
// thrown back to the store by the guest's reports, and then left it there until the guest's own flight was heard of,
// a round trip later.
TEST_F(ExitRoomTest, WakingTheGuardGathersOnlyThisDevicesPlayers) {
    struct Case {
        NETWORKSTATE role;
        int waker;  // who stands in the circle; the other waits far off
        bool gathered;
    };
    for (const auto& [role, waker, gathered] : {Case{NETWORKSTATE::NONE, 0, true},
                                                {NETWORKSTATE::HOST, 0, false},
                                                {NETWORKSTATE::CLIENT, 0, true},
                                                {NETWORKSTATE::CLIENT, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "role " << static_cast<int>(role) << ", woken by player " << waker);
        const auto [first, circle, handler] = StandAtTheCircle();
        const Ref<Player> second = Roster::ActivePlayer(1) ? Ref(Roster::ActivePlayer(1)) : SpawnPlayer();
        second->health->invulnerable = true;
        const Ref<Player> inCircle = waker == 0 ? first : second, farOff = waker == 0 ? second : first;
        const Vec2 away = circle->Position() + Vec2(0, 20);
        // Both as the scene's arrival left them, then apart.
        RunSeconds(1);
        inCircle->SetPosition(circle->Position());
        farOff->SetPosition(away);
        RunFrames(2);
        ASSERT_LT(Distance(farOff->Position(), away), 0.5f);
        BattleServerManager::State = role;
        circle->Activate(role == NETWORKSTATE::CLIENT);
        bool flew = false;
        std::ignore = RunUntil(
            [&] {
                flew |= farOff->IsInState("TeleToLoc");
                return false;
            },
            1.5f);
        const float apart = Distance(farOff->Position(), inCircle->Position());
        BattleServerManager::State = NETWORKSTATE::NONE;
        ASSERT_TRUE(handler->currentSRoom && handler->currentSRoom->triggered);
        EXPECT_EQ(flew, gathered);
        if (gathered) EXPECT_LT(apart, 4) << "units between the two";
    }
}

// A guest wakes the guard on the host's word and rolls its own escort, which on an element's floor may swap a knight
// for its flame version where the host's did not. Spawned before the host's plan came in, behind a slow link, those
// copies found no enemy of the host's to follow. Its escort may also be larger than the host's, whose count of the
// floor's fallen ran ahead with its own doves: what the host's plan leaves out spawned copies that nothing ever led,
// which stood in the room for the guest's player to strike for nothing.
TEST_F(ExitRoomTest, AGuestsEscortWaitsForTheHostsPlanAndSpawnsWhatItSays) {
    for (const size_t shorterBy : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "a plan of " << shorterBy << " fewer than this device's");
        const auto [player, circle, handler] = StandAtTheCircle();
        BattleServerManager::State = NETWORKSTATE::CLIENT;
        GameController::Instance()->miniBossSelectedIndex = 0;
        circle->Activate(true);
        RunSeconds(3);
        const Ref<SurvivalRoom> fight = handler->currentSRoom;
        ASSERT_TRUE(fight && fight->triggered);
        const auto spawned = [&] { return SpawnedKinds(*fight); };
        EXPECT_TRUE(spawned().empty()) << "spawned its own roll before the host's plan came";

        // The floor was built alone, and its own rooms have no numbers that the host's plans name.
        for (const Ref<SurvivalRoom>& room : Scenes::FindComponents<SurvivalRoom>()) {
            if (room != fight) room->survivalRoomIndex = -1;
        }
        const std::vector<Ref<EnemyFactory>> own = fight->enemyFactories;
        ASSERT_GT(own.size(), shorterBy + 1);
        SurvivalPlan plan{fight->survivalRoomIndex};
        for (size_t i = 0; i + shorterBy < own.size(); ++i) {
            plan.enemyNames.emplace_back(i == 0 ? "SuperLancer" : "FlameKnight");
            plan.enemySpawnTimes.push_back(0.5f);
        }
        TransportObject::factoryInfos.push_back(plan);
        // Nor before the host's word that it has begun the wave too, which may come later, as where this device's
        // player walked in before the host saw it there: the copies came before the host's enemies.
        RunSeconds(1);
        EXPECT_TRUE(spawned().empty()) << "spawned before the host began the wave";
        TransportObject::wavesBegun.emplace_back(fight->Position(), fight->order);
        // A copy that no proxy of the host's binds soon goes, so they are counted as they come.
        EXPECT_TRUE(RunUntil([&] { return spawned().size() == plan.enemyNames.size(); }, 2));
        std::vector<std::string> kinds = spawned();
        // What this device's own roll had beyond the plan, long due, is not to come.
        RunSeconds(1);
        const size_t spawnedLater = spawned().size();
        const auto standing =
            std::ranges::count_if(own, [](const Ref<EnemyFactory>& factory) { return bool(factory); });
        BattleServerManager::State = NETWORKSTATE::NONE;
        std::ranges::sort(kinds);
        std::vector<std::string> planned = plan.enemyNames;
        std::ranges::sort(planned);
        EXPECT_EQ(kinds, planned);
        EXPECT_EQ(spawnedLater, plan.enemyNames.size());
        EXPECT_EQ(standing, std::ssize(plan.enemyNames)) << "factories that still stand";
    }
}

// The guest's exit room waited for the host's plan of its escort, and would have waited for good, the room locked,
// had the plan been lost on the way or named the room by a number that the guest had given another. A plan is now
// known by the room's place and turn, and the guest asks again until it comes.
TEST_F(ExitRoomTest, AGuestsEscortThatMissedTheHostsPlanAsksForItAgain) {
    const auto [player, circle, handler] = StandAtTheCircle();
    // This device plays both parts: it hosts, draws the escort and sends its plan, which no guest hears.
    const auto manager = Instantiate<BattleServerManager>("Network/SocketManager");
    manager->port = manager->networkDiscovery->port = 0;
    manager->StartHost();
    RunFrames(2);
    ASSERT_TRUE(BattleServerManager::Self());
    GameController::Instance()->miniBossSelectedIndex = 0;
    circle->Activate(true);
    RunFrames(2);
    const Ref<SurvivalRoom> fight = handler->currentSRoom;
    ASSERT_TRUE(fight && fight->triggered);
    std::vector<std::string> planned;
    for (const auto& factory : fight->enemyFactories) planned.push_back(factory->enemyTemplateKey);

    // Then it is the guest, whose room waits for the plan, and whose count gave the room another number.
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    for (const auto& factory : fight->enemyFactories) factory->awaitsHostPlan = true;
    TransportObject::factoryInfos.clear();
    SurvivalPlan elsewhere{fight->survivalRoomIndex, std::vector<std::string>(planned.size(), "Pinata"),
                           std::vector<float>(planned.size(), 0.1f), fight->Position() + Vec2(30, 0)};
    TransportObject::factoryInfos.push_back(elsewhere);
    fight->survivalRoomIndex += 5;
    const auto spawned = [&] { return SpawnedKinds(*fight); };
    EXPECT_TRUE(RunUntil([&] { return spawned().size() == planned.size(); }, 6)) << "the escort never came";
    std::vector<std::string> kinds = spawned();
    BattleServerManager::State = NETWORKSTATE::NONE;
    std::ranges::sort(kinds);
    std::ranges::sort(planned);
    EXPECT_EQ(kinds, planned);
}

// A factory spawns at moments of its own on each device. On two devices where it puts its enemies, and how long it
// waits between cycles, come from numbers that begin where it stands, alike on both, and the game's stay put.
TEST_F(ExitRoomTest, OnTwoDevicesAFactoryDrawsItsSpotsFromItsOwnNumbersAlikeOnBoth) {
    BattleServerManager::State = NETWORKSTATE::HOST;
    std::vector<std::vector<Vec2>> spots;
    for (int device = 0; device < 2; ++device) {
        const auto factory = Instantiate<EnemyFactory>("Environment/EnemyFactory", {.position = Vec2(3, 4)});
        factory->spawnArea = {8, 8};
        factory->invalidSpawnArea = {2, 2};
        factory->SetSpawnAreaExtents();
        const uint64_t untouched = Random::RulesDigest();
        spots.emplace_back();
        for (int i = 0; i < 4; ++i) spots.back().push_back(factory->GetRandomLocation());
        EXPECT_EQ(Random::RulesDigest(), untouched) << device;
        factory->Object().Destroy();
    }
    BattleServerManager::State = NETWORKSTATE::NONE;
    EXPECT_NE(spots[0][0], spots[0][1]) << "the spots still vary";
    EXPECT_EQ(spots[0], spots[1]);
}

#include <cmath>
#include <tuple>
#include <utility>

#include "attacks/thrown/thrown_item.h"
#include "bosses/boss.h"
#include "bosses/stagger_combo.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/fsm/fsm.h"
#include "core/skills/cooldown.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/input/touch_controls.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"
#include "fx/markers/overhead_number.h"
#include "fx/markers/pixel_digits.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_shake.h"
#include "game/camera/view_clearance.h"
#include "game/camera/view_fit.h"
#include "game/flow/party.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "level/level.h"
#include "level/level_generator.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "player/player_hud.h"
#include "player/skills/skill_state.h"
#include "relics/pickups/floor_drops.h"
#include "relics/pickups/item_spawner.h"
#include "rooms/boss/boss_room.h"
#include "services/start/loading_screen.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/enemy_counter_bar.h"
#include "ui/hud/enemy_health_bar.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/hurt_bar.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/makes_way.h"
#include "ui/hud/play_interface.h"
#include "ui/hud/player_status_bar.h"
#include "ui/hud/stage_title.h"
#include "ui/hud/unlock_notifier.h"
#include "ui/menus/notices.h"
#include "ui/options/options_menu.h"
#include "ui/room/player_room_ui.h"
#include "ui/room/run_history.h"
#include "ui/room/wardrobe.h"
#include "ui/spellbook/spell_book_ui.h"

using Hud = GameTest;

TEST_F(Hud, FollowsThePlayersHealthAndCooldowns) {
    using enum CooldownEntry::CooldownEntryState;
    const Ref<Player> player = SpawnPlayer();
    RunFrames(5);
    ASSERT_TRUE(GameUI::P1Hud);
    const std::vector<CooldownEntry>& slots = GameUI::P1Hud->cooldownUI->cooldownEntries;
    EXPECT_EQ(slots[3].currentState, Ready);
    EXPECT_EQ(slots[5].currentState, Disabled);

    player->health->SetCurrentHealthValue(123);
    InputFeed::TapKey(KeyCode::Q);
    RunSeconds(1.5f);
    EXPECT_EQ(slots[3].currentState, Cooldown);
    EXPECT_TRUE(std::ranges::any_of(Scenes::FindComponents<Text>(),
                                    [](const Ref<Text>& label) { return label->GetText() == "123/500"; }));
    RunSeconds(10);
    EXPECT_EQ(slots[3].currentState, Ready);
}

// A fallen partner's pale bar lets go of what the last blow took at once, where it drained at a hit's pace for
// twenty seconds and read as health left while the other played on.
TEST_F(Hud, AFallenPlayersBarEmptiesAtOnce) {
    SpawnPlayer();
    RunFrames(2);
    Party::Join(&InputFeed::PlugGamepad("Partner"));
    RunFrames(2);
    ASSERT_EQ(Roster::activePlayers.size(), 2u);
    const Ref<Player> partner = Roster::activePlayers.back();
    const Ref<Image> pale = GameScreens::playerStatusBars[1]->Find<Image>("HealthBar/HPBarHurtFill");
    ASSERT_TRUE(pale);
    AttackInfo blow;
    blow.damage = partner->health->CurrentHealthValue() * 2;
    blow.isDamageOverride = true;
    partner->health->TakeDamage(blow);
    RunFrames(2);
    ASSERT_EQ(partner->health->CurrentHealthValue(), 0);
    RunSeconds(HurtBar::fallenDrainTime + 0.1f);
    EXPECT_EQ(pale->FillAmount(), 0);
}

// On a screen narrower than 4:3, as a phone held upright, the on-screen stick and buttons stand at its foot as they do
// on a square screen as wide, whole and apart: sized and placed by the screen's height, they grew across its width, the
// stick under the first button and the buttons off its side.
TEST_F(Hud, OnAnUprightScreenTheTouchControlsStandAsOnASquareOneAsWide) {
    SpawnPlayer();
    InputFeed::Touch(0, Screen::Size() * Vec2(0.5f, 0.6f));
    RunFrames(1);
    InputFeed::Lift(0);
    const auto controlsOn = [](int width, int height) {
        Screen::SetSize(width, height);
        RunFrames(2);
        return ClearOfHud::OnScreenControls();
    };
    for (const auto& [width, height] : {std::pair(720, 1280), std::pair(1080, 2400)}) {
        SCOPED_TRACE(Format("{}x{}", width, height));
        const std::vector<ClearOfHud::Disc> wide = controlsOn(width, width);
        const std::vector<ClearOfHud::Disc> upright = controlsOn(width, height);
        ASSERT_EQ(upright.size(), wide.size());
        // The stick and the buttons of the slots that hold an arcana; the others wait far off the screen, and the
        // button to talk stands on the first.
        size_t shown = 0;
        for (size_t i = 0; i < upright.size(); ++i) {
            const ClearOfHud::Disc& disc = upright[i];
            EXPECT_NEAR(disc.radius, wide[i].radius, 0.5f) << i;
            EXPECT_NEAR(Distance(disc.center, wide[i].center), 0, 0.5f) << i;
            if (disc.center.x > 2 * width) continue;
            ++shown;
            EXPECT_GE(disc.center.x - disc.radius, 0) << i;
            EXPECT_LE(disc.center.x + disc.radius, width) << i;
            for (size_t j = 0; j < i; ++j) {
                const float apart = Distance(disc.center, upright[j].center);
                if (apart > 0) EXPECT_GE(apart, disc.radius + upright[j].radius) << i << " on " << j;
            }
        }
        EXPECT_GE(shown, 5u);
    }
}

TEST_F(Hud, EnemySkullsGoOutFromTheLastAsTheFloorIsCleared) {
    EnterScene();
    const std::vector<Ref<EnemyCounterBar>> counters = Scenes::FindComponents<EnemyCounterBar>(Inactive::Include);
    ASSERT_FALSE(counters.empty());
    const Ref<EnemyCounterBar> counter = counters.front();
    EXPECT_FALSE(counter->Object().IsActive()) << "shown outside a floor";

    Level::totalEnemyCount = 10;
    Level::enemiesDefeatedCount = 9;
    LevelGenerator::levelGeneratedEventHandlers();
    EXPECT_TRUE(counter->Object().IsActive());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(counter->SkullEnabled(i));
    Level::enemiesDefeatedCount = 4;
    RunFrames(3);
    EXPECT_FALSE(counter->SkullEnabled(2));
    EXPECT_TRUE(counter->SkullEnabled(1));
    EXPECT_NEAR(counter->SkullFill(1), 2.0f / 3, 1e-4f);
    EXPECT_EQ(counter->SkullFill(2), 1);

    Level::enemiesDefeatedCount = 10;
    RunFrames(1);
    EXPECT_FALSE(counter->SkullEnabled(1));
    EXPECT_TRUE(counter->SkullEnabled(0)) << "one skull a frame";
    RunFrames(3);
    EXPECT_FALSE(counter->SkullEnabled(0));
}

// A stray Z must not cost a player of the shipped game all but one health.
TEST_F(Hud, DeveloperKeysActOnlyInADevelopmentBuildThatHosts) {
    const Ref<Player> player = SpawnPlayer();
    const auto pressZ = [&](bool development, NETWORKSTATE state) {
        player->health->SetCurrentHealthValue(400);
        GameUI::developmentBuild = development;
        BattleServerManager::State = state;
        InputFeed::TapKey(KeyCode::Z);
        RunFrames(1);
        BattleServerManager::State = NETWORKSTATE::NONE;
        return Math::ToInt(player->health->CurrentHealthValue());
    };
    EXPECT_EQ(pressZ(false, NETWORKSTATE::HOST), 400);
    EXPECT_EQ(pressZ(true, NETWORKSTATE::NONE), 400);
    EXPECT_EQ(pressZ(true, NETWORKSTATE::HOST), 1);
}

// The camera frames the player with a boss far above it, which would put the player at the foot of the screen.
TEST_F(Hud, CameraKeepsThePlayerAboveTheArcanaBarWhileItFramesABossFarAway) {
    const Ref<Player> player = SpawnPlayer();
    InputFeed::TapKey(KeyCode::Q);  // The keyboard shows the bar of arcana slots.
    RunFrames(5);
    const Ref<CameraController> camera = CameraController::Instance();
    ASSERT_TRUE(camera && GameUI::P1Hud);
    const Ref<SceneObject> boss = SceneObject::Create("Boss");
    boss->SetPosition(player->Position() + Vec2(0, 21));
    Roster::bosses.push_back(boss);
    RunSeconds(2);
    const std::vector<Rect> boxes = ClearOfHud::EdgeBoxes();
    ASSERT_FALSE(boxes.empty());
    const Rect& bar = *std::ranges::min_element(boxes, {}, &Rect::y);
    const Vec2 feet = Camera::Main()->WorldToScreen(player->Position() - Vec2(0, 0.4f));
    EXPECT_GE(feet.y, bar.Max().y - 1) << "behind the arcana bar";
    const Vec2 framed = Roster::GetPlayerPositionAverage();
    EXPECT_LT(camera->Position().y, framed.y - 1) << "the camera stands off below the point that it frames";
    Roster::bosses.clear();
}

// Two players on one device, each on a pad of its own, walk apart in the flat arena, which is wider and taller than the
// view. Each stops where the view still holds both, and the camera frames the midpoint between them however the
// interface lies at the screen's edges, sharing out what stands under it, so that neither goes out of sight.
TEST_F(Hud, TwoPlayersOnOneScreenAreHeldWithinItAndFramedBetweenThem) {
    const Ref<Player> first = SpawnPlayer();
    InputDevice& partnerPad = InputFeed::PlugGamepad("Partner");
    const Ref<Player> second = &Party::Join(&partnerPad);
    RunFrames(2);
    const Ref<CameraController> camera = CameraController::Instance();
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    for (const Vec2 away : {Vec2(1, 0), Vec2(0.3f, 1), Vec2(1, 1)}) {
        SCOPED_TRACE(Format("walking apart along ({}, {})", away.x, away.y));
        first->SetPosition({});
        second->SetPosition({});
        InputFeed::VirtualPad().SetLeftStick(-away.Normalized());
        partnerPad.SetLeftStick(away.Normalized());
        // The most pixels by which a player stood off the screen.
        float mostOff = 0;
        EXPECT_FALSE(RunUntil(
            [&] {
                for (const Rect& body : camera->BodiesOnScreen(camera->Position()).players) {
                    const Vec2 low = screen.Min() - body.Min(), high = body.Max() - screen.Max();
                    mostOff = std::max({mostOff, low.x, low.y, high.x, high.y});
                }
                return false;
            },
            3));
        EXPECT_LE(mostOff, 1) << "a player went out of sight";
        const Vec2 apart = second->Position() - first->Position();
        EXPECT_GT(std::max(apart.x, apart.y), 9) << "held too close";
        EXPECT_LT(Distance(camera->Position(), Roster::GetPlayerPositionAverage()), 1);
    }
    InputFeed::VirtualPad().SetLeftStick({});
    partnerPad.SetLeftStick({});
}

// One carried far from the other, as by a teleporter that took only the first, is brought back to its side, far
// enough off for neither figure to cover the other, not onto its very spot, where it stood drawn behind the first.
TEST_F(Hud, APartnerFarBehindIsBroughtBesideTheFirstNotBehindIt) {
    const Ref<Player> first = SpawnPlayer({-17, 0});
    InputDevice& partnerPad = InputFeed::PlugGamepad("Partner");
    const Ref<Player> second = &Party::Join(&partnerPad);
    RunFrames(2);
    second->SetPosition({17, 0});
    ASSERT_TRUE(RunUntil([&] { return second->IsInState("TeleToLoc"); }, 1));
    ASSERT_TRUE(RunUntil([&] { return !second->IsInState("TeleToLoc"); }, 1));
    const float apart = Distance(first->Position(), second->Position());
    EXPECT_GT(apart, 1.4f) << "units between the two";
    EXPECT_LT(apart, 1.6f) << "units between the two";
}

// Two who come into a scene together stand side by side, as they joined: the second, brought to the first as the
// scene comes in, used to land a step off it, down and to one side, half behind its figure.
TEST_F(Hud, TwoWhoComeInTogetherStandSideBySide) {
    const Ref<Player> first = SpawnPlayer({0, 0});
    const Ref<Player> second = &Party::Join(&InputFeed::PlugGamepad("Partner"));
    RunFrames(2);
    LoadLevel("DevHub");
    FinishSceneChange();
    ASSERT_TRUE(RunUntil([] { return !LoadingScreen::loading; }, 10));
    const Vec2 apart = second->Position() - first->Position();
    EXPECT_NEAR(std::abs(apart.x), 1.5f, 0.01f) << "units across between the two";
    EXPECT_NEAR(apart.y, 0, 0.01f) << "units up or down between the two";
}

// Two players on one screen part up and down as far as the leash lets them, the one under the gap between the players'
// panels at the top and the other above the bar of arcana at the foot, which leave too little between them for both:
// the view widens so that both stay clear of the interface, where the one at the foot used to stand under the bar, and
// narrows back to its own size once they have closed up.
TEST_F(Hud, TwoPlayersOnOneScreenWhoPartUpAndDownWidenTheViewToStayClearOfTheInterface) {
    const Ref<Player> first = SpawnPlayer();
    InputDevice& partnerPad = InputFeed::PlugGamepad("Partner");
    const Ref<Player> second = &Party::Join(&partnerPad);
    RunFrames(2);
    const Ref<CameraController> camera = CameraController::Instance();
    const Ref<Camera> view = camera->Get<Camera>();
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    // The most pixels by which a player stood under the interface in its column, or off the screen.
    const auto under = [&] {
        float most = 0;
        for (const Rect& body : camera->BodiesOnScreen(camera->Position()).players) {
            const auto [across, up] =
                ClearOfHud::ClearMoves(body, ClearOfHud::EdgeBoxes(), ClearOfHud::OnScreenControls(), screen);
            most = std::max({most, across.low, -across.high, up.low, -up.high});
        }
        return most;
    };
    InputFeed::VirtualPad().SetLeftStick({0, -1});
    partnerPad.SetLeftStick({0, 1});
    RunSeconds(3);
    float most = 0;
    std::ignore = RunUntil(
        [&] {
            most = std::max(most, under());
            return false;
        },
        1);
    EXPECT_GT(second->Position().y - first->Position().y, 10) << "held too close";
    EXPECT_LE(most, 1) << "pixels by which a player stood under the interface";
    EXPECT_GT(view->size, CameraController::originalCameraSize * 1.05f) << "the view did not widen";
    InputFeed::VirtualPad().SetLeftStick({0, 1});
    partnerPad.SetLeftStick({0, -1});
    EXPECT_TRUE(RunUntil([&] { return second->Position().y - first->Position().y < 3; }, 3));
    InputFeed::VirtualPad().SetLeftStick({});
    partnerPad.SetLeftStick({});
    RunSeconds(3);
    EXPECT_NEAR(view->size, CameraController::originalCameraSize, 0.01f);
}

// A view widened for two players on one screen eases back and never jumps: once the two no longer share the screen, as
// after a return to the title, it starts afresh the next time they do, where it showed at once as wide as it was left;
// and as one of them falls it narrows back as it would were they to close up, where it snapped to its own size.
TEST_F(Hud, AViewWidenedForTwoNeverJumps) {
    const Ref<Player> first = SpawnPlayer();
    InputDevice& partnerPad = InputFeed::PlugGamepad("Partner");
    const Ref<Player> second = &Party::Join(&partnerPad);
    RunFrames(2);
    const Ref<Camera> view = CameraController::Instance()->Get<Camera>();
    const float own = CameraController::originalCameraSize;
    const auto widen = [&] {
        first->SetPosition({});
        second->SetPosition({});
        InputFeed::VirtualPad().SetLeftStick({0, -1});
        partnerPad.SetLeftStick({0, 1});
        RunSeconds(3);
        InputFeed::VirtualPad().SetLeftStick({});
        partnerPad.SetLeftStick({});
        return view->size > own * 1.05f;
    };
    // The most by which the view's size changed in one frame over that time, as a share of its own size.
    const auto mostStep = [&](float seconds) {
        float most = 0, last = view->size;
        std::ignore = RunUntil(
            [&] {
                most = std::max(most, std::abs(view->size - last) / own);
                last = view->size;
                return false;
            },
            seconds);
        return most;
    };

    ASSERT_TRUE(widen()) << "the view did not widen";
    Roster::coopOn = false;  // as the title leaves it
    RunFrames(3);
    first->SetPosition({});
    second->SetPosition({});
    Roster::coopOn = true;
    EXPECT_LE(mostStep(1), 0.03f) << "as two came to share the screen again";

    ASSERT_TRUE(widen()) << "the view did not widen again";
    second->health->SetCurrentHealthValue(0);
    second->fsm->ChangeState("Dead");
    EXPECT_LE(mostStep(1), 0.03f) << "as one fell";
    RunSeconds(2);
    EXPECT_NEAR(view->size, own, own * 0.02f) << "the view did not narrow back";
}

// One of two players on one screen who part up and down as fast as a dash goes, where the view eased wider a tenth of
// the way in a frame and left the one who dashed under the bar for a tenth of a second: the view keeps up, in steps of
// a few hundredths of its size.
TEST_F(Hud, TwoPlayersWhoPartAsFastAsADashStayClearOfTheInterface) {
    const Ref<Player> first = SpawnPlayer();
    InputDevice& partnerPad = InputFeed::PlugGamepad("Partner");
    const Ref<Player> second = &Party::Join(&partnerPad);
    const Ref<CameraController> camera = CameraController::Instance();
    const Ref<Camera> view = camera->Get<Camera>();
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    // A step on the pad shows the bar of arcana at the foot.
    InputFeed::VirtualPad().SetLeftStick({0, -1});
    RunFrames(2);
    InputFeed::VirtualPad().SetLeftStick({});
    first->SetPosition({0, -3});
    second->SetPosition({0, 3});
    RunSeconds(1);
    ASSERT_NEAR(view->size, CameraController::originalCameraSize, 0.01f) << "widened before they parted";
    float under = 0, mostStep = 0, last = view->size;
    for (int frame = 0; frame < 30; ++frame) {
        if (frame < 14) first->SetPosition(first->Position() + Vec2(0, -0.3f));
        RunFrames(1);
        for (const Rect& body : camera->BodiesOnScreen(camera->Position()).players) {
            const auto [across, up] =
                ClearOfHud::ClearMoves(body, ClearOfHud::EdgeBoxes(), ClearOfHud::OnScreenControls(), screen);
            under = std::max({under, across.low, -across.high, up.low, -up.high});
        }
        mostStep = std::max(mostStep, std::abs(view->size - last) / CameraController::originalCameraSize);
        last = view->size;
    }
    EXPECT_GT(view->size, CameraController::originalCameraSize * 1.05f) << "the view did not widen";
    EXPECT_LE(under, 1) << "pixels by which a player stood under the interface";
    EXPECT_LE(mostStep, 0.031f) << "the view's largest step, as a share of its size";
}

// Two players on one screen walk down towards a way below them in the column of the bar of arcana, the partner near
// the top of the screen: the view widens so that the camera can take the way up over the bar at a rush, where it rose
// through the bar no faster than the partner walked. With an exit a few steps below the way, as a room's portal back
// above the way on, the view widens for both as the first comes up, where it widened for the first alone and then held
// it under the bar, since raising it would have brought the exit in under the bar's buttons, until the partner had
// walked down far enough. The view begins to widen for the two a few steps before the first reaches the screen's foot,
// as far as it takes with the partner at the top, and the camera crosses as fast on the screen as in a view of its own
// size: widening only once the first came up, and no further than for two players apart, the view held the partner
// at the top and let the way creep up through the bar at their walk for 14 frames, and 20 with the partner higher.
TEST_F(Hud, AWayComingUpUnderTheBarWithTwoPlayersApartWidensTheView) {
    const struct {
        const char* name;
        std::vector<Vec2> ways;
        float partner;  // how far above the first player
        int under;
    } cases[] = {
        {"one way", {{-5, -14}}, 6.5f, 5},
        {"a way above an exit", {{-5, -14}, {-1.5f, -18}}, 6.5f, 9},
        {"a way above an exit, the partner at the top", {{-5, -14}, {-1.5f, -18}}, 10, 11},
    };
    const Ref<Player> first = SpawnPlayer();
    InputDevice& partnerPad = InputFeed::PlugGamepad("Partner");
    const Ref<Player> second = &Party::Join(&partnerPad);
    const Ref<CameraController> camera = CameraController::Instance();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        InputFeed::VirtualPad().SetLeftStick({0, -1});
        RunFrames(2);
        InputFeed::VirtualPad().SetLeftStick({});
        first->SetPosition({0, -3});
        second->SetPosition({0, -3 + test.partner});
        RunSeconds(2);
        std::vector<Ref<SceneObject>> ways;
        for (const Vec2 at : test.ways) {
            ways.push_back(SceneObject::Create("Way"));
            ways.back()->SetPosition(at);
            ClearOfHud::MarkWay(*ways.back()->Add<BoxCollider>(), true);
        }
        int under = 0;
        float widest = 0;
        for (int frame = 0; frame < 90; ++frame) {
            for (const Ref<Player>& player : {first, second}) player->SetPosition(player->Position() + Vec2(0, -0.15f));
            RunFrames(1);
            // Where the bar stands, though it fades out for the way: what is asked is how the camera takes it over.
            const std::vector<Rect> boxes = ClearOfHud::WayBoxes(ClearOfHud::EdgeBoxes(ClearOfHud::Reckoned::asKept));
            const auto meets = [&](const Rect& drawn) {
                const Rect body = Grown(drawn, -1);
                return std::ranges::any_of(boxes, [&](const Rect& box) { return box.Overlaps(body); });
            };
            const CameraController::Bodies bodies = camera->BodiesOnScreen(camera->Position(), false);
            if (std::ranges::any_of(bodies.ways, meets) || std::ranges::any_of(bodies.waysAtEdge, meets)) ++under;
            widest = std::max(widest, camera->Get<Camera>()->size / CameraController::originalCameraSize);
        }
        for (const Ref<SceneObject>& way : ways) {
            ClearOfHud::MarkWay(*way->Get<BoxCollider>(), false);
            way->Destroy();
        }
        EXPECT_GT(widest, 1.05f) << "the view did not widen";
        EXPECT_LE(under, test.under) << "frames of a way under the interface";
    }
}

// A teleporter behind a corner button: the button goes out whole in the frame in which it stands there, the camera
// still keeping clear of where it stands, and comes back, once, a while after the teleporter has gone. It used to fade
// by a sixth in a frame, the teleporter half hidden behind it for five frames.
TEST_F(Hud, TheCornerButtonsMakeWayAtOnceForAWayBehindThem) {
    SpawnPlayer();
    OptionsButton::Show(true);
    InputFeed::TapKey(KeyCode::Q);  // Off a touch screen the button that brings the touch controls back shows.
    RunFrames(5);
    const Ref<CameraController> camera = CameraController::Instance();
    const Ref<Camera> view = camera->Get<Camera>();
    const Ref<SceneObject> touchButton = Scenes::Find("InputController")->Find("Canvas/ClickTouch");
    const std::pair<const char*, Ref<SceneObject>> buttons[] = {
        {"the pause button", Ref<SceneObject>(&OptionsButton::Instance()->Object())},
        {"the touch button", touchButton},
    };
    for (const auto& [name, button] : buttons) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(button);
        const Ref<MakesWay> part = button->Get<MakesWay>();
        ASSERT_TRUE(part);
        const std::optional<Rect> area = ClearOfHud::ShownArea(button.Get());
        ASSERT_TRUE(area);
        const Ref<SceneObject> way = SceneObject::Create("Way");
        ClearOfHud::MarkWay(*way->Add<BoxCollider>(), true);
        // Where the way's ring and glow stand over the button's middle.
        const auto hold = [&] { way->SetPosition(view->ScreenToWorld(area->Center()) - Vec2(0, 0.375f)); };
        int turns = 0;
        float last = part->Shown(), lastStep = 0;
        const auto watch = [&] {
            if (const float step = part->Shown() - last; step != 0) {
                turns += lastStep != 0 && (step > 0) != (lastStep > 0);
                lastStep = step;
            }
            last = part->Shown();
        };
        for (int frame = 0; frame < 10; ++frame) {
            hold();
            RunFrames(1);
            watch();
            ASSERT_EQ(part->Shown(), 0) << "shows over the way in frame " << frame;
        }
        const auto holds = [&](const std::vector<Rect>& boxes) {
            return std::ranges::find(boxes, *area) != boxes.end();
        };
        EXPECT_TRUE(holds(ClearOfHud::EdgeBoxes(ClearOfHud::Reckoned::asKept))) << "the camera no longer reckons it";
        EXPECT_FALSE(holds(MakesWay::ShownEdgeBoxes())) << "counted as shown";
        ClearOfHud::MarkWay(*way->Get<BoxCollider>(), false);
        way->Destroy();
        const int waits = static_cast<int>(MakesWay::waitSeconds * 60) - 2;
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames(1);
            watch();
            if (frame == waits) EXPECT_EQ(part->Shown(), 0) << "came back while the way had only just gone";
        }
        EXPECT_EQ(part->Shown(), 1) << "not back within a second";
        EXPECT_EQ(turns, 1) << "flickered";
    }
    OptionsButton::Show(false);
}

// What a player may take that lies under a part of the interface, as an arcana that flew up under a panel, is in sight:
// the part goes out whole from the frame in which the card comes under it and comes back, once, a while after the card
// has been taken. An on-screen button is drawn faded the same way, its disc still reckoned where it stands, and gives
// its pictures back the colours that the game gave them. The panels, the bar and the buttons hid the card for as long
// as it lay there.
TEST_F(Hud, APartMakesWayForADropUnderIt) {
    const Ref<Player> player = SpawnPlayer();
    InputFeed::TapKey(KeyCode::Q);  // The keyboard shows the bar of arcana slots.
    RunFrames(5);
    const Ref<CameraController> camera = CameraController::Instance();
    const Ref<Camera> view = camera->Get<Camera>();
    camera->overrideCameraUpdate = true;
    ASSERT_TRUE(ItemSpawner::Instance());
    const Ref<SkillDrop> drop = ItemSpawner::Instance()
                                    ->SpawnItem(PickupPool::SkillDrop, player->Position() + Vec2(3, 0),
                                                {.randomizeSpawnLocation = false, .otherValue = "ShootFireball"})
                                    .As<SkillDrop>();
    ASSERT_TRUE(drop);
    RunSeconds(1.5f);
    ASSERT_TRUE(drop->finishedMoving && drop->Drawn());
    const Vec2 cardFromDrop = drop->Drawn()->Center() - drop->Position();
    const Ref<TouchButton> button = ActionsController::Instance().skills[1];
    const struct {
        const char* name;
        bool touch;
        Ref<MakesWay> part;
    } parts[] = {
        {"the player's panel", false, GameScreens::playerStatusBars[0]->Object().Find("HealthBar")->Get<MakesWay>()},
        {"the slots", false, GameUI::P1Hud->cooldownUI->Get<MakesWay>()},
        {"an on-screen button", true, button ? button->Get<MakesWay>() : nullptr},
    };
    for (const auto& [name, touch, part] : parts) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(part);
        if (touch) {
            InputFeed::Touch(0, Screen::Size() * Vec2(0.5f, 0.6f));
            RunFrames(1);
            InputFeed::Lift(0);
            RunFrames(2);
        }
        const std::optional<ClearOfHud::Disc> disc = touch ? ClearOfHud::OnScreen(*button) : std::nullopt;
        const std::optional<Rect> area = ClearOfHud::ShownArea(&part->Object(), ClearOfHud::Reckoned::asKept);
        ASSERT_TRUE(touch ? disc.has_value() : area.has_value());
        const Ref<SpriteRenderer> rim = touch ? button->button.renderer : nullptr;
        const Color given = rim ? rim->color : Color::White;
        ASSERT_EQ(part->Shown(), 1);
        drop->SetPosition(view->ScreenToWorld(touch ? disc->center : area->Center()) - cardFromDrop);
        int turns = 0;
        float last = 1, lastStep = 0;
        const auto watch = [&] {
            if (const float step = part->Shown() - last; step != 0) {
                turns += lastStep != 0 && (step > 0) != (lastStep > 0);
                lastStep = step;
            }
            last = part->Shown();
        };
        for (int frame = 0; frame < 30; ++frame) {
            RunFrames(1);
            watch();
            ASSERT_EQ(part->Shown(), 0) << "shows over the card in frame " << frame;
            if (rim) ASSERT_EQ(rim->color.a, 0) << "its rim drawn over the card";
        }
        if (touch) {
            const std::vector<ClearOfHud::Disc> discs = ClearOfHud::OnScreenControls();
            EXPECT_TRUE(std::ranges::any_of(discs, [&](const ClearOfHud::Disc& each) {
                return each.center == disc->center && each.radius == disc->radius;
            })) << "the camera no longer reckons it";
        }
        // Taken, as a player takes it.
        drop->Object().SetActive(false);
        const int waits = static_cast<int>(MakesWay::waitSeconds * 60) - 2;
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames(1);
            watch();
            if (frame == waits) EXPECT_EQ(part->Shown(), 0) << "came back while the card had only just gone";
        }
        EXPECT_EQ(part->Shown(), 1) << "not back within a second";
        EXPECT_EQ(turns, 1) << "flickered";
        if (rim) EXPECT_EQ(rim->color, given) << "its colour not given back";
        drop->Object().SetActive(true);
    }
    camera->overrideCameraUpdate = false;
}

// A way that heads in towards a part of the interface at a rush in one frame and is carried aside in the next, as the
// camera turns a crossing, comes under no part, and none fades: the bar of arcana faded for such a way for half a
// second, and the corner buttons for any way whose last step would have taken it behind them. One seen heading in
// twice running and then carried aside, or stopped short of it with no move of the camera's due to bring it under,
// leaves the part to come back within a frame or two; one that crosses a part takes it out whole from the frame in
// which it meets it to a while after it has gone, once. The view holds still, and the way moves across the screen by
// hand.
TEST_F(Hud, APartMakesWayOnlyForAWayThatComesUnderIt) {
    SpawnPlayer();
    OptionsButton::Show(true);
    InputFeed::TapKey(KeyCode::Q);  // The keyboard shows the bar of arcana slots.
    RunFrames(5);
    const Ref<CameraController> camera = CameraController::Instance();
    const Ref<Camera> view = camera->Get<Camera>();
    camera->overrideCameraUpdate = true;
    const Ref<SceneObject> way = SceneObject::Create("Way");
    ClearOfHud::MarkWay(*way->Add<BoxCollider>(), true);
    const float ownPixelsPerUnit = Screen::Size().y / (2 * CameraController::originalCameraSize);
    // A step of a rush, a little faster than the parts answer, in pixels a frame.
    const float rush = 1.25f * MakesWay::leastSpeed * ownPixelsPerUnit / 60;
    // The way's middle drawn at `at`, in screen pixels: its ring and glow stand over its place.
    const auto drawAt = [&](Vec2 at) {
        way->SetPosition(view->ScreenToWorld(at) - Vec2(0, ViewClearance::wayBody.Center().y));
    };
    const struct {
        const char* name;
        Ref<MakesWay> part;
        Vec2 in;  // the way's heading in across the screen
    } parts[] = {
        {"the slots, a way coming up from below", GameUI::P1Hud->cooldownUI->Get<MakesWay>(), {0, 1}},
        {"the pause button, a way coming in from the right", OptionsButton::Instance()->Get<MakesWay>(), {-1, 0}},
    };
    const struct {
        const char* name;
        int headingIn;  // frames of its rush towards the part before it is carried aside; none, it crosses
        int mostFaded;
        bool stops = false;  // where it is after its rush, a step short of the part, rather than aside
    } walks[] = {{"a frame's rush, then aside", 1, 0},
                 {"two frames' rush, then aside", 2, 2},
                 // As a way that the camera has slid along the part's side and stops there: the part waited a
                 // third of a second for it, half faded out.
                 {"two frames' rush, then it stops short", 2, 6, true},
                 {"across", 0, 60}};
    for (const auto& [partName, part, in] : parts) {
        SCOPED_TRACE(partName);
        ASSERT_TRUE(part);
        const std::optional<Rect> area = ClearOfHud::ShownArea(&part->Object(), ClearOfHud::Reckoned::asKept);
        ASSERT_TRUE(area);
        const Vec2 wayHalf = ViewClearance::wayBody.Size() * view->PixelsPerUnit() / 2;
        // Two and a half rushes' steps from meeting the part, in its middle's row or column.
        const float reach =
            std::abs(in.x) * (area->width / 2 + wayHalf.x) + std::abs(in.y) * (area->height / 2 + wayHalf.y);
        const Vec2 start = area->Center() - in * (reach + 2.5f * rush);
        for (const auto& [walkName, headingIn, mostFaded, stops] : walks) {
            SCOPED_TRACE(walkName);
            Vec2 at = start;
            drawAt(at);
            RunFrames(2);
            ASSERT_EQ(part->Shown(), 1);
            int faded = 0, turns = 0, metAt = -1;
            float last = 1, lastStep = 0;
            for (int frame = 0; frame < 120; ++frame) {
                if (headingIn == 0 || frame < headingIn) {
                    at += in * rush;
                } else if (frame == headingIn && !stops) {
                    at += (Vec2(in.y, in.x) * 8 - in * 6) * rush;  // aside and back, out of a rush's reach
                }
                drawAt(at);
                RunFrames(1);
                const float shown = part->Shown();
                const Rect drawn = Rect::FromCenter(at, wayHalf * 2);
                if (metAt < 0 && Grown(drawn, -1).Overlaps(*area)) {
                    metAt = frame;
                    EXPECT_EQ(shown, 0) << "shows over the way as it meets it";
                }
                faded += shown < 1;
                if (const float step = shown - last; step != 0) {
                    turns += lastStep != 0 && (step > 0) != (lastStep > 0);
                    lastStep = step;
                }
                last = shown;
            }
            EXPECT_LE(faded, mostFaded) << "frames faded";
            EXPECT_EQ(part->Shown(), 1) << "did not come back";
            EXPECT_LE(turns, 1) << "flickered";
            if (headingIn == 0) {
                EXPECT_GE(metAt, 0) << "the way never met the part";
                EXPECT_GT(faded, 0) << "the part never made way";
            }
            // Back where it started, the way beyond the parts' reach, for the next walk.
            drawAt(start - in * 20 * rush);
            RunSeconds(1);
        }
    }
    ClearOfHud::MarkWay(*way->Get<BoxCollider>(), false);
    way->Destroy();
    camera->overrideCameraUpdate = false;
    OptionsButton::Show(false);
}

// A way that comes up from the foot of the screen in the bar's column crosses the bar's band in a few frames however
// the camera goes: two players walk down towards a portal with an exit below it, the partner at the top. The bar's
// parts fade out whole before a way meets them, each once and back once as the ways have passed, where the portal stood
// under the slots for some ten frames; the camera keeps clear of their places meanwhile, so that they come back over
// nobody. A way that stands still beside the bar leaves it be.
TEST_F(Hud, TheBarMakesWayForAWayThatCrossesIt) {
    const Ref<Player> first = SpawnPlayer();
    InputDevice& partnerPad = InputFeed::PlugGamepad("Partner");
    const Ref<Player> second = &Party::Join(&partnerPad);
    const Ref<CameraController> camera = CameraController::Instance();
    InputFeed::VirtualPad().SetLeftStick({0, -1});
    RunFrames(2);
    InputFeed::VirtualPad().SetLeftStick({});
    ASSERT_TRUE(GameUI::P1Hud && GameUI::P1Hud->cooldownUI && GameUI::P1Hud->stockSkill);
    const std::vector<Ref<MakesWay>> parts = {GameUI::P1Hud->cooldownUI->Get<MakesWay>(),
                                              GameUI::P1Hud->stockSkill->Get<MakesWay>()};
    ASSERT_TRUE(parts[0] && parts[1]);
    first->SetPosition({0, -3});
    second->SetPosition({0, 7});
    RunSeconds(2);
    std::vector<Ref<SceneObject>> ways;
    for (const Vec2 at : {Vec2(-5, -14), Vec2(-1.5f, -18)}) {
        ways.push_back(SceneObject::Create("Way"));
        ways.back()->SetPosition(at);
        ClearOfHud::MarkWay(*ways.back()->Add<BoxCollider>(), true);
    }
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    int under = 0;
    float playersUnder = 0;
    std::vector<int> fadesOut(parts.size()), comesBack(parts.size());
    std::vector<float> least(parts.size(), 1), last(parts.size(), 1);
    const auto watch = [&] {
        const std::vector<Rect> shown = ClearOfHud::WayBoxes();
        const auto meets = [&](const Rect& drawn) {
            const Rect body = Grown(drawn, -1);
            return std::ranges::any_of(shown, [&](const Rect& box) { return box.Overlaps(body); });
        };
        const CameraController::Bodies bodies = camera->BodiesOnScreen(camera->Position(), false);
        if (std::ranges::any_of(bodies.ways, meets) || std::ranges::any_of(bodies.waysAtEdge, meets)) ++under;
        const std::vector<Rect> kept = ClearOfHud::EdgeBoxes(ClearOfHud::Reckoned::asKept);
        for (const Rect& body : bodies.players) {
            const auto [across, up] = ClearOfHud::ClearMoves(body, kept, ClearOfHud::OnScreenControls(), screen);
            playersUnder = std::max({playersUnder, across.low, -across.high, up.low, -up.high});
        }
        for (size_t i = 0; i < parts.size(); ++i) {
            const float now = parts[i]->Shown();
            if (now < last[i] && last[i] == 1) ++fadesOut[i];
            if (now == 1 && last[i] < 1) ++comesBack[i];
            least[i] = std::min(least[i], now);
            last[i] = now;
        }
    };
    for (int frame = 0; frame < 90; ++frame) {
        for (const Ref<Player>& player : {first, second}) player->SetPosition(player->Position() + Vec2(0, -0.15f));
        RunFrames(1);
        watch();
    }
    std::ignore = RunUntil(
        [&] {
            watch();
            return false;
        },
        1);
    EXPECT_EQ(under, 0) << "frames of a way under a part of the interface that shows";
    EXPECT_LE(playersUnder, 1) << "pixels by which a player stood under the places of the bar";
    EXPECT_EQ(least[0], 0) << "the slots did not fade out whole";
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "the slots" : "the gear and map entries");
        EXPECT_LE(fadesOut[i], 1) << "faded out more than once";
        EXPECT_EQ(comesBack[i], fadesOut[i]) << "did not come back";
    }

    // The players stand, the portal just above the bar beside them: nothing heads in.
    for (const Ref<SceneObject>& way : ways) {
        ClearOfHud::MarkWay(*way->Get<BoxCollider>(), false);
        way->Destroy();
    }
    first->SetPosition({0, -3});
    second->SetPosition({0, -1});
    RunSeconds(2);
    const Ref<SceneObject> beside = SceneObject::Create("Way");
    const CameraController::Bodies seen = camera->BodiesOnScreen(camera->Position(), false);
    ASSERT_FALSE(seen.players.empty());
    const Rect slots = *ClearOfHud::ShownArea(&GameUI::P1Hud->cooldownUI->Object());
    // Its ring's foot two pixels above the slots' top, below the first player's feet.
    const float pixelsPerUnit = camera->Get<Camera>()->PixelsPerUnit();
    const Vec2 onScreen(slots.Center().x, slots.Max().y + 2 - ViewClearance::wayBody.y * pixelsPerUnit);
    beside->SetPosition(camera->Get<Camera>()->ScreenToWorld(onScreen));
    ClearOfHud::MarkWay(*beside->Add<BoxCollider>(), true);
    float leastBeside = 1;
    std::ignore = RunUntil(
        [&] {
            leastBeside = std::min(leastBeside, parts[0]->Shown());
            return false;
        },
        1);
    EXPECT_EQ(leastBeside, 1) << "the slots faded for a way that stood still beside them";
    ClearOfHud::MarkWay(*beside->Get<BoxCollider>(), false);
    beside->Destroy();
}

// The Fire boss's hall, which holds the camera's x, once the boss has come; the player cannot fall, and the keyboard
// shows the bar of arcana slots.
// Two screens over the interface of play: it shows again only once both have closed, whichever closes first and
// however often each says so; a wish to show it meanwhile waits for that, and a screen that goes away without a word
// counts as closed.
TEST_F(Hud, ThePlayInterfaceShowsOnlyOnceTheLastScreenOverItHasClosed) {
    SpawnPlayer();
    RunFrames(2);
    ASSERT_TRUE(GameUI::P1Hud);
    const auto shown = [] { return GameUI::P1Hud->Object().IsActiveSelf(); };
    const Ref<SceneObject> first = SceneObject::Create("FirstScreen"), second = SceneObject::Create("SecondScreen");
    const Ref<Component> one = first->Add<Canvas>(), other = second->Add<Canvas>();
    for (const bool firstClosesFirst : {true, false}) {
        SCOPED_TRACE(firstClosesFirst ? "the first closes first" : "the second closes first");
        PlayInterface::Cover(*one);
        PlayInterface::Cover(*one);
        PlayInterface::Cover(*other, {.cornerButtons = false});
        EXPECT_FALSE(shown());
        GameUI::ToggleLowerHud(true);
        EXPECT_FALSE(shown()) << "asked for while covered";
        PlayInterface::Uncover(firstClosesFirst ? *one : *other);
        PlayInterface::Uncover(firstClosesFirst ? *one : *other);
        EXPECT_FALSE(shown());
        PlayInterface::Uncover(firstClosesFirst ? *other : *one);
        EXPECT_TRUE(shown());
        EXPECT_EQ(PlayInterface::Count(), 0);
    }
    PlayInterface::Cover(*one);
    first->SetActive(false);
    RunFrames(1);
    EXPECT_TRUE(shown()) << "a hidden screen counts as closed";
}

// The hall of records' frame reaches over the players' panels and the money on a wide screen, and would cut across
// them as they showed dimmed behind it: it puts them away while it is open, and brings back only what showed.
TEST_F(Hud, TheHallOfRecordsPutsThePanelsAwayAndBringsBackWhatShowed) {
    const Ref<Player> first = SpawnPlayer();
    Party::Join(&InputFeed::PlugGamepad("Partner"));
    RunFrames(2);
    const Ref<Canvas> panels[] = {GameScreens::playerStatusBars[0]->Get<Canvas>(),
                                  GameScreens::playerStatusBars[1]->Get<Canvas>()};
    const Ref<SceneObject> money = GameUI::Instance()->Object().Find("MoneyCount");
    ASSERT_TRUE(panels[0] && panels[1] && money);
    ASSERT_TRUE(money->IsActiveSelf());
    const Ref<RunHistoryUI> records = GameScreens::runHistoryUI;
    for (const bool secondShown : {true, false}) {
        SCOPED_TRACE(secondShown ? "both panels show" : "the second's is away already");
        panels[1]->SetEnabled(secondShown);
        records->Toggle(true, first.Get());
        RunFrames(1);
        EXPECT_FALSE(panels[0]->Enabled());
        EXPECT_FALSE(panels[1]->Enabled());
        EXPECT_FALSE(money->IsActiveSelf());
        records->Toggle(false);
        RunFrames(1);
        EXPECT_TRUE(panels[0]->Enabled());
        EXPECT_EQ(panels[1]->Enabled(), secondShown);
        EXPECT_TRUE(money->IsActiveSelf());
    }
}

// A screen that one player uses puts away the panels at the top where nobody else on this device plays on under it;
// where the partner does, only those that its frame reaches over, and the money with the first player's panel. The
// spell book spans a 16:9 screen's width below the panels' top, and clears them on a 21:9 one at 1080 rows, where
// its units are smaller; the wardrobe takes the left half and so the first player's corner.
TEST_F(Hud, AScreenPutsAwayThePanelsThatItsFrameWouldCut) {
    const Ref<Player> first = SpawnPlayer();
    Party::Join(&InputFeed::PlugGamepad("Partner"));
    RunFrames(2);
    const Ref<Player> partner = Roster::ActivePlayer(1);
    ASSERT_TRUE(partner);
    const Ref<Canvas> panels[] = {GameScreens::playerStatusBars[0]->Get<Canvas>(),
                                  GameScreens::playerStatusBars[1]->Get<Canvas>()};
    const Ref<SceneObject> money = GameUI::Instance()->Object().Find("MoneyCount");
    const Ref<PlayerRoomUI> room = PlayerRoomUI::CurrentUI();
    struct Case {
        const char* what;
        Vec2 screen;
        bool wardrobe, partnerFree;
        bool firstShows, partnerShows;
    };
    for (const Case& c : {
             Case{"the book at 16:9", {1280, 720}, false, true, false, false},
             Case{"the book at 21:9", {2520, 1080}, false, true, true, true},
             // It leaves the money clear, but not the panel that it hangs under.
             Case{"the book at 21:9 at 720 rows", {1680, 720}, false, true, false, false},
             Case{"the book at 21:9, the partner held", {2520, 1080}, false, false, false, false},
             Case{"the wardrobe at 16:9", {1280, 720}, true, true, false, true},
         }) {
        SCOPED_TRACE(c.what);
        Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        RunFrames(2);
        if (!c.partnerFree) partner->fsm->ChangeState("Paused");
        const Vec2 at = first->Position();
        c.wardrobe ? room->OpenWardrobe(first.Get(), at.x, at.y) : room->OpenSpellBook(first.Get(), at.x, at.y);
        RunFrames(30);
        EXPECT_EQ(panels[0]->Enabled(), c.firstShows);
        EXPECT_EQ(money->IsActiveSelf(), c.firstShows);
        EXPECT_EQ(panels[1]->Enabled(), c.partnerShows);
        c.wardrobe ? room->wardrobes->Deactivate() : room->spellBook->Deactivate();
        partner->fsm->ChangeState("Idle");
        RunFrames(2);
        EXPECT_TRUE(panels[0]->Enabled() && panels[1]->Enabled() && money->IsActiveSelf());
    }
}

// How many pixels a body on screen stands under the interface at the screen's edges, or off the screen.
float StandsOffBy(const Rect& body) {
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    const Vec2 move = ClearOfHud::KeepClear(body, ClearOfHud::EdgeBoxes(), ClearOfHud::OnScreenControls(), screen);
    return std::max(std::abs(move.x), std::abs(move.y));
}

// The town's door lies at the foot of the landing where the players come out, and the camera keeps it clear of the bar
// while they stay near it; a player who walks off north under the hint that a friend can join is not held back under
// that notice for the door's sake.
TEST_F(Hud, APlayerWalkingOffFromTheTownsDoorStaysClearOfATimedNotice) {
    const Ref<Player> player = SpawnPlayer();
    EnterScene("Hub");
    player->SetPosition({0, -1});
    RunSeconds(1);
    GlobalDialog::Display("twoPlayers-joinHint", 6);
    RunSeconds(1);
    const Ref<GlobalDialog> notice = GlobalDialog::Instance();
    ASSERT_TRUE(notice && notice->Showing());
    const std::vector<Ref<Text>> lines = notice->GetAllInChildren<Text>();
    ASSERT_FALSE(lines.empty());
    const Rect shown = Layout::Of(lines[0]->Object()).WorldArea();
    const Ref<CameraController> camera = CameraController::Instance();
    float most = 0;
    InputFeed::SetKey(KeyCode::W, true);
    EXPECT_FALSE(RunUntil(
        [&] {
            for (const Rect& body : camera->BodiesOnScreen(camera->Position()).players) {
                if (!body.Overlaps(shown)) continue;
                most = std::max(most, std::min(body.Max().y, shown.Max().y) - std::max(body.y, shown.y));
            }
            return false;
        },
        1.5f));
    InputFeed::SetKey(KeyCode::W, false);
    EXPECT_LE(most, 1) << "the player under the notice by so many pixels";
    EXPECT_GT(player->Position().y, 8) << "the player did not walk off";
}

// The hint that a friend can join, told as the players come into the town, hung over the knights who speak to them at
// the gate for as long as their words showed, and stayed its six seconds once a friend had joined. It goes while a
// dialog holds the screen and is told again once that has closed, and goes for good once a second player has joined.
TEST_F(Hud, TheTownsHintThatAFriendCanJoinGivesWayToADialogAndToTheFriend) {
    SpawnPlayer();
    EnterScene("Hub");
    const Ref<GlobalDialog> notice = GlobalDialog::Instance();
    ASSERT_TRUE(notice);
    const auto hinted = [&] { return notice->Showing() && notice->currentUITextID.starts_with("twoPlayers-joinHint"); };
    ASSERT_TRUE(RunUntil(hinted, 1)) << "not told on coming into the town";
    ASSERT_TRUE(DialogManager::DisplayDialog("Banker"));
    EXPECT_TRUE(RunUntil([&] { return !notice->Showing(); }, 1.5f)) << "over the dialog";
    RunSeconds(1);
    EXPECT_FALSE(notice->Showing()) << "back while the dialog shows";
    DialogManager::Deactivate(true);
    EXPECT_TRUE(RunUntil(hinted, 1)) << "not told again once the dialog closed";
    RunSeconds(1);
    SpawnPlayer({1, 0});
    ASSERT_EQ(Roster::activePlayers.size(), 2u);
    EXPECT_TRUE(RunUntil([&] { return !notice->Showing(); }, 1.5f)) << "still told with the friend there";
    RunSeconds(2);
    EXPECT_FALSE(notice->Showing());
}

// At the town's gate the hint stands at the foot, where the dialog box comes up at once; it slid out across the box's
// last line and button hints for some frames. It now goes out of sight with the box coming.
TEST_F(Hud, TheTownsHintAtTheFootGoesAtOnceWithTheDialogBox) {
    SpawnPlayer();
    EnterScene("Hub");
    const Ref<GlobalDialog> notice = GlobalDialog::Instance();
    ASSERT_TRUE(notice);
    const Ref<SceneObject> banner = notice->Find("Banner");
    ASSERT_TRUE(banner);
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    const auto shown = [&] { return Layout::Of(*banner).WorldArea().Overlaps(screen); };
    InputFeed::SetKey(KeyCode::W, true);
    const bool atFoot =
        RunUntil([&] { return shown() && Layout::Of(*banner).WorldArea().Center().y < Screen::Size().y / 2; }, 4);
    InputFeed::SetKey(KeyCode::W, false);
    ASSERT_TRUE(atFoot) << "the hint never stood at the foot at the gate";
    if (!DialogManager::IsActive()) ASSERT_TRUE(DialogManager::DisplayDialog("Banker"));
    int framesOver = 0;
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        framesOver += shown();
    }
    EXPECT_EQ(framesOver, 0) << "frames in which the hint showed over the dialog box";
}

// The museum's skip button stands beside the pause button, where a friend who joins on this device brings a panel;
// it then stands below that panel, clear of it and of the pause button.
TEST_F(Hud, TheSkipButtonStandsClearOfASecondPlayersPanel) {
    EnterScene("Tutorial");
    SpawnPlayer();
    RunFrames(2);
    const Ref<SceneObject> skip = Scenes::Find("GameUI/Skip");
    ASSERT_TRUE(skip);
    const Rect pause = Layout::Of(*OptionsButton::Instance()->Object().Find("Open")).WorldArea();
    EXPECT_FALSE(Layout::Of(*skip).WorldArea().Overlaps(pause)) << "alone";
    Party::Join(&InputFeed::PlugGamepad("Partner"));
    RunFrames(2);
    const Ref<PlayerStatusBar> second = GameScreens::playerStatusBars[1];
    ASSERT_TRUE(second) << "no second panel";
    ASSERT_TRUE(second->Object().IsActive()) << "the second panel is hidden";
    const Ref<SceneObject> panel = second->Object().Find("HealthBar");
    const Rect shown = Layout::Of(*skip).WorldArea();
    EXPECT_FALSE(shown.Overlaps(Layout::Of(*panel).WorldArea())) << "under the second player's panel";
    EXPECT_FALSE(shown.Overlaps(pause)) << "under the pause button";
}

// A timed notice hangs from the top, unless a way on would lie under it there and none at the foot: then it comes in
// at the foot, above the bar of arcana, as by the town's gate; by the door home, at the foot of the landing, it stays
// at the top. Neither way meets it, nor it another part of the interface.
TEST_F(Hud, ATimedNoticeGivesWayToTheWayOnAtTheTopOfTheScreen) {
    const Ref<Player> player = SpawnPlayer();
    EnterScene("Hub");
    // On a keyboard: the on-screen buttons leave no room at the foot.
    InputFeed::TapKey(KeyCode::E);
    const Ref<GlobalDialog> notice = GlobalDialog::Instance();
    const Ref<CameraController> camera = CameraController::Instance();
    for (const auto& [where, at, atFoot] :
         {std::tuple{"by the door home", Vec2(0, -1), false}, {"below the gate", Vec2(0, 24), true}}) {
        SCOPED_TRACE(where);
        player->SetPosition(at);
        RunSeconds(1);
        GlobalDialog::Display("twoPlayers-joinHint", 4);
        RunSeconds(1.5f);
        ASSERT_TRUE(notice->Showing());
        const std::optional<Rect> shown = ClearOfHud::ShownArea(&notice->Object());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Center().y < Screen::Height() / 2.f, atFoot);
        EXPECT_FALSE(camera->BodiesOnScreen(camera->Position()).ways.empty());
        for (const Rect& way : camera->BodiesOnScreen(camera->Position()).ways)
            EXPECT_FALSE(way.Overlaps(*shown)) << "a way under the notice";
        for (const Rect& box : ClearOfHud::EdgeBoxes())
            EXPECT_TRUE(box == *shown || !box.Overlaps(*shown)) << "the notice over the interface";
        notice->Reset();
    }
}

// By touch the on-screen buttons leave no room at the foot for a timed notice. As a player walks up to the town's gate
// on the stick, the gate comes into sight from the top of the screen: the notice hung over it there while it came in,
// 16 frames of the walk on a 4:3 screen. It now waits out of sight above, and comes back once the gate stands below it.
TEST_F(Hud, ByTouchATimedNoticeWaitsAboveWhileTheGateComesIntoSight) {
    const Ref<Player> player = SpawnPlayer();
    EnterScene("Hub");
    // No word from the difficulty seller as the player comes through the gate's arch.
    Scenes::Find("HubDiffcultNpcAlet")->SetActive(false);
    TapTheScreen();
    const Ref<GlobalDialog> notice = GlobalDialog::Instance();
    const Ref<CameraController> camera = CameraController::Instance();
    for (const auto& [width, height] : {std::pair(1024, 768), std::pair(1280, 720)}) {
        SCOPED_TRACE(Format("{}x{}", width, height));
        Screen::SetSize(width, height);
        player->SetPosition({0, 8});
        // The camera comes back from the last walk's gate.
        RunSeconds(3);
        GlobalDialog::Display("twoPlayers-joinHint", 20);
        RunSeconds(1);
        const auto noticeOnScreen = [&]() -> std::optional<Rect> {
            const std::optional<Rect> shown = ClearOfHud::ShownArea(&notice->Object());
            if (!shown || !shown->Overlaps(Rect::FromCorners(Vec2::Zero, Screen::Size()))) return std::nullopt;
            return shown;
        };
        ASSERT_TRUE(noticeOnScreen()) << "no notice to begin with";
        const std::optional<ClearOfHud::Disc> stick = ClearOfHud::OnScreen(*ActionsController::Instance().Stick());
        ASSERT_TRUE(stick);
        InputFeed::Touch(1, stick->center);
        RunFrames(1);
        InputFeed::Touch(1, stick->center + Vec2(0, stick->radius));
        int framesUnder = 0;
        const bool walked = RunUntil(
            [&] {
                const std::optional<Rect> shown = noticeOnScreen();
                for (const Rect& way : camera->BodiesOnScreen(camera->Position()).ways)
                    framesUnder += shown && way.Overlaps(*shown);
                return player->Position().y > 28;
            },
            5);
        InputFeed::Lift(1);
        ASSERT_TRUE(walked) << "the player did not walk up to the gate";
        EXPECT_EQ(framesUnder, 0) << "frames in which the gate lay under the notice";
        EXPECT_TRUE(RunUntil([&] { return noticeOnScreen().has_value(); }, 1)) << "not back by the gate";
        notice->Reset();
    }
}

// The Earth and Air bosses rise above their arenas' middles. A player who walks up into the fight finds, a moment after
// it has begun, the boss clear of its bar at the top of the screen and itself clear of the arcana bar.
TEST_F(Hud, TheEarthAndAirBossesBeginTheirFightsClearOfTheInterface) {
    const Ref<Player> player = SpawnPlayer();
    for (const char* scene : {"EarthBossLevel", "AirBossLevel"}) {
        SCOPED_TRACE(scene);
        EnterScene(scene);
        player->health->healthStat.Initialize(100000);
        InputFeed::TapKey(KeyCode::Q);
        const Ref<BossRoomEventHandler> room = Scenes::FindComponent<BossRoomEventHandler>();
        ASSERT_TRUE(room);
        room->playBossDialog = false;
        const Ref<Collider> wakes = room->Get<Collider>();
        player->SetPosition(room->Position() + wakes->Offset() + Vec2(0, -2));
        InputFeed::SetKey(KeyCode::W, true);
        const bool woken = RunUntil([&] { return !wakes->Enabled(); }, 3);
        InputFeed::SetKey(KeyCode::W, false);
        ASSERT_TRUE(woken);
        ASSERT_TRUE(RunUntil([&] { return room->bossSpawned; }, 5));
        RunSeconds(1);
        const Ref<CameraController> camera = CameraController::Instance();
        const CameraController::Bodies bodies = camera->BodiesOnScreen(camera->Position());
        ASSERT_EQ(bodies.players.size(), 1u);
        ASSERT_EQ(bodies.bosses.size(), 1u);
        EXPECT_LE(StandsOffBy(bodies.players[0]), 1) << "the player under the interface";
        EXPECT_LE(StandsOffBy(bodies.bosses[0]), 1) << "the boss under its bar";
    }
}

// The last boss is drawn a head shorter than a figure with its wings spread: nine units above the player, the camera
// holds both clear of the interface, where with room kept above her for wings it left her under her bar.
TEST_F(Hud, CameraFramesTheLastBossAsSheIsDrawn) {
    const Ref<Player> player = SpawnPlayer();
    InputFeed::TapKey(KeyCode::Q);
    RunFrames(5);
    const Ref<Boss> boss = Instantiate<Boss>("Bosses/FinalBoss", {.position = player->Position() + Vec2(0, 9)});
    ASSERT_TRUE(boss);
    RunFrames(1);
    boss->SetEnabled(false);  // She stands where she is.
    RunSeconds(2);
    const Ref<CameraController> camera = CameraController::Instance();
    const CameraController::Bodies bodies = camera->BodiesOnScreen(camera->Position());
    ASSERT_EQ(bodies.bosses.size(), 1u);
    ASSERT_EQ(bodies.players.size(), 1u);
    EXPECT_LE(StandsOffBy(bodies.bosses[0]), 1) << "the boss under her bar";
    EXPECT_LE(StandsOffBy(bodies.players[0]), 1) << "the player under the interface";
    boss->Object().Destroy();
    RunFrames(1);
}

// Of each number that shows over a target: where its digits stand on the screen, and how much of them is drawn.
struct ShownNumber {
    Rect area;
    float drawn = 0;
};

std::vector<ShownNumber> NumbersOnScreen() {
    std::vector<ShownNumber> shown;
    for (const OverheadNumber* number : Scenes::FindComponents<OverheadNumber>()) {
        const Rect area = number->Area();
        const Vec2 low = Camera::Main()->WorldToScreen(area.Min()), high = Camera::Main()->WorldToScreen(area.Max());
        shown.push_back(
            {Rect::FromCorners(low, high), number->Object().Find("Pop")->Find("Damage")->Get<PixelDigits>()->color.a});
    }
    return shown;
}

// A number over a foe that stands in the band of the bar of arcana at the foot of the screen starts just above the
// bar, where it started under it, and shows whole through its pop. As the view moves on, up or down, a number never
// shows under the interface: it fades out as it comes up to a part of it, where it was carried under it.
TEST_F(Hud, NumbersNeitherStartNorStayUnderTheInterface) {
    SpawnPlayer();
    InputFeed::TapKey(KeyCode::Q);  // The keyboard shows the bar of arcana slots.
    RunSeconds(1);
    const Ref<CameraController> camera = CameraController::Instance();
    ASSERT_TRUE(camera && GameUI::P1Hud);
    camera->overrideCameraUpdate = true;
    const Camera& view = *Camera::Main();
    const std::vector<Rect> interface = ClearOfHud::EdgeBoxes();
    const Rect& bar = *std::ranges::min_element(interface, {}, &Rect::y);
    const Ref<SceneObject> inTheBand = SceneObject::Create("InTheBand");
    inTheBand->SetPosition(view.ScreenToWorld(bar.Center()));
    OverheadNumberPool::DisplayOverheadNumber("23", {-1, 0}, Color::White, Color::Black, {}, inTheBand);
    for (int frame = 0; frame < 50; ++frame) {
        RunFrames(1);
        for (const ShownNumber& number : NumbersOnScreen()) {
            EXPECT_FALSE(number.area.Overlaps(bar)) << "in the bar, frame " << frame;
            EXPECT_EQ(number.drawn, 1) << "frame " << frame;
        }
    }
    ASSERT_TRUE(NumbersOnScreen().empty());

    // A row of foes across the screen, a few units from its top or foot, each struck once as the view moves away.
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    for (const float pan : {0.15f, -0.15f}) {
        SCOPED_TRACE(pan > 0 ? "the view moving up" : "the view moving down");
        const float height =
            pan > 0 ? screen.y + bar.Max().y + 3 * view.PixelsPerUnit() : screen.Max().y - 4.5f * view.PixelsPerUnit();
        std::vector<Ref<SceneObject>> row;
        for (float x = screen.x + 10; x < screen.Max().x; x += view.PixelsPerUnit()) {
            row.push_back(SceneObject::Create("Foe"));
            row.back()->SetPosition(view.ScreenToWorld({x, height}));
            OverheadNumberPool::DisplayOverheadNumber("7", {-1, 0}, Color::White, Color::Black, {}, row.back());
        }
        RunFrames(1);
        for (const ShownNumber& number : NumbersOnScreen()) EXPECT_EQ(number.drawn, 1) << "as it starts";
        int met = 0;
        for (int frame = 0; frame < 40; ++frame) {
            camera->SetPosition(camera->Position() + Vec2(0, pan));
            RunFrames(1);
            const std::vector<Rect> parts = ClearOfHud::EdgeBoxes();
            for (const ShownNumber& number : NumbersOnScreen()) {
                if (std::ranges::none_of(parts, [&](const Rect& part) { return part.Overlaps(number.area); })) continue;
                ++met;
                EXPECT_EQ(number.drawn, 0) << "under the interface, frame " << frame;
            }
        }
        EXPECT_GT(met, 0) << "no number came up to the interface";
        RunFrames(30);
    }
}

// A title too long for the screen, as a match's winner in some languages, is set smaller so that it and its band stay
// within the title's box, which every screen holds whole; a title that fits keeps its size.
TEST_F(Hud, ATitleTooLongForTheScreenIsSetSmallerToFit) {
    SpawnPlayer();
    RunFrames(2);
    StageTitleUI& title = *GameScreens::stageTitleUI;
    const Ref<Text> label = title.Find<Text>("Title/StageTitle");
    const Ref<Image> band = title.Find<Image>("Title/Band");
    ASSERT_TRUE(label && band);
    const float room = Layout::AreaOf(*title.Find("Title")).width;
    for (const auto& [text, fits] :
         {std::pair{"Victory!", true}, {"The longest name that a winner of a match could ever be given", false}}) {
        SCOPED_TRACE(text);
        title.AnnounceVictory(text);
        RunFrames(2);
        EXPECT_LE(label->PreferredWidth(), room);
        EXPECT_LE(Layout::AreaOf(band->Object()).width, room);
        if (fits) {
            EXPECT_EQ(label->FontSize(), TextManager::GetAdjustedFontSize(120));
        } else {
            EXPECT_LT(label->FontSize(), TextManager::GetAdjustedFontSize(120));
        }
        title.StopAnnounce();
        RunFrames(2);
    }
}

class BossHall : public GameTest {
protected:
    void SetUp() override {
        player = SpawnPlayer();
        EnterScene("FireBossLevel");
        const Ref<BossRoomEventHandler> room = Scenes::FindComponent<BossRoomEventHandler>();
        room->playBossDialog = false;
        player->health->healthStat.Initialize(100000);
        InputFeed::TapKey(KeyCode::Q);
        player->SetPosition({0, 23});
        ASSERT_TRUE(RunUntil([&] { return room->bossSpawned; }));
        boss = room->boss;
        camera = CameraController::Instance();
    }

    static float OffBy(const Rect& body) { return StandsOffBy(body); }

    Ref<Player> player;
    Ref<Boss> boss;
    Ref<CameraController> camera;
};

// A beaten boss's bar lets go of the pale share that the last blows took at once, where it drained at a blow's pace
// under his parting words and read as health that he had left.
TEST_F(BossHall, ABeatenBossesBarEmptiesAtOnce) {
    const Ref<Image> pale = boss->healthBar->Find<Image>("HealthBarHurtFill");
    ASSERT_TRUE(pale);
    RunSeconds(1.5f);
    AttackInfo blow;
    blow.damage = boss->health->CurrentHealthValue() * 2;
    blow.isDamageOverride = true;
    boss->health->TakeDamage(blow, player.Get());
    RunFrames(2);
    ASSERT_EQ(boss->health->CurrentHealthValue(), 0);
    RunSeconds(0.6f);
    ASSERT_TRUE(boss && boss->healthBar->Object().IsActive());
    EXPECT_EQ(pale->FillAmount(), 0);
}

// The trophy for a boss beaten comes as he falls: it waits until his emptied bar has gone, where it came down over his
// name; while a boss fights on, a banner hangs below his bar.
TEST_F(BossHall, AnUnlockBannerKeepsOffTheBossesBar) {
    const Ref<UnlockNotifier> banner = UnlockNotifier::Instance();
    ASSERT_TRUE(banner);
    RunSeconds(1.5f);
    const auto card = [&] { return Layout::Of(*banner->Object().Find("UnlockObject")).WorldArea(); };
    const auto overBar = [&] {
        return std::ranges::any_of(std::array{"EnemyName", "Trough"}, [&](const char* part) {
            return card().Overlaps(Layout::Of(*boss->healthBar->Object().Find(part)).WorldArea());
        });
    };
    banner->Notify("DefeatFireBoss", UnlockNotifier::NoticeType::Achievement);
    ASSERT_TRUE(RunUntil([&] { return banner->NoticeIsActive(); }, 0.5f)) << "it waits for nothing while he fights";
    RunSeconds(0.6f);
    EXPECT_FALSE(overBar()) << "over the bar of a boss who fights on";
    ASSERT_TRUE(RunUntil([&] { return !banner->NoticeIsActive() && banner->noticeQueue.empty(); }, 4));
    RunSeconds(1);

    AttackInfo blow;
    blow.damage = boss->health->CurrentHealthValue() * 2;
    blow.isDamageOverride = true;
    boss->health->TakeDamage(blow, player.Get());
    banner->Notify("DefeatFireBoss", UnlockNotifier::NoticeType::Achievement);
    bool barGone = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            const bool barShows = boss && boss->healthBar->Shown() > 0;
            EXPECT_FALSE(barShows && banner->NoticeIsActive()) << "the banner came while his bar still showed";
            barGone = barGone || !barShows;
            return banner->NoticeIsActive();
        },
        2))
        << "the banner waits for ever";
    EXPECT_TRUE(barGone);
}

// In the Fire boss's arena the camera keeps the boss off its own bar at the top of the screen as well as the player off
// the arcana bar or the touch buttons, wherever one view can hold both; where it cannot, the player stays clear. The
// hall holds the camera's x, so a player at the side stays in the column of what stands at that side.
TEST_F(BossHall, CameraKeepsTheBossClearOfItsBarWhereTheViewCanHoldItAndThePlayer) {
    // What the boss does as it idles comes from its own numbers, which begin here where its idling keeps its pose
    // within what the nearest case allows.
    boss->SeedDraws(3);
    // Where the boss stands: clear; nearer to clear than where the camera frames; or left to stand there, when
    // standing off as far as the player allows would still leave most of it under the bar.
    enum class Boss { clear, nearer, leftBe, hidden };
    struct Case {
        std::string_view what;
        bool touch;
        Vec2 playerFromBoss;
        Boss boss;
    };
    const Case cases[] = {
        {"near", false, {0, -3}, Boss::clear},
        {"near the most that a view holds", false, {0, -6}, Boss::clear},
        {"a little too far", false, {0, -7.5f}, Boss::nearer},
        {"on touch, over the buttons and too far below the boss", true, {7, -3}, Boss::hidden},
        {"on touch, far too far", true, {0, -12}, Boss::leftBe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.touch) {
            InputFeed::Touch(0, Screen::Size() * Vec2(0.5f, 0.6f));
            RunFrames(1);
            InputFeed::Lift(0);
        }
        const Vec2 bossAt = boss->stageCenter + Vec2(0, 2), playerAt = bossAt + c.playerFromBoss;
        // Both held still, the boss idling as its skills would move it.
        EXPECT_FALSE(RunUntil(
            [&] {
                boss->SetPosition(bossAt);
                player->SetPosition(playerAt);
                return false;
            },
            1.5f));
        ASSERT_FALSE(ClearOfHud::EdgeBoxes().empty());
        if (c.touch) ASSERT_FALSE(ClearOfHud::OnScreenControls().empty());
        const CameraController::Bodies bodies = camera->BodiesOnScreen(camera->Position());
        const auto clear = [&](const Rect& body) { return OffBy(body) <= 1; };
        ASSERT_EQ(bodies.players.size(), 1u);
        ASSERT_EQ(bodies.bosses.size(), 1u);
        EXPECT_TRUE(clear(bodies.players[0])) << "the player under the interface";
        EXPECT_EQ(clear(bodies.bosses[0]), c.boss == Boss::clear);
        const Vec2 framed = Roster::GetPlayerPositionAverage();
        if (c.boss == Boss::nearer) {
            EXPECT_LT(OffBy(bodies.bosses[0]), OffBy(camera->BodiesOnScreen(framed).bosses[0]) - 10)
                << "the camera stands off towards the boss as far as the player allows";
        }
        if (c.boss == Boss::leftBe) EXPECT_NEAR(camera->Position().y, framed.y, 0.6f) << "the player held at the edge";
    }
}

// An arcana's icon that pops up over a player as it is ready again, or a relic's, shows faint where it lies over the
// boss, as over her face when she stands just behind the player, and whole elsewhere.
TEST_F(BossHall, AnIconOverThePlayerShowsFaintOverTheBoss) {
    ASSERT_TRUE(player->hud);
    const std::pair<const char*, std::function<void()>> pings[] = {
        {"CooldownPing", [&] { player->hud->CooldownPing("FlameStrikeBasic"); }},
        {"MiscPing", [&] { player->hud->MiscPing("HourglassUI"); }},
    };
    for (const auto& [name, ping] : pings) {
        SCOPED_TRACE(name);
        const Ref<GraphicGroup> icon = player->hud->Find<GraphicGroup>(name);
        ASSERT_TRUE(icon);
        for (const auto& [where, bossFromPlayer, alpha] :
             {std::tuple{"behind", Vec2(0, 0.5f), PlayerHUD::pingOverBoss}, {"aside", Vec2(6, 0), 1.0f}}) {
            SCOPED_TRACE(where);
            const Vec2 playerAt = boss->stageCenter + Vec2(0, -3);
            const auto hold = [&] {
                boss->SetPosition(playerAt + bossFromPlayer);
                player->SetPosition(playerAt);
            };
            hold();
            RunFrames(2);
            ping();
            for (int frame = 0; frame < 6; ++frame) {
                hold();
                RunFrames(1);
            }
            EXPECT_FLOAT_EQ(icon->alpha, alpha);
        }
    }
}

// A combo's count of blows while it goes on and its call once it is over hang below the boss's bar, and the camera
// keeps the boss and the player out from under each as it shows, where in the middle of the screen the call covered
// both, and the count a player above the boss.
TEST_F(BossHall, ACombosCountAndCallCoverNeitherTheBossNorThePlayer) {
    const struct {
        std::string_view what;
        bool call;
        Vec2 playerFromBoss;
    } cases[] = {
        {"the call, the player below the boss", true, {0, -3}},
        {"the count, the player below the boss", false, {0, -3}},
        {"the count, the player above the boss", false, {0, 2.5f}},
        {"the call, the player above the boss", true, {0, 2.5f}},
    };
    ASSERT_TRUE(GameScreens::stageTitleUI);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 bossAt = boss->stageCenter + Vec2(0, 2), playerAt = bossAt + c.playerFromBoss;
        const auto hold = [&](float seconds) {
            EXPECT_FALSE(RunUntil(
                [&] {
                    boss->SetPosition(bossAt);
                    player->SetPosition(playerAt);
                    return false;
                },
                seconds));
        };
        hold(1.5f);
        if (c.call) {
            GameScreens::stageTitleUI->AnnounceCombo(12);
        } else {
            GameUI::BroadcastNoticeMessage(StaggerCombo::CountText(12), 3);
        }
        hold(0.4f);
        const std::optional<Rect> shown = c.call ? GameScreens::stageTitleUI->CallArea() : GameUI::NoticeArea();
        ASSERT_TRUE(shown);
        // It is one of the interface's parts, and meets none of the others, the boss's bar among them.
        const auto same = [&](const Rect& box) {
            return box.x == shown->x && box.y == shown->y && box.width == shown->width && box.height == shown->height;
        };
        const std::vector<Rect> boxes = ClearOfHud::EdgeBoxes();
        EXPECT_EQ(std::ranges::count_if(boxes, same), 1) << "not kept clear of";
        for (const Rect& box : boxes) {
            if (!same(box)) EXPECT_FALSE(shown->Overlaps(box)) << "over a part of the interface";
        }
        EXPECT_GT(shown->Center().y, Screen::Size().y * 0.6f) << "not near the top";
        const CameraController::Bodies bodies = camera->BodiesOnScreen(camera->Position());
        ASSERT_EQ(bodies.bosses.size(), 1u);
        ASSERT_EQ(bodies.players.size(), 1u);
        EXPECT_FALSE(shown->Overlaps(bodies.bosses[0])) << "over the boss";
        EXPECT_FALSE(shown->Overlaps(bodies.players[0])) << "over the player";
        GameUI::EndNotice(StaggerCombo::CountText(12));
    }
}

// While the boss speaks the camera frames her first, and the player who waits behind the dialog's box may stand where
// the count of a combo hangs, for its three seconds: it gives way to the dialog (a call, which shows for a moment,
// stays). Where the camera holds still and a player stands under either anyway, it shows as faint as a word over a
// target.
TEST_F(BossHall, ACombosCountGivesWayToADialogAndItAndTheCallShowFaintOverAPlayer) {
    ASSERT_TRUE(GameScreens::stageTitleUI);
    const Ref<Text> count = GameUI::Instance()->Find<Text>("NoticeBox/Text");
    const Ref<Text> call = GameScreens::stageTitleUI->Find<Text>("Title/StageTitle");
    ASSERT_TRUE(count && call);
    const Vec2 bossAt = boss->stageCenter + Vec2(0, 2);
    for (const bool isCall : {false, true}) {
        SCOPED_TRACE(isCall ? "the call" : "the count");
        const auto raise = [&] {
            if (isCall) return GameScreens::stageTitleUI->AnnounceCombo(12);
            GameUI::BroadcastNoticeMessage(StaggerCombo::CountText(12), 3);
        };
        const auto area = [&] { return isCall ? GameScreens::stageTitleUI->CallArea() : GameUI::NoticeArea(); };
        const Ref<Text> text = isCall ? call : count;
        player->SetPosition(bossAt + Vec2(0, -3));
        RunFrames(30);
        raise();
        RunFrames(20);
        ASSERT_TRUE(area());
        const float whole = text->color.a;
        if (!isCall) {
            ASSERT_TRUE(DialogManager::DisplayDialog("Banker"));
            RunFrames(30);
            EXPECT_FALSE(area()) << "it stays over the dialog";
            DialogManager::Deactivate(true);
            RunFrames(60);
        }

        // The camera held where it stands, the player under it.
        raise();
        RunFrames(20);
        const std::optional<Rect> shown = area();
        ASSERT_TRUE(shown);
        camera->disablePlayerTracking = true;
        const Ref<Camera> view = camera->Get<Camera>();
        player->SetPosition(view->ScreenToWorld(shown->Center()) - ViewClearance::playerBody.Center());
        RunFrames(2);
        EXPECT_NEAR(text->color.a, whole * OverheadNumber::wordOverPlayer, 0.01f) << "not faint over the player";
        player->SetPosition(view->ScreenToWorld(Screen::Size() / 2));
        RunFrames(2);
        EXPECT_NEAR(text->color.a, whole, 0.01f) << "faint with nobody under it";
        camera->disablePlayerTracking = false;
        GameUI::EndNotice(StaggerCombo::CountText(12));
        GameScreens::stageTitleUI->StopAnnounce();
        RunFrames(30);
    }
}

// A screen over the game, as the boss's words in a dialog, puts the bar of arcana away while it is open. The player
// stands low, held just above the bar with the boss far above: the camera stays as it stood while the bar is away, so
// that the bar comes back over nobody as the screen closes, where the camera had eased towards the boss into the
// bar's place and the player stood under the bar in the frame it came back.
TEST_F(BossHall, AScreenThatPutsTheBarAwayForAWhileBringsItBackOverNobody) {
    const Vec2 bossAt = boss->stageCenter + Vec2(0, 2), playerAt = bossAt + Vec2(0, -7.5f);
    const auto hold = [&](float seconds) {
        EXPECT_FALSE(RunUntil(
            [&] {
                boss->SetPosition(bossAt);
                player->SetPosition(playerAt);
                return false;
            },
            seconds));
    };
    hold(4);
    ASSERT_TRUE(GameUI::P1Hud && GameUI::P1Hud->Object().IsActive());
    const Vec2 before = camera->Position();
    const Ref<SceneObject> screen = SceneObject::Create("Talk");
    const Ref<Component> talk = screen->Add<Canvas>();
    // As a dialog covers it: the lower panel and the corner buttons but the pause button.
    const PlayInterface::Parts parts{.touchControls = false, .pauseButton = false};
    PlayInterface::Cover(*talk, parts);
    hold(1);
    ASSERT_FALSE(GameUI::P1Hud->Object().IsActive());
    EXPECT_LT(Distance(camera->Position(), before), 0.05f) << "the camera moved as the bar was put away";
    PlayInterface::Uncover(*talk);
    ASSERT_TRUE(GameUI::P1Hud->Object().IsActive());
    const CameraController::Bodies bodies = camera->BodiesOnScreen(camera->Position());
    ASSERT_EQ(bodies.players.size(), 1u);
    EXPECT_LE(OffBy(bodies.players[0]), 1) << "the player under the bar as it came back";
    // A screen that puts the bar away for good, as one that hides it for a scene, leaves nothing of it to keep clear.
    const std::optional<Rect> bar = ClearOfHud::ShownArea(&GameUI::P1Hud->cooldownUI->Object());
    ASSERT_TRUE(bar);
    PlayInterface::Cover(*talk, parts);
    GameUI::ToggleLowerHud(false);
    EXPECT_TRUE(std::ranges::none_of(ClearOfHud::PutAwayBoxes(), [&](const Rect& box) { return box.Overlaps(*bar); }));
    PlayInterface::Uncover(*talk);
    EXPECT_FALSE(GameUI::P1Hud->Object().IsActive());
    GameUI::ToggleLowerHud(true);
}

// The button that brings the touch controls back, at the foot of the screen's right side, goes with the corner buttons
// while a dialog holds the screen, and comes back as it closes: the camera keeps its place clear meanwhile, as it does
// the bar's, so that it comes back over nobody. On a touch screen it does not come back, and nothing is kept for it.
TEST_F(BossHall, TheTouchButtonADialogPutsAwayKeepsItsPlace) {
    RunFrames(30);
    const Ref<SceneObject> button = Scenes::Find("InputController/Canvas/ClickTouch");
    ASSERT_TRUE(button) << "off a touch screen, the button shows";
    const std::optional<Rect> shown = ClearOfHud::ShownArea(button.Get());
    ASSERT_TRUE(shown);
    const auto kept = [&](const std::vector<Rect>& boxes) { return std::ranges::find(boxes, *shown) != boxes.end(); };
    EXPECT_TRUE(kept(ClearOfHud::EdgeBoxes()));

    const Ref<Component> talk = SceneObject::Create("Talk")->Add<Canvas>();
    const PlayInterface::Parts parts{.touchControls = false, .pauseButton = false};
    PlayInterface::Cover(*talk, parts);
    RunFrames(1);
    EXPECT_FALSE(button->IsActive()) << "put away with the corner buttons";
    EXPECT_FALSE(kept(ClearOfHud::EdgeBoxes()));
    EXPECT_TRUE(kept(ClearOfHud::PutAwayBoxes())) << "its place left to the camera while the dialog is open";
    PlayInterface::Uncover(*talk);
    RunFrames(1);
    EXPECT_TRUE(button->IsActive()) << "back as the dialog closes";
    EXPECT_FALSE(kept(ClearOfHud::PutAwayBoxes()));

    InputFeed::Touch(0, Screen::Size() * Vec2(0.5f, 0.6f));
    RunFrames(1);
    InputFeed::Lift(0);
    RunFrames(1);
    ASSERT_FALSE(button->IsActive()) << "a touch screen has no use for it";
    PlayInterface::Cover(*talk, parts);
    RunFrames(1);
    EXPECT_FALSE(kept(ClearOfHud::PutAwayBoxes())) << "kept for a button that does not come back";
    PlayInterface::Uncover(*talk);
}

// A boss too far above the player for one view to hold both clear is let be under her bar; while a dialog holds the
// screen, as her parting words, the player waits behind its box and she is the one to be seen. The camera eases to her
// and back once the dialog closes, never faster than a rush.
TEST_F(BossHall, ABossWhoSpeaksIsSeenWhileTheDialogHoldsTheScreen) {
    // Her skills shake the view, and as shakes let go the camera catches up at once.
    CameraController::shakeIntensityMultiplier = 0;
    const Vec2 bossAt = boss->stageCenter + Vec2(0, 2), playerAt = bossAt + Vec2(-3, -9);
    float mostStep = 0;
    // The frames in which the bar of arcana slots shows over the player.
    int barOverThePlayer = 0;
    // How far the camera moves from frame to frame, the player held still: its stand-off also takes in a leap of the
    // point that it frames that the player did not make, as her skills' moves, which the view does not make.
    const auto hold = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            boss->SetPosition(bossAt);
            player->SetPosition(playerAt);
            const Vec2 before = camera->Position();
            RunFrames(1);
            mostStep = std::max(mostStep, Distance(camera->Position(), before));
            const std::optional<Rect> bar = ClearOfHud::ShownArea(&GameUI::P1Hud->cooldownUI->Object());
            const std::vector<Rect> drawn = camera->BodiesOnScreen(camera->Position()).players;
            if (bar && !drawn.empty() && bar->Overlaps(Grown(drawn[0], -1))) ++barOverThePlayer;
        }
    };
    const auto offBy = [&] {
        const CameraController::Bodies bodies = camera->BodiesOnScreen(camera->Position());
        EXPECT_EQ(bodies.bosses.size(), 1u);
        EXPECT_EQ(bodies.players.size(), 1u);
        return std::pair(bodies.bosses.empty() ? 0 : OffBy(bodies.bosses[0]),
                         bodies.players.empty() ? 0 : OffBy(bodies.players[0]));
    };
    hold(2);
    ASSERT_GT(offBy().first, 1) << "the boss can be clear with the player";
    ASSERT_LE(offBy().second, 1);
    mostStep = 0;

    ASSERT_TRUE(DialogManager::DisplayDialog("Banker"));
    hold(1.5f);
    EXPECT_LE(offBy().first, 1) << "the boss who speaks under her bar";
    EXPECT_LT(mostStep, 0.9f) << "the camera jumped to her" << mostStep;
    ASSERT_FALSE(ClearOfHud::ShownArea(&GameUI::P1Hud->cooldownUI->Object())) << "the dialog leaves the bar out";
    DialogManager::Deactivate(true);
    mostStep = 0;
    hold(1.5f);
    EXPECT_LE(offBy().second, 1) << "the player left under the interface once the dialog closed";
    EXPECT_LT(mostStep, 0.9f) << "the camera jumped back" << mostStep;
    EXPECT_TRUE(ClearOfHud::ShownArea(&GameUI::P1Hud->cooldownUI->Object())) << "the bar did not come back";
    EXPECT_EQ(barOverThePlayer, 0) << "the bar came back over the player";
    CameraController::shakeIntensityMultiplier = 1;
}

// The hall holds the camera's x at its middle, but not at the cost of a player: a partner who walks to either wall
// stays in the view and off the panels at its side, and once both are back in the middle the camera is too.
TEST_F(BossHall, TheHeldAxisYieldsWhereAPlayerAtTheSideWouldLeaveTheView) {
    const Ref<Player> partner = SpawnPlayer({0, 21});
    Roster::coopOn = true;
    const float middle = camera->Position().x;
    ASSERT_TRUE(camera->VertMoveOnly());
    for (const float side : {1.0f, -1.0f, 0.0f}) {
        SCOPED_TRACE(side);
        // Held there a while, and how far a player stood off at most once the camera had caught up.
        float most = 0;
        const auto hold = [&](float seconds, bool watch) {
            EXPECT_FALSE(RunUntil(
                [&] {
                    boss->SetPosition(boss->stageCenter + Vec2(0, 4));
                    player->SetPosition({0, 21});
                    partner->SetPosition({side * 15, 20});
                    for (const Rect& body : camera->BodiesOnScreen(camera->Position()).players)
                        most = std::max(most, watch ? OffBy(body) : 0);
                    return false;
                },
                seconds));
        };
        hold(1.5f, false);
        hold(0.5f, true);
        EXPECT_LE(most, 1) << "a player under the interface or off the screen";
        if (side == 0) EXPECT_NEAR(camera->Position().x, middle, 0.05f) << "the camera back where the hall holds it";
    }
}

// At the arena's foot, with the boss far above, the camera stands as low as keeps the edge of the floor below the
// player clear of the arcana bar, the flames that seal the doorway behind it among it, not only the player.
TEST_F(BossHall, CameraKeepsTheFloorsEdgeBelowThePlayerClearOfTheBar) {
    const Vec2 bossAt = boss->stageCenter + Vec2(0, 12), playerAt{0, 13};
    EXPECT_FALSE(RunUntil(
        [&] {
            boss->SetPosition(bossAt);
            player->SetPosition(playerAt);
            return false;
        },
        1.5f));
    const CameraController::Bodies bodies = camera->BodiesOnScreen(camera->Position());
    ASSERT_EQ(bodies.players.size(), 1u);
    EXPECT_LE(OffBy(bodies.players[0]), 1) << "the player under the interface";
    ASSERT_FALSE(bodies.floorEdges.empty()) << "no edge found below the player";
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    const Vec2 doorway = Camera::Main()->WorldToScreen({0, 12});
    bool doorwaySeen = false;
    for (const Rect& edge : bodies.floorEdges) {
        const Vec2 move = ClearOfHud::KeepClear(edge, ClearOfHud::EdgeBoxes(), ClearOfHud::OnScreenControls(), screen);
        EXPECT_LE(std::abs(move.y), 1) << "an edge at " << edge.x << ", " << edge.y << " px under the interface";
        doorwaySeen |= edge.x <= doorway.x && doorway.x <= edge.Max().x;
    }
    EXPECT_TRUE(doorwaySeen) << "the sealed doorway is not among the edges";
}

// A jolt of a shake takes neither the player nor the boss under the interface where the camera keeps both clear.
// Shakes hold the camera where it stood from the point that it frames, and so hold it there when the boss leaps away
// as they begin; as they end, the camera eases on from where it stood and keeps the player clear, where it jumped to a
// stand-off reckoned for elsewhere.
TEST_F(BossHall, ShakesTakeNeitherThePlayerNorTheBossUnderTheInterface) {
    // Holds both where they are put, the boss idling as its skills would move it, for that long; the most pixels by
    // which the player and the boss stood under the interface in any frame.
    Vec2 bossAt = boss->stageCenter + Vec2(0, 2), playerAt = bossAt + Vec2(0, -6);
    const auto hold = [&](float seconds, const std::function<void()>& eachFrame = {}) {
        Vec2 most;
        EXPECT_FALSE(RunUntil(
            [&] {
                boss->SetPosition(bossAt);
                player->SetPosition(playerAt);
                if (eachFrame) eachFrame();
                const CameraController::Bodies bodies = camera->BodiesOnScreen(camera->Position());
                most = {std::max(most.x, OffBy(bodies.players.at(0))), std::max(most.y, OffBy(bodies.bosses.at(0)))};
                return false;
            },
            seconds));
        return most;
    };
    hold(1.5f);
    const Vec2 shaken = hold(1, [] { ShakeCamera(1, true); });
    EXPECT_LE(shaken.x, 1) << "a jolt took the player under the interface";
    EXPECT_LE(shaken.y, 1) << "a jolt took the boss under the interface";

    bossAt = boss->stageCenter + Vec2(0, 1), playerAt = bossAt + Vec2(0, -2);
    hold(1.5f);
    ShakeCamera();
    bossAt += Vec2(0, 20);
    EXPECT_LE(hold(1.5f).x, 1) << "the player under the interface";
}

// The camera frames the players with the boss weighed in, so a boss who leaps across the hall in a frame moves the
// point it frames by a third of her leap: the view leapt with her, and a player who stood just clear of the bar stood
// on it for frames. The view pans after her from where it stands, the player clear all along.
TEST_F(BossHall, ABossWhoLeapsAcrossTheHallTakesNeitherTheViewNorThePlayerWithHer) {
    Vec2 bossAt = boss->stageCenter + Vec2(0, 2);
    const Vec2 playerAt = bossAt + Vec2(0, -7.5f);
    float mostOff = 0, mostStep = 0;
    const auto hold = [&](float seconds) {
        Vec2 last = camera->Position();
        EXPECT_FALSE(RunUntil(
            [&] {
                const CameraController::Bodies bodies = camera->BodiesOnScreen(camera->Position());
                mostOff = std::max(mostOff, OffBy(bodies.players.at(0)));
                mostStep = std::max(mostStep, Distance(camera->Position(), last));
                last = camera->Position();
                boss->SetPosition(bossAt);
                player->SetPosition(playerAt);
                return false;
            },
            seconds));
    };
    hold(1.5f);
    mostOff = mostStep = 0;
    for (const float leap : {11.f, -11.f}) {
        bossAt.y += leap;
        hold(1.5f);
    }
    EXPECT_LE(mostOff, 1) << "the player under the interface as the boss leapt";
    EXPECT_LE(mostStep, 0.9f) << "the view leapt with the boss";
}

// A player who stands at the top of the screen, under the boss's bar, and leaps is drawn above its feet by as much as
// the leap rises: the camera makes room for the whole leap as it begins, where it framed the feet alone and the leaping
// player rose under the bar; and it moves once, not up and down with the arc.
TEST_F(BossHall, APlayerWhoLeapsStaysClearOfTheBosssBar) {
    const Vec2 bossAt = boss->stageCenter + Vec2(0, 1), playerAt = bossAt + Vec2(0, 6);
    EXPECT_FALSE(RunUntil(
        [&] {
            boss->SetPosition(bossAt);
            player->SetPosition(playerAt);
            return false;
        },
        1.5f));
    InputFeed::VirtualPad().SetButton(ControlType::LeftStickButton, true);
    RunFrames(1);
    InputFeed::VirtualPad().SetButton(ControlType::LeftStickButton, false);
    const Ref<Player::SkillState> leap = player->GetSkill("UseEarthJump");
    ASSERT_TRUE(leap);
    player->AssignSkillSlot(3, "UseEarthJump");
    leap->cooldownRef->Reset();
    RunFrames(2);
    InputFeed::VirtualPad().SetLeftStick({0, 1});
    InputFeed::VirtualPad().SetButton(ControlType::Action2, true);
    RunFrames(1);
    InputFeed::VirtualPad().SetButton(ControlType::Action2, false);
    InputFeed::VirtualPad().SetLeftStick({});
    // The player's sprite as drawn.
    const auto drawn = [&] {
        const Rect sprite = player->spriteRenderer->Bounds();
        const Ref<Camera> view = camera->Get<Camera>();
        return Rect::FromCorners(view->WorldToScreen(sprite.Min()), view->WorldToScreen(sprite.Max()));
    };
    // Until it lands, whose slam shakes the view.
    float most = 0, rose = 0, lastStep = 0;
    int turns = 0;
    const Ref<ThrownItem>& flight = player->throwScript;
    for (int frame = 0; frame < 45 && !(flight->throwInitiated && flight->throwComplete); ++frame) {
        boss->SetPosition(bossAt);
        const float before = camera->Position().y;
        RunFrames(1);
        const float step = camera->Position().y - before;
        if (std::abs(step) > 0.05f && std::abs(lastStep) > 0.05f && step * lastStep < 0) ++turns;
        if (std::abs(step) > 0.05f) lastStep = step;
        most = std::max(most, OffBy(drawn()));
        rose = std::max(rose, player->spriteRenderer->Object().LocalPosition().y);
    }
    EXPECT_GT(rose, 2) << "the player did not leap";
    EXPECT_LE(most, 1) << "the leaping player under the interface";
    EXPECT_LE(turns, 1) << "the camera followed the leap up and down";
}

// Two players on one device stand together below the boss, further from her than one view of its own size holds with
// the panels at both ends, as in a crowded fight where a leap lifts one of them towards the top: the view widens as far
// as holds both and the boss clear, where the camera kept them clear and left her under her bar.
TEST_F(BossHall, TwoOnOneDeviceFarBelowTheBossWidenTheViewToHoldHerToo) {
    InputDevice& partnerPad = InputFeed::PlugGamepad("Partner");
    const Ref<Player> second = &Party::Join(&partnerPad);
    second->health->healthStat.Initialize(100000);
    const Vec2 bossAt = boss->stageCenter + Vec2(0, 2);
    EXPECT_FALSE(RunUntil(
        [&] {
            boss->SetPosition(bossAt);
            player->SetPosition(bossAt + Vec2(-0.6f, -8.5f));
            second->SetPosition(bossAt + Vec2(0.6f, -8.5f));
            return false;
        },
        2.5f));
    const CameraController::Bodies bodies = camera->BodiesOnScreen(camera->Position());
    ASSERT_EQ(bodies.players.size(), 2u);
    ASSERT_EQ(bodies.bosses.size(), 1u);
    for (const Rect& body : bodies.players) EXPECT_LE(OffBy(body), 1) << "a player under the interface";
    EXPECT_LE(OffBy(bodies.bosses[0]), 1) << "the boss under her bar";
    EXPECT_GT(camera->Get<Camera>()->size, CameraController::originalCameraSize * 1.05f) << "the view did not widen";
}

// What a part of the interface shows is asked in every frame: it follows the pictures below it as they come, as they
// go, and as an object above them is switched off and on, though nothing else about the part has changed.
TEST_F(InterfaceTest, ThePartOfTheInterfaceShownFollowsWhatIsBelowIt) {
    const Ref<Layout> part =
        AddBox(R"({"anchor": "bottomLeft", "at": [100, 100], "size": [200, 50], "pivot": [0, 0]})");
    const auto picture = [&](std::string_view fields, SceneObject& parent) {
        const Ref<Layout> layout = AddBox(fields, &parent);
        layout->Object().Add<Image>();
        Layout::Refresh(*screen);
        return layout;
    };
    const Ref<Layout> own = picture(R"({"anchor": "fill"})", part->Object());
    const Ref<SceneObject> holder = SceneObject::Create("Holder", &part->Object());
    const Ref<Layout> below =
        picture(R"({"anchor": "bottomLeft", "at": [0, 0], "size": [400, 300], "pivot": [0, 0]})", *holder);
    const auto shown = [&] { return ClearOfHud::ShownArea(&part->Object()); };
    const auto around = [](std::initializer_list<const Layout*> layouts) {
        Vec2 low(1e9f, 1e9f), high(-1e9f, -1e9f);
        for (const Layout* layout : layouts) {
            const Rect area = layout->WorldArea();
            low = {std::min(low.x, area.x), std::min(low.y, area.y)};
            high = {std::max(high.x, area.Max().x), std::max(high.y, area.Max().y)};
        }
        return Rect::FromCorners(low, high);
    };
    ASSERT_TRUE(shown());
    EXPECT_EQ(*shown(), around({own, below}));

    holder->SetActive(false);
    EXPECT_EQ(*shown(), own->WorldArea()) << "a picture below an object switched off";
    holder->SetActive(true);
    EXPECT_EQ(*shown(), around({own, below}));

    const Ref<Layout> later =
        picture(R"({"anchor": "bottomLeft", "at": [-50, -40], "size": [10, 10], "pivot": [0, 0]})", *holder);
    EXPECT_EQ(*shown(), around({own, below, later})) << "a picture come since";
    below->Object().DestroyNow();
    later->Object().DestroyNow();
    EXPECT_EQ(*shown(), own->WorldArea()) << "pictures gone";
}

// A part shows all that its canvas draws of it: a picture with no layout of its own fills its parent, as a panel's
// backdrop does, and counts with it; a label counts only where its words stand, however wide its box; and what a group
// has faded out whole shows nothing, as a title between its calls.
TEST_F(InterfaceTest, APartShowsWhatItsCanvasDrawsOfIt) {
    const Ref<Layout> part =
        AddBox(R"({"anchor": "bottomLeft", "at": [100, 100], "size": [200, 50], "pivot": [0, 0]})");
    SceneObject::Create("Backdrop", &part->Object())->Add<Image>();
    const auto shown = [&] { return ClearOfHud::ShownArea(&part->Object()); };
    ASSERT_TRUE(shown()) << "a picture that fills its parent";
    EXPECT_EQ(*shown(), part->WorldArea());

    // A box far wider than its words, just above the part, and its label filling it.
    const Ref<Layout> box =
        AddBox(R"({"anchor": "bottomLeft", "at": [0, 60], "size": [1000, 20], "pivot": [0, 0]})", &part->Object());
    const Ref<Text> label = SceneObject::Create("Label", &box->Object())->Add<Text>();
    label->SetText("   ");
    EXPECT_EQ(*shown(), part->WorldArea()) << "blanks show nothing";
    label->SetText("ok");
    const float middle = box->WorldArea().Center().x;
    ASSERT_TRUE(shown());
    EXPECT_GT(shown()->Max().y, part->WorldArea().Max().y) << "the words above the part";
    EXPECT_GT(shown()->Max().x, middle) << "the words in the middle of their box";
    EXPECT_LT(shown()->Max().x, middle + 50) << "the whole box, not the words";
    EXPECT_EQ(shown()->x, part->WorldArea().x);

    const Ref<GraphicGroup> fade = box->Object().Add<GraphicGroup>();
    fade->alpha = 0;
    EXPECT_EQ(*shown(), part->WorldArea()) << "a label faded out whole";
    fade->alpha = 0.5f;
    EXPECT_GT(shown()->Max().y, part->WorldArea().Max().y) << "a label half faded";
    part->Object().Add<GraphicGroup>()->alpha = 0;
    EXPECT_FALSE(shown()) << "a part faded out whole";
}

// A stand's card moves out from under the arcana bar and the on-screen buttons, by the least move within its reach.
// A part makes way for a card on the floor once the card is hidden enough to matter, its middle or a good share of it
// under the part, and not for a corner under the part's edge, as the second duellist's panel went out for a card whose
// corner reached under the portrait; a teleporter or exit wherever it meets the part.
TEST(MakesWayFor, ACardOnlyWhenHiddenEnoughAWayWhereverItMeets) {
    const Rect part{100, 0, 100, 50};
    const MakesWay::Passer card{nullptr, {}, MakesWay::hiddenShare}, way{nullptr, {}};
    const struct {
        const char* what;
        Rect drawn;
        bool cardHidden, wayMeets;
    } cases[] = {
        {"a corner under the part's edge", {80, 30, 40, 40}, false, true},  // a quarter of it
        {"a third along its side", {73, 10, 40, 40}, false, true},
        {"its middle", {85, 25, 40, 40}, true, true},  // less than two fifths of it
        {"a good share along its side, its middle out", {78, 10, 40, 40}, true, true},
        {"wholly", {120, 5, 40, 40}, true, true},
        {"beside it", {60, 0, 40, 40}, false, false},
    };
    for (const auto& [what, drawn, cardHidden, wayMeets] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(card.HiddenUnder(drawn, part), cardHidden);
        EXPECT_EQ(way.HiddenUnder(drawn, part), wayMeets);
    }
}

TEST(CardClearOfHud, MovesUpOrAsideByTheLeastThatClearsEverythingInTheWay) {
    using Disc = ClearOfHud::Disc;
    const Rect screen{0, 0, 1280, 720};
    const Vec2 reach{60, 40};
    const Rect card{420, 95, 440, 155};  // Its right end reaches to 860, its foot to 95.
    struct Case {
        std::string_view what;
        std::vector<Rect> boxes;
        std::vector<Disc> discs;
        Vec2 move;
    };
    const Case cases[] = {
        {"nothing in the way", {{15, 10, 300, 110}}, {{{240, 175}, 95}}, {}},
        {"a button at its right end", {}, {{{883, 258}, 52}}, {-29, 0}},
        {"a bar under its foot", {{15, 12, 720, 111}}, {}, {0, 28}},
        {"a bar under it and a button at its end", {{15, 12, 720, 111}}, {{{883, 258}, 52}}, {-29, 28}},
        {"hemmed in between two buttons", {}, {{{883, 258}, 52}, {{360, 175}, 45}}, {}},
        {"a bar too tall to rise over", {{0, 0, 1280, 200}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 move = ClearOfHud::Nudge(card, c.boxes, c.discs, screen, reach);
        EXPECT_NEAR_VEC2(move, c.move, 0.01f);
    }
}

// A card on the floor moves off a panel at the top either way along each axis, within its reach: down under the panel,
// beside its end, half past the screen's side where the room beside the end is too narrow for it, or wholly off the
// screen where only a sliver of it shows; and of the moves that clear it, it takes
// the one nearest to the move it stands moved by, so that it keeps to one side of the panel as it bobs.
TEST(CardClearOfHud, MovesOffAPanelAboveItEitherWayAndKeepsToItsSide) {
    const Rect screen{0, 0, 1280, 720};
    const Rect panel{840, 620, 350, 100};  // the second player's, at the top right
    const Rect reach = Rect::FromCorners({-35, -45}, {35, 45});
    struct Case {
        std::string_view what;
        Rect card;
        Vec2 near;
        std::optional<Vec2> move;
    };
    const Case cases[] = {
        {"clear below the panel", {900, 500, 60, 80}, {}, Vec2{}},
        {"its top under the panel's foot", {900, 580, 60, 80}, {}, Vec2{0, -40}},
        {"its corner under the panel's end", {1170, 580, 60, 80}, {}, Vec2{20, 0}},
        {"the same, held below the panel", {1170, 580, 60, 80}, {0, -30}, Vec2{0, -40}},
        {"its corner under the panel's end, too wide for the room beside it", {1170, 560, 100, 130}, {}, Vec2{20, 0}},
        {"a sliver beside the panel's end, the rest above the screen", {1165, 700, 60, 80}, {}, Vec2{0, 20}},
        {"a sliver under the panel, the rest above the screen", {1000, 690, 60, 80}, {}, Vec2{0, 30}},
        {"hidden deeper than its reach", {1000, 560, 60, 120}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Vec2> move =
            ClearOfHud::MoveOff(c.card, {&panel, 1}, {}, screen, reach, c.near, c.card.Size() / 2);
        ASSERT_EQ(move.has_value(), c.move.has_value());
        if (move) EXPECT_NEAR_VEC2(*move, *c.move, 0.01f);
    }
}

// The camera keeps a player off what the interface shows at the edges: up off the bar and buttons below the middle of
// the screen, down from the panels above it, and back onto the screen at its sides.
TEST(PlayerClearOfHud, MovesOffWhatStandsInItsColumnAndStaysOnScreen) {
    using Disc = ClearOfHud::Disc;
    const Rect screen{0, 0, 1280, 720};
    const Rect bar{15, 5, 720, 100};     // The arcana bar, up to 105.
    const Rect panel{10, 620, 350, 95};  // A player's panel, down to 620.
    const Disc stick{{240, 175}, 95};    // The on-screen stick, up to 270 at its middle.
    struct Case {
        std::string_view what;
        Rect body;
        Vec2 move;
    };
    const Case cases[] = {
        {"in the middle", {600, 300, 60, 100}, {}},
        {"down behind the bar", {600, 40, 60, 100}, {0, 65}},
        {"low, but beside the bar", {800, 40, 60, 100}, {}},
        {"up behind a panel", {100, 580, 60, 100}, {0, -60}},
        {"at the rim of the stick", {320, 100, 60, 100}, {0, 175 - 100 + std::sqrt(95.0f * 95 - 80 * 80)}},
        {"squeezed between bar and panel", {20, 60, 60, 600}, {0, 45}},
        {"off the left of the screen", {-30, 300, 60, 100}, {30, 0}},
        {"off the right and behind nothing", {1250, 300, 60, 100}, {-30, 0}},
    };
    const Rect boxes[] = {bar, panel};
    const Disc discs[] = {stick};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR_VEC2(ClearOfHud::KeepClear(c.body, boxes, discs, screen), c.move, 0.01f);
    }
}

// A player kept in its column beside the middle of the touch stick is kept above the stick's chord where a move across
// takes it, not only where it stands: the camera's move aside carried it in over the stick, above the shorter chord.
TEST(ViewFitClearOfHud, AMoveAcrossTowardsADiscsMiddleKeepsOffItsLongerChord) {
    using ViewFit::Interface, ViewFit::Keep, ViewFit::Moves;
    const ClearOfHud::Disc stick{{195, 184}, 111};
    const Interface hud{{}, {&stick, 1}, {0, 0, 1024, 768}};
    const Rect player{278, 172, 64, 102};
    Moves moves = Moves::Any();
    ViewFit::Clear(moves, player, hud, Keep::inColumn);
    EXPECT_FALSE(moves.Contains({0, 80}));    // on the chord where it stands
    EXPECT_TRUE(moves.Contains({0, 90}));     // above it
    EXPECT_FALSE(moves.Contains({-54, 90}));  // carried nearer the middle, on the longer chord there
    EXPECT_TRUE(moves.Contains({-54, 125}));  // above that
}

// Of the moves that keep the players clear, the camera heads for the least that keeps the rest clear too, group by
// group, in both directions at once: a way under a panel that hangs from the top, which the player leaves no room to
// lower, slips out of its column sideways, and where that would carry the player under a panel beside it, the player is
// lowered too; a boss comes as near as the player allows, unless she would still stay too
// far short; a way that cannot be in sight is kept out from under the bar as it leaves, here below the screen, or
// beside the bar's end, where it can be in sight too.
TEST(ViewFitClearOfHud, ThePlayersComeFirstAndTheRestAsNearAsTheyAllowAlongEitherAxis) {
    using ViewFit::Fit, ViewFit::Group, ViewFit::Interface, ViewFit::Keep;
    const Rect boxes[] = {{15, 5, 720, 100}, {10, 620, 350, 95}};  // the arcana bar, up to 105; a panel, down to 620
    const Interface hud{boxes, {}, {0, 0, 1280, 720}};
    const Rect middle{610, 300, 68, 106}, overTheBar{100, 110, 68, 106}, nearTheTop{610, 560, 68, 106};
    const float reach = 86;
    const Vec2 aside{190, 190};
    struct Case {
        std::string_view what;
        std::vector<Group> groups;
        Vec2 move;
    };
    const Case cases[] = {
        {"all clear", {{{middle}, Keep::inColumn}, {{{900, 300, 98, 110}}, Keep::inSight, reach, aside}}, {0, 0}},
        {"a way half off the left edge",
         {{{middle}, Keep::inColumn}, {{{-49, 300, 98, 110}}, Keep::inSight, reach, aside}},
         {49, 0}},
        {"a way under the top panel, the player just over the bar",
         {{{overTheBar}, Keep::inColumn}, {{{200, 560, 98, 110}}, Keep::inSight, reach, aside}},
         {160, 0}},
        {"a way half off the right edge, the player beside the panel at the top, lowered rather than carried under it",
         {{{{400, 560, 68, 106}}, Keep::inColumn}, {{{1231, 300, 98, 110}}, Keep::inSight, reach, aside}},
         {-49, -46}},
        {"a way too far aside to keep in sight",
         {{{middle}, Keep::inColumn}, {{{-300, 300, 98, 110}}, Keep::inSight, reach, aside}},
         {}},
        {"a boss above, a little too far",
         {{{overTheBar}, Keep::inColumn}, {{{600, 600, 86, 173}}, Keep::inColumn, reach}},
         {0, -5}},
        {"a boss above, far too far",
         {{{overTheBar}, Keep::inColumn}, {{{600, 660, 86, 173}}, Keep::inColumn, reach}},
         {0, 0}},
        {"a way under the bar as the player walks off north",
         {{{nearTheTop}, Keep::inColumn},
          {{{500, -40, 98, 110}}, Keep::inSight, reach, aside, Keep::offTheInterface},
          {{{500, -40, 98, 110}}, Keep::offTheInterface, 190, aside}},
         {0, -65}},
        {"a way under the end of the bar slips out beside it and into sight",
         {{{nearTheTop}, Keep::inColumn},
          {{{680, -40, 98, 110}}, Keep::inSight, reach, aside, Keep::offTheInterface},
          {{{680, -40, 98, 110}}, Keep::offTheInterface, 190, aside}},
         {55, 40}},
        {"a way held a little off the foot of the screen, beside the bar rather than under it",
         {{{{610, 584, 68, 106}}, Keep::inColumn},
          {{{600, -40, 98, 110}}, Keep::inSight, reach, aside, Keep::offTheInterface},
          {{{600, -40, 98, 110}}, Keep::offTheInterface, 190, aside}},
         {135, 30}},
        {"an edge under the bar, kept above it whatever it spans across",
         {{{middle}, Keep::inColumn}, {{{-2000, 60, 5000, 40}}, Keep::upAndDown, reach, {0, 500}}},
         {0, 45}},
        {"a way raised over the bar does not bring the one below the screen under it, but over it too",
         {{{middle}, Keep::inColumn},
          {{{400, 40, 98, 110}}, Keep::inSight, reach, {190, 360}, Keep::offTheInterface, {{400, -160, 98, 110}}}},
         {0, 265}},
        {"a way that cannot be in sight with the one below is kept off the bar with it, below the screen",
         {{{middle}, Keep::inColumn},
          {{{400, 40, 98, 110}}, Keep::inSight, reach, aside, Keep::offTheInterface, {{400, -160, 98, 110}}}},
         {0, -145}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Fit fit = Fitting(c.groups, hud);
        ASSERT_FALSE(fit.keep.Empty());
        EXPECT_NEAR_VEC2(fit.keep.Nearest({}), c.move, 0.01f);
    }
    const Rect overlapping[] = {{0, 0, 1280, 720}};
    EXPECT_TRUE(Fitting(std::vector<Group>{{{middle}}}, {overlapping, {}, {0, 0, 1280, 720}}).keep.Empty())
        << "no room for the players";
}

// A pan between two places that keep a way clear goes round what lies between, part by part, rather than through it.
TEST(ViewFitClearOfHud, APanGoesRoundWhatWouldBringAWayUnderThePanel) {
    ViewFit::Moves ring = ViewFit::Moves::Any();
    ring.Within({-100, -100, 200, 200});
    ring.Without({-50, -50}, {50, 50});
    const Vec2 via = ring.Toward({0, -80}, {0, 80});
    EXPECT_NEAR(std::abs(via.x), 50, 0.01f) << "to a side of the hole";
    EXPECT_NEAR(via.y, -80, 0.01f);
    EXPECT_NEAR_VEC2(ring.Toward(via, {0, 80}), Vec2(via.x, 50), 0.01f) << "then up that side to the far part";
    EXPECT_NEAR_VEC2(ring.Toward({-80, 0}, {-60, 90}), Vec2(-60, 90), 0.01f) << "straight on within one part";
    // The whole way, and a step along it goes on past where the next part is entered.
    const std::vector<Vec2> route = ring.Route({0, -80}, {0, 80});
    ASSERT_EQ(route.size(), 3u);
    EXPECT_NEAR_VEC2(route[1], Vec2(via.x, 50), 0.01f);
    EXPECT_NEAR_VEC2(ViewFit::Along({0, -80}, route, 60), Vec2(via.x, -70), 0.01f);
    EXPECT_NEAR_VEC2(ViewFit::Along({0, -80}, route, 1000), Vec2(0, 80), 0.01f) << "no further than its end";
    ViewFit::Moves apart{{{-100, -100, 50, 50}, {50, 50, 50, 50}}};
    EXPECT_NEAR_VEC2(apart.Toward({-80, -80}, {80, 80}), Vec2(80, 80), 0.01f) << "no way round";
    EXPECT_TRUE(apart.Route({-80, -80}, {80, 80}).empty());
}

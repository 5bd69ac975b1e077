#include <algorithm>

#include "core/spawning.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "game/camera/camera_controller.h"
#include "game/roster.h"
#include "input/actions_controller.h"
#include "player/player.h"
#include "relics/stores/relic_stand.h"
#include "relics/stores/store_item.h"
#include "rooms/portals/portal.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/hud/city_npc_names.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/makes_way.h"
#include "ui/hud/store_view.h"

namespace {

using StoreViewTest = GameTest;

constexpr float standSpacing = 2.25f;
constexpr int rowLength = 5;

Rect OnScreen(const Rect& world) {
    const Ref<Camera> camera = Camera::Main();
    return Rect::FromCorners(camera->WorldToScreen(world.Min()), camera->WorldToScreen(world.Max()));
}

// Of the stands, those that some part of the interface covers.
std::vector<std::string> Covered(const std::vector<Ref<StoreItem>>& stands) {
    const std::vector<Rect> boxes = ClearOfHud::EdgeBoxes();
    const std::vector<ClearOfHud::Disc> discs = ClearOfHud::OnScreenControls();
    std::vector<std::string> covered;
    for (const Ref<StoreItem>& stand : stands) {
        const Rect area = OnScreen(*StoreView::ShownArea(*stand));
        const bool underBox = std::ranges::any_of(boxes, [&](const Rect& box) { return box.Overlaps(area); });
        const bool underDisc = std::ranges::any_of(discs, [&](const ClearOfHud::Disc& disc) {
            const Vec2 nearest(std::clamp(disc.center.x, area.x, area.Max().x),
                               std::clamp(disc.center.y, area.y, area.Max().y));
            return Distance(nearest, disc.center) < disc.radius;
        });
        if (underBox || underDisc) covered.push_back(stand->Name());
    }
    return covered;
}

}  // namespace

// A shopper at the left end of a row of stands on a touch screen, where the right-hand stands and their price tags lie
// under the on-screen buttons. The view moves until none of them does, and comes back once the shopper leaves.
TEST_F(StoreViewTest, TheWholeStoreClearsTheOnScreenButtonsWhileAShopperIsAtIt) {
    const Ref<Player> player = SpawnPlayer({-6, 0});
    TapTheScreen();
    ASSERT_TRUE(ActionsController::Instance().IsTouchMode());

    std::vector<Ref<StoreItem>> row;
    for (int i = 0; i < rowLength; ++i) {
        const Vec2 spot = player->Position() + Vec2(standSpacing * static_cast<float>(i), 1.5f);
        row.push_back(Instantiate<StoreItem>("Items/ItemStoreItem", {.position = spot}));
        row.back()->Object().SetName(Format("Stand{}", i));
    }
    // Far enough along to be another store's.
    Instantiate<StoreItem>("Items/ItemStoreItem", {.position = Vec2(14, 10)});
    RunFrames(2);
    const Vec2 shopper = player->Position();
    EXPECT_EQ(StoreView::StoreAround(std::span(&shopper, 1), 3.5f).size(), row.size());
    ASSERT_FALSE(Covered(row).empty()) << "the buttons cover no stand of the row with the view on the shopper";

    RunSeconds(3);
    EXPECT_EQ(Covered(row), std::vector<std::string>{});
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    EXPECT_TRUE(screen.Contains(Camera::Main()->WorldToScreen(player->Position())));

    // Up into the open hall: below, the hall's foot would rightly hold the view off the bar.
    player->SetPosition({-6, 8});
    RunSeconds(3);
    EXPECT_LT(Distance(Camera::Main()->Position(), Roster::GetPlayerPositionAverage()), 0.1f);
}

// A floor's row of five arcana, whose stands stand further apart than the hub's, is one store too; on a touch screen
// at 1280x720 it is too wide to clear both the stick and the buttons. A shopper behind the middle of the row: the view
// clears the stand that the shopper is at and those beside it, where it used to frame that stand alone and leave its
// neighbour under a button.
TEST_F(StoreViewTest, ARowTooWideToClearKeepsTheStandsByTheShopperClear) {
    const Ref<Player> player = SpawnPlayer({-10, 0});
    TapTheScreen();
    ASSERT_TRUE(ActionsController::Instance().IsTouchMode());
    std::vector<Ref<StoreItem>> row;
    for (const float x : {0.0f, 4.0f, 9.0f, 14.0f, 18.0f}) {
        row.push_back(Instantiate<StoreItem>("Items/SkillStoreItem", {.position = Vec2(x, 0)}));
        row.back()->Object().SetName(Format("Stand{}", row.size() - 1));
    }
    player->SetPosition({7, 1.5f});
    RunSeconds(3);
    const Vec2 shopper = player->Position();
    ASSERT_EQ(StoreView::StoreAround(std::span(&shopper, 1), 3.5f).size(), row.size());
    ASSERT_FALSE(Covered(row).empty()) << "the whole row clears: no test of a row too wide";
    EXPECT_EQ(Covered({row[1], row[2], row[3]}), std::vector<std::string>{});
}

// A portal that stands just below the screen's foot beyond a store's row, on a touch screen. Framing the store, the
// view goes down to lift the row's right-hand stands over the on-screen buttons, which brings the portal up under them;
// the view frames the store only as far as that keeps the portal out from under the buttons. It used to move for the
// store after it had kept the ways clear, where it did not look, and left the portal under a button.
TEST_F(StoreViewTest, AWayBeyondTheStoreStaysOutFromUnderTheInterface) {
    const Ref<Player> player = SpawnPlayer({-6, 0});
    TapTheScreen();
    ASSERT_TRUE(ActionsController::Instance().IsTouchMode());
    for (int i = 0; i < rowLength; ++i) {
        const Vec2 spot = player->Position() + Vec2(standSpacing * static_cast<float>(i), 1.5f);
        Instantiate<StoreItem>("Items/ItemStoreItem", {.position = spot});
    }
    RunSeconds(3);
    const Ref<CameraController> camera = CameraController::Instance();
    const Vec2 place = player->Position() + Vec2(10, -8);
    ASSERT_FALSE(camera->WayClearAt(place)) << "with the view on the store, the place is clear of the buttons";

    Spawning::MakeCopy<Portal>(Portal::Template(), nullptr, place);
    RunSeconds(2);
    EXPECT_TRUE(camera->WayClearAt(place));
}

// A portal beyond the foot of the screen below a floor's row of arcana, shopped from behind on a touch screen. The view
// goes down to lift the row over the on-screen buttons, and used to bring the portal half into view at the screen's
// edge; it goes only as far as leaves the portal off the screen, or brings it wholly on.
TEST_F(StoreViewTest, AStoresViewBringsNoWayHalfIntoView) {
    const Ref<Player> player = SpawnPlayer({-10, 0});
    TapTheScreen();
    ASSERT_TRUE(ActionsController::Instance().IsTouchMode());
    for (const float x : {0.0f, 4.0f, 9.0f, 14.0f, 18.0f})
        Instantiate<StoreItem>("Items/SkillStoreItem", {.position = Vec2(x, 0)});
    player->SetPosition({4, 1.5f});
    RunSeconds(3);
    const Ref<Camera> camera = Camera::Main();
    const auto seen = [&] {
        const Vec2 a = camera->ScreenToWorld(Vec2::Zero), b = camera->ScreenToWorld(Screen::Size());
        return Rect::FromCorners({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    };
    // Its ring and glow reach half a unit over the foot of the screen as the view frames the row.
    const Rect before = seen();
    const Vec2 place(before.x + 4, before.y - 1);
    Spawning::MakeCopy<Portal>(Portal::Template(), nullptr, place);
    RunSeconds(2);
    // A hundredth of a unit of rounding either way is clear.
    const Rect after = seen();
    const Rect inner = Rect::FromCenter(after.Center(), after.Size() - Vec2(0.02f, 0.02f));
    const Rect outer = Rect::FromCenter(after.Center(), after.Size() + Vec2(0.02f, 0.02f));
    const Rect way = Rect::FromCorners(place + Vec2(-1, -0.75f), place + Vec2(1, 1.5f));
    const bool whole =
        way.x >= outer.x && way.y >= outer.y && way.Max().x <= outer.Max().x && way.Max().y <= outer.Max().y;
    EXPECT_TRUE(whole || !way.Overlaps(inner)) << "the portal's top " << way.Max().y - after.y << " over the foot";
}

// In the plaza the mimic stands at the foot of the last relic stand, and its name plate under it. A shopper behind the
// stands on a touch screen: the view clears the plate with the store where it can, and a plate that an on-screen button
// still covers has faded out there, where it used to show its end under the standard arcana's button.
TEST_F(StoreViewTest, TheMimicsNamePlateClearsTheOnScreenButtonsWithTheRelicStands) {
    EnterScene("Hub");
    SpawnPlayer({-19, 12.5f});
    TapTheScreen();
    ASSERT_TRUE(ActionsController::Instance().IsTouchMode());
    ItemStoreItem::SpawnMimicNpc();
    RunSeconds(3);
    const auto plate = std::ranges::find(NpcName::AllLive(), std::string(EnumName(CityNames::Mimic)),
                                         [](const NpcName* name) { return name->Object().Name(); });
    ASSERT_NE(plate, NpcName::AllLive().end()) << "the mimic shows no name plate";
    const Rect area = OnScreen(Layout::Of((*plate)->Object()).WorldArea());
    const float shown = (*plate)->Object().Get<GraphicGroup>()->alpha;
    for (const ClearOfHud::Disc& disc : ClearOfHud::OnScreenControls()) {
        const Vec2 nearest(std::clamp(disc.center.x, area.x, area.Max().x),
                           std::clamp(disc.center.y, area.y, area.Max().y));
        if (Distance(nearest, disc.center) < disc.radius)
            EXPECT_EQ(shown, 0) << "the plate shows under an on-screen button";
    }
}

// A shopper's stand shows its card of words below the shopper, over the bar of arcana where it cannot move out from
// under it, as on a 5:4 screen: the parts of the bar that it lies over go out whole while it shows, where the slots'
// keys and the gear and map entries' words peeked out around it, and come back once the shopper has gone; a part that
// it does not reach stays.
TEST_F(StoreViewTest, ThePartsOfTheBarUnderAStandsCardMakeWayForIt) {
    Screen::SetSize(960, 768);
    const Ref<Player> player = SpawnPlayer({0, 0});
    InputFeed::TapKey(KeyCode::Q);  // The keyboard shows the bar of arcana slots.
    const Ref<StoreItem> stand = Instantiate<StoreItem>("Items/ItemStoreItem", {.position = Vec2(0, 1.5f)});
    const Ref<CameraController> camera = CameraController::Instance();
    camera->overrideCameraUpdate = true;
    // The card at the foot of the screen, over the gear and map entries and the right-hand slots.
    camera->SetPosition(player->Position() + Vec2(-1, 2.5f));
    RunSeconds(1);
    const std::optional<Rect> card = stand->InfoBoxArea();
    ASSERT_TRUE(card) << "no card at the stand";
    const Rect drawn = OnScreen(*card);
    int under = 0;
    for (const Ref<MakesWay>& part :
         {GameUI::P1Hud->cooldownUI->Get<MakesWay>(), GameUI::P1Hud->stockSkill->Get<MakesWay>()}) {
        const std::optional<Rect> place = part->Place();
        ASSERT_TRUE(place);
        const bool meets = place->Overlaps(drawn);
        under += meets;
        EXPECT_EQ(part->Shown(), meets ? 0 : 1) << part->Object().Name();
    }
    ASSERT_GT(under, 0) << "the card lies over no part of the bar";
    player->SetPosition({0, -6});
    RunSeconds(1);
    for (const Ref<MakesWay>& part :
         {GameUI::P1Hud->cooldownUI->Get<MakesWay>(), GameUI::P1Hud->stockSkill->Get<MakesWay>()})
        EXPECT_EQ(part->Shown(), 1) << part->Object().Name() << " once the shopper has gone";
    camera->overrideCameraUpdate = false;
}

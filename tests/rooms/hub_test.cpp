#include "rooms/hub/hub_event_handler.h"

#include "game/camera/camera_controller.h"
#include "level/room/room.h"

#include "allies/npc/home/player_room_npcs.h"
#include "core/game_numbers.h"
#include "core/language.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/level_route.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "player/player.h"
#include "relics/stores/arcana_stand.h"
#include "relics/stores/price_marker.h"
#include "relics/stores/relic_stand.h"
#include "relics/stores/store_item.h"
#include "relics/wallet.h"
#include "rooms/scene_pieces.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/city_npc_names.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/store_view.h"

using HubTest = GameTest;

namespace {

void SetBossKills(int kills, bool gameCleared) {
    auto& defeated = GameDataManager::gameData.gameStats.enemiesDefeatedDictionary;
    defeated.clear();
    // The same boss twice counts twice.
    if (kills > 0) defeated["FireBoss"] = kills - kills / 2;
    if (kills > 1) defeated["IceBoss"] = kills / 2;
    if (gameCleared) defeated["FinalBoss"] = 1;
}

bool Shown(std::string_view path) { return Scenes::Find(path) && Scenes::Find(path)->IsActiveSelf(); }

// The areas may be hidden, so they are looked for under their court.
Ref<SceneObject> HubObject(std::string_view name) { return Scenes::Find("GateCourt")->Find(name); }

}  // namespace

TEST_F(HubTest, ProgressOpensTheBossRushAndPutsTheCursedMerchantInTheJewelersPlace) {
    struct Case {
        int kills;
        bool cleared, bossRushOpen;
    };
    Boot();
    for (const Case c : {Case{2, false, false}, Case{3, false, true}, Case{0, true, true}}) {
        SetBossKills(c.kills, c.cleared);
        EnterScene("Hub");
        EXPECT_EQ(HubObject("BossRushArea")->IsActiveSelf(), c.bossRushOpen) << c.kills;
        EXPECT_EQ(HubObject("BossRushCrates")->IsActiveSelf(), !c.bossRushOpen) << c.kills;
        EXPECT_EQ(HubObject("CursedMerchantArea")->IsActiveSelf(), c.cleared) << c.kills;
        EXPECT_EQ(HubObject("JewelerArea")->IsActiveSelf(), !c.cleared) << c.kills;
    }
}

TEST_F(HubTest, TheKnightsWelcomeOnceWhenAskedAndReleaseThePlayers) {
    EnterScene("Hub");
    EXPECT_FALSE(Shown("HubEventHandler")) << "not after an ordinary arrival";

    // The museum asks for the welcome when the tutorial has not been cleared.
    HubEventHandler::playCutSceneOverride = true;
    EnterScene("Hub");
    const Ref<Player> player = Roster::ActivePlayer(0) ? Ref(Roster::ActivePlayer(0)) : SpawnPlayer();
    ASSERT_TRUE(Shown("HubEventHandler"));
    const Ref<HubEventHandler> handler = Scenes::Find("HubEventHandler")->Get<HubEventHandler>();
    const std::vector<Ref<BoxCollider>> boxes = handler->Object().GetAll<BoxCollider>();

    player->SetPosition({0, 3});
    ASSERT_TRUE(RunUntil([&] { return player->IsInState("Paused"); }, 2));
    EXPECT_FALSE(boxes.front()->Enabled());
    EXPECT_TRUE(boxes.back()->Enabled());
    EXPECT_TRUE(RunUntil([] { return DialogManager::IsActive(); }, 1));
    // Cancel closes the welcome.
    for (int press = 0; press < 20 && player->IsInState("Paused"); ++press) {
        InputFeed::VirtualPad().SetButton(ControlType::Action2, true);
        RunFrames(1);
        InputFeed::VirtualPad().SetButton(ControlType::Action2, false);
        RunFrames(10);
    }
    EXPECT_TRUE(RunUntil([&] { return !player->IsInState("Paused"); }, 2)) << "the players were left paused";
    EXPECT_FALSE(Shown("HubEventHandler"));
}

TEST_F(HubTest, LeavingForARunFreesTheHubsCursedPurchaseButGoingHomeKeepsIt) {
    Boot();
    SetBossKills(0, true);
    for (const auto& [destination, kept] : {std::pair{"PlayerRoom", true}, std::pair{"Fire", false}}) {
        EnterScene("Hub");
        HubEventHandler::cursePurchased = true;
        LevelRoute::levelLoadEventHandlers(destination, "Hub");
        EXPECT_EQ(HubEventHandler::cursePurchased, kept) << destination;
    }
}

TEST_F(HubTest, UnlockingAnArcanaAtTheHubBringsTheSpellBookToLive) {
    EnterScene("Hub");
    const Ref<Player> player = Roster::ActivePlayer(0) ? Ref(Roster::ActivePlayer(0)) : SpawnPlayer();
    Player::platWallet->balance = 999;
    for (const Ref<NPCSpawner>& spawner : Scenes::FindComponents<NPCSpawner>()) spawner->Object().Destroy();
    RunFrames(1);
    player->SetPosition({17, 10});
    RunSeconds(1);
    ASSERT_FALSE(Scenes::FindComponent<SpellBookNpc>());
    Ref<SkillStoreItem> stand;
    for (const Ref<SkillStoreItem>& candidate : Scenes::FindComponents<SkillStoreItem>())
        if (candidate->usePlatinumCost && !candidate->signatureOnly && !candidate->SkillID().empty()) stand = candidate;
    ASSERT_TRUE(stand) << "no arcana on offer in the hub";
    ASSERT_TRUE(stand->Buy(player));
    EXPECT_TRUE(RunUntil([] { return static_cast<bool>(Scenes::FindComponent<SpellBookNpc>()); }, 2));
}

// Without buying anything: walking up to a store brings its character out, and only once a visit.
TEST_F(HubTest, TheSpellBookMimicAndWardrobeComeOutToAPlayerWhoWalksUpToTheirStores) {
    EnterScene("Hub");
    const Ref<Player> player = Roster::ActivePlayer(0) ? Ref(Roster::ActivePlayer(0)) : SpawnPlayer();
    RunSeconds(0.5f);
    struct Case {
        Vec2 store;
        const char* kind;
        size_t (*count)();
    };
    const Case cases[] = {
        {{17, 10}, "spell book", [] { return Scenes::FindComponents<SpellBookNpc>().size(); }},
        {{-17, 10}, "mimic", [] { return Scenes::FindComponents<MimicNpc>().size(); }},
        {{19, 26}, "wardrobe", [] { return Scenes::FindComponents<WardrobeNpc>().size(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.count(), 0u);
        player->SetPosition(c.store);
        RunSeconds(0.3f);
        EXPECT_EQ(c.count(), 1u);
        player->SetPosition({0, 6});
        RunSeconds(0.2f);
        player->SetPosition(c.store);
        RunSeconds(0.3f);
        EXPECT_EQ(c.count(), 1u) << "once a visit";
    }
}

TEST_F(HubTest, CharactersWearTheirNamePlateUntilTheirPromptComesUp) {
    EnterScene("Hub");
    TextManager::SetLanguage(Language::English);
    const Ref<Player> player = Roster::ActivePlayer(0) ? Ref(Roster::ActivePlayer(0)) : SpawnPlayer();
    RunFrames(2);
    const Ref<SceneObject> merchant = Scenes::Find("MiddleCourt/ArcanaMerchant");
    const std::vector<Ref<CityNpcNames>> sets = Scenes::FindComponents<CityNpcNames>(Inactive::Include);
    ASSERT_TRUE(merchant);
    ASSERT_EQ(sets.size(), 1u);
    const Ref<SceneObject> plate = sets[0]->Object().Find("SpellMerchant");
    ASSERT_TRUE(plate && plate->IsActiveSelf());
    EXPECT_EQ(plate->Find("Label")->Get<Text>()->GetText(), "Arcana Merchant") << "the plate speaks the language";
    EXPECT_GT(plate->Position().y, merchant->Position().y + 2);
    EXPECT_FALSE(sets[0]->Object().Find("CardShuffler")->IsActiveSelf()) << "the shuffler stands in no hub";

    player->SetPosition(merchant->Position() + Vec2(0, -1.5f));
    RunFrames(10);
    EXPECT_FALSE(plate->IsActiveSelf()) << "the prompt takes the plate's place";
}

// A plate is as wide as the name on it, so that the plaque's ends frame a long one, as the Russian trial guide's.
TEST_F(HubTest, ANamePlateFramesItsNameInEveryLanguage) {
    EnterScene("Hub");
    if (!Roster::ActivePlayer(0)) SpawnPlayer();
    const std::vector<Ref<CityNpcNames>> sets = Scenes::FindComponents<CityNpcNames>(Inactive::Include);
    ASSERT_EQ(sets.size(), 1u);
    for (const Language language : GameNumbers::availableLangList) {
        TextManager::SetLanguage(language);
        RunFrames(2);
        int shown = 0;
        for (const Ref<NpcName>& plate : sets[0]->Object().GetAllInChildren<NpcName>()) {
            const Ref<Text> name = plate->Object().Find("Label")->Get<Text>();
            ++shown;
            EXPECT_LE(name->PreferredWidth(), Layout::Of(name->Object()).Area().width + 0.01f)
                << EnumName(language) << ": " << name->GetText();
        }
        EXPECT_GT(shown, 0);
    }
}

// The spell book and the mimic come out at the foot of the first arcana stand and of the last relic stand. Their name
// plates used to hang over that stand's pedestal and price; each now reads clear of every stand's wares, in the widest
// language too, and still by its wearer.
TEST_F(HubTest, TheNamePlatesAtTheStandsLieClearOfTheirWares) {
    EnterScene("Hub");
    TextManager::SetLanguage(Language::Russian);
    const Ref<Player> player = Roster::ActivePlayer(0) ? Ref(Roster::ActivePlayer(0)) : SpawnPlayer();
    const std::vector<Ref<CityNpcNames>> sets = Scenes::FindComponents<CityNpcNames>(Inactive::Include);
    ASSERT_EQ(sets.size(), 1u);
    struct Case {
        CityNames plate;
        void (*bringIn)();
        Vec2 shopper;
    };
    for (const Case& c : {Case{CityNames::SpellBook, &SkillStoreItem::SpawnSpellBookNpc, {18, 9.5f}},
                          Case{CityNames::Mimic, &ItemStoreItem::SpawnMimicNpc, {-18, 9.5f}}}) {
        player->SetPosition(c.shopper);  // The stands show their wares once a player comes near.
        c.bringIn();
        RunSeconds(1);
        const Ref<SceneObject> plate = sets[0]->Object().Find(EnumName(c.plate));
        ASSERT_TRUE(plate && plate->IsActiveSelf()) << EnumName(c.plate);
        const Ref<SceneObject> wearer = plate->Get<NpcName>()->wearer;
        ASSERT_TRUE(wearer);
        const Rect area = Layout::Of(*plate).WorldArea();
        EXPECT_NEAR(area.Center().x, wearer->Position().x, 0.01f) << EnumName(c.plate);
        EXPECT_LT(std::abs(area.Center().y - wearer->Position().y), 1.5f) << EnumName(c.plate) << " strays from it";
        int stands = 0;
        for (const StoreItem* stand : StoreItem::AllLive()) {
            const auto wares = StoreView::ShownArea(*stand);
            if (!wares || Distance(stand->Position(), wearer->Position()) > 10) continue;
            ++stands;
            EXPECT_FALSE(wares->Overlaps(area)) << EnumName(c.plate) << " over the stand at " << stand->Position().x;
        }
        EXPECT_EQ(stands, 4) << EnumName(c.plate);
    }
}

// A plate that the view brings under the interface of play, as the money at the top of the screen, or off the screen
// fades out there, rather than show its name through the figures or cut in half; one clear of them shows whole.
TEST_F(HubTest, ANamePlateFadesUnderTheInterface) {
    EnterScene("Hub");
    if (!Roster::ActivePlayer(0)) SpawnPlayer();
    RunSeconds(1);  // The hint at the foot has slid in.
    const std::vector<Ref<CityNpcNames>> sets = Scenes::FindComponents<CityNpcNames>(Inactive::Include);
    ASSERT_EQ(sets.size(), 1u);
    const Ref<NpcName> plate = sets[0]->Object().Find("SpellMerchant")->Get<NpcName>();
    ASSERT_TRUE(plate && plate->IsActiveAndEnabled());
    const Camera& camera = *Camera::Main();
    // Where the plate stands as the frame ends.
    const auto shownAt = [&](Vec2 pixel) {
        plate->SetPos(camera.ScreenToWorld(pixel));
        sets[0]->LateUpdate();
        return plate->Object().Get<GraphicGroup>()->alpha;
    };
    const std::vector<Rect> interface = ClearOfHud::EdgeBoxes();
    ASSERT_GE(interface.size(), 3u) << "the bar, the panel and the money at least";
    for (const Rect& part : interface)
        EXPECT_EQ(shownAt(part.Center()), 0) << "under the part at " << part.x << ", " << part.y;
    EXPECT_EQ(shownAt(Screen::Size() / 2), 1) << "in the middle of the screen";
    // Half off the screen, as the arcana merchant's over the top of a small screen while the view frames his stands.
    const Vec2 screen = Screen::Size();
    for (const Vec2 edge : {Vec2(screen.x / 2, 0), Vec2(0, screen.y / 2), Vec2(screen.x, screen.y / 2)})
        EXPECT_EQ(shownAt(edge), 0) << "half off the screen at " << edge.x << ", " << edge.y;
}

// In a winner's hub, with the cursed merchant's stands out, every stand and the price below it stand on the floor,
// clear of the walls that bound the courts.
TEST_F(HubTest, EveryStandAndItsPriceStandOnTheFloor) {
    Boot();
    SetBossKills(3, true);
    EnterScene("Hub");
    RunFrames(2);
    const Ref<Room> room = Scenes::Find("Room")->Get<Room>();
    ASSERT_TRUE(room && room->tileGrid);
    const auto onFloor = [&](Vec2 at) {
        const Tile* tile = room->tileGrid->Find(CellAt(at - room->Position()));
        return tile && tile->IsFloor();
    };
    int stands = 0;
    for (const Ref<StoreItem>& stand : Scenes::FindComponents<StoreItem>()) {
        ++stands;
        EXPECT_TRUE(onFloor(stand->Position())) << stand->Object().Path();
        ASSERT_TRUE(stand->priceMarker) << stand->Object().Path();
        EXPECT_TRUE(onFloor(stand->priceMarker->Position())) << stand->Object().Path() << "'s price";
    }
    EXPECT_GE(stands, 11) << "the relic and arcana stands, and the cursed merchant's three";
}

// The plaza lies in the open air: wherever the view reaches past its walls it shows the hedge, never the dark.
TEST_F(HubTest, HedgesCoverAllTheGroundBeyondThePlazaWalls) {
    EnterScene("Hub");
    const Ref<Room> room = Scenes::Find("Room")->Get<Room>();
    ASSERT_TRUE(room && room->tileGrid);
    const TileGrid& grid = *room->tileGrid;
    int bare = 0;
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            const Tile* tile = grid.Find(row, col);
            if (!tile || (tile->overlay == Tile::OverlayType::None && !tile->IsVisibleTerrain())) ++bare;
        }
    }
    EXPECT_EQ(bare, 0);
    // The map reaches far enough that the widest view from the plaza's corners stays on it.
    const float halfWidth = CameraController::normalCameraSize * 21 / 9;
    EXPECT_LE(room->Position().x + 0.5f, -24 - halfWidth);
}

#include "rooms/home/epilogue.h"

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/text.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/run_counters.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/room/room.h"
#include "player/player.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/icon_manager.h"

namespace {

TEST(EpilogueClock, ShowsHoursMinutesAndSecondsAsTwoDigitsAndHoursUpToNinetyNine) {
    struct Case {
        float seconds;
        std::string hours, minutes, seconds_;
    };
    const Case cases[] = {{0, "00", "00", "00"},
                          {2 * 3600 + 5 * 60 + 9, "02", "05", "09"},
                          {123 * 3600 + 59, "99", "00", "59"},
                          {-5, "00", "00", "00"}};
    for (const Case& c : cases) {
        const Epilogue::ClockFace face = Epilogue::ClockOf(c.seconds);
        EXPECT_EQ(face.hours, c.hours) << c.seconds;
        EXPECT_EQ(face.minutes, c.minutes) << c.seconds;
        EXPECT_EQ(face.seconds, c.seconds_) << c.seconds;
    }
}

class EpilogueTest : public GameTest {
protected:
    // A single player's win with three arcana and no reserve, `relics` relics and no special character met.
    void EnterWith(int relics) {
        player = SpawnPlayer();
        PlayerRunData& winner = RunData::playerRecords[0];
        winner.playerID = 0;
        winner.startItem = "PlayerStart";
        winner.endSpellList = {"WindSlashBasic", "Dash", "ShootFireball"};
        winner.endSpellStock.clear();
        winner.endRelicList.assign(static_cast<size_t>(relics), "PlayerStart");
        Roster::coopOn = false;
        RunCounters::lastTotalTime = 2 * 3600 + 5 * 60 + 9;
        EnterScene("Epilogue");
        RunFrames(2);
    }

    Ref<Player> player;

    static bool Shown(std::string_view path) {
        const Ref<SceneObject> object = Scenes::Find(path);
        return object && object->IsActive();
    }
};

// Twelve places at most on the podium, the rest hidden; a case for each arcana held, covered glass for the others; no
// partner's exhibit alone; every painting covered when nobody was met; the clock shows the run's time.
TEST_F(EpilogueTest, FillsItsExhibitsFromTheRunJustWon) {
    EnterWith(14);
    for (int i = 0; i < Epilogue::relicRoomCount; ++i)
        EXPECT_TRUE(Shown(Format("Museum/RelicRoom/Podium/Relic{}", i))) << i;

    const Ref<SceneObject> cases = Scenes::Find("Museum/SpellRoom");
    ASSERT_TRUE(cases);
    const std::vector<Ref<SceneObject>> showCases = cases->Children();
    ASSERT_GE(showCases.size(), 6u);
    for (size_t i = 0; i < showCases.size(); ++i) {
        const bool held = i < 3;
        EXPECT_EQ(showCases[i]->Find("Display")->IsActive(), held) << i;
        const Sprite* glass = showCases[i]->Find("Glass")->Get<SpriteRenderer>()->sprite;
        EXPECT_EQ(glass == Sprite::Find("Stage/CaseCovered"), !held) << i;
    }
    EXPECT_EQ(showCases[2]->Find("Display/Icon")->Get<SpriteRenderer>()->sprite,
              IconManager::GetSkillIcon("ShootFireball"));

    EXPECT_FALSE(Shown("Museum/PartnerExhibit"));
    EXPECT_TRUE(Shown("Museum/Statues"));
    for (const Ref<SceneObject>& painting : Scenes::Find("Museum/Gallery")->Children())
        EXPECT_EQ(painting->Get<SpriteRenderer>()->sprite, Sprite::Find("Environment/Paintings/Covered"))
            << painting->Name();

    const Ref<SceneObject> time = Scenes::Find("Museum/PlayerData/DigitalClock/Time");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->Find<Text>("Hours")->GetText(), "02");
    EXPECT_EQ(time->Find<Text>("Minutes")->GetText(), "05");
    EXPECT_EQ(time->Find<Text>("Seconds")->GetText(), "09");
}

TEST_F(EpilogueTest, APodiumOfFewerRelicsHidesItsEmptyPlaces) {
    RunData::reqSkillStoreFound = true;
    EnterWith(2);
    for (int i = 0; i < Epilogue::relicRoomCount; ++i)
        EXPECT_EQ(Shown(Format("Museum/RelicRoom/Podium/Relic{}", i)), i < 2) << i;
    const std::vector<Ref<SceneObject>> paintings = Scenes::Find("Museum/Gallery")->Children();
    EXPECT_EQ(paintings.front()->Get<SpriteRenderer>()->sprite, IconManager::GetPainting("SkillMerchantPainting"));
    EXPECT_EQ(paintings.at(1)->Get<SpriteRenderer>()->sprite, Sprite::Find("Environment/Paintings/Covered"));
    RunData::reqSkillStoreFound = false;
}

// A player walks up to each exhibit, the partner's too: none may stand in the walls, where it would be cut off or
// hidden. The paintings hang on the north wall and are left out.
TEST_F(EpilogueTest, EveryExhibitStandsWholeOnTheMuseumsFloor) {
    EnterWith(Epilogue::relicRoomCount);
    const Ref<Room> room = Scenes::Find("Room")->Get<Room>();
    ASSERT_TRUE(room && room->tileGrid);
    const Vec2 origin = room->GetWorldOrigin(*room->tileGrid);
    const auto onFloor = [&](Vec2 point) {
        const Tile* tile = room->tileGrid->Find(CellAt(point - origin));
        return tile && tile->IsFloor();
    };
    const Ref<SceneObject> museum = Scenes::Find("Museum");
    const Ref<SceneObject> gallery = Scenes::Find("Museum/Gallery");
    int checked = 0;
    for (const Ref<SpriteRenderer>& sprite : museum->GetAllInChildren<SpriteRenderer>(Inactive::Include)) {
        if (!sprite->sprite || sprite->Object().IsUnder(*gallery)) continue;
        const Rect bounds = sprite->Bounds();
        ++checked;
        EXPECT_TRUE(onFloor(bounds.Min()) && onFloor({bounds.Max().x, bounds.Min().y}))
            << sprite->Object().Path() << " from " << bounds.Min().x << " to " << bounds.Max().x;
    }
    EXPECT_GT(checked, 0);
}

// The usher's talk is forced on the first player, and a talk that starts beyond the usher's reach ends at once. On two
// devices the players wake apart, on either side of the middle: there too the first must hear it, or the host's players
// would be up and about while the guest's lay listening.
TEST_F(EpilogueTest, TheUsherSpeaksToTheFirstPlayerOnEitherSideOfTheMiddle) {
    for (const char* place : {"PlayerSpawnArea/p1", "PlayerSpawnArea/p2"}) {
        SCOPED_TRACE(place);
        EnterScene("Epilogue");
        const Vec2 wakesAt = Scenes::Find(place)->Position();
        player ? player->SetPosition(wakesAt) : void(player = SpawnPlayer(wakesAt));
        RunSeconds(1.5f);
        EXPECT_TRUE(DialogManager::IsActive());
        EXPECT_EQ(DialogManager::currentDialogID, "MuseumWorkerEpilogue-Landing0");
    }
}

}  // namespace

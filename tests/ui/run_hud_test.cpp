/*
 * Tests what is drawn over a run: marks on newly unlocked arcana, the relic windows, notices and
 * prompts above the player, and the unlock banners. Item notices belong to a player and banners to
 * the shared notifier in GameScreens, but both wait in a queue and leave it when their turn to be
 * shown comes. Tests therefore read a queue before running frames to see what was added, and after
 * a set time to see what is showing. Those waits are tied to how long each display lasts, so a
 * change of its timing means going through them too.
 */
#include <optional>
#include <string>
#include <vector>

#include "core/element_type.h"
#include "core/language.h"
#include "core/util/shared.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/flow/party.h"
#include "game/game_screens.h"
#include "game/text/text_manager.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "player/skills/skill_equip_type.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/hud/item_notice.h"
#include "ui/hud/item_status_bar.h"
#include "ui/hud/new_spell_handler.h"
#include "ui/hud/overhead_prompt.h"
#include "ui/hud/player_status_bar.h"
#include "ui/hud/stage_title.h"
#include "ui/hud/unlock_notifier.h"
#include "ui/menus/level_summary.h"

namespace {

using enum SkillEquipType;
using enum ElementType;

// Only one player is spawned here. Tests about two players spawn the second themselves or let one
// join with another pad.
class RunHud : public GameTest {
protected:
    void SetUp() override { player = SpawnPlayer(); }

    // The sounds of that id that are playing now.
    static int Playing(std::string_view id) {
        int count = 0;
        // Sources on inactive objects are searched as well. Each match adds one to the count, and
        // the clip is tested before its name is read because a source may have none.
        for (const Ref<AudioSource>& source : Scenes::FindComponents<AudioSource>(Inactive::Include)) {
            count += source->IsPlaying() && source->Clip() && source->Clip()->Name() == id;
        }
        return count;
    }
    std::vector<std::string> SlotIcons(int playerID) const {
        std::vector<std::string> shown;
        for (const auto& slot : PlayerStatusBar::ItemWindowOf(playerID)->itemWindow.itemObjs) {
            // A hidden slot, or one without a sprite, gives an empty string and is not skipped, so
            // places in the result match places in the window.
            shown.emplace_back(slot.obj->IsActiveSelf() && slot.iconImage->sprite ? slot.iconImage->sprite->Name()
                                                                                  : "");
        }
        return shown;
    }

    Ref<Player> player;
};

TEST_F(RunHud, AnArcanaIsMarkedNewUntilItIsPlacedInEachRoleItWasUnlockedFor) {
    NewSpellHandler marks;
    // The two flags name the roles being unlocked, base and signature. One call with both set
    // marks two roles, yet the element counts the arcana once: Fire is 1, not 2.
    marks.Add("ShootFireArc", Fire, true, true, Signature, *player);
    EXPECT_EQ(marks.GetUnlockCount(Fire), 1);
    EXPECT_EQ(marks.GetUnlockCount(Optional), 1);
    EXPECT_EQ(marks.GetUnlockCount(Signature), 1);
    EXPECT_EQ(marks.GetUnlockCount(Signature, Fire), 1);
    EXPECT_EQ(marks.GetUnlockCount(Signature, Air), 0);

    // The flag says which role the arcana was placed in: true clears the signature mark, false the
    // other. The record as a whole goes only when both are cleared.
    marks.Remove("ShootFireArc", true);
    EXPECT_EQ(marks.GetUnlockCount(Signature), 0);
    EXPECT_TRUE(marks.HasRecord("ShootFireArc", Optional));
    EXPECT_FALSE(marks.HasRecord("ShootFireArc", Signature));
    marks.Remove("ShootFireArc", false);
    EXPECT_FALSE(marks.HasRecord("ShootFireArc"));
    EXPECT_EQ(marks.GetUnlockCount(Fire) + marks.GetUnlockCount(Optional), 0);

    // A basic arcana counts as basic whatever it is called with, and a signature-only mark outlasts a plain placing.
    marks.Add("WindSlashBasic", Air, true, false, Optional, *player);
    marks.Add("ShootFireArc", Fire, false, true, Signature, *player);
    EXPECT_EQ(marks.GetUnlockCount(Basic), 1);
    EXPECT_EQ(marks.GetUnlockCount(Optional), 0);
    marks.Remove("ShootFireArc", false);
    EXPECT_TRUE(marks.HasRecord("ShootFireArc", Signature));
    marks.Reset();
    EXPECT_EQ(marks.GetUnlockCount(Basic) + marks.GetUnlockCount(Fire) + marks.GetUnlockCount(Signature), 0);
    EXPECT_FALSE(marks.HasRecord("WindSlashBasic"));
}

// Unlocking the base first and the signature later must leave marks that placing can clear.
TEST_F(RunHud, ASecondUnlockOfAMarkedArcanaAddsOnlyItsNewRole) {
    NewSpellHandler marks;
    // The three calls overlap on purpose: the first marks the base, the second adds only the
    // signature, and the third adds nothing. If a repeat raised a count, the two removals below
    // would take the records away and leave the counts above zero.
    marks.Add("ShootFireArc", Fire, true, false, Optional, *player);
    marks.Add("ShootFireArc", Fire, true, true, Signature, *player);
    marks.Add("ShootFireArc", Fire, false, true, Signature, *player);
    EXPECT_EQ(marks.GetUnlockCount(Fire), 1);
    EXPECT_EQ(marks.GetUnlockCount(Optional), 1);
    EXPECT_EQ(marks.GetUnlockCount(Signature), 1);
    marks.Remove("ShootFireArc", true);
    marks.Remove("ShootFireArc", false);
    EXPECT_FALSE(marks.HasRecord("ShootFireArc"));
    EXPECT_EQ(marks.GetUnlockCount(Fire) + marks.GetUnlockCount(Optional) + marks.GetUnlockCount(Signature), 0);
}

TEST_F(RunHud, UnlockingMarksTheArcanaAndAnnouncesItAndPlacingItClearsTheMark) {
    const Ref<Player::SkillState> arc = player->GetSkill("ShootFireArc");
    // Both flags are cleared first, so that the call below unlocks something whatever state the
    // player was spawned with.
    arc->isUnlocked = arc->signatureUnlocked = false;
    player->HandleSkillUnlock("ShootFireArc", false);
    EXPECT_TRUE(Player::NewSpellManager().HasRecord("ShootFireArc", Optional));
    // No frames have been run since the unlock, so the notice is still waiting at the back of the
    // queue.
    EXPECT_EQ(GameScreens::unlockNotifier->noticeQueue.back().noticeType, UnlockNotifier::NoticeType::Spell);
    player->AssignSkillSlot(4, "ShootFireArc");
    EXPECT_FALSE(Player::NewSpellManager().HasRecord("ShootFireArc"));
}

TEST_F(RunHud, TheRelicWindowKeepsItsOrderAndFillsTheSecondPlayersFromTheRight) {
    SpawnPlayer({2, 0});
    using enum ItemState;
    // The first three relics take places 0, 1 and 2. Removing DamageUp frees place 0, and
    // BurnChanceUp takes it, while the other two stay where they were. Removing a relic that was
    // never there must change nothing.
    ItemStatusBar::UpdateItem(0, "DamageUp", Disabled);
    ItemStatusBar::UpdateItem(0, "ArmorUp", Ready);
    ItemStatusBar::UpdateItem(0, "CritChanceUp", Active);
    ItemStatusBar::RemoveItem(0, "DamageUp");
    ItemStatusBar::UpdateItem(0, "BurnChanceUp", Disabled);
    ItemStatusBar::RemoveItem(0, "NeverThere");
    std::vector<std::string> shown = SlotIcons(0);
    EXPECT_EQ(std::vector(shown.begin(), shown.begin() + 4),
              (std::vector<std::string>{"BurnChanceUp", "ArmorUp", "CritChanceUp", ""}));
    const auto& window = PlayerStatusBar::ItemWindowOf(0)->itemWindow;
    EXPECT_EQ(window.itemObjs[2].iconBG->color, ItemStatusBar::activeBGColor);
    EXPECT_EQ(window.itemObjs[1].iconImage->color, ItemStatusBar::readyColor);

    // Thirteen relics are all counted. The first object in the second player's window is Icon11,
    // so its row runs the other way, while the dictionary still numbers by order of arrival and
    // gives Relic11 index 11.
    for (int i = 0; i < 13; ++i) ItemStatusBar::UpdateItem(1, Format("Relic{}", i), Disabled);
    const auto& secondWindow = PlayerStatusBar::ItemWindowOf(1)->itemWindow;
    EXPECT_EQ(secondWindow.ItemsCount(), 13);
    EXPECT_EQ(secondWindow.itemObjs[0].obj->Name(), "Icon11");
    EXPECT_EQ(secondWindow.itemsDict.at("Relic11").index, 11);
    EXPECT_TRUE(std::ranges::all_of(secondWindow.itemObjs, [](const auto& slot) { return slot.obj->IsActiveSelf(); }));
}

TEST_F(RunHud, ARelicThatTurnsReadyChimesOnce) {
    ItemStatusBar::UpdateItem(0, "ArmorUp", ItemState::Ready);
    // The state is the same as before, so this update must be silent. A chime at every update
    // would make the count 2.
    ItemStatusBar::UpdateItem(0, "ArmorUp", ItemState::Ready);
    EXPECT_EQ(Playing("ItemReady"), 1);
    ItemStatusBar::UpdateItem(0, "DamageUp", ItemState::Disabled);
    // DamageUp is first seen as disabled, so it has not been turned off, and no sound is due.
    EXPECT_EQ(Playing("ItemDeactivate"), 0);
}

TEST_F(RunHud, ItemNoticesQueueOncePerNameAndFollowEachOther) {
    NewItemNoticeUI& notice = *player->newItemNoticeUI;
    for (int i = 0; i < 2; ++i) player->inventory->AddItem("DamageUp", true, true);
    player->inventory->RemoveItem("DamageUp", true, true);
    EXPECT_EQ(notice.noticeQueue.size(), 1u);  // Added, added, lost: one name waiting.
    // A few frames are enough for the waiting notice to leave the queue and be drawn.
    RunFrames(6);
    EXPECT_TRUE(notice.noticeQueue.empty());
    EXPECT_TRUE(notice.Find<Text>("NameContainer/Name")->GetText() != "");
    // This notice has no icon, which is why the Icon object is expected to be hidden once its turn
    // comes.
    notice.Display("Lost one", nullptr, nullptr, true, false, false, false);
    RunFrames(2);
    EXPECT_EQ(notice.noticeQueue.size(), 1u);  // The first is still showing.
    RunSeconds(2);
    EXPECT_TRUE(notice.noticeQueue.empty());
    EXPECT_FALSE(notice.Find("Icon")->IsActiveSelf());
    // With nothing left to show, the whole canvas is switched off and not merely left empty.
    RunSeconds(3);
    EXPECT_FALSE(notice.Get<Canvas>()->Enabled());
}

// The card for an arcana just gained rises over the player's head, where the prompt of whom the player stands before
// hangs: a prompt under it waits behind it rather than peek out around it, and pops up once it has gone; one beside it
// stays.
TEST_F(RunHud, APromptUnderACardWaitsForItToGo) {
    OverheadPrompt& prompt = *player->overheadPrompt;
    const GraphicGroup& drawn = *prompt.Find("Canvas")->Get<GraphicGroup>();
    // The two cases share one height and differ only sideways. At 0 the prompt lies under the card
    // and must fade out, and at 4 it is clear of the card and must stay at full alpha.
    for (const auto& [beside, waits] : {std::pair{0.0f, true}, {4.0f, false}}) {
        SCOPED_TRACE(Format("{} units beside", beside));
        prompt.Initialize(&player->Object(), player->inputDevice, 3.5f, beside);
        prompt.DisplayPrompt("Interact");
        RunFrames(2);
        EXPECT_EQ(drawn.alpha, 1);
        player->newItemNoticeUI->Display("Tailwind", nullptr, nullptr, true, false, false, true);
        RunFrames(12);
        EXPECT_EQ(drawn.alpha, waits ? 0 : 1) << "as the card shows";
        // Long enough for the card to go and for a waiting prompt to come back. The prompt is then
        // hidden so that the next case starts afresh.
        RunSeconds(2.5f);
        EXPECT_EQ(drawn.alpha, 1) << "once the card has gone";
        prompt.HidePrompt();
    }
}

// A notice's name is drawn at the language's scale of the template's size, however many notices came before it and
// whichever language they were shown in.
TEST_F(RunHud, ItemNoticesKeepTheirNamesSizeFromNoticeToNotice) {
    NewItemNoticeUI& notice = *player->newItemNoticeUI;
    const SceneObject& name = notice.Find<Text>("NameContainer/Name")->Object();
    // Divides out the multiplier in force before any notice is shown, leaving the template's own
    // scale. For example, a template of 0.5 in a language with a multiplier of 0.8 must give 0.4
    // each time; scaling the previous result again would give 0.32 at the second notice.
    const float templateScale = name.LocalScale().x / TextManager::CurrentFontSizeMultiplier();
    // Spanish comes twice in a row, and two notices are shown in each round, so both a repeated
    // language and a changed one are covered.
    for (const Language language : {Language::Spanish, Language::Spanish, Language::Japanese, Language::English}) {
        TextManager::SetLanguage(language);
        for (const char* relic : {"DamageUp", "HealthUp"}) {
            notice.Display(relic, nullptr, nullptr, false, false, false, true);
            RunSeconds(2);
            EXPECT_FLOAT_EQ(name.LocalScale().x, templateScale * TextManager::CurrentFontSizeMultiplier())
                << EnumName(language) << " " << relic;
        }
    }
}

TEST_F(RunHud, UnlockBannersPlayOneAfterAnotherAndASceneChangeDropsThem) {
    UnlockNotifier& banner = *GameScreens::unlockNotifier;
    banner.Notify("ShootFireArc", UnlockNotifier::NoticeType::Spell);
    banner.Notify("DamageUp", UnlockNotifier::NoticeType::Relic);
    banner.Notify("CompleteTutorial", UnlockNotifier::NoticeType::Achievement);
    // Three notices were given but one intro sounds, since the other two are still waiting for
    // their turn.
    EXPECT_EQ(Playing("UnlockNotifierIntro"), 1);
    RunFrames(2);
    EXPECT_TRUE(banner.NoticeIsActive());
    EXPECT_EQ(banner.noticeQueue.size(), 2u);
    EXPECT_TRUE(banner.Find("UnlockObject/Arcana")->IsActiveSelf());
    // By now the first banner has finished and the relic's has taken over, leaving the achievement
    // alone in the queue.
    RunSeconds(2.6f);
    EXPECT_TRUE(banner.Find("UnlockObject/Relic")->IsActiveSelf());
    EXPECT_EQ(banner.noticeQueue.size(), 1u);

    EnterScene("DevHub");
    EXPECT_FALSE(banner.NoticeIsActive());
    EXPECT_TRUE(banner.noticeQueue.empty());
}

// The floor's summary stops the game: a banner that shows as it opens, or after, plays out all the same, and hangs
// below the summary's title rather than over it.
TEST_F(RunHud, UnlockBannersOverTheFloorSummaryPlayOutBelowItsTitle) {
    UnlockNotifier& banner = *GameScreens::unlockNotifier;
    const auto overTheTitle = [&] {
        const Rect title = Layout::Of(*GameScreens::levelSummary->Find("Window/Title")).WorldArea();
        // Compares heights only: the banner's upper edge against the title's lower edge, with one
        // unit of tolerance. With the title's lower edge at 300, a banner reaching 301 is clear of
        // it and one reaching 302 is over it.
        return Layout::Of(*banner.Find("UnlockObject")).WorldArea().Max().y > title.Min().y + 1;
    };
    banner.Notify("DamageUp", UnlockNotifier::NoticeType::Relic);
    // Gives the first banner time to come in, so that the summary opens while it is showing. The
    // second is announced with the summary already up and covers the other order.
    RunSeconds(0.6f);
    GameScreens::levelSummary->Activate("Hub");
    banner.Notify("ShootFireArc", UnlockNotifier::NoticeType::Spell);
    RunFrames(2);
    EXPECT_FALSE(overTheTitle()) << "the banner that was in";
    EXPECT_TRUE(RunUntil([&] { return banner.Find("UnlockObject/Arcana")->IsActiveSelf(); }, 3));
    RunSeconds(0.6f);
    EXPECT_FALSE(overTheTitle()) << "the banner that came in over the summary";
    EXPECT_TRUE(RunUntil([&] { return !banner.NoticeIsActive() && banner.noticeQueue.empty(); }, 3));
    // The scale is zero while the banners play out, so their progress cannot depend on scaled
    // time.
    EXPECT_EQ(Time::Scale(), 0) << "the summary is still up";
}

// Two who share the screen have a panel in each top corner: on a wide screen the banner came down over the second
// one's portrait, and now hangs below it, clear of both; but not down over a victory that stands in the middle of the
// screen as it comes in, such as a hall's, where it keeps to the top.
TEST_F(RunHud, AnUnlockBannerHangsClearOfBothPlayersPanelsAndOfAVictory) {
    InputDevice& partnerPad = InputFeed::PlugGamepad("Partner");
    Party::Join(&partnerPad);
    RunFrames(2);
    UnlockNotifier& banner = *GameScreens::unlockNotifier;
    // Waits until the banner has come in, then measures it. Measured earlier, its area could be
    // that of a banner still on its way.
    const auto shown = [&] {
        RunSeconds(0.8f);
        EXPECT_TRUE(banner.NoticeIsActive());
        return Layout::Of(*banner.Find("UnlockObject")).WorldArea();
    };
    banner.Notify("DamageUp", UnlockNotifier::NoticeType::Relic);
    const Rect clear = shown();
    for (const Ref<PlayerStatusBar>& bar : GameScreens::playerStatusBars) {
        ASSERT_TRUE(bar && bar->Object().IsActive());
        EXPECT_FALSE(clear.Overlaps(Layout::Of(*bar->Find("HealthBar")).WorldArea()));
    }
    // The first banner must be gone before the next is announced, or the second measurement could
    // be taken from the wrong one.
    ASSERT_TRUE(RunUntil([&] { return !banner.NoticeIsActive(); }, 5));

    GameScreens::stageTitleUI->AnnounceVictory();
    RunSeconds(0.3f);
    banner.Notify("FireDamageUp", UnlockNotifier::NoticeType::Relic);
    const Rect atTheTop = shown();
    const std::optional<Rect> victory = GameScreens::stageTitleUI->TitleArea();
    // The victory must still be up when the banner is measured. Without its area there would be
    // nothing to compare with.
    ASSERT_TRUE(victory);
    EXPECT_FALSE(atTheTop.Overlaps(*victory));
}

TEST_F(RunHud, AnOutfitBannerShowsTheFigureInThatOutfitsColours) {
    UnlockNotifier& banner = *GameScreens::unlockNotifier;
    // Takes the third outfit in the dictionary, so the dictionary must hold at least three.
    const auto& [id, outfit] = *std::next(Outfit::OutfitDict().begin(), 2);
    banner.Notify(id, UnlockNotifier::NoticeType::Outfit);
    RunFrames(2);
    EXPECT_FALSE(banner.Find("UnlockObject/Icon")->IsActiveSelf());
    EXPECT_EQ(banner.Find<Image>("UnlockObject/OutfitIcon")->GetMaterial().paletteIndex,
              static_cast<float>(outfit->outfitColorIndex));
}

// The banner's header is a name followed by the language's word for unlocked, with no space between them in the
// languages that set none between words, and on one line it fits every arcana's, relic's and outfit's name in each
// language, where in Russian the longest relic's ran onto a second line.
TEST_F(RunHud, EveryUnlockHeaderFitsTheBanner) {
    UnlockNotifier& banner = *GameScreens::unlockNotifier;
    banner.Notify("DamageUp", UnlockNotifier::NoticeType::Relic);
    RunFrames(2);
    // The banner is brought up first so that its own header, at its real size, serves as the
    // measure. The loops then only replace its text.
    Text& header = *banner.Find<Text>("UnlockObject/Header");
    std::vector<std::string> spilling;
    using enum Language;
    for (const Language language :
         {English, Japanese, Chinese, Spanish, Korean, French, German, Russian, ChineseTraditional}) {
        TextManager::SetLanguage(language);
        const std::string unlocked = TextManager::GetUIText("unlockNotifier-unlockHeader");
        if (language == Japanese || language == Chinese || language == ChineseTraditional)
            EXPECT_FALSE(unlocked.starts_with(' ')) << EnumName(language);
        std::vector<std::string> names;
        for (const std::string& id : ArcanaRegistry::BuiltIDs()) names.push_back(TextManager::GetSkillName(id));
        for (const std::string& id : RelicRegistry::BuiltIDs()) names.push_back(TextManager::GetItemName(id));
        for (const auto& [id, outfit] : Outfit::OutfitDict()) names.push_back(TextManager::GetOutfitName(id));
        for (const std::string& name : names) {
            // The two parts are joined with nothing between them, so a language that needs a space
            // must have it at the start of its own word.
            header.SetText(name + unlocked);
            // Names that do not fit are collected and not reported one by one, so a failure lists
            // every one of them with its language.
            if (SpillsOutOfItsBox(header)) spilling.push_back(Format("{} {}", EnumName(language), name));
        }
    }
    // The language is shared state, so it is put back before the result is judged.
    TextManager::SetLanguage(English);
    EXPECT_THAT(spilling, testing::IsEmpty());
}

}  // namespace

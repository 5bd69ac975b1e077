#include "bosses/mini_boss.h"

#include <string>
#include <vector>

#include "areaeffects/lances/lance_wave.h"
#include "bosses/stagger_combo.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/geometry.h"
#include "core/language.h"
#include "core/stats/var_stat.h"
#include "enemies/archetypes/rogue.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "game/text/text_manager.h"
#include "game/time/time_scale_controller.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/enemy_health_bar.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/play_interface.h"
#include "ui/hud/player_status_bar.h"
#include "ui/menus/notices.h"

namespace {

class MiniBosses : public EnemyTest {
protected:
    // Far from the player, so that it stands still until told.
    Ref<MiniBoss> SpawnElite(std::string_view key, int difficulty, Vec2 position = {30, 0}) {
        SetDifficulty(difficulty);
        const Ref<MiniBoss> elite = SpawnEnemy(key, position)->Get<MiniBoss>();
        elite->targetGroup = &nobody;
        return elite;
    }
    // A blow that would stagger anything that lets it.
    AttackInfo Blow() const {
        AttackInfo hit = PlayerHit(1);
        hit.canHitStun = true;
        return hit;
    }
    static Enemy::SkillState& Skill(Enemy& enemy, std::string_view id) {
        return *enemy.fsm->GetState<Enemy::SkillState>(id);
    }

    static inline ObjectList nobody;
};

TEST_F(MiniBosses, HealthIsFixedByTheDifficulty) {
    for (const auto& [difficulty, health] : {std::pair{0, 750}, {2, 900}, {4, 1050}}) {
        const Ref<MiniBoss> knight = SpawnElite("SuperKnight", difficulty);
        EXPECT_EQ(knight->health->CurrentHealthValue(), health) << "at difficulty " << difficulty;
        EXPECT_TRUE(knight->health->ignoreFreeze.CurrentValue() && knight->health->ignoreSlow.CurrentValue());
        knight->DestroyObject();
        RunFrames(1);
    }
}

TEST_F(MiniBosses, OnlyAnOpenWindowLetsABlowStaggerIt) {
    const Ref<MiniBoss> knight = SpawnElite("SuperKnight", 0);
    Strike(*knight, Blow());
    RunFrames(2);
    EXPECT_FALSE(knight->IsInState("Hurt")) << "the armour is up from the start";
    EXPECT_TRUE(knight->health->IgnoreKnockback());

    knight->AllowHurtState(true);
    Strike(*knight, Blow());
    ASSERT_TRUE(Reaches(knight, "Hurt", 0.1f));
    ASSERT_TRUE(Reaches(knight, "Ready", 3)) << "a stagger ends in the ready pause";
    EXPECT_TRUE(knight->health->IgnoreHurtState()) << "which puts the armour back on";
}

// Five blows in one stagger are a combo: it is announced when the stagger ends, in place of the count on the notice
// board. Four are not.
TEST_F(MiniBosses, FiveBlowsInOneStaggerAreACombo) {
    const Ref<Text> notice = GameUI::Instance()->Find<Text>("NoticeBox/Text");
    ASSERT_TRUE(notice);
    for (const int blows : {4, 5}) {
        const Ref<MiniBoss> knight = SpawnElite("SuperKnight", 0);
        int announced = 0;
        MiniBoss::miniBossComboEventHandlers.Add(this, [&](MiniBoss*, int hits) { announced = hits; });
        knight->AllowHurtState(true);
        for (int blow = 0; blow < blows; ++blow) {
            Strike(*knight, Blow());
            RunFrames(3);
        }
        EXPECT_EQ(notice->Object().IsActive(), blows == 5) << "the count of " << blows << " blows";
        ASSERT_TRUE(Reaches(knight, "Ready", 4));
        EXPECT_EQ(announced, blows == 5 ? 5 : 0) << blows << " blows";
        EXPECT_FALSE(notice->Object().IsActive()) << "the count lies under the call";
        MiniBoss::miniBossComboEventHandlers.RemoveAll(this);
        knight->DestroyObject();
        RunFrames(1);
    }
}

// A status effect's tick, or a stagger that came with no record of a hit, lengthens a stagger without counting towards
// its combo; on a guest's copy, which reels at the host's word, a stagger without a record is the host's hit.
TEST(StaggerCount, CountsTheBlowsThatItKnowsOf) {
    AttackInfo blow, tick;
    tick.isStatusEffect = true;
    const struct {
        const AttackInfo* hit;
        bool hostsWord;
        int count;
    } cases[] = {{&blow, false, 2}, {&tick, false, 1}, {nullptr, false, 1},
                 {&blow, true, 2},  {&tick, true, 1},  {nullptr, true, 2}};
    for (const auto& [hit, hostsWord, count] : cases) {
        SCOPED_TRACE(testing::Message() << (hit == &blow ? "blow"
                                            : hit        ? "tick"
                                                         : "no record")
                                        << ", host's word " << hostsWord);
        StaggerCombo combo(1, 2);
        combo.CountHit(true, &blow, hostsWord);
        const float afterOne = combo.RemainingTime();
        combo.CountHit(false, hit, hostsWord);
        EXPECT_EQ(combo.hitCounter, count);
        EXPECT_GT(combo.RemainingTime(), afterOne);
    }
}

// One blow is a sliver of a bar this long, so a quick run of them gathers in the pale bar, which then drains away.
TEST_F(MiniBosses, ARunOfBlowsGathersInThePaleBarOfItsHealth) {
    const Ref<MiniBoss> knight = SpawnElite("SuperKnight", 0);
    RunFrames(70);  // The bar fills in first.
    const auto hurtFill = [&] { return knight->healthBar->Find<Image>("HealthBarHurtFill")->FillAmount(); };
    for (int blow = 0; blow < 6; ++blow) {
        Strike(*knight, PlayerHit(10));
        RunFrames(10);
    }
    const float health = knight->health->HealthPercentage();
    EXPECT_NEAR(health, 690.0f / 750, 0.001f);
    EXPECT_GT(hurtFill() - health, 30.0f / 750) << "most of the run still shows";
    RunFrames(150);
    EXPECT_NEAR(hurtFill(), health, 0.001f) << "and then it has drained";
}

// The second player's panel takes the top right corner, so on a narrow screen the bar narrows to stay clear of it.
TEST_F(MiniBosses, ItsBarStaysClearOfThePlayersPanels) {
    const Ref<MiniBoss> knight = SpawnElite("SuperKnight", 0);
    const auto bar = [&] { return Layout::Of(*knight->healthBar->Object().Find("Trough")).WorldArea(); };
    const auto panel = [](int slot) {
        return Layout::Of(*GameScreens::playerStatusBars[slot]->Object().Find("HealthBar")).WorldArea();
    };
    RunFrames(2);
    const float alone = bar().width / Canvas::ScreenScale();
    SpawnPlayer({2, 0});
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {800, 600}, {2340, 1080}}) {
        Screen::SetSize(width, height);
        RunFrames(2);
        EXPECT_FALSE(bar().Overlaps(panel(0)) || bar().Overlaps(panel(1))) << "at " << width << " x " << height;
        EXPECT_GE(bar().width / Canvas::ScreenScale(), 100) << "still a wide bar at " << width << " x " << height;
    }
    EXPECT_EQ(bar().width / Canvas::ScreenScale(), alone) << "a wide screen has room for the whole bar";
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
}

// Between the two players' panels the bar is narrower than alone, and every boss's and guard's name still fits over
// it in each language, where the longest ran past the bar's ends.
TEST_F(MiniBosses, EveryNameFitsItsBarBetweenThePlayersPanels) {
    const Ref<MiniBoss> knight = SpawnElite("SuperKnight", 0);
    SpawnPlayer({2, 0});
    Screen::SetSize(1280, 720);
    RunFrames(2);
    const Ref<Text> name = knight->healthBar->Object().Find<Text>("EnemyName");
    ASSERT_LT(Layout::AreaOf(name->Object()).width / Canvas::ScreenScale(), 160) << "the bar has narrowed";
    std::vector<std::string> spilling;
    using enum Language;
    for (const Language language :
         {English, Japanese, Chinese, Spanish, Korean, French, German, Russian, ChineseTraditional}) {
        TextManager::SetLanguage(language);
        for (const char* key : {"bossFire", "bossIce", "bossEarth", "bossAir", "bossLightning", "bossChaos",
                                "minibossArcher", "minibossKnight", "minibossLancer", "minibossMage", "minibossRogue",
                                "minibossSummoner", "minibossCoffin"}) {
            knight->healthBar->SetName(TextManager::GetUIText(Format("enemyName-{}", key)));
            const Rect box = Layout::AreaOf(name->Object());
            if (name->Block().Size().x > box.width + 1) spilling.push_back(Format("{} {}", EnumName(language), key));
        }
    }
    TextManager::SetLanguage(English);
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
    EXPECT_THAT(spilling, testing::IsEmpty());
}

// Elites fought together show their bars in rows of their own, the first come the highest, where the bars stood in one
// place with the names printed over one another; a fourth waits for a row, and takes one as an elite falls.
TEST_F(MiniBosses, TheBarsOfSeveralStandInRowsOfTheirOwn) {
    std::vector<Ref<MiniBoss>> elites;
    for (const char* key : {"SuperKnight", "SuperMage", "SuperArcher", "SuperRogue"})
        elites.push_back(SpawnElite(key, 0, {30 + 4.f * static_cast<float>(elites.size()), 0}));
    RunFrames(2);
    const auto area = [](const MiniBoss& elite, const char* part) {
        return Layout::Of(*elite.healthBar->Object().Find(part)).WorldArea();
    };
    const auto shown = [](const MiniBoss& elite) { return elite.healthBar->Object().Find("Trough")->IsActive(); };
    for (size_t upper = 0; upper < 3; ++upper) {
        EXPECT_TRUE(shown(*elites[upper])) << upper;
        for (size_t lower = upper + 1; lower < 3; ++lower) {
            EXPECT_GT(area(*elites[upper], "Trough").y, area(*elites[lower], "Trough").y)
                << upper << " above " << lower;
            for (const char* part : {"EnemyName", "Trough"}) {
                for (const char* other : {"EnemyName", "Trough"}) {
                    EXPECT_FALSE(area(*elites[upper], part).Overlaps(area(*elites[lower], other)))
                        << upper << "'s " << part << " over " << lower << "'s " << other;
                }
            }
        }
    }
    EXPECT_FALSE(shown(*elites[3])) << "a fourth row";
    const Rect secondRow = area(*elites[1], "Trough");
    elites[1]->DestroyObject();
    RunFrames(2);
    EXPECT_TRUE(shown(*elites[3]));
    EXPECT_TRUE(area(*elites[2], "Trough") == secondRow) << "the rows did not close up";
}

// An elite that walks up to the top of the screen under the bars shows through them, under its own bar or another's,
// and the bar comes back once it has walked out from under it; the camera and all that keeps clear of a bar still find
// it where it stands.
TEST_F(MiniBosses, ABarLetsTheFoeUnderItShowThrough) {
    const Ref<MiniBoss> knight = SpawnElite("SuperKnight", 0, {30, 0});
    const Ref<MiniBoss> mage = SpawnElite("SuperMage", 0, {34, 0});
    RunSeconds(1.5f);
    const Ref<Camera> camera = Camera::Main();
    // Its feet at the middle of the top row's trough.
    const Rect trough = Layout::Of(*knight->healthBar->Object().Find("Trough")).WorldArea();
    const Vec2 underTopRow = camera->ScreenToWorld(trough.Center());
    const float through = EnemyHealthBar::throughAlpha;
    const float back = EnemyHealthBar::waitSeconds + EnemyHealthBar::backSeconds + 0.1f;
    for (const Ref<MiniBoss>& walker : {knight, mage}) {
        SCOPED_TRACE(walker->Object().Name());
        EXPECT_EQ(knight->healthBar->Shown(), 1);
        const Vec2 home = walker->Position();
        walker->SetPosition(underTopRow);
        RunSeconds(0.2f);
        EXPECT_EQ(knight->healthBar->Shown(), through);
        const std::optional<Rect> reckoned = ClearOfHud::ShownArea(&knight->healthBar->Object());
        EXPECT_TRUE(reckoned && reckoned->Overlaps(trough)) << "the camera no longer reckons with the bar";
        walker->SetPosition(home);
        RunSeconds(back);
        EXPECT_EQ(knight->healthBar->Shown(), 1) << "it did not come back";
    }
    EXPECT_EQ(mage->healthBar->Shown(), 1) << "nothing stood under the second row";
}

// The equipment menu's outfit box and info window lie where the bars and the corner map stand: both keep out of
// sight while it is open and come back as it closes.
TEST_F(MiniBosses, ABarAndTheCornerMapWaitBehindTheEquipmentMenu) {
    const Ref<MiniBoss> knight = SpawnElite("SuperKnight", 0);
    RunSeconds(1.5f);
    ASSERT_EQ(knight->healthBar->Shown(), 1);
    InputFeed::TapKey(KeyCode::Tab);
    RunFrames(2);
    ASSERT_TRUE(GameUI::P1Hud->equipMenuActive);
    EXPECT_EQ(knight->healthBar->Shown(), 0);
    EXPECT_TRUE(PlayInterface::CoversCornerMap());
    InputFeed::TapKey(KeyCode::Tab);
    RunFrames(2);
    ASSERT_FALSE(GameUI::P1Hud->equipMenuActive);
    EXPECT_FALSE(PlayInterface::CoversCornerMap());
    RunSeconds(EnemyHealthBar::backSeconds + 0.1f);
    EXPECT_EQ(knight->healthBar->Shown(), 1);
}

// A timed notice hangs from the top below the bars, however many rows of them stand there.
TEST_F(MiniBosses, ATimedNoticeHangsBelowEveryRowOfBars) {
    std::vector<Ref<MiniBoss>> elites;
    for (const char* key : {"SuperKnight", "SuperMage", "SuperArcher"})
        elites.push_back(SpawnElite(key, 0, {30 + 4.f * static_cast<float>(elites.size()), 0}));
    RunFrames(2);
    GlobalDialog::Display("twoPlayers-joinHint", 4);
    RunSeconds(1);
    const Rect notice = Layout::Of(*GlobalDialog::Instance()->Object().Find("Banner")).WorldArea();
    ASSERT_GT(notice.Center().y, Screen::Size().y / 2) << "not at the top";
    for (const Ref<MiniBoss>& elite : elites) {
        for (const char* part : {"EnemyName", "Trough"})
            EXPECT_FALSE(notice.Overlaps(Layout::Of(*elite->healthBar->Object().Find(part)).WorldArea())) << part;
    }
    GlobalDialog::Instance()->Reset();
}

TEST_F(MiniBosses, ItsSummonsDieWithIt) {
    SetDifficulty(2);
    const float plainHealth = SpawnEnemy("Knight", {-30, 0})->health->healthStat.ModifiedValue();
    const Ref<MiniBoss> knight = SpawnElite("SuperKnight", 2, {6, 0});
    knight->targetGroup = &Roster::players;
    ASSERT_TRUE(Skill(*knight, "Summon").Transition(false));
    RunSeconds(2);
    const std::vector<Ref<Entity>> guards = *knight->summonedEnemies;
    ASSERT_EQ(std::ssize(guards), 2);
    for (const Ref<Entity>& guard : guards) EXPECT_EQ(guard->health->healthStat.ModifiedValue(), plainHealth - 100);
    Strike(*knight, PlayerHit(5000));
    RunSeconds(2);
    for (const Ref<Entity>& guard : guards) EXPECT_TRUE(!guard || guard->IsInState("Dead"));
}

// It heals in whole steps up to what it lacked when it began, staggerable meanwhile, and keeps no shield.
TEST_F(MiniBosses, TheRegenerationHealsInStepsBehindAShieldThatGoes) {
    const Ref<MiniBoss> rogue = SpawnElite("SuperRogue", 2);
    Health& health = *rogue->health;
    health.SetCurrentHealthValue(500);
    Enemy::SkillState& regen = Skill(*rogue, "Regen");
    ASSERT_TRUE(regen.IsReady());
    ASSERT_TRUE(regen.Transition(false));
    RunFrames(1);
    EXPECT_EQ(health.CurrentShieldValue(), 100);
    EXPECT_FALSE(health.IgnoreHurtState());
    ASSERT_TRUE(RunUntil([&] { return !rogue->IsInState("Regen"); }, 30));
    const int healed = health.CurrentHealthValue() - 500;
    EXPECT_EQ(healed % 12, 0) << "12 a step at difficulty 2";
    EXPECT_GT(healed, 900 - 500 - 12);
    EXPECT_EQ(health.CurrentShieldValue(), 0);
}

// Two clones 120 degrees apart, or three at 90 when she is ready to heal.
TEST_F(MiniBosses, TheRoguesStealthCallsMoreClonesWhenSheCanHeal) {
    for (const auto& [difficulty, wounded, clones] : {std::tuple{0, false, 2}, {2, true, 3}}) {
        const Ref<MiniBoss> rogue = SpawnElite("SuperRogue", difficulty);
        if (wounded) rogue->health->SetCurrentHealthValue(300);
        ASSERT_TRUE(Skill(*rogue, "Stealth").Transition(false));
        RunFrames(2);
        EXPECT_EQ(std::ssize(Scenes::FindComponents<Rogue>()), clones) << "at difficulty " << difficulty;
        for (const Ref<Rogue>& clone : Scenes::FindComponents<Rogue>()) {
            EXPECT_EQ(clone->health->CurrentHealthValue(), 5);
            clone->DestroyObject();
        }
        rogue->DestroyObject();
        RunFrames(1);
    }
}

TEST_F(MiniBosses, TheHundredLancesAreFifteenStabsBesideTheLancer) {
    const Ref<MiniBoss> lancer = SpawnElite("SuperLancer", 0, {3, 0});
    lancer->targetGroup = &Roster::players;
    lancer->UpdateTargetInfo();
    ASSERT_TRUE(Skill(*lancer, "SuperLancerHundredLance").Transition(false));
    const Vec2 across =
        Geometry::GetPerpendicular((player->HurtBoxPosition() - lancer->HurtBoxPosition()).Normalized());
    const Vec2 start = lancer->HurtBoxPosition();
    RunSeconds(0.8f);
    const auto stabs = Scenes::FindComponents<LanceStab>();
    EXPECT_EQ(std::ssize(stabs), 15);
    for (const Ref<LanceStab>& stab : stabs) EXPECT_LE(std::abs(Dot(stab->Position() - start, across)), 1.25f + 0.2f);
}

}  // namespace

// Every blow that lands lights an exit's guard up, its figure and the arms and weapons drawn beside it: in its armour
// at half the hurt flash, which comes whole only in an opening; a blow that nothing shows of lights nothing.
TEST_F(MiniBosses, EveryBlowThatLandsLightsItUpLessInItsArmour) {
    struct Case {
        const char* key;
        std::vector<const char*> parts;  // beside the figure
    };
    for (const auto& [key, parts] : {Case{"SuperArcher", {"LeftArm", "BowArm/Arm", "BowArm/Bow"}},
                                     {"SuperLancer", {"EnemyAttackBox/LanceSprite"}},
                                     {"SuperKnight", {}}}) {
        SCOPED_TRACE(key);
        const Ref<MiniBoss> elite = SpawnElite(key, 0);
        RunFrames(2);
        std::vector<Ref<SpriteRenderer>> shown{elite->spriteRenderer};
        for (const char* part : parts) shown.push_back(elite->Find<SpriteRenderer>(part));
        const auto expectFlash = [&](float amount, const char* why) {
            for (const Ref<SpriteRenderer>& sprite : shown) {
                ASSERT_TRUE(sprite);
                EXPECT_EQ(sprite->GetMaterial().flashAmount, amount) << sprite->Object().Path() << ": " << why;
            }
        };
        ASSERT_TRUE(elite->health->IgnoreHurtState()) << "armoured from the start";
        Strike(*elite, PlayerHit(1));
        RunFrames(1);
        expectFlash(0.5f, "a blow on its armour");
        RunSeconds(0.5f);
        expectFlash(0, "over");

        // A stream of blows, one each tenth of a second as a lightning field's: the figure flickers, and shows its
        // own colours as often as not, where the flash used to stay lit all through.
        int lit = 0, frames = 0;
        for (int blow = 0; blow < 12; ++blow) {
            Strike(*elite, PlayerHit(1));
            for (int frame = 0; frame < 6; ++frame, ++frames) {
                RunFrames(1);
                lit += elite->spriteRenderer->GetMaterial().flashAmount > 0;
            }
        }
        EXPECT_GE(lit, frames / 3);
        EXPECT_LE(lit, frames * 3 / 5);
        RunSeconds(0.5f);

        // An ultimate slows time nearly to a stop: a blow as it does still blinks, and does not hold the figure pale
        // through the slow-down.
        TimeScaleController::StandardFreezeIntoEaseOutTimeScale();
        RunFrames(1);
        ASSERT_LT(Time::Scale(), 0.1f);
        Strike(*elite, PlayerHit(1));
        RunFrames(1);
        expectFlash(0.5f, "a blow as time stands nearly still");
        RunFrames(10);
        ASSERT_LT(Time::Scale(), 0.1f);
        expectFlash(0, "over by the real clock");
        RunSeconds(1.5f);

        elite->health->invulnerable = true;
        Strike(*elite, PlayerHit(1));
        RunFrames(1);
        expectFlash(0, "a blow that it is kept from");
        elite->health->invulnerable = false;

        elite->AllowHurtState(true);
        Strike(*elite, PlayerHit(1));
        RunFrames(1);
        expectFlash(1, "a blow in an opening");
        elite->DestroyObject();
        RunFrames(1);
    }
}

// An enemy's palette row, its outlines and its hit flash go to the sprite that draws its figure. Some kinds are drawn
// on a sprite other than "EnemySprite" (the blobs on the picture below it, the Ice and Air bosses on sprites of their
// own), and a flash on the blank one is a hit that the player does not see.

#include <set>

#include "bosses/boss.h"
#include "engine/animation/clip.h"
#include "engine/assets/assets.h"
#include "support/enemy_fixture.h"

namespace {

class FigureSprite : public EnemyTest {};

std::vector<std::string> EveryEnemyTemplate() {
    std::vector<std::string> ids;
    for (const std::string& key : EnemyKinds::Keys()) ids.push_back("Enemies/" + key);
    for (const std::string& path : Assets::List("Templates/Bosses/")) {
        if (path.ends_with(".template")) ids.push_back(path.substr(10, path.size() - 10 - 9));
    }
    return ids;
}

// The sprite whose pictures its clips give, or, where its template gives the picture, the one they fade as it dies
// (a pinata is only ever broken open, and keeps the usual one).
std::string DrawnByTheClips(const Enemy& enemy) {
    std::optional<std::string> faded;
    for (const ClipSet::Channel& channel : enemy.anim->Clips()->channels) {
        if (channel.property == "sprite") return channel.path;
        const bool fades = channel.property == "alpha" || channel.property == "SpriteRenderer._DissolveAmount";
        if (fades && channel.path != "ShadowSprite" && !faded) faded = channel.path;
    }
    return faded.value_or("EnemySprite");
}

// Its template names the base's sprite by its key, Sprite: under the name that it is given, EnemySprite, a second
// sprite is added beside it, and the clips, which move the first, leave the picture on the second standing still (a
// coffin that never rocked or leapt, a slime that never squashed) or draw a second picture over it. Where the second
// holds the points that the kind aims and shoots from, it is still apart.
TEST_F(FigureSprite, IsTheOneSpriteOfThatName) {
    const std::set<std::string> apart{"Enemies/EnemyTurret",        "Enemies/LaserOrb",
                                      "Enemies/OrbChargeFamiliar",  "Enemies/OrbMetalFamiliar",
                                      "Enemies/OrbRevolveFamiliar", "Enemies/OrbShootFamiliar",
                                      "Enemies/PoisonPlant"};
    for (const std::string& id : EveryEnemyTemplate()) {
        const Ref<SceneObject> object = Instantiate(id, {.position = Vec2(6, 0)});
        const Ref<Enemy> enemy = object->GetInChildren<Enemy>(Inactive::Include);
        ASSERT_TRUE(enemy) << id;
        const auto named = std::ranges::count_if(
            enemy->Object().Children(), [](const Ref<SceneObject>& child) { return child->Name() == "EnemySprite"; });
        EXPECT_EQ(named, apart.contains(id) ? 2 : 1) << id;
        object->DestroyNow();
    }
}

TEST_F(FigureSprite, IsWhatTheClipsDrawAndTakesTheHitFlash) {
    const std::vector<std::string> ids = EveryEnemyTemplate();
    ASSERT_TRUE(Contains(ids, "Bosses/IceBoss") && Contains(ids, "Enemies/Blob"));
    for (const std::string& id : ids) {
        const Ref<SceneObject> object = Instantiate(id, {.position = Vec2(6, 0)});
        const Ref<Enemy> enemy = object->GetInChildren<Enemy>(Inactive::Include);
        ASSERT_TRUE(enemy && enemy->anim && enemy->anim->Clips()) << id;
        RunFrames(1);
        const std::string drawn = DrawnByTheClips(*enemy);
        const Ref<SpriteRenderer> figure = enemy->Find<SpriteRenderer>(drawn);
        ASSERT_TRUE(figure) << id << ": its clips draw no sprite of its own";
        EXPECT_EQ(enemy->spriteRenderer, figure)
            << id << ": its figure is " << enemy->spriteRenderer->Object().Path() << ", its clips draw " << drawn;
        ASSERT_FALSE(enemy->health->entitySprites.empty()) << id;
        EXPECT_EQ(enemy->health->entitySprites.front(), figure) << id << " flashes elsewhere";
        object->DestroyNow();
    }
}

// A hit turns the figure white for a moment, on the sprite that shows it.
TEST_F(FigureSprite, AHitFlashesTheSpriteThatShowsIt) {
    for (const auto& [id, part] : {std::pair{"Bosses/IceBoss", "IceBossSprite"},
                                   {"Bosses/AirBoss", "AirBossSprite"},
                                   {"Enemies/Blob", "EnemySprite/SpriteRenderer"},
                                   {"Enemies/Coffin", "EnemySprite"}}) {
        SCOPED_TRACE(id);
        const Ref<SceneObject> object = Instantiate(id, {.position = Vec2(6, 0)});
        const Ref<Enemy> enemy = object->GetInChildren<Enemy>(Inactive::Include);
        RunFrames(2);
        if (enemy.As<Boss>()) enemy->fsm->ChangeState("Idle");
        RunFrames(30);
        const Ref<SpriteRenderer> shown = enemy->Find<SpriteRenderer>(part);
        ASSERT_TRUE(shown && shown->IsActiveAndEnabled() && static_cast<const Sprite*>(shown->sprite));
        Strike(*enemy, PlayerHit(1));
        RunFrames(1);
        EXPECT_EQ(shown->GetMaterial().flashAmount, 1);
        RunSeconds(0.5f);
        EXPECT_EQ(shown->GetMaterial().flashAmount, 0);
        object->DestroyNow();
    }
}

// The Ice boss shows the row of her element, which her figure takes.
TEST_F(FigureSprite, TakesThePaletteRow) {
    const Ref<Boss> boss = Instantiate("Bosses/IceBoss", {.position = Vec2(6, 0)})->GetInChildren<Boss>();
    RunFrames(1);
    EXPECT_GT(boss->paletteIndex, 0) << "she takes the row of her element";
    EXPECT_EQ(boss->Find<SpriteRenderer>("IceBossSprite")->GetMaterial().paletteIndex, boss->paletteIndex);
}

}  // namespace

// An enemy's palette row, its outlines and its hit flash go to the sprite that draws its figure. Some kinds are drawn
// on a sprite other than "EnemySprite" (the blobs on the picture below it, the Ice and Air bosses on sprites of their
// own), and a flash on the blank one is a hit that the player does not see.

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
        EXPECT_THAT(enemy->health->entitySprites, testing::ElementsAre(figure)) << id << " flashes elsewhere";
        object->DestroyNow();
    }
}

// On the sprite that shows her: the row of her element, and a hit's flash, which ends.
TEST_F(FigureSprite, AHitFlashesTheIceBoss) {
    const Ref<Boss> boss = Instantiate("Bosses/IceBoss", {.position = Vec2(6, 0)})->GetInChildren<Boss>();
    RunFrames(2);
    boss->fsm->ChangeState("Idle");
    RunFrames(30);
    const Ref<SpriteRenderer> figure = boss->Find<SpriteRenderer>("IceBossSprite");
    ASSERT_TRUE(figure && figure->IsActiveAndEnabled() && static_cast<const Sprite*>(figure->sprite));
    EXPECT_GT(boss->paletteIndex, 0) << "she takes the row of her element";
    EXPECT_EQ(figure->GetMaterial().paletteIndex, boss->paletteIndex);
    Strike(*boss, PlayerHit(1));
    RunFrames(1);
    EXPECT_EQ(figure->GetMaterial().flashAmount, 1);
    RunSeconds(0.5f);
    EXPECT_EQ(figure->GetMaterial().flashAmount, 0);
}

}  // namespace

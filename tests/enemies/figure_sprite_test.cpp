// An enemy's palette row, its outlines and its hit flash go to the sprite that draws its figure. Some kinds are drawn
// on a sprite other than "EnemySprite" (the blobs on the picture below it, the Ice and Air bosses on sprites of their
// own), and a flash on the blank one is a hit that the player does not see.

#include <set>
#include <tuple>

#include "bosses/boss.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/assets/assets.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

class Sprite;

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
// coffin that never rocked or leapt, a turret that never jolted, a plant's head that never flashed) or draw a second
// picture over it. The bosses drawn on sprites of their own keep no blank one.
TEST_F(FigureSprite, IsTheOneSpriteOfThatName) {
    const std::set<std::string> drawnElsewhere{"Bosses/IceBoss", "Bosses/AirBoss"};
    for (const std::string& id : EveryEnemyTemplate()) {
        const Ref<SceneObject> object = Instantiate(id, {.position = Vec2(6, 0)});
        const Ref<Enemy> enemy = object->GetInChildren<Enemy>(Inactive::Include);
        ASSERT_TRUE(enemy) << id;
        const auto named = std::ranges::count_if(
            enemy->Object().Children(), [](const Ref<SceneObject>& child) { return child->Name() == "EnemySprite"; });
        EXPECT_EQ(named, drawnElsewhere.contains(id) ? 0 : 1) << id;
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

// A hit turns the whole figure white for a moment: the sprite that shows it, what is drawn on it, and the loose arms
// and weapons drawn beside it.
TEST_F(FigureSprite, AHitFlashesEveryPartOfIt) {
    struct Case {
        const char* id;
        std::vector<const char*> parts;  // the figure first
    };
    for (const auto& [id, parts] : {
             Case{"Bosses/IceBoss", {"IceBossSprite"}},
             {"Bosses/AirBoss", {"AirBossSprite"}},
             {"Enemies/Blob", {"EnemySprite/SpriteRenderer"}},
             {"Enemies/Coffin", {"EnemySprite"}},
             {"Enemies/PoisonPlant", {"EnemySprite", "EnemySprite/HeadSprite"}},
             {"Enemies/EnemyTurret", {"EnemySprite", "EnemySprite/TurretEye/TurretIrisSprite"}},
             {"Enemies/LaserOrb", {"EnemySprite"}},
             {"Enemies/Archer", {"EnemySprite", "LeftArm", "BowArm/Arm", "BowArm/Bow"}},
             {"Enemies/Lancer", {"EnemySprite", "EnemyAttackBox/LanceSprite"}},
         }) {
        SCOPED_TRACE(id);
        const Ref<SceneObject> object = Instantiate(id, {.position = Vec2(6, 0)});
        const Ref<Enemy> enemy = object->GetInChildren<Enemy>(Inactive::Include);
        RunFrames(2);
        if (enemy.As<Boss>()) enemy->fsm->ChangeState("Idle");
        RunFrames(60);
        std::vector<Ref<SpriteRenderer>> shown;
        for (const char* part : parts) {
            shown.push_back(enemy->Find<SpriteRenderer>(part));
            ASSERT_TRUE(shown.back()) << part;
        }
        ASSERT_TRUE(shown.front()->IsActiveAndEnabled() && static_cast<const Sprite*>(shown.front()->sprite));
        Strike(*enemy, PlayerHit(1));
        RunFrames(1);
        for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(shown[i]->GetMaterial().flashAmount, 1) << parts[i];
        RunSeconds(0.5f);
        for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(shown[i]->GetMaterial().flashAmount, 0) << parts[i];
        object->DestroyNow();
    }
}

// The clips bob, jolt and squash the picture; the points that a kind aims and shoots from stay where they stood.
TEST_F(FigureSprite, ItsClipsMoveThePictureAndNotWhereItShootsFrom) {
    for (const auto& [id, clip, moved, still] :
         {std::tuple{"Enemies/LaserOrb", "Idle", "EnemySprite", "AttackOrigin"},
          {"Enemies/EnemyTurret", "Attack", "EnemySprite/TurretEye", "TurretAim/TurretEyeInner"},
          {"Enemies/EnemyTurret", "Attack", "EnemySprite/TurretEye", "TurretAim/TurretMuzzle"}}) {
        SCOPED_TRACE(std::string(id) + " " + clip);
        const Ref<SceneObject> object = Instantiate(id, {.position = Vec2(6, 0)});
        const Ref<Enemy> enemy = object->GetInChildren<Enemy>(Inactive::Include);
        RunFrames(2);
        const Ref<SceneObject> picture = enemy->Find(moved), point = enemy->Find(still);
        ASSERT_TRUE(picture && point);
        const Vec2 standing = point->Position();
        std::set<std::pair<float, float>> drawnAt;
        enemy->anim->Play(clip);
        for (int frame = 0; frame < 24; ++frame) {
            RunFrames(1);
            EXPECT_EQ(point->Position(), standing);
            drawnAt.insert({picture->Position().x, picture->Position().y});
        }
        EXPECT_GT(drawnAt.size(), 1u) << "its clip moves its picture";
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

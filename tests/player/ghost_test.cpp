#include "player/ghost.h"

#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/fsm/fsm.h"
#include "core/language.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "game/text/language_picker.h"
#include "net/battle_server_manager.h"
#include "net/records.h"
#include "player/player.h"
#include "relics/pickups/item_spawner.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/hud/clear_of_hud.h"

namespace {

class GhostTest : public GameTest {
protected:
    void SetUp() override {
        partner = SpawnPlayer({-4, 0});
        fallen = SpawnPlayer({4, 0});
        Kill(*fallen);
        ghost = Ghost::currentGhost;
        ASSERT_TRUE(ghost);
    }
    static void Kill(Player& player) {
        player.health->SetCurrentHealthValue(0);
        player.fsm->ChangeState("Dead");
        RunFrames(3);
    }
    static void TapInteract() {
        InputFeed::TapKey(KeyCode::F);
        RunFrames(5);
    }

    // What the label under the soul bar says.
    static std::string RiseHint() {
        for (const Ref<Text>& label : Scenes::FindComponents<Text>()) {
            if (label->Name() == "Ready") return label->GetText();
        }
        return "(none shown)";
    }

    Ref<Player> partner, fallen;
    Ref<Ghost> ghost;
};

}  // namespace

TEST_F(GhostTest, RevivesItsPlayerOnlyWithAllItsSouls) {
    ghost->ModifySoulCount(ghost->soulRequired - 1);
    TapInteract();
    ASSERT_TRUE(fallen->IsDead());
    GameScreens::itemSpawner->SpawnItem(PickupPool::SoulPowerup, ghost->Position());
    ASSERT_TRUE(RunUntil([&] { return ghost->resurrect; }, 10));
    TapInteract();
    EXPECT_FALSE(ghost);
    EXPECT_FALSE(fallen->IsDead());
    EXPECT_NEAR(fallen->health->HealthPercentage(), 0.25f, 0.01f);
    EXPECT_TRUE(Roster::ghosts.empty());
}

TEST_F(GhostTest, IsSteeredAndKeptOnALeash) {
    partner->SetEnabled(false);
    InputFeed::VirtualPad().SetLeftStick({0, 1});
    RunFrames(30);
    EXPECT_NEAR(ghost->Position().y, 3, 1.5f);
    InputFeed::VirtualPad().SetLeftStick({});
    RunFrames(60);

    ghost->SetPosition(partner->Position() + Vec2(11, 0));
    RunFrames(30);
    EXPECT_NEAR(ghost->Position().x - partner->Position().x, 11, 0.1f);
    ghost->SetPosition(partner->Position() + Vec2(12.5f, 0));
    RunFrames(60);
    EXPECT_LT(ghost->Position().x - partner->Position().x, 10);
}

TEST_F(GhostTest, LeavesWithoutARevivalWhenThePartnerFalls) {
    ghost->ModifySoulCount(ghost->soulRequired);
    InputFeed::VirtualPad().SetButton(ControlType::Action4, true);
    RunFrames(30);
    EXPECT_TRUE(ghost->IsInState("Dance"));
    Kill(*partner);
    EXPECT_FALSE(ghost);
    EXPECT_TRUE(fallen->IsDead());
}

// It wears its player's colours, so that the partner can tell whose it is.
TEST_F(GhostTest, IsDrawnInItsPlayersColours) {
    ASSERT_NE(fallen->outfitColorIndex, partner->outfitColorIndex);
    EXPECT_EQ(ghost->spriteRenderer->GetMaterial().paletteIndex, static_cast<float>(fallen->outfitColorIndex));
}

// It floats through walls and over whoever stands about, and whatever it drifts over, the player still sees it: the
// wall's top, the partner, the body it left. Only the markers and warnings in the air stay over it.
TEST_F(GhostTest, IsDrawnOverTheWorldWhereverItFloats) {
    const Renderer& sprite = *ghost->spriteRenderer;
    const auto drawnBefore = [&](const Renderer& other) {
        const int rank = SortingLayerId::Named(other.SortingLayer())->Rank();
        const int ghostRank = SortingLayerId::Named(sprite.SortingLayer())->Rank();
        return rank != ghostRank ? rank < ghostRank : other.SortingOrder() < sprite.SortingOrder();
    };
    for (const Vec2 spot : {partner->Position(), fallen->Position(), Vec2(0, 12), Vec2(20, 0), Vec2(-20, -12)}) {
        ghost->SetPosition(spot);
        ghost->SetEnabled(false);  // Held where it is put.
        RunFrames(2);
        int covered = 0;
        for (const Renderer* other : Renderer::AllLive()) {
            if (other == &sprite || other->DrawsOn() != Renderer::Surface::World ||
                other->SortingLayer() == "TargetLineAir" || other->Object().IsUnder(ghost->Object()) ||
                !other->Bounds().Overlaps(sprite.Bounds()))
                continue;
            ++covered;
            EXPECT_TRUE(drawnBefore(*other))
                << other->Object().Path() << " on " << other->SortingLayer() << " at " << spot.x << ", " << spot.y;
        }
        EXPECT_GT(covered, 0) << "nothing lies under the ghost at " << spot.x << ", " << spot.y;
        ghost->SetEnabled(true);
    }

    // The notes of its dance and of its humming are drawn over the walls' tops and hedges too.
    InputFeed::VirtualPad().SetButton(ControlType::Action4, true);
    RunFrames(10);
    ASSERT_TRUE(ghost->IsInState("Dance"));
    const int overlays = SortingLayerId::Named("OverlayDoodad")->Rank();
    int notes = 0;
    for (const Ref<ParticleSystem>& emitter : Scenes::FindComponents<ParticleSystem>()) {
        if (!emitter->Object().Name().starts_with("MusicNoteEmitter") || emitter->ParticleCount() == 0) continue;
        ++notes;
        EXPECT_GE(SortingLayerId::Named(emitter->SortingLayer())->Rank(), overlays)
            << emitter->Object().Path() << " on " << emitter->SortingLayer();
    }
    EXPECT_GT(notes, 0);
}

// The camera frames the partner, but keeps the ghost in view at the end of its leash with all that it shows: the prompt
// over it, and its soul bar and the hint under it. (At a corner of the leash no view of this size holds both clear,
// and the partner comes first.)
TEST_F(GhostTest, CameraKeepsTheGhostsPromptBarAndHintOnScreenAndClearOfTheInterface) {
    ChangeLanguages::SetLanguage(Language::English);
    InputFeed::TapKey(KeyCode::Q);  // The keyboard shows the bar of arcana slots.
    ghost->ModifySoulCount(ghost->soulRequired);
    // On the screen, in pixels; a label as wide as its words.
    const auto drawn = [](const Graphic& part) {
        const Layout& layout = *part.Get<Layout>();
        Rect world = layout.WorldArea();
        if (const auto* label = dynamic_cast<const Text*>(&part)) {
            const float width = const_cast<Text*>(label)->PreferredWidth() * world.width / layout.Area().width;
            world = Rect::FromCenter(world.Center(), {width, world.height});
        }
        const Vec2 a = Camera::Main()->WorldToScreen(world.Min()), b = Camera::Main()->WorldToScreen(world.Max());
        return Rect::FromCorners({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    };
    for (const Vec2 away : {Vec2(0, 7.9f), Vec2(0, -7.9f), Vec2(11.9f, 0), Vec2(-11.9f, 0)}) {
        ghost->SetPosition(partner->Position() + away);
        RunSeconds(2);
        ASSERT_TRUE(ghost->resurrect);
        const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
        const std::vector<Rect> boxes = ClearOfHud::EdgeBoxes();
        int shown = 0;
        for (const Ref<Graphic>& part : Scenes::FindComponents<Graphic>()) {
            const SceneObject& object = part->Object();
            if (!part->IsActiveAndEnabled() || !(object.IsUnder(ghost->Object()) || object.Root().Name() == "SoulBar"))
                continue;
            ++shown;
            const Rect area = drawn(*part);
            const std::string where = Format("{} at {}, {} from the partner", object.Path(), away.x, away.y);
            EXPECT_TRUE(screen.Contains(area.Min()) && screen.Contains(area.Max() - Vec2::One)) << where;
            for (const Rect& box : boxes) EXPECT_FALSE(box.Overlaps(area)) << where << " lies under the interface";
        }
        EXPECT_GE(shown, 3) << "the prompt, bar and hint are drawn";
    }
}

// The label names the control that the device in use really has; the partner's device of a two-device game only tells
// that the ghost may rise, since nothing there answers it.
TEST_F(GhostTest, TellsWhichControlOfTheDeviceInUseBringsItsPlayerBack) {
    ChangeLanguages::SetLanguage(Language::English);
    ghost->ModifySoulCount(ghost->soulRequired);
    ASSERT_TRUE(RunUntil([&] { return ghost->resurrect; }, 10));
    const auto use = [](std::string_view device) {
        if (device == "keys") InputFeed::TapKey(KeyCode::Q);
        if (device == "pad") InputFeed::VirtualPad().SetButton(ControlType::LeftBumper, true);
        if (device == "touch") InputFeed::Touch(0, {900, 500});
        RunFrames(2);
        InputFeed::ReleaseAll();
        RunFrames(2);
    };
    use("pad");
    EXPECT_EQ(RiseHint(), "Press X to rise");
    use("touch");
    EXPECT_EQ(RiseHint(), "Tap the attack button to rise");
    ChangeLanguages::SetLanguage(Language::Chinese);
    RunFrames(2);
    EXPECT_EQ(RiseHint(), "点击攻击按钮复活");
    ChangeLanguages::SetLanguage(Language::English);
    use("keys");
    EXPECT_EQ(RiseHint(), "Press F to rise");

    BattleServerManager::State = NETWORKSTATE::HOST;  // The fallen player is the guest's.
    RunFrames(1);
    EXPECT_EQ(RiseHint(), "Ready to rise");
    BattleServerManager::State = NETWORKSTATE::NONE;
}

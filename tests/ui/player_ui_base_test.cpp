/*
 * Checks how a PlayerUIBase panel slides between its shown place and one off to the side. Toggle
 * starts the slide, and when it ends Hidden changes and the end handlers are called. Panels with
 * the same transitionGroupID share a lock and take turns. The tests read positions at moments
 * chosen against the default slide time of 0.25 s.
 */
#include "ui/menus/player_ui_base.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/layout.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

// Panels on a screen canvas: one whose parent hangs on the left edge, one on the right.
class SlidingPanel : public GameTest {
protected:
    // Member initialisers run before this body, so the screen canvas already exists when the scene
    // is entered.
    SlidingPanel() { EnterScene(); }

    Ref<PlayerUIBase> AddPanel(std::string_view parentAnchor, std::string group = "", float timeToHide = 0.25f) {
        const Ref<SceneObject> parent = SceneObject::Create("Holder", screen.Get());
        Layout& holder = *parent->Add<Layout>();
        holder.SetAnchor(parentAnchor == "right" ? Anchor{{1, 0.5f}, {1, 0.5f}} : Anchor{{0, 0.5f}, {0, 0.5f}});
        const Ref<SceneObject> object = SceneObject::Create("Panel", parent.Get());
        // The shown place, measured from the parent's anchor. The hidden one lies 300 further out:
        // 20 - 300 = -280 on the left, 20 + 300 = 320 on the right.
        object->Add<Layout>()->SetAt({20, 10});
        const Ref<PlayerUIBase> panel = object->Add<PlayerUIBase>();
        panel->transitionGroupID = std::move(group);
        panel->timeToHide = timeToHide;
        panel->toggleEndEventHandlers.Add(this, &SlidingPanel::CountEnd);
        // Group and time are set before this first frame, after which the panel stands hidden and
        // inactive.
        RunFrames(1);
        return panel;
    }
    static Vec2 At(const PlayerUIBase& panel) { return Layout::Of(panel.Object()).At(); }
    void CountEnd() { ++ends; }

    Ref<SceneObject> screen = Instantiate("UI/Kit/Screen");
    int ends = 0;
};

}  // namespace

TEST_F(SlidingPanel, StartsHiddenOffToTheSideItsParentHangsOn) {
    const Ref<PlayerUIBase> left = AddPanel("left"), right = AddPanel("right");
    EXPECT_TRUE(left->Hidden());
    EXPECT_FALSE(left->Object().IsActiveSelf());
    EXPECT_EQ(At(*left), Vec2(-280, 10));
    EXPECT_EQ(At(*right), Vec2(320, 10));
    EXPECT_EQ(ends, 0);

    left->vertOffscreenDist = 600;
    left->hideHorizontal = false;
    // Shown first, because a hidden panel ignores a hide. The second argument makes both toggles
    // instant; y ends at 10 - 600 = -590 and x stays at 20.
    left->Toggle(true, true);
    left->Toggle(false, true);
    EXPECT_EQ(At(*left), Vec2(20, -590));
}

TEST_F(SlidingPanel, ASlideKeepsItsOldStateUntilItEndsAndIgnoresTheWayBack) {
    const Ref<PlayerUIBase> panel = AddPanel("left");
    panel->Toggle(true);
    EXPECT_TRUE(panel->Object().IsActiveSelf());
    RunSeconds(0.1f);
    EXPECT_TRUE(panel->Hidden());
    EXPECT_GT(At(*panel).x, -280);
    EXPECT_LT(At(*panel).x, 20);
    panel->Toggle(false);  // still hidden, so nothing happens
    RunSeconds(0.3f);
    EXPECT_FALSE(panel->Hidden());
    EXPECT_EQ(At(*panel), Vec2(20, 10));
    EXPECT_EQ(ends, 1);
}

TEST_F(SlidingPanel, PanelsOfOneGroupSlideInTurn) {
    const Ref<PlayerUIBase> first = AddPanel("left", "RelicChestUI0"), second = AddPanel("left", "RelicChestUI0");
    first->Toggle(true);
    second->Toggle(true);
    EXPECT_TRUE(PlayerUIBase::GetLock("RelicChestUI0"));
    // The first slide takes up to 0.25 s and the second follows until 0.5 s; the checks fall at
    // 0.15, 0.35 and 0.65 s.
    RunSeconds(0.15f);
    EXPECT_EQ(At(*second), Vec2(-280, 10));
    RunSeconds(0.2f);
    EXPECT_FALSE(first->Hidden());
    EXPECT_GT(At(*second).x, -280);
    EXPECT_TRUE(PlayerUIBase::GetLock("RelicChestUI0"));
    RunSeconds(0.3f);
    EXPECT_FALSE(second->Hidden());
    EXPECT_FALSE(PlayerUIBase::GetLock("RelicChestUI0"));
    EXPECT_FALSE(PlayerUIBase::GetLock(""));
    EXPECT_EQ(ends, 2);
}

TEST_F(SlidingPanel, SwitchingThePanelOffMidSlideEndsItAndFreesTheGroup) {
    const Ref<PlayerUIBase> panel = AddPanel("left", "Book");
    panel->Toggle(true);
    RunSeconds(0.1f);
    // Switching off the parent reaches the panel too. The slide jumps to its goal, not back to its
    // start, and frees the lock without another frame.
    panel->Object().Parent()->SetActive(false);
    EXPECT_FALSE(PlayerUIBase::GetLock("Book"));
    EXPECT_FALSE(panel->Hidden());
    EXPECT_EQ(At(*panel), Vec2(20, 10));
    EXPECT_EQ(ends, 1);
}

TEST_F(SlidingPanel, WithNoSlideTimeEveryToggleIsInstantAndSilent) {
    const Ref<PlayerUIBase> panel = AddPanel("left", "Instant", 0);
    // With a slide time of 0 the change is complete when Toggle returns, so no frames are run
    // here.
    panel->Toggle(true);
    EXPECT_FALSE(panel->Hidden());
    panel->Toggle(false);
    EXPECT_TRUE(panel->Hidden());
    EXPECT_FALSE(PlayerUIBase::GetLock("Instant"));
    EXPECT_EQ(ends, 0);
}

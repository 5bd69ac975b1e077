/*
 * Turns the share of defeated enemies into skulls that drain and go out, from the highest index
 * down. A generated level resets and shows the bar, and loading a scene outside the tiers resets
 * and hides it. Update compares the share with the next threshold and either puts a skull out and
 * passes the states on, or drains the current one. currentDisableIndex counts up while the lit
 * skull's index counts down, so the two must move together.
 */
#include "ui/hud/enemy_counter_bar.h"

#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "game/flow/next_level_loader.h"
#include "level/level.h"
#include "level/level_generator.h"
#include "rooms/exit/mini_boss_altar.h"

REGISTER_COMPONENT(EnemyCounterBar);

void EnemyCounterBar::Awake() {
    for (int i = 0; i < maxSkulls; ++i) {
        const Ref<SceneObject> skull = Find(Format("Skulls/EnemyCounterBarSkull{}", i));
        skullAnimArray[i] = skull->Get<Animator>();
        skullImageArray[i] = skull->Find<Image>("Skull");
        skullImageArray[i]->SetFillAmount(1);
    }
    LevelGenerator::levelGeneratedEventHandlers.Add(this, &EnemyCounterBar::OnLevelGenerated);
}

void EnemyCounterBar::OnDestroy() {
    LevelGenerator::levelGeneratedEventHandlers.Remove(this, &EnemyCounterBar::OnLevelGenerated);
}

void EnemyCounterBar::OnSceneLoaded(const std::string& scene) {
    if (!NextLevelLoader::InTierScene(scene)) {
        // Reset comes before Hide because it plays the Enabled animation only while the bar is
        // shown.
        Reset();
        Hide();
    }
    LevelGenerator::levelGeneratedEventHandlers.Add(this, &EnemyCounterBar::OnLevelGenerated);
}

void EnemyCounterBar::OnLevelGenerated() {
    Reset();
    Show();
    // The next Update passes without reading the defeated share, so the new level's count is first
    // used one update later.
    skipFrame = true;
}

void EnemyCounterBar::Show() {
    if (!hidden) return;
    hidden = false;
    Object().SetActive(true);
}

void EnemyCounterBar::Hide() {
    if (hidden) return;
    hidden = true;
    Object().SetActive(false);
}

void EnemyCounterBar::Reset() {
    for (int i = 0; i < maxSkulls; ++i) {
        skullEnabledArray[i] = true;
        if (!hidden) skullAnimArray[i]->Play("Enabled", 0);
        skullImageArray[i]->SetFillAmount(1);
    }
    thresholdMin = 0;
    currentDisableIndex = 0;
}

float EnemyCounterBar::SkullFill(int index) const { return skullImageArray[index]->FillAmount(); }

void EnemyCounterBar::Update() {
    if (hidden) return;
    if (skipFrame) {
        skipFrame = false;
        return;
    }
    lastActiveSkull = LastActiveSkull();
    const float defeated = Level::EnemyDefeatedPercentage();
    // One skull goes out per update. If the share jumps from 0.2 to 0.7, skull 2 goes out now and
    // skull 1 on the next update, and skull 0 then starts to drain.
    if (currentDisableIndex < maxSkulls && defeated >= skullDisableThreshold[currentDisableIndex]) {
        PutOut(lastActiveSkull);
        TellTheAltar();
    } else if (lastActiveSkull >= 0) {
        // A lit skull means that a threshold is still ahead, which keeps the index in ShowProgress
        // within the array.
        ShowProgress(defeated);
    }
}

int EnemyCounterBar::LastActiveSkull() const {
    for (int i = maxSkulls - 1; i >= 0; --i) {
        if (skullEnabledArray[i]) return i;
    }
    return -1;
}

void EnemyCounterBar::PutOut(int skull) {
    if (skull >= 0) {
        skullAnimArray[skull]->Play("Disable", 0);
        skullEnabledArray[skull] = false;
        // The skull has drained almost to nothing by now, so it is filled again for its Disable
        // animation.
        skullImageArray[skull]->SetFillAmount(1);
    }
    thresholdMin = skullDisableThreshold[currentDisableIndex];
    ++currentDisableIndex;
}

void EnemyCounterBar::ShowProgress(float defeated) {
    const float next = skullDisableThreshold[currentDisableIndex];
    // Progress runs from the last threshold to the next: at 0.45, between 0.3 and 0.6, it is 0.5
    // and the skull is half full.
    const float progress = thresholdMin > 0 ? (defeated - thresholdMin) / (next - thresholdMin) : defeated / next;
    skullImageArray[lastActiveSkull]->SetFillAmount(Math::Clamp01(1 - progress));
}

// The altar lists its skulls in the order in which they go out.
void EnemyCounterBar::TellTheAltar() const {
    std::array<bool, maxSkulls> states = skullEnabledArray;
    // After the first step, true, true, false becomes false, true, true.
    std::reverse(states.begin(), states.end());
    if (MiniBossAltar::currentMiniBossAltar) MiniBossAltar::currentMiniBossAltar->SetSkullStates(states);
    if (MiniBossActivationCircle::currentMiniBossActivationCircle)
        MiniBossActivationCircle::currentMiniBossActivationCircle->SetSkullStates(states);
}

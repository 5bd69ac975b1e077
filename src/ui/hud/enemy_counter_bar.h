#pragma once

#include <array>

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Image;

// Three skulls on a generated floor that go out one by one as its enemies fall; the mini-boss altar and its circle
// repeat them. A lit skull drains towards the next step. It runs on its own, from scene loads and new floors.
class EnemyCounterBar : public Component {
public:
    static constexpr int maxSkulls = 3;
    // The defeated shares at which the third, second and first skull go out.
    static constexpr std::array<float, maxSkulls> skullDisableThreshold = {0.3f, 0.6f, 0.9f};

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnSceneLoaded(const std::string& scene) override;

    void Show();
    void Hide();
    void Reset();

    bool SkullEnabled(int index) const { return skullEnabledArray[index]; }
    float SkullFill(int index) const;

private:
    void OnLevelGenerated();
    int LastActiveSkull() const;
    void PutOut(int skull);
    void ShowProgress(float defeated);
    void TellTheAltar() const;

    std::array<Ref<Animator>, maxSkulls> skullAnimArray;
    std::array<Ref<Image>, maxSkulls> skullImageArray;
    std::array<bool, maxSkulls> skullEnabledArray{true, true, true};
    int currentDisableIndex = 0;
    float thresholdMin = 0;
    int lastActiveSkull = -1;
    bool skipFrame = false, hidden = false;
};

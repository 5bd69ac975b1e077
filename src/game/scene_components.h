#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Fields;
class SceneObject;

// The title screen's banner for the sequel. It hides itself while there is no link to open.
class SequelBanner : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void OpenLink();

    Ref<SceneObject> bgObject;
};

// Names the hub's characters.
class HideHubNpc : public Component {
public:
    void Bind(Fields& f) override;

    Ref<SceneObject> itemMerchant, skillMerchant, outfitMerchant, difficultyNpc, bossRush, hubDifficultyNpcAlert;
};

// Asks for 60 frames a second, which is not every phone's default.
class IOSRate : public Component {
public:
    void Start() override;
};

#pragma once

#include "level/minimap/map_view.h"

class Button;
class Image;
class Sprite;
class Text;

// The whole floor's map, laid over the game, under a header with the floor's name, and with the order of the run's
// tiers at its side: the one in play stands out, those beaten are dimmed. It opens on element floors only.
class MinimapFullscreen : public MapView {
public:
    // Where the players start on a floor.
    static constexpr Vec2 stageOrigin{268, -270};

    static Ref<MinimapFullscreen> Instance() { return instance; }

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnSceneLoaded(const std::string& scene) override;

    void Activate();
    void Disable();
    void ResetPosition();
    void UpdateStageOrder();

private:
    std::span<const LabelFit> LabelFits() const override;
    // The share of the view's height that the header covers at its top.
    float HeaderShare() const;

    static inline Ref<MinimapFullscreen> instance;

    Ref<Button> closeBtnMap;
    Ref<Text> tierOrderText;  // Says what the row of tiers is.
    Ref<SceneObject> headerBand;
    std::vector<Ref<Image>> stageIndicators;
    OrderedMap<std::string, const Sprite*> tierSprites;  // By scene.
    Vec2 stageAvgPos;
    float head = 0;  // the header's share as the map is framed now
    bool inTierScene = false;
    bool minimapWasEnabled = true;
};

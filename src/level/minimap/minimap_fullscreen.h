#pragma once

#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/ui/layout.h"
#include "level/minimap/map_view.h"

class Button;
class Fields;
class Image;
class SceneObject;
class Sprite;
class Text;

// The whole floor's map, laid over the game, under a header with the floor's name, and with the order of the run's
// tiers at its side: the one in play stands out, those beaten are dimmed. It opens on element floors only.
class MinimapFullscreen : public MapView {
public:
    // Where the players start on a floor.
    static constexpr Vec2 stageOrigin{268, -270};

    static Ref<MinimapFullscreen> Instance() { return instance; }
    // How far below the template's place the header stands while the map is open, in interface units: on a screen held
    // upright with two players it drops below their panels.
    static float HeaderDrop() { return instance && instance->IsActive() ? instance->headerDrop : 0; }

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnSceneLoaded(const std::string& scene) override;

    void Activate();
    void Disable();
    void ResetPosition();
    void UpdateStageOrder();
    // While it is open, where the floor's rooms are drawn, in screen pixels; and what of its own it shows over them
    // besides its frame, which they are kept off as they are kept off the interface of play: the header with the
    // floor's name, the row of tiers, the share explored, the foes and the close button.
    std::optional<Rect> FloorArea() const;
    std::vector<Rect> OwnPanels() const;

private:
    std::span<const LabelFit> LabelFits() const override;
    // Frames the rooms in the part of the screen left free for them, easing there or at once.
    void Frame(bool atOnce);
    // What the rooms of the floor's map cover, in world units.
    std::optional<Rect> MappedArea() const;
    // The part of the screen, in pixels, that the rooms are framed in.
    Rect FreeArea() const;
    // On a screen taller than wide, as a phone held upright, the row of tiers and the share explored stand at its foot
    // corners, where the rooms have height to spare, rather than at its sides, which would leave them a narrow strip.
    void PlaceSideLabels(bool atFoot);
    void PlaceHeader(Vec2 screen);

    // Where one of the labels at the sides stands on a wide screen, and at the foot of a tall one.
    struct SideLabel {
        Ref<Layout> layout;
        Anchor anchor;
        Vec2 pivot, at;
        Vec2 footAt;  // From its foot corner.
    };

    static inline Ref<MinimapFullscreen> instance;

    Ref<Button> closeBtnMap;
    Ref<Text> tierOrderText;  // Says what the row of tiers is.
    Ref<SceneObject> headerBand;
    Vec2 headerBandAt, titleAt;  // As the template places them.
    float headerDrop = 0;        // How far they stand below that, in canvas units.
    std::vector<Ref<Image>> stageIndicators;
    OrderedMap<std::string, const Sprite*> tierSprites;  // By scene.
    Vec2 stageAvgPos;
    Rect free;  // the part of the screen that the rooms are framed in now, in pixels
    std::vector<SideLabel> sideLabels;
    bool labelsAtFoot = false;
    bool inTierScene = false;
    bool minimapWasEnabled = true;
};

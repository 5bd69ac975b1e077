#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "level/minimap/compass_indicator_type.h"

class BoxCollider;
class Collider;
class Fields;
class SceneObject;
class Sprite;
class SpriteRenderer;
struct Vec2;

// The picture of one kind of place.
struct MinimapIcon {
    void Bind(Fields& f);

    CompassIndicatorType indicatorType{};
    const Sprite* minimapSprite = nullptr;
};

// Marks a place of interest. Once a player comes near, or a map shows it, its icon is on the minimap and, for most
// kinds, the compass points to it.
class CompassIndicatorTrigger : public Component {
public:
    static constexpr float cameraZPos = -45;

    // The scales are the icon's and the reveal box's; -1 leaves the box as it is.
    static Ref<CompassIndicatorTrigger> Spawn(CompassIndicatorType indicatorType, Vec2 position,
                                              SceneObject* parentTrans = nullptr, float scaleOverride = 1,
                                              float colliderScale = -1);
    // Those that are alive, oldest first.
    static std::vector<Ref<CompassIndicatorTrigger>> Triggers();
    // A place that a player has reached on foot. On a guest only the host's word of it counts: each device sees the
    // other's player a moment late, and the exit room's portals, which go where the players have been, would differ.
    static void NoteDiscovery(CompassIndicatorType place);

    void Bind(Fields& f) override;
    void OnTriggerEnter(Collider& other) override;

    // Reached on foot, it notes the discovery; on a guest, which waits for the host's word of it, it foresees the
    // ways that the word will open.
    void Activate(bool revealedByStageMapVal);
    void Deactivate();
    // In place of its kind's icon; none restores that. It is hidden until the next Activate.
    void SetIconOverride(const Sprite* newIcon);

    CompassIndicatorType indicatorType{};
    bool revealed = false, revealedByStageMap = false;

private:
    const Sprite* Icon() const;
    void ForeseeDiscovery() const;

    static inline std::vector<Ref<CompassIndicatorTrigger>> triggers;

    std::vector<MinimapIcon> minimapIcons;
    Ref<SpriteRenderer> iconRenderer;
    Ref<BoxCollider> revealCol;
    const Sprite* iconOverride = nullptr;
};

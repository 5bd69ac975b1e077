#pragma once

#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "level/minimap/compass_indicator_type.h"
#include "ui/hud/clear_of_hud.h"

class Camera;
class Fields;
class SceneObject;
class SpriteRenderer;

// What the arrows keep clear of: the interface at the screen's edges, in screen pixels, as the main camera shows it.
struct CompassInterface {
    std::vector<Rect> boxes;
    std::vector<ClearOfHud::Disc> discs;
    const Camera* camera = nullptr;

    // Whether `world`, a part of the world, is drawn off every part of it.
    bool Clear(const Rect& world) const;
};

// One arrow of the compass, and the place that it points to.
struct CompassIndicator {
    void Bind(Fields& f);
    void Activate(Vec2 position, SceneObject* movingTarget = nullptr);
    void Deactivate();
    // Along its bearing from `centre`, as far out as the target's distance gives and `hud` leaves clear.
    void PointFrom(Vec2 centre, const CompassInterface& hud) const;

    CompassIndicatorType indicatorID = CompassIndicatorType::Exit;
    bool active = false;
    float maxPointerDist = 24, minPointerDist = 1;  // from the middle of the view
    float pointerHideDist = 10;                     // a target this close needs no arrow
    Ref<SpriteRenderer> spriteRenderer;
    Vec2 targetPosition;
    Ref<SceneObject> targetTransform;  // wins over the position
};

// Arrows round the middle of the screen that point to the floor's known places while they are far away.
class Compass : public Component {
public:
    using CompassIndicatorType = ::CompassIndicatorType;

    static Ref<Compass> Instance() { return instance; }
    // Both pass over a type that has no arrow.
    static void Activate(CompassIndicatorType type, Vec2 position, SceneObject* movingTarget = nullptr);
    static void Deactivate(CompassIndicatorType type);

    void Bind(Fields& f) override;
    void Awake() override;
    void LateUpdate() override;
    void OnSceneLoaded(const std::string&) override;

private:
    static CompassIndicator* IndicatorOf(CompassIndicatorType type);

    static inline Ref<Compass> instance;

    std::vector<CompassIndicator> compassIndicators;
};

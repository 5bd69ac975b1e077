#pragma once

#include "core/timers/timer_id.h"
#include "core/util/fixed_size_queue.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Fields;
class Sprite;
class SpriteRenderer;
class Template;

struct SpriteTrailSnapshot {
    Vec2 position;
    Vec3 scale;
    const Sprite* sprite = nullptr;  // None in an empty slot.
    int sortingOrder = 0;
};

// After-images: tinted copies of a sprite's latest frames, left where it was.
class SpriteTrail : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;

    void InitRenderers(SpriteRenderer* owner);
    void Toggle(bool enableTrails = true);

    int trailCount = 5;
    float trailInterval = 0.02f;
    bool useParentRenderer = false;  // Binds itself to the sprite on its own object.
    Color trailColor;

private:
    Ref<SpriteRenderer> spriteRenderer;
    std::vector<Ref<SpriteRenderer>> trailRenderers;
    FixedSizeQueue<SpriteTrailSnapshot> trailLocations{1};
    int trailIntervalStopwatchID = noTimer;
    bool trailing = false;
};

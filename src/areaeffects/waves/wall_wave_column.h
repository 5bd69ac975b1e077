#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Collider;
class Fields;
class ParticleSystem;
class SpriteRenderer;

// A wave's column that is a piece of solid wall, and crumbles at the touch of a "WallDestroyer".
class WallWaveColumn : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    std::string destroyerName = "WallDestroyer";
    float destroyDelay = 1;
    bool destroyQueued = false;

    Ref<ParticleSystem> rockEmitter;
    Ref<SpriteRenderer> sprite;
    Ref<Collider> wallCollider;
};

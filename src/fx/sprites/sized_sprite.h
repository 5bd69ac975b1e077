#pragma once

#include "engine/render/sprite_renderer.h"

class DrawList;
class Fields;
class Sprite;

// A sprite that is drawn at many scales. Of its `sizes` it shows the one that needs the least stretching, so that its
// pixels stay near the world's. `sprite` says how large it is at scale 1.
class SizedSprite : public SpriteRenderer {
public:
    void Bind(Fields& f) override;
    void OnFieldsSet() override;
    void Draw(DrawList& list) override;

    std::vector<const Sprite*> sizes;

private:
    // The size shown at the width last drawn, of the sprite then set.
    const Sprite* best = nullptr;
    float bestFor = 0.0f;
    const Sprite* bestOf = nullptr;
};

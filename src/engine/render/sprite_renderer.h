#pragma once

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

// Shows one sprite at its object's pose.
class SpriteRenderer : public Renderer {
public:
    void Bind(Fields& f) override;
    Rect Bounds() const override;
    void Draw(DrawList& list) override;

    // The object's pose with the flips applied.
    FlatPose SpritePose() const;

    const Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};  // Multiplies the picture; channels above 1 brighten it.
    bool flipX = false;       // Flips mirror the picture about its pivot and leave children and colliders alone.
    bool flipY = false;

private:
    // Culling asks for the bounds in every frame; they change only with the pose, the sprite or a flip.
    mutable Rect bounds;
    mutable const Sprite* boundsSprite = nullptr;
    mutable uint32_t boundsPose = 0;
    mutable bool boundsFlipX = false, boundsFlipY = false;
};

// Makes the sprite of the SpriteRenderer beside it a window through which masked materials show.
class SpriteMask : public Component, public LiveList<SpriteMask> {
public:
    void OnEnable() override { JoinLive(); }
    void OnDisable() override { LeaveLive(); }

    void Draw(DrawList& list) const;
};

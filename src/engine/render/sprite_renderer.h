#pragma once

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

// Shows one sprite at its object's pose.
class SpriteRenderer : public Renderer {
public:
    void Bind(Fields& f) override;
    void OnFieldsSet() override { BoundsChanged(); }
    Rect Bounds() const override;
    void Draw(DrawList& list) override;

    // The object's pose with the flips applied.
    FlatPose SpritePose() const;

    BoundsField<const Sprite*> sprite{*this, nullptr};
    Color color{1, 1, 1, 1};  // Multiplies the picture; channels above 1 brighten it.
    // Flips mirror the picture about its pivot and leave children and colliders alone.
    BoundsField<bool> flipX{*this, false};
    BoundsField<bool> flipY{*this, false};

protected:
    bool SaysWhenBoundsChange() const override { return true; }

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

#pragma once

#include <array>
#include <cstddef>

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

private:
    // Leaves what culling and drawing read of the sprite on a line of their own, the last, with the renderer sized to
    // whole lines so that each starts on one.
    [[maybe_unused]] std::array<std::byte, 32> padding{};

public:
    BoundsField<const Sprite*> sprite{*this, nullptr};
    // Flips mirror the picture about its pivot and leave children and colliders alone.
    BoundsField<bool> flipX{*this, false};
    BoundsField<bool> flipY{*this, false};
    Color color{1, 1, 1, 1};  // Multiplies the picture; channels above 1 brighten it.

protected:
    bool SaysWhenBoundsChange() const override { return true; }
};

// Makes the sprite of the SpriteRenderer beside it a window through which masked materials show.
class SpriteMask : public Component, public LiveList<SpriteMask> {
public:
    void OnEnable() override { JoinLive(); }
    void OnDisable() override { LeaveLive(); }

    void Draw(DrawList& list) const;
};

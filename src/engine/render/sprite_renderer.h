#pragma once

#include <cstddef>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/flat_pose.h"
#include "engine/render/live_list.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

class DrawList;
class Fields;
class Sprite;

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
    // The renderer that holds each field on which the bounds depend.
    static Renderer& HolderOfSprite(const void* field);
    static Renderer& HolderOfFlipX(const void* field);
    static Renderer& HolderOfFlipY(const void* field);

public:
    // What culling and drawing read of the sprite lies in what the material leaves of the renderer's last line, and
    // the renderer takes four whole lines, so that each starts on one.
    BoundsField<const Sprite*, HolderOfSprite> sprite{nullptr};
    // Flips mirror the picture about its pivot and leave children and colliders alone.
    BoundsField<bool, HolderOfFlipX> flipX{false};
    BoundsField<bool, HolderOfFlipY> flipY{false};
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

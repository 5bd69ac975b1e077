#include "engine/render/sprite_renderer.h"

#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(SpriteRenderer);
REGISTER_COMPONENT(SpriteMask);

void SpriteRenderer::Bind(Fields& f) {
    Renderer::Bind(f);
    f("sprite", sprite.Bound())("color", color)("flipX", flipX.Bound())("flipY", flipY.Bound());
}

namespace {

FlatPose Flipped(FlatPose pose, bool x, bool y) {
    if (x) pose.right = -pose.right;
    if (y) pose.up = -pose.up;
    return pose;
}

}  // namespace

FlatPose SpriteRenderer::SpritePose() const { return Flipped(WorldPose(), flipX, flipY); }

Rect SpriteRenderer::Bounds() const {
    uint32_t version = 0;
    const FlatPose& pose = WorldPose(version);
    if (version != boundsPose || sprite != boundsSprite || flipX != boundsFlipX || flipY != boundsFlipY) {
        bounds = Flipped(pose, flipX, flipY).Apply(sprite ? sprite->Bounds() : Rect());
        boundsPose = version;
        boundsSprite = sprite;
        boundsFlipX = flipX;
        boundsFlipY = flipY;
    }
    return bounds;
}

void SpriteRenderer::Draw(DrawList& list) {
    if (sprite) list.AddSprite(*sprite, SpritePose(), color, material);
}

void SpriteMask::Draw(DrawList& list) const {
    const Ref<SpriteRenderer> shape = Get<SpriteRenderer>();
    if (shape && shape->sprite) list.AddSprite(*shape->sprite, shape->SpritePose(), Color::White, Material::Unlit());
}

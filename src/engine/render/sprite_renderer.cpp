#include "engine/render/sprite_renderer.h"

#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(SpriteRenderer);
REGISTER_COMPONENT(SpriteMask);

void SpriteRenderer::Bind(Fields& f) {
    Renderer::Bind(f);
    f("sprite", sprite.Bound())("color", color)("flipX", flipX.Bound())("flipY", flipY.Bound());
}

FlatPose SpriteRenderer::SpritePose() const {
    FlatPose pose = WorldPose();
    if (flipX) pose.right = -pose.right;
    if (flipY) pose.up = -pose.up;
    return pose;
}

Rect SpriteRenderer::Bounds() const {
    const uint32_t pose = PoseVersion();
    if (pose != boundsPose || sprite != boundsSprite || flipX != boundsFlipX || flipY != boundsFlipY) {
        bounds = SpritePose().Apply(sprite ? sprite->Bounds() : Rect());
        boundsPose = pose;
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

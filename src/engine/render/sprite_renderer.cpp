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

// Worked out afresh each time, from what lies on the renderer's first lines and its last: the sprites that culling asks
// of in each frame mostly move, and a bounds kept for the others would take a line more of every one.
Rect SpriteRenderer::Bounds() const {
    static_assert(sizeof(SpriteRenderer) % 64 == 0, "a sprite renderer that does not take whole cache lines");
    return SpritePose().Apply(sprite ? sprite->Bounds() : Rect());
}

void SpriteRenderer::Draw(DrawList& list) {
    if (sprite) list.AddSprite(*sprite, SpritePose(), color, material);
}

void SpriteMask::Draw(DrawList& list) const {
    const Ref<SpriteRenderer> shape = Get<SpriteRenderer>();
    if (shape && shape->sprite) list.AddSprite(*shape->sprite, shape->SpritePose(), Color::White, Material::Unlit());
}

#include "engine/render/sprite_renderer.h"

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(SpriteRenderer);
REGISTER_COMPONENT(SpriteMask);

void SpriteRenderer::Bind(Fields& f) {
    Renderer::Bind(f);
    f("sprite", sprite.Bound())("color", color)("flipX", flipX.Bound())("flipY", flipY.Bound());
}

// A field's renderer lies so far before it. A sprite renderer's layout is not standard, but it has no virtual base, and
// every compiler that builds the game places its members at fixed offsets.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
namespace {

constexpr size_t spriteAt = offsetof(SpriteRenderer, sprite), flipXAt = offsetof(SpriteRenderer, flipX),
                 flipYAt = offsetof(SpriteRenderer, flipY), colorAt = offsetof(SpriteRenderer, color);
static_assert(sizeof(SpriteRenderer) % 64 == 0, "a sprite renderer that does not take whole cache lines");
static_assert(spriteAt / 64 == (colorAt + sizeof(Color) - 1) / 64 && spriteAt / 64 == sizeof(SpriteRenderer) / 64 - 1,
              "what culling and drawing read of the sprite is not on the renderer's last line");
static_assert(flipXAt / 64 == spriteAt / 64 && flipYAt / 64 == spriteAt / 64);

Renderer& HolderAt(const void* field, size_t offset) {
    return *reinterpret_cast<SpriteRenderer*>(const_cast<char*>(static_cast<const char*>(field)) - offset);
}

}  // namespace
#pragma GCC diagnostic pop

Renderer& SpriteRenderer::HolderOfSprite(const void* field) { return HolderAt(field, spriteAt); }
Renderer& SpriteRenderer::HolderOfFlipX(const void* field) { return HolderAt(field, flipXAt); }
Renderer& SpriteRenderer::HolderOfFlipY(const void* field) { return HolderAt(field, flipYAt); }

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
Rect SpriteRenderer::Bounds() const { return SpritePose().Apply(sprite ? sprite->Bounds() : Rect()); }

void SpriteRenderer::Draw(DrawList& list) {
    if (sprite) list.AddSprite(*sprite, SpritePose(), color, material);
}

void SpriteMask::Draw(DrawList& list) const {
    const Ref<SpriteRenderer> shape = Get<SpriteRenderer>();
    if (shape && shape->sprite) list.AddSprite(*shape->sprite, shape->SpritePose(), Color::White, Material::Unlit());
}

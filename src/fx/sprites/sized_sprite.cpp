/*
 * Draws a sprite through whichever of its sizes is nearest in width to what is needed, then scales
 * the pose so that the drawn width stays the same. The choice is kept between frames until the
 * width, the sprite or the fields change.
 */
#include "fx/sprites/sized_sprite.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/flat_pose.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <algorithm>

REGISTER_COMPONENT(SizedSprite);

void SizedSprite::Bind(Fields& f) {
    SpriteRenderer::Bind(f);
    f("sizes", sizes);
}

void SizedSprite::OnFieldsSet() {
    SpriteRenderer::OnFieldsSet();
    // The fields may have replaced `sizes`, so the kept choice can no longer be relied on.
    best = nullptr;
}

void SizedSprite::Draw(DrawList& list) {
    if (!sprite || sizes.empty()) return;
    FlatPose pose = SpritePose();
    const float width = sprite->Bounds().width * pose.right.Length();
    // Most are drawn at one width for frames on end, and the search takes two logarithms of each size.
    if (!best || width != bestFor || sprite != bestOf) {
        // Logarithms compare ratios, so stretching and shrinking count alike. For a width of 2,
        // sizes of 1 and 3 give 0.69 and 0.41, and 3 wins, where a plain difference would tie.
        best = std::ranges::min(sizes, {},
                                [=](const Sprite* each) { return std::abs(std::log(width / each->Bounds().width)); });
        bestFor = width, bestOf = sprite;
    }
    // A sprite 2 wide shown through a size 4 wide gets a fit of 0.5. Height takes the same factor,
    // so the sizes should share the sprite's proportions.
    const float fit = sprite->Bounds().width / best->Bounds().width;
    pose.right *= fit;
    pose.up *= fit;
    list.AddSprite(*best, pose, color, material);
}

/*
 * Draws a short text of digits and signs as a row of sprites, one for each character, centred on
 * the object. CanShow tells whether a text has only characters that have a figure.
 */
#include "fx/markers/pixel_digits.h"

#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/flat_pose.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(PixelDigits);

// In the order of the sprite's frames.
static constexpr std::string_view figures = "0123456789+-";
static constexpr float advance = 7 / Sprite::defaultPixelsPerUnit;
const float PixelDigits::figureWidth = advance;

bool PixelDigits::CanShow(std::string_view text) { return text.find_first_not_of(figures) == text.npos; }

void PixelDigits::Bind(Fields& f) {
    Renderer::Bind(f);
    f("text", text)("color", color);
}

float PixelDigits::Width() const { return advance * static_cast<float>(text.size()); }

Rect PixelDigits::Bounds() const {
    // The absolute scale keeps the size positive when the object is mirrored.
    return Rect::FromCenter(Position(), Vec2(Width() + 1, 1) * std::abs(Object().WorldScale().x));
}

void PixelDigits::Draw(DrawList& list) {
    static const std::vector<const Sprite*> frames = Sprite::FindFrames("Effects/Markers/Figures");
    FlatPose pose = WorldPose();
    // Starts at the first figure's centre: for three figures, (1 - 3) / 2 puts it one advance left
    // of the middle.
    pose.origin = pose.Apply(Vec2((advance - Width()) / 2, 0));
    for (const char figure : text) {
        // An unknown character gives npos, which fails this test, so it leaves a gap.
        if (const size_t frame = figures.find(figure); frame < frames.size())
            list.AddSprite(*frames[frame], pose, color, material);
        pose.origin += pose.right * advance;
    }
}

#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/platform/screenshot.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "support/engine_fixture.h"

// A colour that is the wanted one but for rounding; alpha aside.
MATCHER_P(Looks, wanted, "") {
    const Color d = arg - wanted;
    return std::max({std::abs(d.r), std::abs(d.g), std::abs(d.b)}) < 0.02f;
}

// A camera at the origin that shows one screen pixel for each pixel of the art, and a tiny atlas to draw from.
class RenderTest : public testing::Test {
protected:
    RenderTest() {
        Screen::SetSize(128, 96);
        camera->size = 3;
        camera->vignette = 0;
        Paint(white, Color::White);
        Paint(gray, Color::Gray);
        Paint(swappable, Color::FromBytes(1, 0, 0, 254));
        palette.SetPixel(1, 0, Color::Green);
        palette.SetPixel(1, 1, Color::Blue);
    }
    ~RenderTest() override {
        Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
        Light::SetAmbient(Color::White);
    }

    static Ref<SpriteRenderer> Show(const Sprite& sprite, Vec2 position = {}, Color color = Color::White) {
        const auto renderer = MakeObjectWith<SpriteRenderer>(position);
        renderer->sprite = &sprite;
        renderer->color = color;
        return renderer;
    }

    void Shoot() { picture = Screenshot::Take(); }
    // The colour of the picture at a point of the world.
    Color At(Vec2 world) const {
        const Vec2 pixel = camera->WorldToScreen(world);
        return picture->GetPixel(Math::FloorToInt(pixel.x), Screen::Height() - 1 - Math::FloorToInt(pixel.y));
    }

    void Paint(const Sprite& sprite, Color color) {
        for (int i = 0; i < 16 * 16; ++i) atlas.SetPixel(Math::ToInt(sprite.Region().x) + i % 16, i / 16, color);
    }

    // Squares of one unit, which touch in the atlas.
    Texture atlas{48, 16};
    Sprite white{"White", atlas, {0, 0, 16, 16}, {8, 8}};
    Sprite gray{"Gray", atlas, {16, 0, 16, 16}, {8, 8}};
    Sprite swappable{"Swappable", atlas, {32, 0, 16, 16}, {8, 8}};
    Texture palette{2, 2};
    Ref<Camera> camera = MakeObjectWith<Camera>();
    std::unique_ptr<Texture> picture;
};

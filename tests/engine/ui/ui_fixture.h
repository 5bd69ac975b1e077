#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/input_feed.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_events.h"
#include "support/engine_fixture.h"

// An empty screen canvas, and a finger to touch it with.
class InterfaceTest : public testing::Test {
protected:
    ~InterfaceTest() override { Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight); }

    template <class T>
    Ref<T> Add(std::string_view kitPart, SceneObject* parent = nullptr) {
        return Instantiate<T>(Format("UI/Kit/{}", kitPart), {.parent = parent ? parent : screen.Get()});
    }

    // An object with a Layout of these template fields.
    Ref<Layout> AddBox(std::string_view fields, SceneObject* parent = nullptr) {
        const Ref<Layout> layout = SceneObject::Create("Box", parent ? parent : screen.Get())->Add<Layout>();
        FieldReader reader;
        Fields::Read([&](Fields& f) { layout->Bind(f); }, Data::Parse(fields).value(), reader);
        EXPECT_EQ(Join(reader.problems, "; "), "");
        layout->OnFieldsSet();
        Layout::Refresh(*screen);
        return layout;
    }

    static Vec2 CenterOf(const Component& component) { return Interface::ScreenCenterOf(component.Object()); }

    static void Swipe(Vec2 from, Vec2 to) {
        for (const Vec2 position : {from, Lerp(from, to, 0.5f), to}) {
            InputFeed::Touch(0, position);
            RunFrames(1);
        }
        InputFeed::Lift(0);
        RunFrames(1);
    }
    static void Tap(const Component& component) { Swipe(CenterOf(component), CenterOf(component)); }

    Ref<SceneObject> screen = Instantiate("UI/Kit/Screen");
};

// How far above the lowest foot of the letters that a draw list holds its underlines (its quads of plain white) reach
// at most: above zero where a line cuts through a letter that reaches down. Nothing where it holds no underline.
inline std::optional<float> UnderlineOverlap(const DrawList& list) {
    std::optional<float> highestLine;
    float lowestLetter = 1e9f;
    for (const DrawList::Batch& batch : list.Batches()) {
        const bool line = batch.texture == &Texture::White();
        for (uint32_t quad = batch.firstQuad; quad < batch.firstQuad + batch.quadCount; ++quad) {
            for (const DrawList::Vertex& corner : list.Corners(quad)) {
                if (line) {
                    highestLine = std::max(highestLine.value_or(corner.position.y), corner.position.y);
                } else {
                    lowestLetter = std::min(lowestLetter, corner.position.y);
                }
            }
        }
    }
    if (!highestLine) return std::nullopt;
    return *highestLine - lowestLetter;
}

#define EXPECT_RECT(actual, ...)                                        \
    EXPECT_NEAR_VEC2((actual).Min(), (Rect{__VA_ARGS__}).Min(), 0.01f); \
    EXPECT_NEAR_VEC2((actual).Size(), (Rect{__VA_ARGS__}).Size(), 0.01f)

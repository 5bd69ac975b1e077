#pragma once

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/renderer.h"

class DrawList;
class Fields;

// A number in the game's own pixel figures, centred on its object.
class PixelDigits : public Renderer {
public:
    static bool CanShow(std::string_view text);

    void Bind(Fields& f) override;
    Rect Bounds() const override;
    void Draw(DrawList& list) override;

    // In its own units: that of one figure, and of its text.
    static const float figureWidth;
    float Width() const;

    std::string text;
    Color color;
};

/*
 * Turns the fields of text components into a TextFormat and leaves setting and drawing the glyphs
 * to TextBlocks. Text sets its string in its layout rectangle and measures in two further blocks,
 * so that asking for a preferred size leaves the drawn block as it is. WorldText needs no layout:
 * it scales the same format to world units and builds a box around its own position.
 */
#include "engine/ui/text.h"

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/flat_pose.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text/font.h"
#include "engine/ui/text/text_block.h"

class DrawList;

REGISTER_COMPONENT(Text);
REGISTER_COMPONENT(WorldText);

void TextContent::BindContent(Fields& f) {
    f("text", text)("font", font)("size", fontSize)("lineSpacing", lineSpacing);
    f("align", align)("shadowColor", shadowColor)("bold", bold)("markup", markup);
}

TextFormat TextContent::BaseFormat() const {
    // A font size of 24 gives an em of 24 / 3 = 8 canvas units.
    return {.font = font,
            .em = static_cast<float>(fontSize) / fontSizePerUnit,
            .lineSpacing = lineSpacing,
            .align = align,
            .bold = bold,
            .markup = markup};
}

void Text::Bind(Fields& f) {
    Graphic::Bind(f);
    BindContent(f);
    f("wrap", wrap)("truncate", truncate)("bestFit", bestFit)("minSize", minSize);
}

TextBlock& Text::BlockIn(const Rect& area) {
    TextFormat format = BaseFormat();
    format.box = area;
    format.wrap = wrap && area.width > 0;
    format.truncate = truncate;
    // At least 1, because 0 is what is passed when the text must not shrink.
    format.smallestEm = bestFit ? static_cast<float>(std::max(minSize, 1)) / fontSizePerUnit : 0;
    // Edited only when Set reports a change, so that edits are not applied again to glyphs that
    // already have them.
    if (block.Set(GetText(), format)) EditGlyphs(block.Glyphs());
    return block;
}

float Text::PreferredWidth() {
    unwrapped.Set(GetText(), BaseFormat());
    return unwrapped.Size().x;
}

float Text::PreferredHeight() {
    TextFormat format = BaseFormat();
    // Only the width is given, so the result does not depend on the present height.
    format.box.width = Layout::AreaOf(Object()).width;
    format.wrap = wrap && format.box.width > 0;
    wrapped.Set(GetText(), format);
    return wrapped.Size().y;
}

void Text::Draw(DrawList& list, const FlatPose& pose, const Rect& area, Color tint) {
    BlockIn(area).Draw(list, pose, material, {color, tint, outlineColor, shadowColor});
}

WorldText::WorldText() {
    SetSortingLayer("UI");
    SetMaterial(&Material::Unlit());
}

void WorldText::Bind(Fields& f) {
    Renderer::Bind(f);
    BindContent(f);
    f("color", color)("outlineColor", outlineColor)("width", width);
}

Rect WorldText::Bounds() const {
    // Generous, so that a text out of sight is never set: no character is wider than two ems or shorter than a byte.
    const float reach = 2 * BaseFormat().em / Sprite::defaultPixelsPerUnit * static_cast<float>(GetText().size());
    return WorldPose().Apply(Rect::FromCenter(Vec2::Zero, Vec2::One * (2 * reach)));
}

void WorldText::Draw(DrawList& list) {
    TextFormat format = BaseFormat();
    format.em /= Sprite::defaultPixelsPerUnit;
    // Puts the aligned point at x = 0: width 10 with align 0.5 spans -5 to 5.
    format.box = {-width * align.x, 0, width, 0};
    format.wrap = width > 0;
    block.Set(GetText(), format);
    block.Draw(list, WorldPose(), material, {color, Color::White, outlineColor, shadowColor});
}

#pragma once

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text/text_block.h"

class DrawList;
class Fields;
struct FlatPose;
class Font;

// What a Text and a WorldText both have. Font sizes are pixels on a screen of 1280 x 720: three to a canvas unit.
class TextContent {
public:
    static constexpr float fontSizePerUnit = 3;

    const std::string& GetText() const { return text; }
    void SetText(std::string_view value) { text = value; }
    // Null stands for the default font.
    const Font* GetFont() const { return font; }
    void SetFont(const Font* value) { font = value; }
    int FontSize() const { return fontSize; }
    void SetFontSize(int value) { fontSize = value; }
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value) { lineSpacing = value; }

    Align align{0.5f, 0.5f};
    Color shadowColor = Color::Clear;
    bool bold = false;
    bool markup = true;  // Reads <color=...>, <b> and <u>. Switch it off for what players type.

protected:
    void BindContent(Fields& f);
    // In canvas units, for a box of no size.
    TextFormat BaseFormat() const;

    TextBlock block;

private:
    std::string text;
    const Font* font = nullptr;
    int fontSize = 24;
    float lineSpacing = 1;
};

// A label or paragraph on a canvas. It may spill out of its rectangle unless it is told to fit or to truncate.
class Text : public Graphic, public TextContent {
public:
    void Bind(Fields& f) override;
    void Draw(DrawList& list, const FlatPose& pose, const Rect& area, Color tint) override;

    // The width with no wrapping, and the height at the present width.
    float PreferredWidth();
    float PreferredHeight();
    // The text as it is set in the rectangle now: its glyphs, lines and size.
    TextBlock& Block() { return BlockIn(Layout::AreaOf(Object())); }
    // The same where the caller has its rectangle, Layout::AreaOf of its object, at hand.
    TextBlock& BlockIn(const Rect& area);

    bool wrap = true;
    bool truncate = false;
    bool bestFit = false;  // Shrinks from the font size down to `minSize` until the text fits.
    int minSize = 12;

protected:
    // Lets a subclass move or recolour the glyphs each time that the text has been set anew.
    virtual void EditGlyphs(std::vector<TextGlyph>&) {}

private:
    TextBlock unwrapped, wrapped;
};

// A text in the world with no canvas, as large as it would be on a canvas whose units are the art's pixels. `align`
// names the point of the text that lies at the object's position.
class WorldText : public Renderer, public TextContent {
public:
    WorldText();
    void Bind(Fields& f) override;
    Surface DrawsOn() const override { return Surface::FineWorld; }
    Rect Bounds() const override;
    void Draw(DrawList& list) override;

    Color color;
    Color outlineColor = Color::Clear;
    float width = 0;  // In world units; above zero, lines wrap at it.
};

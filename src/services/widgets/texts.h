#pragma once

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"

class DrawList;
class Fields;
struct FlatPose;
struct TextGlyph;

// A text with links, which are coloured and underlined. A link is written
//
//     <a=Method#argument&what is shown#color|ffb238/>
//
// of which only the method is needed. Whatever is given to SetText is read for links before it is next used. The
// underline is laid in strokes of `m_HrefLineLength`, each `m_HrefLineRatio` of a stroke long, so that a ratio below
// one dashes it; lengths are pixels of a 1280 x 720 screen, as font sizes are.
class HyperlinkText : public Text, public PressHandler {
public:
    void Bind(Fields& f) override;
    void Draw(DrawList& list, const FlatPose& pose, const Rect& area, Color tint) override;
    void OnPointerClick(const PointerEvent& event) override;

    // The link at a point of the text's own space, as "Method_argument_what is shown"; none if there is none.
    std::optional<std::string> LinkAt(Vec2 point);

    // Hears of every click on any text's link, in the form that LinkAt gives.
    static inline std::function<void(const std::string&)> OnClickAction;

private:
    struct HrefInfo {
        std::string methodName, arg, content;
        Color color;
        // Four to each character that is drawn, as the corners of its quad: spaces draw none.
        size_t startIndex = 0, endIndex = 0;
        std::vector<Rect> boxes;  // One to each line that the link's text runs over.
    };

    // Replaces the tags of a new text by the engine's markup, and notes the links.
    void ReadLinks();
    // Finds where each link's text lies, line by line, as the text is set now.
    void FindBoxes();
    void DrawUnderlines(DrawList& list, const FlatPose& pose, Color tint) const;

    std::string outputText;
    std::vector<HrefInfo> hrefInfos;
    float m_HrefLineOffset = 1, m_HrefLineHeight = 4, m_HrefLineLength = 10, m_HrefLineRatio = 1;
};

// A text that is set in columns, from the top right. A line feed begins a new column.
class TextVerticalComponent : public Text {
public:
    void Bind(Fields& f) override;

protected:
    void EditGlyphs(std::vector<TextGlyph>& glyphs) override;

private:
    bool m_Vertical = true;
};

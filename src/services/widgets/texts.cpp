/*
 * Extends the engine's text in two ways: with links that can be clicked, and with glyphs set in
 * vertical columns. For links, ReadLinks turns the tags into coloured text and notes which drawn
 * glyphs belong to each, FindBoxes turns those ranges into one box per line, and both the
 * underlines and the click test use the boxes. Ranges count four corners to a glyph and leave out
 * spaces, a rule that DrawnCount and FindBoxes must share.
 */
#include "services/widgets/texts.h"

#include <regex>

#include "engine/base/color.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "engine/ui/text/text_block.h"

struct FlatPose;

REGISTER_COMPONENT(HyperlinkText);
REGISTER_COMPONENT(TextVerticalComponent);

namespace {

constexpr Color defaultLinkColor = Color::Rgb(0x0091c8);

// Its groups are the method, the argument, the text and the colour.
const std::regex& LinkPattern() {
    // In <a=Open#5&Shop#color|ff0000/> the groups are Open, 5, Shop and ff0000. The test after the
    // first # keeps the word color from being taken for an argument.
    static const std::regex pattern(R"(<[0-9A-Za-z]+=((?:(?!/>)[^<])+?)(?:#(?!color)([^<]+?))?(?:\|[0-9]+){0,2})"
                                    R"((?:&([^<]+?))?(?:#color(?:\|([0-9A-Za-z]+))?(?:\|[0-9A-Za-z]+)?)?/>)");
    return pattern;
}

// Characters that are drawn: a space draws nothing.
size_t DrawnCount(const std::string& markup) {
    TextBlock block;
    block.Set(markup, {});
    return std::ranges::count_if(block.Glyphs(), [](const TextGlyph& glyph) { return glyph.character != U' '; });
}

}  // namespace

void HyperlinkText::Bind(Fields& f) {
    Text::Bind(f);
    f("m_HrefLineOffset", m_HrefLineOffset)("m_HrefLineHeight", m_HrefLineHeight);
    f("m_HrefLineLength", m_HrefLineLength)("m_HrefLineRario", m_HrefLineRatio);  // as stored
}

void HyperlinkText::ReadLinks() {
    // The rewritten text is stored as the text itself, so equality means the work is done. A newly
    // set text differs and is read afresh.
    if (GetText() == outputText) return;
    hrefInfos.clear();
    outputText.clear();
    std::string rest = GetText();
    for (std::smatch tag; std::regex_search(rest, tag, LinkPattern()); rest = tag.suffix().str()) {
        outputText += tag.prefix().str();
        // Without a colour in the tag the link gets the default one; a colour that cannot be
        // parsed gives the text's own.
        const Color linkColor =
            tag[4].matched && tag[4].length() > 0 ? Color::Parse(tag[4].str()).value_or(color) : defaultLinkColor;
        // Markup written for earlier links is not drawn and so does not count. In "Go
        // <a=Open&here/>" two letters come before the link, so it starts at 8 and ends at 8 + 4 *
        // 4 = 24.
        const size_t start = 4 * DrawnCount(outputText);
        hrefInfos.push_back({tag[1], tag[2], tag[3], linkColor, start, start + 4 * DrawnCount(tag[3])});
        outputText += Format("<color=#{}>{}</color>", linkColor.Hex(), tag[3].str());
    }
    outputText += rest;
    SetText(outputText);
}

void HyperlinkText::FindBoxes() {
    const std::vector<TextGlyph>& glyphs = Block().Glyphs();
    for (HrefInfo& link : hrefInfos) {
        link.boxes.clear();
        size_t corner = 0;
        std::optional<Rect> box;
        int line = 0;
        for (const TextGlyph& glyph : glyphs) {
            if (glyph.character == U' ') continue;
            const size_t at = std::exchange(corner, corner + 4);
            // The end is exclusive: a range from 8 to 24 takes the glyphs at 8, 12, 16 and 20, the
            // third to the sixth drawn.
            if (at < link.startIndex) continue;
            if (at >= link.endIndex) break;
            // Down to the foot of the letters that reach below the line, as g, p and y, so that the underline runs
            // under them rather than through them.
            constexpr float descender = 0.26f;  // in ems below the baseline
            const Rect letters = glyph.Box();
            const Rect cell = Rect::FromCorners({letters.x, glyph.pen.y - descender * glyph.em}, letters.Max());
            // A link that runs on to another line closes its box here and begins a new one, or one
            // box would span both lines.
            if (box && glyph.line != line) link.boxes.push_back(*std::exchange(box, std::nullopt));
            line = glyph.line;
            box = box ? box->Joined(cell) : cell;
        }
        if (box) link.boxes.push_back(*box);
    }
}

// Each line of a link is underlined in strokes: the first one a little long and each after it reaching back over the
// one before, so that at a ratio of one they join, and the last cut to end just short of the text's end.
void HyperlinkText::DrawUnderlines(DrawList& list, const FlatPose& pose, Color tint) const {
    constexpr float singleStroke = 1.2f, strokeGrowth = 0.1f, endGap = 1.5f;
    constexpr float pixel = 1 / fontSizePerUnit;
    bool brushSet = false;
    for (const HrefInfo& link : hrefInfos) {
        for (const Rect& box : link.boxes) {
            float stroke = m_HrefLineLength * pixel;
            // Also keeps the division below from dividing by zero.
            if (stroke <= 0) continue;
            const int strokes = static_cast<int>(std::ceil(box.width / stroke));
            const float scale = strokes == 1 ? singleStroke : singleStroke + strokeGrowth;
            const float top = box.y + m_HrefLineOffset * pixel, height = m_HrefLineHeight * pixel;
            float drawn = 0;
            for (int i = 0; i < strokes; ++i) {
                // With a width of 10, a stroke of 4 and a ratio of one, three strokes are needed
                // and scale is 1.3. The first covers 0 to 5.2, and the second starts at 4 - 4 *
                // 0.15 = 3.4, so they overlap.
                const float shift = i == 0 ? 0 : (scale - 1) * 0.5f;
                const float rest = box.width - stroke * static_cast<float>(strokes - 1);
                if (i == strokes - 1 && stroke > rest) stroke = rest - endGap * scale * pixel;
                const float left = box.x + drawn - stroke * shift;
                const float width = m_HrefLineRatio * scale * stroke;
                // The last stroke can be shorter than the gap cut from it, and is then left out.
                if (width > 0) {
                    if (!std::exchange(brushSet, true)) list.SetBrush(Texture::White(), material);
                    list.AddRect(pose, {left, top - height, width, height}, {0, 0, 1, 1}, link.color * tint);
                }
                drawn += stroke;
            }
        }
    }
}

void HyperlinkText::Draw(DrawList& list, const FlatPose& pose, const Rect& area, Color tint) {
    // Must come before the base draws, or the tags would appear as written.
    ReadLinks();
    Text::Draw(list, pose, area, tint);
    if (hrefInfos.empty()) return;
    FindBoxes();
    DrawUnderlines(list, pose, tint);
}

std::optional<std::string> HyperlinkText::LinkAt(Vec2 point) {
    ReadLinks();
    FindBoxes();
    for (const HrefInfo& link : hrefInfos) {
        for (const Rect& box : link.boxes) {
            // The example tag in LinkPattern gives Open_5_Shop. A link without an argument keeps
            // both underscores, as in Open__Shop.
            if (box.Contains(point)) return Format("{}_{}_{}", link.methodName, link.arg, link.content);
        }
    }
    return {};
}

void HyperlinkText::OnPointerClick(const PointerEvent& event) {
    const std::optional<std::string> link = LinkAt(event.LocalPosition(Object()));
    if (link && OnClickAction) OnClickAction(*link);
}

void TextVerticalComponent::Bind(Fields& f) {
    Text::Bind(f);
    f("m_Vertical", m_Vertical);
}

void TextVerticalComponent::EditGlyphs(std::vector<TextGlyph>& glyphs) {
    const Rect area = Layout::AreaOf(Object());
    const float em = static_cast<float>(FontSize()) / fontSizePerUnit;
    const float height = area.Max().y - area.Min().y;
    if (!m_Vertical || height < em) return;

    // The centre of the first cell, at the top right. Columns advance to the left from there.
    const Vec2 first = area.Max() - Vec2(em, em) / 2;
    float column = 0, row = 0;
    for (TextGlyph& glyph : glyphs) {
        const bool isBreak = glyph.character == U'\n';
        // A glyph may overhang the foot by up to half an em. At a height of 3.2 em, rows 0 to 2
        // fit, and row 3 needs 3.5 and opens a new column.
        if (isBreak || (row + 0.5f) * em > height) {
            column += 1;
            row = 0;
        }
        // Moves the pen by the distance between the box's centre and the cell's, so glyphs of
        // different widths line up.
        glyph.pen += first - Vec2(column * LineSpacing() * em, row * em) - glyph.Box().Center();
        if (!isBreak) row += 1;
    }
}

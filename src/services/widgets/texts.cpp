#include "services/widgets/texts.h"

#include <regex>

#include "engine/engine.h"

REGISTER_COMPONENT(HyperlinkText);
REGISTER_COMPONENT(TextVerticalComponent);

namespace {

constexpr Color defaultLinkColor = Color::Rgb(0x0091c8);

// Its groups are the method, the argument, the text and the colour.
const std::regex& LinkPattern() {
    static const std::regex pattern(R"(<[0-9A-Za-z]+=((?:(?!/>)[^<])+?)(?:#(?!color)([^<]+?))?(?:\|[0-9]+){0,2})"
                                    R"((?:&([^<]+?))?(?:#color(?:\|([0-9A-Za-z]+))?(?:\|[0-9A-Za-z]+)?)?/>)");
    return pattern;
}

size_t GlyphCount(const std::string& markup) {
    TextBlock block;
    block.Set(markup, {});
    return block.Glyphs().size();
}

}  // namespace

void HyperlinkText::ReadLinks() {
    if (GetText() == outputText) return;
    hrefInfos.clear();
    outputText.clear();
    std::string rest = GetText();
    for (std::smatch tag; std::regex_search(rest, tag, LinkPattern()); rest = tag.suffix().str()) {
        outputText += tag.prefix().str();
        const Color linkColor = tag[4].matched ? Color::Parse(tag[4].str()).value_or(color) : defaultLinkColor;
        const size_t start = GlyphCount(outputText);
        hrefInfos.push_back({tag[1], tag[2], tag[3], start, start + GlyphCount(tag[3])});
        outputText += Format("<color=#{}><u>{}</u></color>", linkColor.Hex(), tag[3].str());
    }
    outputText += rest;
    SetText(outputText);
}

void HyperlinkText::Draw(DrawList& list, const FlatPose& pose, const Rect& area, Color tint) {
    ReadLinks();
    Text::Draw(list, pose, area, tint);
}

std::optional<std::string> HyperlinkText::LinkAt(Vec2 point) {
    ReadLinks();
    const std::vector<TextGlyph>& glyphs = Block().Glyphs();
    for (const HrefInfo& link : hrefInfos) {
        for (size_t i = link.startIndex; i < std::min(link.endIndex, glyphs.size()); ++i) {
            if (glyphs[i].Box().Contains(point)) return Format("{}_{}_{}", link.methodName, link.arg, link.content);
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
    f("m_Virtical", m_Virtical);
}

void TextVerticalComponent::EditGlyphs(std::vector<TextGlyph>& glyphs) {
    const Rect area = Layout::AreaOf(Object());
    const float em = static_cast<float>(FontSize()) / fontSizePerUnit;
    const float height = area.Max().y - area.Min().y;
    if (!m_Virtical || height < em) return;

    const Vec2 first = area.Max() - Vec2(em, em) / 2;
    float column = 0, row = 0;
    for (TextGlyph& glyph : glyphs) {
        const bool isBreak = glyph.character == U'\n';
        if (isBreak || (row + 0.5f) * em > height) {
            column += 1;
            row = 0;
        }
        glyph.pen += first - Vec2(column * LineSpacing() * em, row * em) - glyph.Box().Center();
        if (!isBreak) row += 1;
    }
}

// A look over every label on screen for what a player would wince at: a text key showing in place of its text, words
// that run out of their box, under the glyph of a button beside them, under a button drawn over them, past a side of
// the screen or across the edge of a mask, or words in another script than the chosen language's; and over every
// frame for one that runs off a side of the screen.

#include <algorithm>
#include <iostream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/language.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/key_code.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_areas.h"
#include "engine/ui/text.h"
#include "engine/ui/text/text_block.h"
#include "engine/ui/widgets/input_field.h"
#include "engine/ui/widgets/scroll_view.h"
#include "engine/ui/widgets/widget.h"
#include "game/text/text_manager.h"
#include "playtest/script.h"
#include "ui/hud/clear_of_hud.h"

namespace {

// Drawn now: its object and every canvas above it on, and no group above it faded out.
bool Shown(const Graphic& graphic) {
    if (!graphic.IsActiveAndEnabled() || graphic.color.a <= 0.01f || graphic.FadeAlpha() <= 0.01f) return false;
    for (const SceneObject* at = &graphic.Object(); at; at = at->Parent().Get()) {
        if (const Ref<Canvas> canvas = at->Get<Canvas>(); canvas && !canvas->IsActiveAndEnabled()) return false;
        if (const Ref<GraphicGroup> group = at->Get<GraphicGroup>(); group && group->alpha <= 0.01f) return false;
    }
    return true;
}

bool LooksLikeAKey(const std::string& text) {
    static const std::regex key("[a-z][A-Za-z0-9]*-[A-Za-z0-9-]+");
    return std::regex_match(text, key);
}

enum class Writing { Other, Latin, Cyrillic, Kana, Hangul, Han };

Writing WritingOf(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7))
        return Writing::Latin;
    if (c >= 0x400 && c <= 0x4FF) return Writing::Cyrillic;
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F)) return Writing::Kana;
    if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F))
        return Writing::Hangul;
    if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF))
        return Writing::Han;
    return Writing::Other;
}

// Whether a label of the chosen language shows a letter of a script that the language does not write in, or, in a
// language of another script, has Latin words and none of its own letters. Names that every language writes alike,
// the capitals of a key's name and the unit of a figure, as a ping's "12ms", are no fault.
bool InAnotherScript(const std::string& shown, Language language) {
    using enum Language;
    // A key's name is spelt as on the keyboard.
    if (ParseEnum<KeyCode>(shown) || ParseEnum<KeyCode>("Alpha" + shown)) return false;
    static const std::regex exempt("Quorvane|PlayStation|Switch|Wi-Fi|[0-9]+ ?(ms|s|fps|Hz)\\b|[A-Z0-9]{1,6}");
    std::string text = std::regex_replace(shown, std::regex("<[^<>]*>|\\[[A-Za-z0-9_]+\\]|\\{[0-9]+\\}"), "");
    text = std::regex_replace(text, exempt, "");
    bool own = false, latin = false;
    for (const char32_t c : DecodeUtf8(text)) {
        const Writing script = WritingOf(c);
        if (script == Writing::Other) continue;
        switch (language) {
            case Japanese: own = own || script == Writing::Kana || script == Writing::Han; break;
            case Korean: own = own || script == Writing::Hangul || script == Writing::Han; break;
            case Chinese:
            case ChineseTraditional: own = own || script == Writing::Han; break;
            case Russian: own = own || script == Writing::Cyrillic; break;
            default: own = own || script == Writing::Latin; break;
        }
        const bool foreign = script != Writing::Latin && !(language == Russian && script == Writing::Cyrillic) &&
                             !(language == Japanese && (script == Writing::Kana || script == Writing::Han)) &&
                             !(language == Korean && (script == Writing::Hangul || script == Writing::Han)) &&
                             !((language == Chinese || language == ChineseTraditional) && script == Writing::Han);
        if (foreign) return true;
        latin = latin || script == Writing::Latin;
    }
    const bool latinLanguage = language != Japanese && language != Korean && language != Chinese &&
                               language != ChineseTraditional && language != Russian;
    return !latinLanguage && latin && !own;
}

// A number written with a decimal point in a language that writes a decimal comma, as "0.04%" in German; a version,
// "0.1.0", has two points and is no number.
bool DecimalPointInCommaLanguage(const std::string& shown, Language language) {
    if (!WritesDecimalComma(language)) return false;
    static const std::regex dotted("[0-9]+(\\.[0-9]+)+");
    for (auto match = std::sregex_iterator(shown.begin(), shown.end(), dotted); match != std::sregex_iterator();
         ++match) {
        if (std::ranges::count(match->str(), '.') == 1) return true;
    }
    return false;
}

// Where a label's words show on the screen: where its characters stand, within every mask above it, as a roll of
// credits in its band; none where a mask hides them all.
std::optional<Rect> ShownWords(const Text& text) {
    std::optional<Rect> words = ClearOfHud::ShownArea(&text.Object());
    for (const SceneObject* at = text.Object().Parent().Get(); words && at; at = at->Parent().Get()) {
        const Ref<Mask> mask = at->Get<Mask>();
        if (!mask || !mask->Enabled()) continue;
        const Rect seen = Intersection(*words, LayoutAreas().WorldAreaOf(*at));
        words = seen.width > 0 && seen.height > 0 ? std::optional(seen) : std::nullopt;
    }
    return words;
}

// What shows on screen over words or beside them: a picture of a key's or a pad's button, or a button's box; where it
// is drawn.
struct Drawn {
    const SceneObject* object;
    Rect area;
};

// The pictures of a key's or a pad's button that show on screen, as the menus put them beside their words.
std::vector<Drawn> ShownGlyphs(const std::vector<Ref<Image>>& images) {
    std::vector<Drawn> glyphs;
    for (const Ref<Image>& image : images) {
        if (!image->sprite || !image->IsActiveAndEnabled() || image->color.a <= 0.01f) continue;
        const std::string name(image->sprite->Name());
        const auto from = [&](std::string_view set) { return Sprite::Find(std::string(set) + name) == image->sprite; };
        if (!from("UI/Gamepad/") && !from("UI/KeyboardKeys/") && !(name.starts_with("Pad") && from("UI/Menus/")))
            continue;
        if (const auto area = ClearOfHud::ShownArea(&image->Object())) glyphs.push_back({&image->Object(), *area});
    }
    return glyphs;
}

// Whether two areas meet by more than a pixel of rounding each way.
bool Meet(const Rect& a, const Rect& b) {
    const float across = std::min(a.Max().x, b.Max().x) - std::max(a.x, b.x);
    const float up = std::min(a.Max().y, b.Max().y) - std::max(a.y, b.y);
    return across > 1 && up > 1;
}

// A label's words that run under a glyph; words drawn on a glyph of their own, as a key's name on its cap, are its and
// no fault.
bool UnderAGlyph(const Text& text, const std::vector<Drawn>& glyphs) {
    const auto words = ShownWords(text);
    return words && std::ranges::any_of(glyphs, [&](const Drawn& glyph) {
               return !text.Object().IsUnder(*glyph.object) && Meet(*words, glyph.area);
           });
}

// Whether a canvas draws `over` after `under`: it draws a tree in order, each object before its children and after the
// siblings before it.
bool DrawnOver(const SceneObject& over, const SceneObject& under) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* at = &under; at; at = at->Parent().Get()) chain.push_back(at);
    const SceneObject* branch = &over;
    for (const SceneObject* at = over.Parent().Get(); at; branch = at, at = at->Parent().Get()) {
        const auto meet = std::ranges::find(chain, at);
        if (meet == chain.end()) continue;
        if (meet == chain.begin()) return true;
        const auto& children = at->ChildList();
        return std::ranges::find(children, branch) > std::ranges::find(children, *(meet - 1));
    }
    return false;
}

// The boxes of the buttons that show on a canvas, each where it is drawn.
std::vector<Drawn> ShownButtons(const std::vector<Ref<Button>>& buttons) {
    std::vector<Drawn> boxes;
    for (const Ref<Button>& button : buttons) {
        const Image* box = button->image.Get();
        if (!box || !box->sprite || !box->IsActiveAndEnabled() || box->color.a <= 0.01f) continue;
        if (ClearOfHud::ShownArea(&box->Object()))
            boxes.push_back({&button->Object(), LayoutAreas().WorldAreaOf(box->Object())});
    }
    return boxes;
}

// Whether `inner` lies within `outer`, give or take a pixel of rounding each way.
bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.Max().x <= outer.Max().x + 1 &&
           inner.Max().y <= outer.Max().y + 1;
}

// The pictures that show on a canvas without seeing through, each where it is drawn: a window's ground, a button's
// box. What one of them drawn over words covers whole, no player reads.
std::vector<Drawn> ShownCovers(const std::vector<Ref<Image>>& images) {
    std::vector<Drawn> covers;
    for (const Ref<Image>& image : images) {
        if (!image->sprite || !image->IsActiveAndEnabled() || image->color.a < 0.99f) continue;
        if (ClearOfHud::ShownArea(&image->Object()))
            covers.push_back({&image->Object(), LayoutAreas().WorldAreaOf(image->Object())});
    }
    return covers;
}

// Whether a picture drawn over a label's words covers them whole, as a panel stands over the screen that opened it.
bool CoveredWhole(const Text& text, const std::vector<Drawn>& covers) {
    const auto words = ShownWords(text);
    return words && std::ranges::any_of(covers, [&](const Drawn& cover) {
               return !text.Object().IsUnder(*cover.object) && DrawnOver(*cover.object, text.Object()) &&
                      Within(*words, cover.area);
           });
}

// A label's words that a button drawn over them hides in part, as a roll of credits that climbs under Skip; its own
// words, and words drawn over a button, are no fault, and nor are words that a picture drawn over them hides where the
// button meets them, as a dialog's window hides the screen under it, with its own buttons drawn on it.
bool UnderAButton(const Text& text, const std::vector<Drawn>& buttons, const std::vector<Drawn>& covers) {
    const auto words = ShownWords(text);
    const auto hiddenThere = [&](const Drawn& button, const Rect& meeting) {
        return std::ranges::any_of(covers, [&](const Drawn& cover) {
            return !cover.object->IsUnder(*button.object) && !text.Object().IsUnder(*cover.object) &&
                   DrawnOver(*cover.object, text.Object()) && Within(meeting, cover.area);
        });
    };
    return words && std::ranges::any_of(buttons, [&](const Drawn& button) {
               return !text.Object().IsUnder(*button.object) && DrawnOver(*button.object, text.Object()) &&
                      Meet(*words, button.area) && !hiddenThere(button, Intersection(*words, button.area));
           });
}

// Words that a side of the screen cuts, by more than a pixel of rounding: a screen laid out wider than the screen. The
// top and the foot are left out, over which a roll of credits scrolls and notices slide in; so is a label wholly off
// the screen, which is put away there.
bool CutByTheScreen(const Text& text) {
    const auto words = ShownWords(text);
    if (!words || words->Max().y <= 0 || words->y >= Screen::Size().y) return false;
    const float seen = std::min(words->Max().x, Screen::Size().x) - std::max(words->x, 0.0f);
    return seen > 0 && seen < words->width - 1;
}

// Of a window's or a button's frame, a sliced picture, what shows within the masks above it, where an edge of the
// screen cuts that by more than a pixel of rounding: a screen laid out wider or taller than the screen, whose edge runs
// off it.
std::optional<Rect> FrameOffTheScreen(const Image& image) {
    if (!image.sprite || !Shown(image)) return {};
    const Sprite::Border& border = image.sprite->GetBorder();
    if (border.left + border.top + border.right + border.bottom <= 0) return {};
    Rect area = LayoutAreas().WorldAreaOf(image.Object());
    for (const SceneObject* at = image.Object().Parent().Get(); at; at = at->Parent().Get()) {
        if (const Ref<Mask> mask = at->Get<Mask>(); mask && mask->Enabled())
            area = Intersection(area, LayoutAreas().WorldAreaOf(*at));
    }
    const Rect seen = Intersection(area, Rect::FromCorners(Vec2::Zero, Screen::Size()));
    if (seen.width <= 0 || seen.height <= 0) return {};
    return seen.width < area.width - 1 || seen.height < area.height - 1 ? std::optional(area) : std::nullopt;
}

// Whether a mask hides what a player moves through it, as a scroll view its list or a field the words typed in it.
bool ShowsWhatAPlayerScrolls(const SceneObject& masked) {
    const auto scrolls = [](const SceneObject* at) { return at && (at->Get<ScrollView>() || at->Get<InputField>()); };
    return scrolls(&masked) || scrolls(masked.Parent().Get());
}

// Words that the edge of a mask cuts through as they show, as a line of a roll of credits that leaves its band
// without fading out first; a line cut where a player scrolls is no fault, nor one that a mask hides whole.
bool CutByAMask(const Text& text) {
    const auto words = ClearOfHud::ShownArea(&text.Object());
    if (!words) return false;
    for (const SceneObject* at = text.Object().Parent().Get(); at; at = at->Parent().Get()) {
        const Ref<Mask> mask = at->Get<Mask>();
        if (!mask || !mask->Enabled() || ShowsWhatAPlayerScrolls(*at)) continue;
        const Rect seen = Intersection(*words, LayoutAreas().WorldAreaOf(*at));
        if (seen.width > 0 && seen.height > 0 && (seen.width < words->width - 1 || seen.height < words->height - 1))
            return true;
    }
    return false;
}

// Adds what is wrong with the labels on screen now to what was found, each label's fault once.
void FindFaults(Data& found, std::set<std::pair<std::string, std::string>>& known) {
    // Each label with the glyphs and buttons of its own canvas: one drawn over another hides what lies under it there.
    struct Beside {
        std::vector<Drawn> glyphs, buttons, covers;
    };
    std::vector<std::pair<Ref<Text>, const Beside*>> texts;
    std::vector<Beside> besides;
    besides.reserve(Canvas::All().size());
    for (Canvas* canvas : Canvas::All()) {
        if (!canvas->IsRoot() || !canvas->IsOnScreen()) continue;
        const auto images = canvas->Object().GetAllInChildren<Image>();
        besides.push_back(
            {ShownGlyphs(images), ShownButtons(canvas->Object().GetAllInChildren<Button>()), ShownCovers(images)});
        for (const Ref<Text>& text : canvas->Object().GetAllInChildren<Text>())
            texts.emplace_back(text, &besides.back());
        for (const Ref<Image>& image : images) {
            const std::optional<Rect> frame = FrameOffTheScreen(*image);
            if (!frame || !known.emplace("frame", image->Object().Path()).second) continue;
            found.Add(Data::Map(
                {{"fault", "frame"},
                 {"path", image->Object().Path()},
                 {"box", Format("{:.0f}x{:.0f} at {:.0f},{:.0f}", frame->width, frame->height, frame->x, frame->y)}}));
        }
    }
    for (const auto& [text, beside] : texts) {
        if (!Shown(*text) || text->GetText().empty()) continue;
        const Rect box = Layout::AreaOf(text->Object());
        const Vec2 size = text->Block().Size();
        std::string fault;
        // A label that reads no markup shows what a player gave, as a partner's name, in whatever script it is.
        const bool given = !text->markup;
        if (!given && LooksLikeAKey(text->GetText()))
            fault = "key";
        else if (!given && InAnotherScript(text->GetText(), TextManager::currentLanguage))
            fault = "script";
        else if (!given && DecimalPointInCommaLanguage(text->GetText(), TextManager::currentLanguage))
            fault = "decimal";
        else if (!text->truncate && (size.x > box.width + 1 || size.y > box.height + 1))
            fault = "overflow";
        else if (UnderAGlyph(*text, beside->glyphs))
            fault = "glyph";
        else if (UnderAButton(*text, beside->buttons, beside->covers) && !CoveredWhole(*text, beside->covers))
            fault = "button";
        else if (CutByTheScreen(*text))
            fault = "cut";
        else if (CutByAMask(*text))
            fault = "masked";
        if (fault.empty() || !known.emplace(fault, text->Object().Path()).second) continue;
        found.Add(Data::Map({{"fault", fault},
                             {"path", text->Object().Path()},
                             {"text", text->GetText()},
                             {"box", Format("{:.0f}x{:.0f}", box.width, box.height)},
                             {"needs", Format("{:.0f}x{:.0f}", size.x, size.y)}}));
    }
}

}  // namespace

// text-check [strict] [N]: prints each label that shows a key, overflows its box, runs under a button's glyph, under
// a button, off the screen or across a mask's edge, is written in another script than the language's or writes a
// decimal point where the language writes a comma, and each frame that runs off the screen; with N, in any of the next
// N frames, as a roll of credits climbs; with strict, any of them fails.
PLAYTEST_COMMAND("text-check") {
    const bool strict = words.Accept("strict");
    const int frames = words.AtEnd() ? 0 : words.Int();
    Data found = Data::List();
    std::set<std::pair<std::string, std::string>> known;
    FindFaults(found, known);
    for (int frame = 0; frame < frames; ++frame) {
        Script::RunFrames(1);
        FindFaults(found, known);
    }
    std::cout << found.Json() << std::endl;
    if (strict && found.Size() > 0)
        throw ScriptFailure(
            "{} labels show a key, spill out of their box, under a glyph or a button, off the screen or across a "
            "mask's edge, speak another script or mark decimals wrongly, or frames run off the screen",
            found.Size());
}

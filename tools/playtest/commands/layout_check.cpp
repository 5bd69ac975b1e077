// A look over every label on screen for what a player would wince at: a text key showing in place of its text, or
// words that run out of their box.

#include <iostream>
#include <regex>

#include "engine/scene/scenes.h"
#include "engine/ui/ui.h"
#include "playtest/script.h"

namespace {

// Drawn now: its object and every canvas above it on, and no group above it faded out.
bool Shown(const Text& text) {
    if (!text.IsActiveAndEnabled() || text.color.a <= 0.01f || text.FadeAlpha() <= 0.01f) return false;
    for (const SceneObject* at = &text.Object(); at; at = at->Parent().Get()) {
        if (const Ref<Canvas> canvas = at->Get<Canvas>(); canvas && !canvas->IsActiveAndEnabled()) return false;
        if (const Ref<GraphicGroup> group = at->Get<GraphicGroup>(); group && group->alpha <= 0.01f) return false;
    }
    return true;
}

bool LooksLikeAKey(const std::string& text) {
    static const std::regex key("[a-z][A-Za-z0-9]*-[A-Za-z0-9-]+");
    return std::regex_match(text, key);
}

}  // namespace

// text-check [strict]: prints each label that shows a key or overflows its box; with strict, any of them fails.
PLAYTEST_COMMAND("text-check") {
    const bool strict = words.Accept("strict");
    Data found = Data::List();
    std::vector<Ref<Text>> texts;
    for (Canvas* canvas : Canvas::All())
        if (canvas->IsRoot() && canvas->IsOnScreen())
            for (const Ref<Text>& text : canvas->Object().GetAllInChildren<Text>()) texts.push_back(text);
    for (const Ref<Text>& text : texts) {
        if (!Shown(*text) || text->GetText().empty()) continue;
        const Rect box = Layout::AreaOf(text->Object());
        const Vec2 size = text->Block().Size();
        std::string fault;
        if (LooksLikeAKey(text->GetText()))
            fault = "key";
        else if (!text->truncate && (size.x > box.width + 1 || size.y > box.height + 1))
            fault = "overflow";
        if (fault.empty()) continue;
        found.Add(Data::Map({{"fault", fault},
                             {"path", text->Object().Path()},
                             {"text", text->GetText()},
                             {"box", Format("{:.0f}x{:.0f}", box.width, box.height)},
                             {"needs", Format("{:.0f}x{:.0f}", size.x, size.y)}}));
    }
    std::cout << found.Json() << std::endl;
    if (strict && found.Size() > 0) throw ScriptFailure("{} labels show a key or spill out of their box", found.Size());
}

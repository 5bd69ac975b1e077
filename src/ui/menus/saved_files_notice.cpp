#include "ui/menus/saved_files_notice.h"

#include <algorithm>
#include <optional>

#include "engine/render/screen.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/flow/start_up.h"
#include "game/save/save_notices.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "services/title/title_screen.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(SavedFilesNotice);
START_UP_OBJECT(Core, 75, "SavedFilesNotice", "Assets/Templates/UI/SavedFilesNotice.template");

void SavedFilesNotice::Bind(Fields& f) { f("panel", panel)("message", message); }

void SavedFilesNotice::Awake() {
    if (!Menus::BecomeInstance(instance, *this)) return;
    fullSize = Layout::Of(*panel).Size();
    panel->SetActive(false);
}

void SavedFilesNotice::Update() {
    for (std::string& told : SaveNotices::Take()) waiting.push_back(std::move(told));
    if (!shown.empty() && (shownFor += Time::UnscaledDelta()) < showFor) return;
    shown.clear();
    if (waiting.empty()) return panel->SetActive(false);
    shown = std::move(waiting.front());
    waiting.pop_front();
    shownFor = 0;
    panel->SetActive(true);
    TextManager::AddUIRef(shown, message);
    Sounds::PlayAudio("MenuError");
}

namespace {

// Between the panel and the screen's top, and what it clears, in units; its text's inset from its frame's top and
// foot; its least height.
constexpr float edgeGap = 5, lineInset = 4, lowest = 24;
// The widths tried, from the template's down to one that still holds a few words to a line.
constexpr float narrowest = 150, widthStep = 10;
// A taller panel than this share of the screen leaves too little of play in sight.
constexpr float tallest = 0.45f;

Rect Grown(const Rect& box, float by) { return {box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by}; }

}  // namespace

std::vector<Rect> SavedFilesNotice::KeptInSight() {
    std::vector<Rect> boxes;
    if (const Ref<TitleScreen> title = TitleScreen::Instance(); title && title->Object().IsActive()) {
        for (const SceneObject* part : title->KeptInSight()) {
            const std::vector<Rect> pieces = ClearOfHud::ShownPieces(part);
            boxes.insert(boxes.end(), pieces.begin(), pieces.end());
        }
        return boxes;
    }
    boxes = ClearOfHud::WayBoxes(ClearOfHud::EdgeBoxes());
    // Less the notice itself, which the camera keeps the players and bosses out from under.
    if (const std::optional<Rect> own = instance ? instance->Area() : std::nullopt) std::erase(boxes, *own);
    for (const ClearOfHud::Disc& disc : ClearOfHud::OnScreenControls())
        boxes.push_back(Rect::FromCenter(disc.center, Vec2(2 * disc.radius, 2 * disc.radius)));
    return boxes;
}

std::optional<Rect> SavedFilesNotice::Area() const {
    return shown.empty() ? std::nullopt : ClearOfHud::ShownArea(panel.Get());
}

Rect SavedFilesNotice::Place(std::span<const Rect> boxes, std::span<const Vec2> sizes, Vec2 screen, float scale) {
    const Rect onScreen{0, 0, screen.x, screen.y};
    std::vector<Rect> kept;
    kept.reserve(boxes.size());
    for (const Rect& box : boxes) kept.push_back(Grown(box, edgeGap * scale));
    const auto atTop = [&](Vec2 size) {
        const Vec2 pixels = size * scale;
        return Rect{(screen.x - pixels.x) / 2, screen.y - edgeGap * scale - pixels.y, pixels.x, pixels.y};
    };
    std::optional<Rect> best;
    for (const Vec2& size : sizes) {
        const Rect card = atTop(size);
        if (card.height > screen.y * tallest || card.width > screen.x) continue;
        // Aside along the top as far as the screen's edges, or down as far as its foot.
        const Rect moves = Rect::FromCorners({-card.x, card.height - card.Max().y}, {screen.x - card.Max().x, 0});
        const std::optional<Vec2> move = ClearOfHud::MoveOff(card, kept, {}, onScreen, moves, Vec2::Zero);
        if (!move) continue;
        const Rect placed{card.x + move->x, card.y + move->y, card.width, card.height};
        if (placed.x < 0 || placed.y < 0 || placed.Max().x > screen.x || placed.Max().y > screen.y) continue;
        if (!best || placed.Max().y > best->Max().y + 0.5f) best = placed;
    }
    return best ? *best : atTop(sizes.empty() ? Vec2::Zero : sizes.front());
}

void SavedFilesNotice::LateUpdate() {
    if (shown.empty() || !panel->IsActiveSelf()) return;
    const float scale = Canvas::ScreenScale();
    if (scale <= 0) return;
    Layout& layout = Layout::Of(*panel);
    if (sizesOf != message->GetText() || sizedFor != Screen::Size() || sizes.empty()) {
        sizesOf = message->GetText();
        sizedFor = Screen::Size();
        sizes.clear();
        // Set at each width in turn, as the label wraps it there.
        const float widest = std::min(fullSize.x, Screen::Size().x / scale - 2 * edgeGap);
        for (float width = widest; width >= std::min(narrowest, widest); width -= widthStep) {
            layout.SetSize({width, fullSize.y});
            Layout::Refresh(*panel);
            sizes.push_back({width, std::max(lowest, message->PreferredHeight() + 4 * lineInset)});
        }
    }
    const Rect placed = Place(KeptInSight(), sizes, Screen::Size(), scale);
    layout.SetAnchor({{0.5f, 1}, {0.5f, 1}});
    layout.SetPivot({0.5f, 1});
    layout.SetSize(placed.Size() / scale);
    layout.SetAt({(placed.Center().x - Screen::Size().x / 2) / scale, (placed.Max().y - Screen::Size().y) / scale});
}

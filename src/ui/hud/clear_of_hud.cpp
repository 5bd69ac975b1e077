#include "ui/hud/clear_of_hud.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/touch_controls.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/flat_pose.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_areas.h"
#include "engine/ui/text.h"
#include "engine/ui/text/text_block.h"
#include "fx/markers/overhead_number.h"
#include "game/camera/camera_controller.h"
#include "game/game_screens.h"
#include "level/minimap/minimap.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/enemy_health_bar.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/makes_way.h"
#include "ui/hud/play_interface.h"
#include "ui/hud/player_status_bar.h"
#include "ui/hud/stage_title.h"
#include "ui/menus/menu_tools.h"
#include "ui/menus/notices.h"
#include "ui/menus/saved_files_notice.h"
#include "ui/options/options_menu.h"

REGISTER_COMPONENT(ClearOfHud);

namespace {

std::vector<Ref<SceneObject>>& MarkedWays() {
    static std::vector<Ref<SceneObject>> ways;
    return ways;
}

// A place where a way is about to open: so far from the object that marked it.
struct ComingPlace {
    Ref<SceneObject> owner;
    Vec2 offset;
};

std::vector<ComingPlace>& ComingPlaces() {
    static std::vector<ComingPlace> places;
    return places;
}

Rect Moved(const Rect& area, Vec2 by) { return {area.x + by.x, area.y + by.y, area.width, area.height}; }

// What of an area stands on the screen; none where it stands wholly off it.
std::optional<Rect> OnTheScreen(const Rect& area) {
    const Vec2 low{std::max(area.x, 0.0f), std::max(area.y, 0.0f)};
    const Vec2 high{std::min(area.Max().x, Screen::Size().x), std::min(area.Max().y, Screen::Size().y)};
    if (high.x <= low.x || high.y <= low.y) return std::nullopt;
    return Rect::FromCorners(low, high);
}

bool Inside(const Rect& area, const Rect& outer) {
    return area.x >= outer.x && area.y >= outer.y && area.Max().x <= outer.Max().x && area.Max().y <= outer.Max().y;
}

bool Touches(const Rect& area, const ClearOfHud::Disc& disc) {
    const Vec2 nearest(std::clamp(disc.center.x, area.x, area.Max().x),
                       std::clamp(disc.center.y, area.y, area.Max().y));
    return Distance(nearest, disc.center) < disc.radius;
}

// Of `moves`, the one nearest to `near` that takes `card` off every box and disc to a place that `allowed` lets it
// stand (it is given the move): zero where it is clear already, and none where none of them clears it. The moves tried
// bring an edge of the card to an edge of something in the way: up over it, or beside it, and, `eitherWay`, down under
// it too, or wholly beyond an edge of `screen`; and likewise an edge of each of `alongside`, which moves with the card
// and which `allowed` judges.
template <class Allowed>
std::optional<Vec2> MoveWithin(const Rect& card, std::span<const Rect> alongside, std::span<const Rect> boxes,
                               std::span<const ClearOfHud::Disc> discs, const Rect& screen, const Rect& moves,
                               Vec2 near, bool eitherWay, const Allowed& allowed) {
    const auto clear = [&](Vec2 move) {
        const Rect moved = Moved(card, move);
        return allowed(move) && std::ranges::none_of(boxes, [&](const Rect& box) { return box.Overlaps(moved); }) &&
               std::ranges::none_of(discs, [&](const ClearOfHud::Disc& disc) { return Touches(moved, disc); });
    };
    if (clear(Vec2::Zero)) return Vec2::Zero;
    std::vector<float> rises{0}, shifts{0};
    const auto edgesOf = [&](const Rect& body) {
        for (const Rect& box : boxes) {
            rises.push_back(box.Max().y - body.y);
            if (eitherWay) rises.push_back(box.y - body.Max().y);
            shifts.push_back(box.x - body.Max().x);
            shifts.push_back(box.Max().x - body.x);
        }
        for (const ClearOfHud::Disc& disc : discs) {
            rises.push_back(disc.center.y + disc.radius - body.y);
            if (eitherWay) rises.push_back(disc.center.y - disc.radius - body.Max().y);
            shifts.push_back(disc.center.x - disc.radius - body.Max().x);
            shifts.push_back(disc.center.x + disc.radius - body.x);
        }
        if (eitherWay) {
            rises.insert(rises.end(), {screen.Max().y - body.y, screen.y - body.Max().y});
            shifts.insert(shifts.end(), {screen.Max().x - body.x, screen.x - body.Max().x});
        }
    };
    edgesOf(card);
    for (const Rect& body : alongside) {
        edgesOf(body);
        // Within the screen, or just beyond it.
        rises.insert(rises.end(), {screen.y - body.y, screen.Max().y - body.Max().y});
        shifts.insert(shifts.end(), {screen.x - body.x, screen.Max().x - body.Max().x});
    }
    std::optional<Vec2> best;
    for (const float rise : rises) {
        if (rise < moves.y || rise > moves.Max().y) continue;
        for (const float shift : shifts) {
            const Vec2 move(shift, rise);
            if (shift < moves.x || shift > moves.Max().x || !clear(move)) continue;
            if (!best || Distance(move, near) < Distance(*best, near)) best = move;
        }
    }
    return best;
}

// The components of class T on an object and below it, in the order in which GetAllInChildren gives them, kept for
// each object asked about while the components of its tree stay as they were (its ComponentsStamp): the interface's
// parts are asked about several times in every frame, and each search gathered and cast every component of the tree.
// Which objects below are switched off is read at each visit, as the search reads it, since that leaves the stamp as
// it is; for graphics, so is which are faded out whole by a group of theirs, as a title between its calls. The kept
// lists are few, one for each object asked about, by its address: a slot shared by two objects asked in every frame
// would search again twice a frame. Whether a group fades out whole what is drawn below it.
bool Hides(const GraphicGroup& group) { return group.Enabled() && group.alpha <= 0; }

template <class T>
class ComponentsBelow {
public:
    // Visits each T that `root.GetAllInChildren<T>()` would find, in its order; a visit that gives a bool goes on
    // only while it gives true. With `throughOwnGroup`, a group on the root itself hides nothing.
    template <class Visit>
    void ForEach(const SceneObject& root, Visit visit, bool throughOwnGroup = false) {
        const Kept& kept = Refresh(root);
        for (size_t i = 0; i < kept.objects.size();) {
            const Place& place = kept.objects[i];
            // The root's own are found whether it is on or not, and an object switched off hides all below it.
            if ((i > 0 && !place.object->IsActiveSelf()) ||
                (place.group && Hides(*place.group) && (i > 0 || !throughOwnGroup))) {
                i = place.end;
                continue;
            }
            for (uint32_t found = place.firstFound; found < place.endFound; ++found) {
                if constexpr (std::is_same_v<std::invoke_result_t<Visit&, T&>, bool>) {
                    if (!visit(*kept.found[found])) return;
                } else {
                    visit(*kept.found[found]);
                }
            }
            ++i;
        }
    }

private:
    // An object of the tree in the order of a depth-first walk: where its own matches lie in `found`, and the index
    // past its last descendant.
    struct Place {
        const SceneObject* object;
        uint32_t end, firstFound, endFound;
        const GraphicGroup* group;  // Fading what is drawn below it, where T is drawn on a canvas.
    };
    struct Kept {
        const SceneObject* root = nullptr;
        uint64_t stamp = 0;
        std::vector<Place> objects;
        std::vector<T*> found;
    };

    const Kept& Refresh(const SceneObject& root) {
        // An object that has gone may leave its address to another, whose stamp then differs.
        constexpr size_t mostKept = 256;
        if (slots.size() >= mostKept && !slots.contains(&root)) slots.clear();
        Kept& kept = slots[&root];
        if (kept.root == &root && kept.stamp == root.ComponentsStamp()) return kept;
        kept.root = &root;
        kept.stamp = root.ComponentsStamp();
        kept.objects.clear();
        kept.found.clear();
        File(kept, root);
        return kept;
    }

    static void File(Kept& kept, const SceneObject& object) {
        const size_t at = kept.objects.size();
        const auto firstFound = static_cast<uint32_t>(kept.found.size());
        const GraphicGroup* group = nullptr;
        for (Component* component : object.AllComponents()) {
            if (T* match = dynamic_cast<T*>(component)) kept.found.push_back(match);
            if constexpr (std::is_base_of_v<Graphic, T>) {
                if (!group) group = dynamic_cast<const GraphicGroup*>(component);
            }
        }
        kept.objects.push_back({&object, 0, firstFound, static_cast<uint32_t>(kept.found.size()), group});
        for (const SceneObject* child : object.ChildList()) File(kept, *child);
        kept.objects[at].end = static_cast<uint32_t>(kept.objects.size());
    }

    std::unordered_map<const SceneObject*, Kept> slots;
};

ComponentsBelow<Graphic> graphicsBelow;
ComponentsBelow<SpriteRenderer> picturesBelow;

// The graphic as a text, or none. Some seventy graphics are asked about in every frame, and a cast across the
// libraries compares the names of classes: the answer is kept for each of the few classes met.
Text* AsText(Graphic& graphic) {
    struct Known {
        const std::type_info* type = nullptr;
        bool isText = false;
    };
    static std::array<Known, 16> known;
    const std::type_info* type = &typeid(graphic);
    Known& slot = known[std::hash<const std::type_info*>{}(type) / alignof(std::type_info) % known.size()];
    if (slot.type != type) slot = {type, dynamic_cast<const Text*>(&graphic) != nullptr};
    return slot.isText ? static_cast<Text*>(&graphic) : nullptr;
}

bool Faded(const Graphic& graphic) { return !graphic.Enabled() || graphic.color.a * graphic.FadeAlpha() <= 0; }

// Where a graphic shows, as its canvas draws it, in the world of its canvas (for a canvas over the screen, in pixels):
// in its own rectangle or, where it has no layout of its own, its parent's, as a label that fills its box; a text only
// where its characters stand, however wide its box and wherever they spill; nothing while it is wholly faded.
std::optional<Rect> ShownBy(Graphic& graphic, LayoutAreas& areas) {
    if (Faded(graphic)) return {};
    if (auto* const text = AsText(graphic)) {
        std::optional<Vec2> low, high;
        for (const TextGlyph& glyph : text->BlockIn(areas.AreaOf(graphic.Object())).Glyphs()) {
            if (glyph.character <= U' ') continue;
            const Rect box = glyph.Box();
            low = low ? Vec2(std::min(low->x, box.x), std::min(low->y, box.y)) : box.Min();
            high = high ? Vec2(std::max(high->x, box.Max().x), std::max(high->y, box.Max().y)) : box.Max();
        }
        if (!low) return {};
        return PoseOf(graphic.Object()).Apply(Rect::FromCorners(*low, *high));
    }
    return areas.WorldAreaOf(graphic.Object());
}

// The screen area of what is drawn under an interface object, if anything is; with `throughOwnGroup`, also where a
// group on the object itself has faded it out whole, as a part that makes way for a way under it.
std::optional<Rect> DrawnArea(const SceneObject& root, bool throughOwnGroup = false) {
    std::optional<Rect> area;
    LayoutAreas areas;
    graphicsBelow.ForEach(
        root,
        [&](Graphic& graphic) {
            const std::optional<Rect> part = ShownBy(graphic, areas);
            if (!part) return;
            area = area ? area->Joined(*part) : *part;
        },
        throughOwnGroup);
    return area;
}

// Whether ShownBy finds the graphic anywhere, without working out where.
bool ShowsAnywhere(Graphic& graphic, LayoutAreas& areas) {
    if (Faded(graphic)) return false;
    Text* const text = AsText(graphic);
    return !text || std::ranges::any_of(text->BlockIn(areas.AreaOf(graphic.Object())).Glyphs(),
                                        [](const TextGlyph& glyph) { return glyph.character > U' '; });
}

// The bars of arcana slots that are on screen, where they stand while they make way for a way under them too, so that
// a card does not drop under a bar's place and leap back up as it comes back.
std::vector<Rect> SlotBars() {
    std::vector<Rect> bars;
    const auto add = [&bars](const SceneObject& bar) {
        if (const auto area = DrawnArea(bar, static_cast<bool>(bar.Get<MakesWay>()))) bars.push_back(*area);
    };
    for (const Ref<CooldownUI>& bar : Scenes::FindComponents<CooldownUI>()) add(bar->Object());
    for (const Ref<StockSkillUI>& bar : Scenes::FindComponents<StockSkillUI>()) add(bar->Object());
    return bars;
}

// Where a column of `body` meets a disc, the disc's chord there: its lowest and highest point.
std::optional<std::pair<float, float>> ChordOver(const Rect& body, const ClearOfHud::Disc& disc) {
    const float dx = disc.center.x - std::clamp(disc.center.x, body.x, body.Max().x);
    if (std::abs(dx) >= disc.radius) return {};
    const float half = std::sqrt(disc.radius * disc.radius - dx * dx);
    return std::pair(disc.center.y - half, disc.center.y + half);
}

// The button that brings the touch controls back, on the input controller's canvas, shown or not. The controller stays
// from start to end, so it is looked for once: a search of the whole scene in every frame walked every object of the
// floor whenever the button was hidden, as it is in touch mode.
Ref<SceneObject> TouchModeButton() {
    static Ref<SceneObject> controller;
    if (!controller || !controller->IsActive()) controller = Scenes::Find("InputController");
    return controller ? controller->Find("Canvas/ClickTouch") : nullptr;
}

// Of a part put away, what it covers as it comes back: what is drawn under it once it shows, on a canvas over the
// screen.
std::optional<Rect> ComingBack(const SceneObject& part) {
    const Ref<Canvas> canvas = part.GetInParents<Canvas>();
    if (!canvas || !canvas->Enabled() || !canvas->IsOnScreen()) return {};
    return DrawnArea(part);
}

}  // namespace

namespace {

// Whether a part of the interface may show at all: it is on, on a canvas drawn over the screen, and not faded out
// whole by a group above it, up to its canvas.
bool MayShow(const SceneObject* root) {
    if (!root || !root->IsActive()) return false;
    const Ref<Canvas> canvas = root->GetInParents<Canvas>();
    if (!canvas || !canvas->Enabled() || !canvas->IsOnScreen()) return false;
    for (const SceneObject* above = root == &canvas->Object() ? nullptr : root->Parent(); above;
         above = above->Parent()) {
        if (const Ref<GraphicGroup> group = above->Get<GraphicGroup>(); group && Hides(*group)) return false;
        if (above == &canvas->Object()) break;
    }
    return true;
}

bool ThroughOwnGroup(const SceneObject& root, ClearOfHud::Reckoned reckoned) {
    return reckoned == ClearOfHud::Reckoned::asKept && root.Get<MakesWay>();
}

}  // namespace

std::optional<Rect> ClearOfHud::ShownArea(const SceneObject* root, Reckoned reckoned) {
    if (!MayShow(root)) return {};
    return DrawnArea(*root, ThroughOwnGroup(*root, reckoned));
}

std::vector<Rect> ClearOfHud::ShownPieces(const SceneObject* root) {
    std::vector<Rect> pieces;
    if (!MayShow(root)) return pieces;
    LayoutAreas areas;
    graphicsBelow.ForEach(*root, [&](Graphic& graphic) {
        if (const std::optional<Rect> piece = ShownBy(graphic, areas)) pieces.push_back(*piece);
    });
    return pieces;
}

bool ClearOfHud::Shows(const SceneObject* root, Reckoned reckoned) {
    if (!MayShow(root)) return false;
    bool shows = false;
    LayoutAreas areas;
    graphicsBelow.ForEach(
        *root, [&](Graphic& graphic) { return !(shows = ShowsAnywhere(graphic, areas)); },
        ThroughOwnGroup(*root, reckoned));
    return shows;
}

std::vector<Rect> ClearOfHud::EdgeBoxes(Reckoned reckoned) {
    std::vector<Rect> boxes;
    // The bars, panels, corner buttons and notices, with room for the bosses' bars.
    boxes.reserve(16);
    const auto add = [&boxes, reckoned](const SceneObject* part) {
        if (const auto area = ShownArea(part, reckoned)) boxes.push_back(*area);
    };
    if (const Ref<LowerHUD> hud = GameUI::P1Hud) {
        if (hud->cooldownUI) add(&hud->cooldownUI->Object());
        if (hud->stockSkill) add(&hud->stockSkill->Object());
    }
    for (const Ref<PlayerStatusBar>& bar : GameScreens::playerStatusBars) {
        if (bar) add(bar->Object().Find("HealthBar").Get());
    }
    if (const Ref<GameUI> ui = GameUI::Instance()) add(ui->Object().Find("MoneyCount").Get());
    for (const EnemyHealthBar* bar : EnemyHealthBar::AllLive()) add(&bar->Object());
    if (const Ref<OptionsButton> pause = OptionsButton::Instance()) add(&pause->Object());
    // A timed notice hangs across the top of the screen while it shows, or stands at the foot; what of it has slid out
    // of sight hides nothing.
    if (const Ref<GlobalDialog> notice = GlobalDialog::Instance(); notice && notice->Showing()) {
        const std::optional<Rect> area = ShownArea(&notice->Object(), reckoned);
        if (const std::optional<Rect> seen = area ? OnTheScreen(*area) : std::nullopt) boxes.push_back(*seen);
    }
    // So does a notice of the saved files, which stands in the timed notice's place meanwhile.
    if (const Ref<SavedFilesNotice> saves = SavedFilesNotice::Instance()) {
        if (const std::optional<Rect> area = saves->Area()) boxes.push_back(*area);
    }
    // So do the notice of play, as the count of a combo's blows while it goes on, and the combo's call once it is
    // over, just below the boss's bar.
    if (const auto count = GameUI::NoticeArea()) boxes.push_back(*count);
    if (const Ref<StageTitleUI> title = GameScreens::stageTitleUI) {
        if (const auto call = title->CallArea()) boxes.push_back(*call);
    }
    if (const Ref<SceneObject> button = TouchModeButton(); button && button->IsActive()) add(button.Get());
    return boxes;
}

std::vector<Rect> ClearOfHud::PutAwayBoxes() {
    std::vector<Rect> boxes;
    const auto add = [&boxes](const SceneObject& part) {
        if (const auto area = ComingBack(part)) boxes.push_back(*area);
    };
    if (const Ref<LowerHUD> hud = GameUI::P1Hud;
        hud && !hud->Object().IsActive() && PlayInterface::LowerHudComesBack()) {
        for (const Component* part : {static_cast<const Component*>(hud->cooldownUI.Get()),
                                      static_cast<const Component*>(hud->stockSkill.Get())}) {
            if (part && part->Object().IsActiveSelf()) add(part->Object());
        }
    }
    // The touch button comes back with the corner buttons as the last screen that put them away closes, off a touch
    // screen; a dialog puts it away and leaves the pause button be.
    if (const Ref<SceneObject> button = TouchModeButton(); button && !button->IsActiveSelf() && button->Parent() &&
                                                           button->Parent()->IsActive() &&
                                                           Menus::CornerButtonsPutAway() && Menus::IsController())
        add(*button);
    return boxes;
}

std::vector<Rect> ClearOfHud::WayBoxes(std::vector<Rect> edgeBoxes) {
    std::vector<Rect> boxes = std::move(edgeBoxes);
    if (const Ref<Minimap> corner = Minimap::Instance()) {
        if (const std::optional<Rect> map = corner->ShownArea()) boxes.push_back(*map);
    }
    return boxes;
}

namespace {

// What Camera::WorldToScreen works out for every point, worked out once for each camera of the controls, which all
// share one: some thirty pictures are asked about several times a frame.
struct ControlsToScreen {
    const Camera* camera = nullptr;
    Vec2 center, position;
    float pixelsPerUnit = 0;

    Vec2 operator()(Vec2 world) const { return center + (world - position) * pixelsPerUnit; }
};

// The disc that a control covers on the screen: its largest picture's.
std::optional<ClearOfHud::Disc> DiscOf(const TouchControl& control, ControlsToScreen& toScreen) {
    const Ref<TouchManager> manager = control.GetInParents<TouchManager>();
    if (!manager || !manager->camera) return {};
    if (const Camera* camera = manager->camera.Get(); toScreen.camera != camera)
        toScreen = {camera, camera->PixelRect().Center(), camera->Position(), camera->PixelsPerUnit()};
    float radius = 0;
    Vec2 center;
    picturesBelow.ForEach(control.Object(), [&](const SpriteRenderer& picture) {
        if (!picture.Enabled() || !picture.sprite) return;
        const Rect bounds = picture.Bounds();
        const Vec2 low = toScreen(bounds.Min());
        const Vec2 high = toScreen(bounds.Max());
        const float own = std::min(high.x - low.x, high.y - low.y) / 2;
        if (own > radius) radius = own, center = (low + high) / 2;
    });
    if (radius <= 0) return {};
    return ClearOfHud::Disc{center, radius};
}

}  // namespace

std::vector<ClearOfHud::Disc> ClearOfHud::OnScreenControls() {
    ControlsToScreen toScreen;
    std::vector<ClearOfHud::Disc> discs;
    discs.reserve(TouchControl::AllLive().size());
    for (const TouchControl* control : TouchControl::AllLive()) {
        if (const std::optional<Disc> disc = DiscOf(*control, toScreen)) discs.push_back(*disc);
    }
    return discs;
}

std::optional<ClearOfHud::Disc> ClearOfHud::OnScreen(const TouchControl& control) {
    if (!control.Enabled() || !control.Object().IsActive()) return {};
    ControlsToScreen toScreen;
    return DiscOf(control, toScreen);
}

bool ClearOfHud::PlayerUnder(const Rect& area) {
    const Ref<CameraController> camera = CameraController::Instance();
    if (!camera) return false;
    const std::vector<Rect> players = camera->BodiesOnScreen(camera->Position(), false).players;
    return std::ranges::any_of(players, [&](const Rect& player) { return Grown(player, -1).Overlaps(area); });
}

float ClearOfHud::ShownBeside(const Rect& inWorld, std::span<const Rect> interface, std::span<const Disc> discs,
                              const Camera& camera, float width) {
    const Vec2 a = camera.WorldToScreen(inWorld.Min()), b = camera.WorldToScreen(inWorld.Max());
    const Rect onScreen =
        Rect::FromCorners({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    const float pixels = width * camera.PixelsPerUnit();
    // The nearest part of the interface rules.
    float nearest = pixels;
    for (const Rect& part : interface) {
        const float across = std::max(part.x - onScreen.Max().x, onScreen.x - part.Max().x);
        const float up = std::max(part.y - onScreen.Max().y, onScreen.y - part.Max().y);
        nearest = std::min(nearest, std::max(across, up));
    }
    for (const Disc& disc : discs) {
        const Vec2 closest(std::clamp(disc.center.x, onScreen.x, onScreen.Max().x),
                           std::clamp(disc.center.y, onScreen.y, onScreen.Max().y));
        nearest = std::min(nearest, Distance(closest, disc.center) - disc.radius);
    }
    return pixels > 0 ? std::clamp(nearest / pixels, 0.0f, 1.0f) : 1;
}

float ClearOfHud::ShownOverPlayers(const Rect& area) { return PlayerUnder(area) ? OverheadNumber::wordOverPlayer : 1; }

void ClearOfHud::Awake() { home = Layout::Of(Object()).At(); }

void ClearOfHud::OnDisable() { Layout::Of(Object()).SetAt(home); }

void ClearOfHud::LateUpdate() {
    Layout& layout = Layout::Of(Object());
    layout.SetAt(home);
    const Ref<Canvas> canvas = GetInParents<Canvas>();
    if (!canvas || canvas->IsOnScreen() || layout.Size().x <= 0) return;
    const Rect world = layout.WorldArea();
    const Vec2 low = canvas->WorldToScreen(world.Min()), high = canvas->WorldToScreen(world.Max());
    const Rect card = Rect::FromCorners(low, high);
    const float pixelsPerUnit = card.width / layout.Size().x;
    if (pixelsPerUnit <= 0) return;

    const float gap = margin * pixelsPerUnit;
    std::vector<Rect> boxes = SlotBars();
    for (Rect& box : boxes) box = Grown(box, gap);
    std::vector<Disc> discs = OnScreenControls();
    for (Disc& disc : discs) disc.radius += gap;
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    const Vec2 move = Nudge(card, boxes, discs, screen, reach * pixelsPerUnit);
    if (move != Vec2::Zero) layout.SetAt(home + move / pixelsPerUnit);
}

Vec2 ClearOfHud::Nudge(const Rect& card, std::span<const Rect> boxes, std::span<const Disc> discs, const Rect& screen,
                       Vec2 reach) {
    return ClearingMove(card, boxes, discs, screen, reach).value_or(Vec2::Zero);
}

std::optional<Vec2> ClearOfHud::ClearingMove(const Rect& card, std::span<const Rect> boxes, std::span<const Disc> discs,
                                             const Rect& screen, Vec2 reach) {
    return MoveWithin(card, {}, boxes, discs, screen, Rect::FromCorners({-reach.x, 0}, reach), Vec2::Zero, false,
                      [&](Vec2 move) { return Inside(Moved(card, move), screen); });
}

std::optional<Vec2> ClearOfHud::ClearingMove(const Rect& card, std::span<const Rect> ways, bool evenUnder,
                                             std::span<const Rect> boxes, std::span<const Disc> discs,
                                             const Rect& screen, const Rect& moves) {
    const auto offTheInterface = [&](const Rect& body) {
        return std::ranges::none_of(boxes, [&](const Rect& box) { return box.Overlaps(body); }) &&
               std::ranges::none_of(discs, [&](const Disc& disc) { return Touches(body, disc); });
    };
    std::vector<Rect> held;
    std::ranges::copy_if(ways, std::back_inserter(held),
                         [&](const Rect& way) { return evenUnder || !way.Overlaps(screen) || offTheInterface(way); });
    return MoveWithin(card, held, boxes, discs, screen, moves, Vec2::Zero, true, [&](Vec2 move) {
        return Inside(Moved(card, move), screen) && std::ranges::all_of(held, [&](const Rect& way) {
                   const Rect moved = Moved(way, move);
                   return !moved.Overlaps(screen) || (Inside(moved, screen) && offTheInterface(moved));
               });
    });
}

std::optional<Vec2> ClearOfHud::MoveOff(const Rect& card, std::span<const Rect> boxes, std::span<const Disc> discs,
                                        const Rect& screen, const Rect& moves, Vec2 near, Vec2 beyond) {
    // No further beyond an edge of the screen than it stands, or than `beyond`; unless wholly off it.
    const Rect bounds = Rect::FromCorners(
        Vec2(std::min(screen.x - beyond.x, card.x), std::min(screen.y - beyond.y, card.y)),
        Vec2(std::max(screen.Max().x + beyond.x, card.Max().x), std::max(screen.Max().y + beyond.y, card.Max().y)));
    return MoveWithin(card, {}, boxes, discs, screen, moves, near, true, [&](Vec2 move) {
        const Rect moved = Moved(card, move);
        return Inside(moved, bounds) || !moved.Overlaps(screen);
    });
}

std::pair<ClearOfHud::Span, ClearOfHud::Span> ClearOfHud::ClearMoves(const Rect& body, std::span<const Rect> boxes,
                                                                     std::span<const Disc> discs, const Rect& screen) {
    const float middle = screen.y + screen.height / 2;
    float floor = screen.y, ceiling = screen.Max().y;
    const auto bound = [&](float low, float high) {
        if ((low + high) / 2 < middle) {
            floor = std::max(floor, high);
        } else {
            ceiling = std::min(ceiling, low);
        }
    };
    for (const Rect& box : boxes) {
        if (box.x < body.Max().x && body.x < box.Max().x) bound(box.y, box.Max().y);
    }
    for (const Disc& disc : discs) {
        if (const auto chord = ChordOver(body, disc)) bound(chord->first, chord->second);
    }
    return {Span{screen.x - body.x, screen.Max().x - body.Max().x}, Span{floor - body.y, ceiling - body.Max().y}};
}

Vec2 ClearOfHud::KeepClear(const Rect& body, std::span<const Rect> boxes, std::span<const Disc> discs,
                           const Rect& screen) {
    const auto [across, up] = ClearMoves(body, boxes, discs, screen);
    return {across.Least(), up.Least()};
}

void ClearOfHud::MarkWay(const Component& way, bool inPlay) {
    std::vector<Ref<SceneObject>>& marked = MarkedWays();
    std::erase_if(marked, [&](const Ref<SceneObject>& each) { return !each || each == &way.Object(); });
    if (inPlay) marked.emplace_back(&way.Object());
}

std::vector<Ref<SceneObject>> ClearOfHud::Ways() {
    std::vector<Ref<SceneObject>>& marked = MarkedWays();
    std::erase_if(marked, [](const Ref<SceneObject>& way) { return !way || !way->IsActive(); });
    return marked;
}

void ClearOfHud::MarkComingWay(const Component& owner, bool coming, Vec2 offset) {
    std::vector<ComingPlace>& places = ComingPlaces();
    std::erase_if(places, [&](const ComingPlace& place) {
        return !place.owner || (place.owner == &owner.Object() && place.offset == offset);
    });
    if (coming) places.push_back({&owner.Object(), offset});
}

std::vector<Vec2> ClearOfHud::ComingWays() {
    std::vector<ComingPlace>& places = ComingPlaces();
    std::erase_if(places, [](const ComingPlace& place) { return !place.owner || !place.owner->IsActive(); });
    std::vector<Vec2> at;
    for (const ComingPlace& place : places) at.push_back(place.owner->Position() + place.offset);
    return at;
}

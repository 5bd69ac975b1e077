#include "ui/hud/makes_way.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/touch_controls.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/camera/camera_controller.h"
#include "game/camera/view_clearance.h"
#include "relics/pickups/floor_drops.h"
#include "relics/stores/store_item.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/store_view.h"

REGISTER_COMPONENT(MakesWay);
ENGINE_HOOK(Phase::Settle, 50, MakesWay::FadeButtons);
ENGINE_HOOK(Phase::Input, -100, MakesWay::UnfadeButtons);

namespace {

// A picture of an on-screen button drawn faded: the colour that the game gave it, and the one it is drawn in.
struct FadedPicture {
    Ref<Renderer> picture;
    Color given, drawn;
};

std::vector<FadedPicture>& FadedPictures() {
    static std::vector<FadedPicture> faded;
    return faded;
}

Color& ColorOf(Renderer& picture) {
    if (auto* const sprite = dynamic_cast<SpriteRenderer*>(&picture)) return sprite->color;
    return static_cast<WorldText&>(picture).color;
}

Rect Moved(const Rect& area, Vec2 by) { return {area.x + by.x, area.y + by.y, area.width, area.height}; }

// How much of `a` lies under `b`, from 0 to 1.
float ShareUnder(const Rect& a, const Rect& b) {
    const float across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float up = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    if (across <= 0 || up <= 0 || a.width <= 0 || a.height <= 0) return 0;
    return across * up / (a.width * a.height);
}

// How far apart two areas stand: none where they meet.
float Apart(const Rect& a, const Rect& b) {
    const float across = std::max({a.x - b.Max().x, b.x - a.Max().x, 0.0f});
    const float up = std::max({a.y - b.Max().y, b.y - a.Max().y, 0.0f});
    return std::hypot(across, up);
}

}  // namespace

bool MakesWay::Passer::HiddenUnder(const Rect& drawn, const Rect& part) const {
    if (share <= 0) return drawn.Overlaps(part);
    return part.Contains(drawn.Center()) || ShareUnder(drawn, part) >= share;
}

std::vector<MakesWay::Passer> MakesWay::MakesWayFor() {
    std::vector<Passer> passers;
    for (const Ref<SceneObject>& way : ClearOfHud::Ways())
        passers.push_back({way, Moved(ViewClearance::wayBody, way->Position())});
    for (const FloorDrop* drop : FloorDrop::AllLive()) {
        if (const std::optional<Rect> drawn = drop->Drawn()) passers.push_back({&drop->Object(), *drawn, hiddenShare});
    }
    // The stands of a store only while a shopper is at it: the view frames them clear of the interface as far as it
    // can, and a town's stands that the players walk past are not for the interface to make way for. A stand's card of
    // words, drawn over the interface where it cannot move out from under it, meets a part wherever it lies over it:
    // the part's ends peeked out around it, as the gear and map entries' words below it.
    const Ref<Camera> main = Camera::Main();
    if (const Ref<StoreView> view = main ? main->Get<StoreView>() : nullptr; view && !StoreItem::AllLive().empty()) {
        for (const StoreItem* stand : view->Shopped()) {
            if (stand->IsSold() || !stand->visible || !stand->HasOffer()) continue;
            if (const std::optional<Rect> shown = StoreView::ShownArea(*stand))
                passers.push_back({&stand->Object(), *shown, hiddenShare});
            if (const std::optional<Rect> card = stand->InfoBoxArea()) passers.push_back({stand->InfoBox(), *card});
        }
    }
    return passers;
}

float MakesWay::Watch::Next(float shown, const std::optional<Rect>& place) {
    const float dt = Time::UnscaledDelta();
    const Ref<CameraController> controller = CameraController::Instance();
    const Ref<Camera> camera = controller ? controller->Get<Camera>() : nullptr;
    bool meets = false, headsIn = false, nears = false, due = false;
    std::vector<Seen> now;
    if (place && camera && camera->PixelsPerUnit() > 0) {
        // A unit of a view of the camera's own size, as the screen shows it: a view widened for two moves the
        // picture by less for a unit's step.
        const float ownPixelsPerUnit = Screen::Size().y / (2 * CameraController::originalCameraSize);
        // How far ahead it looks along a way's path, in pixels, however fast the way goes: a rush's path.
        const float reach = leastSpeed * ownPixelsPerUnit * framesAhead * Time::FrameLength;
        // A pixel's rounding is clear, as what the camera slides along the part's side touches it.
        const auto drawnAt = [&](const Rect& body) {
            return Grown(Rect::FromCorners(camera->WorldToScreen(body.Min()), camera->WorldToScreen(body.Max())), -1);
        };
        // The camera's move still to come carries every way the other way across the screen.
        const Vec2 toCome = controller->MoveToCome();
        for (const Passer& passer : MakesWayFor()) {
            const auto& [way, body, share] = passer;
            const Rect drawn = drawnAt(body);
            // Whether it meets the part on its way to `to`: a way that would cross it, a thing to take that would end
            // there hidden.
            const auto reaches = [&](const Rect& to) {
                return share > 0 ? passer.HiddenUnder(to, *place) : Enclose(drawn, to).Overlaps(*place);
            };
            const auto sweeps = [&](Vec2 by) { return reaches(Moved(drawn, by)); };
            bool headingIn = false;
            if (passer.HiddenUnder(drawn, *place)) {
                meets = true;
            } else if (const auto last = std::ranges::find(seen, way, &Seen::way); last != seen.end() && dt > 0) {
                const Vec2 step = drawn.Center() - last->drawn.Center();
                const float length = step.Length();
                // Along its path on the screen at the pace it came in the last frame, where that is a rush's: the
                // camera carries a way across the part so, and one that creeps up as the players walk on it holds
                // beyond the screen's edge, for which the part need not fade. A single frame's step may be the
                // first of a move that the camera turns aside, so the part answers only a way seen heading in twice.
                // Nor does one head in that the camera carries on round the interface, by a way that keeps every
                // way off it, as a pan that goes across first below the bar and up beside its end: the part faded
                // for it, and waited faded for a third of a second while the way slid by a pixel from its side.
                if (length / ownPixelsPerUnit / dt >= leastSpeed && !controller->WaysKeptOff()) {
                    headingIn = sweeps(step * framesAhead);
                    headsIn = headsIn || (headingIn && last->headedIn);
                }
                // Still on its way in, however slowly, as a rush that eases off before it reaches the part.
                nears = nears || (length > 0 && sweeps(step * (reach / length)));
            }
            // One within a rush's reach that the camera may be about to carry across, or on towards the part.
            due = due || (Apart(drawn, *place) < reach && !controller->WaysKeptOff() &&
                          (controller->CrossingDue() || reaches(drawnAt(Moved(body, -toCome)))));
            now.push_back({way, drawn, headingIn});
        }
    }
    seen = std::move(now);
    sinceMet = meets ? 0 : sinceMet + dt;
    sinceHeading = headsIn ? 0 : sinceHeading + dt;
    sinceDue = due ? 0 : sinceDue + dt;
    metSinceWhole = metSinceWhole || meets;
    if (meets) return 0;
    if (headsIn) return std::max(0.0f, shown - dt / fadeOutSeconds);
    // Once a way has met it, it waits faded out for a while, rather than coming back as a way stops beside it, and
    // then comes back gently. Where one headed in at a rush and has not met it, it goes on out whole while the way
    // still comes its way, more slowly or not, as a rush that eases off before it reaches the part, and waits while one
    // stands within a rush's reach that the camera is about to carry across or on towards it, as it may hold one
    // beside the part before it crosses, for as long as it would after a meeting; then, or as soon as none is due, as
    // where the camera has slid one along the part's side and stops there, it comes back as quickly as it went.
    if (metSinceWhole) {
        if (sinceMet < waitSeconds) return shown;
        shown = std::min(1.0f, shown + dt / fadeInSeconds);
    } else if (shown < 1 && sinceHeading < waitSeconds && nears) {
        return std::max(0.0f, shown - dt / fadeOutSeconds);
    } else if (sinceHeading < headingGap || (sinceHeading < waitSeconds && sinceDue < headingGap)) {
        return shown;
    } else {
        shown = std::min(1.0f, shown + dt / fadeOutSeconds);
    }
    if (shown >= 1) metSinceWhole = false;
    return shown;
}

void MakesWay::Watch::Reset() {
    seen.clear();
    sinceMet = waitSeconds;
    sinceHeading = sinceDue = headingGap;
    metSinceWhole = false;
}

std::vector<Rect> MakesWay::ShownEdgeBoxes() {
    std::vector<Rect> boxes = ClearOfHud::EdgeBoxes();
    for (const MakesWay* part : parts) {
        if (!part->byTint || part->shown > 0) continue;
        if (const std::optional<Rect> area = ClearOfHud::ShownArea(&part->Object())) {
            if (const auto found = std::ranges::find(boxes, *area); found != boxes.end()) boxes.erase(found);
        }
    }
    return boxes;
}

void MakesWay::FadeButtons() {
    std::vector<FadedPicture>& faded = FadedPictures();
    for (const MakesWay* part : parts) {
        if (!part->control || part->shown >= 1) continue;
        const auto fade = [&](Renderer& picture) {
            Color& color = ColorOf(picture);
            faded.push_back({&picture, color, color.WithAlpha(color.a * part->shown)});
            color = faded.back().drawn;
        };
        for (const Ref<SpriteRenderer>& picture : part->GetAllInChildren<SpriteRenderer>()) fade(*picture);
        for (const Ref<WorldText>& label : part->GetAllInChildren<WorldText>()) fade(*label);
    }
}

void MakesWay::UnfadeButtons() {
    // A colour given since it was faded stays.
    for (const auto& [picture, given, drawn] : FadedPictures()) {
        if (picture && ColorOf(*picture) == drawn) ColorOf(*picture) = given;
    }
    FadedPictures().clear();
}

void MakesWay::Awake() {
    control = Get<TouchControl>();
    if (control) return;
    if (!byTint) {
        groups = {Object().GetOrAdd<GraphicGroup>()};
    } else if (const Ref<GraphicGroup> own = Get<GraphicGroup>()) {
        groups = {own};
    } else {
        groups = GetAllInChildren<GraphicGroup>(Inactive::Include);
    }
}

void MakesWay::OnEnable() { parts.push_back(this); }

void MakesWay::OnDisable() {
    std::erase(parts, this);
    watch.Reset();
    ShowAt(1);
}

std::optional<Rect> MakesWay::Place() const {
    if (control) {
        // A button that works nothing, as while the layout of the controls is edited, makes way for nothing.
        if (const auto* button = dynamic_cast<const TouchButton*>(control.Get());
            button && button->target == ControlType::None)
            return {};
        const std::optional<ClearOfHud::Disc> disc = ClearOfHud::OnScreen(*control);
        if (!disc) return {};
        return Rect::FromCenter(disc->center, Vec2::One * 2 * disc->radius);
    }
    return ClearOfHud::ShownArea(&Object(), ClearOfHud::Reckoned::asKept);
}

void MakesWay::LateUpdate() {
    // Where the part stands, shown or not. With no way in play and nothing to take nothing can meet it, and all that
    // its watch asks is whether it stands anywhere, which the first of its graphics that shows answers.
    std::optional<Rect> place;
    if (control || !ClearOfHud::Ways().empty() || !FloorDrop::AllLive().empty() || !StoreItem::AllLive().empty()) {
        place = Place();
    } else if (ClearOfHud::Shows(&Object(), ClearOfHud::Reckoned::asKept)) {
        place = Rect();
    }
    if (!place) watch.Reset();
    ShowAt(place ? watch.Next(shown, place) : 1);
}

void MakesWay::ShowAt(float now) {
    if (now == shown) return;
    shown = now;
    for (const Ref<GraphicGroup>& group : groups) {
        if (!group) continue;
        if (byTint) {
            group->tint.a = shown;
        } else {
            group->alpha = shown;
            // Nor does a pointer find it while it has faded out.
            group->hitTest = shown > 0;
        }
    }
}

// A watch over what the camera keeps clear of the interface at the screen's edges: this device's players, the bosses,
// the teleporters and exits on the screen, and the floor's edge just below the players, with its doorways. It counts
// the frames in which one of them stands under a bar, a corner button or an on-screen control (a way also behind the
// corner map), or off the screen (an edge: above or below it; a way not behind a part or a corner map that has faded
// out whole to let it show); of those in which a way does, the frames in which one meets a part of the interface rather
// than only reaching past a free edge of the screen; and of those in which a boss does, the frames in which the camera
// could have stood where neither a player nor a boss would have. While a scripted move owns the camera or holds it
// still, as in a boss's entrance while the players wait or walk up to her, it only counts the frames (`scripted`). It
// counts apart the frames in which a damage number or word over a target meets a part of the interface as it shows
// (`numbers`; one wholly faded shows nothing), those in which one fades as it comes up to the interface
// (`numbersFaded`), those in which the corner map gives way to a way behind it (`mapFaded`, and how often it begins to,
// `mapFades`), and those in which a map meets a part of the interface: the corner minimap, or the rooms of the whole
// floor's map while it is open, which also count where they meet its own header and labels or run off the screen. Each
// frame is looked at as it was drawn, but for the last frame of a scene, once its load is due.

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/platform/screenshot.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/markers/overhead_number.h"
#include "game/camera/camera_controller.h"
#include "game/camera/view_fit.h"
#include "level/minimap/minimap.h"
#include "level/minimap/minimap_fullscreen.h"
#include "playtest/commands/camera_sway.h"
#include "playtest/script.h"
#include "services/start/loading_screen.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/makes_way.h"

namespace {

// A pixel of rounding is clear: what stands beside a panel touches it. So a body is looked at a pixel smaller all
// round, and no smaller than a point.
Rect Rounded(const Rect& body) {
    return Rect::FromCenter(body.Center(), {std::max(body.width - 2, 0.f), std::max(body.height - 2, 0.f)});
}

// Whether a body as drawn meets one of `parts` of the interface or an on-screen control.
bool MeetsInterface(const Rect& drawn, std::span<const Rect> parts, const ViewFit::Interface& hud) {
    const Rect body = Rounded(drawn);
    return std::ranges::any_of(parts, [&](const Rect& box) { return box.Overlaps(body); }) ||
           std::ranges::any_of(hud.discs, [&](const ClearOfHud::Disc& disc) {
               return Distance(ViewFit::NearestIn(body, disc.center), disc.center) < disc.radius;
           });
}

bool OnScreen(const Rect& body, const Rect& screen) {
    return body.x >= screen.x && body.y >= screen.y && body.Max().x <= screen.Max().x && body.Max().y <= screen.Max().y;
}

// What stands on the screen and meets no part of the interface is in sight, in the strip above a notice that hangs
// below the screen's top too. An edge is only looked at on the screen.
bool InSight(Rect body, std::span<const Rect> parts, const ViewFit::Interface& hud, bool upAndDownOnly) {
    if (upAndDownOnly)
        body = Rect::FromCorners({std::max(body.x, hud.screen.x), body.y},
                                 {std::min(body.Max().x, hud.screen.Max().x), body.Max().y});
    return OnScreen(body, hud.screen) && !MeetsInterface(body, parts, hud);
}

// How far the worst of the bodies is from clear of those parts of the interface, and where it stands on the screen;
// a pixel of rounding is clear.
std::pair<float, Vec2> OffBy(std::span<const Rect> all, std::span<const Rect> parts, const ViewFit::Interface& hud,
                             bool upAndDownOnly = false) {
    std::pair<float, Vec2> worst{0, Vec2::Zero};
    for (const Rect& body : all) {
        if (InSight(body, parts, hud, upAndDownOnly)) continue;
        const Vec2 move = ClearOfHud::KeepClear(body, parts, hud.discs, hud.screen);
        const float by = upAndDownOnly ? std::abs(move.y) : std::max(std::abs(move.x), std::abs(move.y));
        if (by > worst.first) worst = {by, body.Center()};
    }
    if (worst.first <= 1) worst.first = 0;
    return worst;
}

// Whether some move of the camera would have kept all of some bodies clear at once, each in its column, as the camera
// keeps the players and the bosses.
bool ClearingAll(std::initializer_list<const std::vector<Rect>*> kinds, const ViewFit::Interface& hud) {
    ViewFit::Moves moves = ViewFit::Moves::Any();
    for (const std::vector<Rect>* all : kinds) {
        for (const Rect& body : *all) ViewFit::Clear(moves, body, hud, ViewFit::Keep::inColumn);
    }
    return !moves.Empty();
}

// The numbers that pop up over the targets, on the screen, as their digits or words stand in this frame; one faded out
// wholly shows nothing. `faded` tells whether one shows less than whole.
std::vector<Rect> NumbersShown(const Camera& view, bool& faded) {
    std::vector<Rect> shown;
    faded = false;
    for (const OverheadNumber* number : Scenes::FindComponents<OverheadNumber>()) {
        if (!number->Object().IsActive()) continue;
        faded |= number->Shown() < 1;
        if (number->Shown() <= 0) continue;
        const Rect area = number->Area();
        const Vec2 low = view.WorldToScreen(area.Min()), high = view.WorldToScreen(area.Max());
        shown.push_back(Rect::FromCorners(Vec2(std::min(low.x, high.x), std::min(low.y, high.y)),
                                          Vec2(std::max(low.x, high.x), std::max(low.y, high.y))));
    }
    return shown;
}

class HudWatch : public Component {
public:
    struct Tally {
        int frames = 0;
        float most = 0;  // pixels
        int lastFrame = -1;
        int longest = 0;    // frames in a row
        std::string worst;  // where the worst of it was seen
        int run = 0;        // frames in a row up to the last
        std::string runFrom,
            longestFrom;   // where the latest run, and the longest, began
        float lastBy = 0;  // in the last frame counted, how far and where
        std::string lastAt;
    };

    void Start() override { StartRoutine(Watch()); }

    int frames = 0, scripted = 0;
    // How the camera moved from frame to frame while it followed, a shake's jolts apart.
    CameraSway sway;
    // Apart, as shakes let go (in that frame and the next), the frames in which the camera's step was more than 0.9
    // units, and the longest such step, a jolt and all, reckoned on the screen as the sway is: a shake holds the view,
    // and where it stood short of where it must then be it ought to ease there, not leap.
    struct LetGoSteps {
        int count = 0;
        float most = 0;
        std::optional<Vec2> before;  // where the camera stood in the last frame
        int sinceShaken = 2;         // frames since the last that shakes held
    } letGo;
    int numbersFaded = 0;  // frames in which a number fades as it comes up to the interface
    // The frames in which the corner map shows less than whole, having given way to a way behind it, and how many
    // times it began to.
    int mapFaded = 0, mapFades = 0;
    bool mapWasWhole = true;
    // Frames in which a part of the bar has faded, wholly or partly, to make way for a way passing under it, and the
    // most in a row: the bar ought to come back soon.
    int madeWay = 0, madeWayInRow = 0, madeWayLongest = 0;
    // The frames in which a part of the interface that makes way, the corner map among them, showed less than whole
    // in a fade in which no teleporter or exit met it, nor had in the second before it began, and how many such fades
    // there were: a part ought to fade only for a way that comes under it.
    int fadedForNone = 0, fadesForNone = 0;
    // The frames in which a thing to take lay hidden enough to be made way for under a part that showed whole.
    int takesHidden = 0;
    // The frames in which a thing to take lay partly under a part that showed whole, as the corner of a card under a
    // panel's end, which the part does not make way for, as far as it stands on the screen; by how many pixels it
    // reached in, the lesser of across and up and down.
    Tally takesUnder;
    // The frames in which a part other than the bar and the corner map, as a panel, the money or a corner button,
    // shows less than whole.
    int othersMadeWay = 0;
    Tally players, bosses, ways, waysUnder, floorEdges, avoidable, map, numbers;
    // Each frame in which a way, a map, a number or a player meets the interface, or the bar makes way, is logged,
    // and, where there is a folder for them, pictured there, up to `shotsLeft` pictures.
    bool logged = false;
    std::string shots;
    int shotsLeft = 0;

private:
    // Each frame is looked at as it was drawn, once all has moved and the interface has been laid out.
    Routine Watch() {
        for (;;) {
            co_await EndOfFrame();
            Measure();
        }
    }
    void Measure();
    // Whether the corner map shows whole, and whether the bar makes way, in this frame.
    void WatchCornerMap();
    void WatchBar();
    // Whether the camera follows the players in this frame, as the rest is only measured while it does; and how it
    // moved if so.
    bool Follows(const CameraController& camera);
    // The players, the bosses, the ways, the floor's edges and the numbers over the targets, against the interface.
    void MeasureBodies(const CameraController& camera, const ViewFit::Interface& hud);
    // How far a map stands under the interface, in pixels, and where.
    std::pair<float, Vec2> MapUnder(const ViewFit::Interface& hud);
    std::string mapMet;  // what the map met, as logged
    // The scene, the frame, and what stood where on the screen: for a way, the one drawn nearest to that point.
    std::string Where(Vec2 onScreen, bool isWay) const;
    void Count(Tally& tally, float by, Vec2 at, bool isWay);
    void LetGo(Vec2 at, bool shaken, float widened);
    // How much each part that makes way shows, and whether a way meets it, in this frame.
    void WatchFades();
    struct Fade {
        int lastMet = -1000;  // the last frame in which a way met the part
        int frames = 0;       // of the fade under way; none while it shows whole
        bool met = false;     // in that fade, or in the second before it
    };
    std::unordered_map<const void*, Fade> fades;
    void Tell(const char* what, const Tally& tally);
    // A picture of this frame under `what`, where there is a folder for them and pictures are left.
    void Picture(std::string_view what);
};

std::string HudWatch::Where(Vec2 onScreen, bool isWay) const {
    std::string what = Format("{} frame {} at ({:.0f}, {:.0f}) px", Scenes::Active(), frames, onScreen.x, onScreen.y);
    const Ref<CameraController> camera = CameraController::Instance();
    const Ref<Camera> view = camera ? camera->Get<Camera>() : nullptr;
    if (!isWay || !view) return what;
    const SceneObject* nearest = nullptr;
    for (const Ref<SceneObject>& way : ClearOfHud::Ways()) {
        if (!nearest || Distance(view->WorldToScreen(way->Position()), onScreen) <
                            Distance(view->WorldToScreen(nearest->Position()), onScreen))
            nearest = way.Get();
    }
    if (nearest)
        what += Format(": {} at ({:.1f}, {:.1f})", nearest->Name(), nearest->Position().x, nearest->Position().y);
    return what;
}

void HudWatch::Count(Tally& tally, float by, Vec2 at, bool isWay) {
    if (by <= 0) return;
    ++tally.frames;
    if (by > tally.most) tally.most = by, tally.worst = Where(at, isWay);
    tally.run = tally.lastFrame == frames - 1 ? tally.run + 1 : 1;
    if (tally.run == 1) tally.runFrom = Where(at, isWay);
    if (tally.run > tally.longest) tally.longest = tally.run, tally.longestFrom = tally.runFrom;
    tally.lastFrame = frames;
    if (logged) tally.lastBy = by, tally.lastAt = Where(at, isWay);
}

std::pair<float, Vec2> HudWatch::MapUnder(const ViewFit::Interface& hud) {
    const auto& [boxes, discs, screen] = hud;
    std::pair<float, Vec2> worst{0, Vec2::Zero};
    // The corner map counts where it meets a panel; the rooms of the whole floor's map also where they run off the
    // screen.
    const auto under = [&](const Rect& shown, std::span<const Rect> panels, bool onScreen) {
        const Rect area = Rounded(shown);
        const Vec2 move = ClearOfHud::KeepClear(area, panels, discs, screen);
        if (!MeetsInterface(shown, panels, hud) && (OnScreen(area, screen) || !onScreen)) return;
        if (logged) {
            mapMet = Format("the map ({:.0f}, {:.0f}, {:.0f} x {:.0f})", area.x, area.y, area.width, area.height);
            for (const Rect& panel : panels) {
                if (panel.Overlaps(area))
                    mapMet +=
                        Format(" meets ({:.0f}, {:.0f}, {:.0f} x {:.0f})", panel.x, panel.y, panel.width, panel.height);
            }
            for (const ClearOfHud::Disc& disc : discs) {
                if (Distance(ViewFit::NearestIn(area, disc.center), disc.center) < disc.radius)
                    mapMet += Format(" meets a control at ({:.0f}, {:.0f})", disc.center.x, disc.center.y);
            }
        }
        // However little, it counts; a panel beside it in its row is not reckoned in its column's move.
        const float by = std::max({std::abs(move.x), std::abs(move.y), 2.f});
        if (by > worst.first) worst = {by, area.Center()};
    };
    if (const Ref<Minimap> corner = Minimap::Instance(); corner && corner->Opacity() > 0) {
        if (const std::optional<Rect> area = corner->ShownArea()) under(*area, boxes, false);
    }
    if (const Ref<MinimapFullscreen> whole = MinimapFullscreen::Instance()) {
        if (const std::optional<Rect> rooms = whole->FloorArea()) {
            std::vector<Rect> panels(boxes.begin(), boxes.end());
            std::ranges::copy(whole->OwnPanels(), std::back_inserter(panels));
            under(*rooms, panels, true);
        }
    }
    return worst;
}

void HudWatch::Tell(const char* what, const Tally& tally) {
    if (tally.lastFrame != frames) return;
    if (logged)
        Log::Info("{}a {} under the interface, {} px off, {}{}", hudWatchLine, what, tally.lastBy, tally.lastAt,
                  &tally == &map ? ": " + mapMet : "");
    Picture(what);
}

void HudWatch::Picture(std::string_view what) {
    if (shots.empty() || shotsLeft <= 0) return;
    --shotsLeft;
    Screenshot::Save(Format("{}/{}-{}.png", shots, what, frames));
}

void HudWatch::LetGo(Vec2 at, bool shaken, float widened) {
    constexpr float step = 0.9f;
    if (letGo.before && !shaken && letGo.sinceShaken < 2) {
        const float by = Distance(at, *letGo.before) / widened;
        letGo.most = std::max(letGo.most, by);
        if (by > step) {
            ++letGo.count;
            if (logged)
                Log::Info("{}the view stepped {:.2f} units as shakes let go, {} frame {}", hudWatchLine, by,
                          Scenes::Active(), frames);
            Picture("let-go");
        }
    }
    letGo.sinceShaken = shaken ? 0 : std::min(letGo.sinceShaken + 1, 2);
    letGo.before = at;
}

void HudWatch::WatchFades() {
    const Ref<CameraController> camera = CameraController::Instance();
    const Ref<Camera> view = camera ? camera->Get<Camera>() : nullptr;
    if (!view || view->PixelsPerUnit() <= 0) return;
    // The ways and the things to take, for which the parts make way.
    std::vector<Rect> drawn;
    const std::vector<MakesWay::Passer> passers = MakesWay::MakesWayFor();
    for (const MakesWay::Passer& passer : passers) {
        drawn.push_back(
            Rounded(Rect::FromCorners(view->WorldToScreen(passer.body.Min()), view->WorldToScreen(passer.body.Max()))));
    }
    // Each part, where it stands shown or not, and how much of it shows.
    std::vector<std::tuple<const void*, std::optional<Rect>, float>> parts;
    // Of those that show whole, the on-screen buttons by their discs, which their places are the squares round, and
    // the others by their places.
    std::vector<Rect> wholeParts;
    std::vector<ClearOfHud::Disc> wholeButtons;
    for (const Ref<MakesWay>& part : Scenes::FindComponents<MakesWay>()) {
        if (!part->Object().IsActive()) continue;
        parts.emplace_back(part.Get(), part->Place(), part->Shown());
        const std::optional<Rect> place = part->Place();
        if (!place || part->Shown() < 1) continue;
        if (part->IsButton()) {
            wholeButtons.push_back({place->Center(), place->width / 2});
        } else {
            wholeParts.push_back(*place);
        }
    }
    if (const Ref<Minimap> corner = Minimap::Instance(); corner && corner->IsActive())
        parts.emplace_back(corner.Get(), corner->ShownArea(), corner->Opacity());
    if (std::ranges::any_of(Scenes::FindComponents<MakesWay>(), [](const Ref<MakesWay>& part) {
            return part->ByTint() && part->Object().IsActive() && part->Shown() < 1;
        })) {
        ++othersMadeWay;
        Picture("gave-way");
    }
    // A thing to take hidden enough to matter under a part that shows whole.
    if (std::ranges::any_of(parts, [&](const auto& part) {
            const auto& [_, area, shown] = part;
            if (!area || shown < 1) return false;
            for (size_t i = 0; i < passers.size(); ++i) {
                if (passers[i].share > 0 && passers[i].HiddenUnder(drawn[i], *area)) return true;
            }
            return false;
        })) {
        ++takesHidden;
        Picture("hides");
    }
    if (const Ref<Minimap> corner = Minimap::Instance(); corner && corner->IsActive() && corner->Opacity() >= 1) {
        if (const std::optional<Rect> area = corner->ShownArea()) wholeParts.push_back(*area);
    }
    // What shows of a thing to take, on the screen, reaching out from under a part that shows whole.
    std::pair<float, Vec2> under{0, Vec2::Zero};
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    for (size_t i = 0; i < passers.size(); ++i) {
        if (passers[i].share <= 0 || !drawn[i].Overlaps(screen)) continue;
        const Rect shows = Rect::FromCorners(
            Vec2(std::max(drawn[i].x, screen.x), std::max(drawn[i].y, screen.y)),
            Vec2(std::min(drawn[i].Max().x, screen.Max().x), std::min(drawn[i].Max().y, screen.Max().y)));
        const auto reachesIn = [&](float by) {
            if (by > under.first) under = {by, shows.Center()};
        };
        for (const Rect& area : wholeParts) {
            // Wholly under it, it shows nothing.
            if (!shows.Overlaps(area) || OnScreen(shows, area)) continue;
            reachesIn(std::min(std::min(shows.Max().x, area.Max().x) - std::max(shows.x, area.x),
                               std::min(shows.Max().y, area.Max().y) - std::max(shows.y, area.y)));
        }
        for (const ClearOfHud::Disc& disc : wholeButtons)
            reachesIn(disc.radius - Distance(ViewFit::NearestIn(shows, disc.center), disc.center));
    }
    Count(takesUnder, under.first, under.second, false);
    Tell("pickup", takesUnder);
    constexpr int second = 60;
    for (const auto& [part, area, shown] : parts) {
        Fade& fade = fades[part];
        if (area && std::ranges::any_of(drawn, [&area = area](const Rect& way) { return way.Overlaps(*area); }))
            fade.lastMet = frames;
        if (shown < 1) {
            if (fade.frames++ == 0) fade.met = frames - fade.lastMet <= second;
            fade.met = fade.met || fade.lastMet == frames;
            continue;
        }
        if (fade.frames > 0 && !fade.met) {
            fadedForNone += fade.frames;
            ++fadesForNone;
            if (logged)
                Log::Info("{}a part faded for {} frames with no way under it, {} frame {}", hudWatchLine, fade.frames,
                          Scenes::Active(), frames);
        }
        fade.frames = 0;
    }
}

void HudWatch::Measure() {
    const Ref<CameraController> camera = CameraController::Instance();
    if (!camera) return;
    ++frames;
    const std::vector<Rect> boxes = ClearOfHud::EdgeBoxes();
    const std::vector<ClearOfHud::Disc> discs = ClearOfHud::OnScreenControls();
    const ViewFit::Interface hud{boxes, discs, Rect::FromCorners(Vec2::Zero, Screen::Size())};
    WatchCornerMap();
    WatchBar();
    WatchFades();
    // Behind the loading screen no map shows.
    if (!LoadingScreen::loading) {
        const auto [mapOff, mapAt] = MapUnder(hud);
        Count(map, mapOff, mapAt, false);
        Tell("map", map);
    }
    if (Follows(*camera)) MeasureBodies(*camera, hud);
}

void HudWatch::WatchCornerMap() {
    const Ref<Minimap> corner = Minimap::Instance();
    if (!corner || !corner->IsActive()) return;
    const bool whole = corner->Opacity() >= 1;
    mapFaded += whole ? 0 : 1;
    mapFades += mapWasWhole && !whole ? 1 : 0;
    mapWasWhole = whole;
}

void HudWatch::WatchBar() {
    const Ref<LowerHUD> hud = GameUI::P1Hud;
    if (!hud || !hud->Object().IsActive()) return;
    const auto faded = [](const Component* part) {
        const Ref<MakesWay> making = part ? part->Get<MakesWay>() : nullptr;
        return making && making->Object().IsActive() && making->Shown() < 1;
    };
    if (!faded(hud->cooldownUI.Get()) && !faded(hud->stockSkill.Get())) {
        madeWayInRow = 0;
        return;
    }
    ++madeWay;
    madeWayLongest = std::max(madeWayLongest, ++madeWayInRow);
    if (logged) Log::Info("{}the bar makes way, {} frame {}", hudWatchLine, Scenes::Active(), frames);
    Picture("made-way");
}

bool HudWatch::Follows(const CameraController& camera) {
    // In the last frame of a scene, once its load is due, the players already stand where the next one puts them
    // while the camera still frames the last: the loading screen covers it all, and nothing there is counted.
    const bool scriptedMove =
        camera.overrideCameraUpdate || camera.disablePlayerTracking || (camera.HoriMoveOnly() && camera.VertMoveOnly());
    if (Scenes::IsLoading() || scriptedMove) {
        if (!Scenes::IsLoading()) ++scripted;
        sway.Break();
        letGo.before.reset();
        return false;
    }
    const Ref<Camera> view = camera.Get<Camera>();
    const float widened = view ? view->size / CameraController::originalCameraSize : 1;
    if (CameraController::shakeCounter > 0) {
        sway.Break();
    } else {
        sway.Follow(camera.Position(), widened);
    }
    LetGo(camera.Position(), CameraController::shakeCounter > 0, widened);
    return true;
}

void HudWatch::MeasureBodies(const CameraController& camera, const ViewFit::Interface& hud) {
    const std::span<const Rect> boxes = hud.boxes;
    // Only the ways that are there; the camera keeps those about to open clear as well.
    const CameraController::Bodies bodies = camera.BodiesOnScreen(camera.Position(), false);
    // A way is also hidden behind the corner map, but not behind a part, nor the map, that has given way to it, faded
    // out whole.
    const Ref<Minimap> corner = Minimap::Instance();
    std::vector<Rect> wayBoxes = MakesWay::ShownEdgeBoxes();
    if (!corner || corner->Opacity() > 0) wayBoxes = ClearOfHud::WayBoxes(std::move(wayBoxes));
    // Of the ways that are not in sight, the worst of those that meet a part of the interface, rather than only
    // reaching past the screen's edge where nothing stands.
    std::vector<Rect> underTheInterface;
    std::ranges::copy_if(bodies.ways, std::back_inserter(underTheInterface),
                         [&](const Rect& way) { return MeetsInterface(way, wayBoxes, hud); });
    const auto [bossOff, bossAt] = OffBy(bodies.bosses, boxes, hud);
    const auto [playerOff, playerAt] = OffBy(bodies.players, boxes, hud);
    const auto [wayOff, wayAt] = OffBy(bodies.ways, wayBoxes, hud);
    const auto [underOff, underAt] = OffBy(underTheInterface, wayBoxes, hud);
    const auto [edgeOff, edgeAt] = OffBy(bodies.floorEdges, boxes, hud, true);
    Count(players, playerOff, playerAt, false);
    Count(bosses, bossOff, bossAt, false);
    Count(ways, wayOff, wayAt, true);
    Count(waysUnder, underOff, underAt, true);
    Count(floorEdges, edgeOff, edgeAt, false);
    if (bossOff > 0 && ClearingAll({&bodies.players, &bodies.bosses}, hud)) Count(avoidable, bossOff, bossAt, false);
    bool faded = false;
    std::vector<Rect> numbersUnder;
    if (const Ref<Camera> view = camera.Get<Camera>()) {
        std::ranges::copy_if(NumbersShown(*view, faded), std::back_inserter(numbersUnder),
                             [&](const Rect& number) { return MeetsInterface(number, boxes, hud); });
    }
    const auto [numberOff, numberAt] = OffBy(numbersUnder, boxes, hud);
    Count(numbers, numberOff, numberAt, false);
    numbersFaded += faded ? 1 : 0;
    Tell("way", waysUnder);
    Tell("player", players);
    Tell("number", numbers);
}

Ref<HudWatch> watch;

Data Report(const HudWatch::Tally& tally) {
    return Data::Map({{"frames", tally.frames},
                      {"most", tally.most},
                      {"last", tally.lastFrame},
                      {"longest", tally.longest},
                      {"longestFrom", tally.longestFrom},
                      {"worst", tally.worst}});
}

}  // namespace

// hud-watch: from here on, counts the frames in which a boss, one of this device's players, a teleporter or exit on the
// screen or the floor's edge just below a player stands under the interface, or off the screen; `state` reports them
// under `hudWatch`, with the most pixels by which one stood off, and apart the frames in which a number over a target
// meets the interface. `hud-watch log [shots DIR [N]]` also logs each frame in which a way, a map, a number or one of
// this device's players meets the interface, or the bar makes way, and saves a picture of up to N of them (100 by
// default) in DIR.
PLAYTEST_COMMAND("hud-watch") {
    // A second call starts afresh.
    if (watch) watch->Object().DestroyNow();
    const Ref<SceneObject> object = SceneObject::Create("HudWatch");
    object->SurviveLoads();
    watch = object->Add<HudWatch>();
    watch->logged = words.Accept("log");
    if (!words.Accept("shots")) return;
    watch->shots = words.Word();
    watch->shotsLeft = words.AtEnd() ? 100 : words.Int();
}

PLAYTEST_STATE("hud watch") {
    if (!watch) return;
    state.Set("hudWatch",
              Data::Map({{"frames", watch->frames},
                         {"scripted", watch->scripted},
                         {"players", Report(watch->players)},
                         {"bosses", Report(watch->bosses)},
                         {"ways", Report(watch->ways)},
                         {"waysUnder", Report(watch->waysUnder)},
                         {"floorEdges", Report(watch->floorEdges)},
                         {"avoidable", Report(watch->avoidable)},
                         {"map", Report(watch->map)},
                         {"numbers", Report(watch->numbers)},
                         {"numbersFaded", watch->numbersFaded},
                         {"mapFaded", watch->mapFaded},
                         {"mapFades", watch->mapFades},
                         {"madeWay", Data::Map({{"frames", watch->madeWay}, {"longest", watch->madeWayLongest}})},
                         {"fadedForNone", Data::Map({{"frames", watch->fadedForNone}, {"fades", watch->fadesForNone}})},
                         {"othersMadeWay", watch->othersMadeWay},
                         {"takesHidden", watch->takesHidden},
                         {"takesUnder", Report(watch->takesUnder)},
                         {"camera", Data::Map({{"turns", watch->sway.turns},
                                               {"steps", watch->sway.steps},
                                               {"leaps", watch->sway.leaps},
                                               {"letGo", watch->letGo.count},
                                               {"letGoMost", watch->letGo.most},
                                               {"zoomTurns", watch->sway.zoomTurns}})}}));
}

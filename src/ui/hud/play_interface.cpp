#include "ui/hud/play_interface.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/screen.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "game/camera/camera_controller.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "input/actions_controller.h"
#include "level/minimap/minimap.h"
#include "player/player.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/player_status_bar.h"
#include "ui/menus/menu_tools.h"

namespace {

struct Covering {
    Ref<Component> screen;
    PlayInterface::Parts parts;
};

std::vector<Covering>& Screens() {
    static std::vector<Covering> screens;
    return screens;
}

// How the lower panel is to be once no screen covers it: as it was before the first did, or as it was asked for since.
bool lowerHudWanted = false;
// Once the last screen over it has closed, the lower panel waits to come back while it would lie over one of this
// device's players, as one who waited behind a dialog's box below a boss who spoke: the camera keeps its place clear
// meanwhile, and eases the player out from under it within a few frames. It waits this long at most, in real seconds.
bool lowerHudDue = false;
float lowerHudDueSince = 0;
constexpr float lowerHudLongestWait = 0.5f;

// The players' panels that were put away, and whether the money was, to be shown again once no screen covers them.
std::vector<Ref<Canvas>> panelsPutAway;
// Whether the corner map showed as the first screen that covers it opened, to show again once the last has closed.
bool cornerMapPutAway = false;
bool moneyPutAway = false;

// A reset engine has no screens open.
void ForgetScreens() {
    Screens().clear();
    lowerHudWanted = lowerHudDue = false;
    panelsPutAway.clear();
    cornerMapPutAway = false;
    moneyPutAway = false;
}
ENGINE_HOOK(Phase::Reset, 0, ForgetScreens);

void ShowLowerHud(bool shown) {
    if (GameUI::P1Hud) GameUI::P1Hud->SetVisibleStatus(shown);
}

Ref<SceneObject> Money() {
    const Ref<GameUI> ui = GameUI::Instance();
    return ui ? ui->Object().Find("MoneyCount") : nullptr;
}

// Brings back what was put away.
void BringBackTopPanels() {
    for (const Ref<Canvas>& panel : panelsPutAway) {
        if (panel) panel->SetEnabled(true);
    }
    panelsPutAway.clear();
    moneyPutAway = false;
}

// Puts away only those that show and that `cuts` says a frame reaches over, so that one hidden for another reason
// stays so; the money, which hangs below the first player's panel, goes with it. It shows again as the game's
// interface next reckons it.
template <class Cuts>
void PutAwayTopPanels(const Cuts& cuts) {
    bool firstGoes = false;
    for (const Ref<PlayerStatusBar>& bar : GameScreens::playerStatusBars) {
        const Ref<Canvas> panel = bar ? bar->Get<Canvas>() : nullptr;
        if (!panel || !panel->Enabled() || !cuts(bar->Object().Find("HealthBar").Get())) continue;
        panel->SetEnabled(false);
        panelsPutAway.push_back(panel);
        firstGoes = firstGoes || bar == GameScreens::playerStatusBars.front();
    }
    if (const Ref<SceneObject> money = Money(); !moneyPutAway && money && (firstGoes || cuts(money.Get()))) {
        moneyPutAway = true;
        money->SetActive(false);
    }
}

void PutAwayAllTopPanels() {
    PutAwayTopPanels([](const SceneObject*) { return true; });
}

// What a screen's frame covers as it shows: each picture and label that it draws but a backdrop over the whole
// screen, which dims what lies under it and cuts across nothing.
std::vector<Rect> FrameAreas(const SceneObject& frame) {
    std::vector<Rect> areas = ClearOfHud::ShownPieces(&frame);
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    std::erase_if(areas, [&](const Rect& area) {
        return area.x <= screen.x && area.y <= screen.y && area.Max().x >= screen.Max().x &&
               area.Max().y >= screen.Max().y;
    });
    return areas;
}

// How far a frame may reach into a panel's box unseen, in units: a panel's meters leave the foot of its box bare
// beside the portrait, and a frame's edge, as its box, may lie over that and cut nothing.
constexpr float bareEdge = 4;

// Puts away what the open screens' frames reach over now.
void PutAwayTopPanelsUnderFrames() {
    std::vector<Rect> frames;
    for (const auto& [screen, parts] : Screens()) {
        if (parts.frame && !parts.topPanels) std::ranges::move(FrameAreas(*parts.frame), std::back_inserter(frames));
    }
    if (frames.empty()) return;
    const float bare = bareEdge * Canvas::ScreenScale();
    PutAwayTopPanels([&](const SceneObject* part) {
        const std::optional<Rect> shown = ClearOfHud::ShownArea(part);
        if (!shown) return false;
        const Rect cut = Rect::FromCorners(shown->Min() + Vec2::One * bare, shown->Max() - Vec2::One * bare);
        return std::ranges::any_of(frames, [&](const Rect& frame) { return frame.Overlaps(cut); });
    });
}

// Puts it away only if it shows, so that one hidden for another reason, as off a floor, stays so.
void ShowCornerMap(bool shown) {
    const Ref<Minimap> corner = Minimap::Instance();
    if (!shown) {
        cornerMapPutAway = corner && corner->IsActive();
        if (cornerMapPutAway) corner->Disable();
        return;
    }
    if (std::exchange(cornerMapPutAway, false) && corner) corner->Activate();
}

bool AnyCovers(bool PlayInterface::Parts::*part) {
    return std::ranges::any_of(Screens(), [&](const Covering& covering) { return covering.parts.*part; });
}

auto Find(const Component& screen) {
    return std::ranges::find_if(Screens(), [&](const Covering& covering) { return covering.screen == &screen; });
}

// Whether the lower panel, coming back where it was put away, would lie over one of this device's players where the
// camera stands; a pixel of rounding is clear, as what stands beside the panel touches it.
bool LowerHudWouldCoverAPlayer() {
    const Ref<CameraController> camera = CameraController::Instance();
    if (!camera) return false;
    const std::vector<Rect> places = ClearOfHud::PutAwayBoxes();
    if (places.empty()) return false;
    return std::ranges::any_of(camera->BodiesOnScreen(camera->Position(), false).players, [&](const Rect& drawn) {
        const Rect body =
            Rect::FromCenter(drawn.Center(), {std::max(drawn.width - 2, 0.f), std::max(drawn.height - 2, 0.f)});
        return std::ranges::any_of(places, [&](const Rect& place) { return place.Overlaps(body); });
    });
}

// The lower panel that is due comes back once it would lie over nobody, or once it has waited long enough.
void BringBackLowerHudWhenClear() {
    if (!lowerHudDue) return;
    if (LowerHudWouldCoverAPlayer() && Time::Real() - lowerHudDueSince < lowerHudLongestWait) return;
    lowerHudDue = false;
    ShowLowerHud(true);
}

// What the screen that has gone covered, and nobody else does, comes back.
void Reveal(const PlayInterface::Parts& parts) {
    if (parts.cornerButtons) Menus::ShowCornerButtons(true);
    if (parts.lowerHud && !PlayInterface::CoversLowerHud()) {
        if (lowerHudWanted) {
            lowerHudDue = true;
            lowerHudDueSince = Time::Real();
            BringBackLowerHudWhenClear();
        } else {
            ShowLowerHud(false);
        }
    }
    if (parts.touchControls && !PlayInterface::CoversTouchControls()) ActionsController::Instance().ShowUI(true);
    if ((parts.topPanels || parts.frame) && !PlayInterface::CoversTopPanels()) BringBackTopPanels();
    if (parts.cornerMap && !PlayInterface::CoversCornerMap()) ShowCornerMap(true);
}

}  // namespace

const PlayInterface::Parts PlayInterface::cornerMapOnly{.lowerHud = false,
                                                        .touchControls = false,
                                                        .cornerButtons = false,
                                                        .pauseButton = false,
                                                        .notices = false,
                                                        .cornerMap = true};

void PlayInterface::Cover(const Component& screen) { Cover(screen, Parts{}); }

void PlayInterface::Cover(const Component& screen, Parts parts) {
    if (Find(screen) != Screens().end()) return;
    if (parts.lowerHud && !CoversLowerHud())
        lowerHudWanted = lowerHudDue || (GameUI::P1Hud && GameUI::P1Hud->Object().IsActiveSelf());
    if (parts.lowerHud) lowerHudDue = false;
    if (parts.cornerMap && !CoversCornerMap()) ShowCornerMap(false);
    Screens().push_back({Ref<Component>(const_cast<Component*>(&screen)), parts});
    if (parts.cornerButtons) Menus::ShowCornerButtons(false, parts.pauseButton);
    if (parts.lowerHud) ShowLowerHud(false);
    if (parts.touchControls) ActionsController::Instance().ShowUI(false);
    if (parts.topPanels) PutAwayAllTopPanels();
    if (parts.frame) PutAwayTopPanelsUnderFrames();
}

void PlayInterface::Uncover(const Component& screen) {
    const auto found = Find(screen);
    if (found == Screens().end()) return;
    const Parts parts = found->parts;
    Screens().erase(found);
    Reveal(parts);
}

bool PlayInterface::CoversLowerHud() { return AnyCovers(&Parts::lowerHud); }

bool PlayInterface::LowerHudComesBack() { return (CoversLowerHud() || lowerHudDue) && lowerHudWanted; }

bool PlayInterface::CoversTouchControls() { return AnyCovers(&Parts::touchControls); }

bool PlayInterface::HidesNotices() { return AnyCovers(&Parts::notices); }

bool PlayInterface::CoversTopPanels() {
    return std::ranges::any_of(
        Screens(), [](const Covering& covering) { return covering.parts.topPanels || covering.parts.frame; });
}

bool PlayInterface::CoversMoney() { return moneyPutAway; }

PlayInterface::Parts PlayInterface::ForReader(const Player* reader, SceneObject& frame) {
    return ForReader(reader, frame, Parts{});
}

PlayInterface::Parts PlayInterface::ForReader(const Player* reader, SceneObject& frame, Parts parts) {
    const bool othersPlayOn = std::ranges::any_of(Roster::LivePlayers(), [&](const Player* other) {
        return other != reader && other->IsLocal() && other->IsAvailable() && !other->IsDead();
    });
    if (othersPlayOn) {
        parts.frame = &frame;
    } else {
        parts.topPanels = true;
    }
    return parts;
}

bool PlayInterface::CoversCornerMap() { return AnyCovers(&Parts::cornerMap); }

void PlayInterface::SetLowerHud(bool shown) {
    if (CoversLowerHud()) {
        lowerHudWanted = shown;
    } else {
        lowerHudDue = false;
        ShowLowerHud(shown);
    }
}

int PlayInterface::Count() { return static_cast<int>(Screens().size()); }

void PlayInterface::Tidy() {
    BringBackLowerHudWhenClear();
    PutAwayTopPanelsUnderFrames();
    for (auto covering = Screens().begin(); covering != Screens().end();) {
        if (covering->screen && covering->screen->Object().IsActive()) {
            ++covering;
            continue;
        }
        const Parts parts = covering->parts;
        covering = Screens().erase(covering);
        Reveal(parts);
    }
}

#include "ui/hud/play_interface.h"

#include <algorithm>

#include "engine/engine.h"
#include "input/actions_controller.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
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

// A reset engine has no screens open.
void ForgetScreens() {
    Screens().clear();
    lowerHudWanted = false;
}
ENGINE_HOOK(Phase::Reset, 0, ForgetScreens);

void ShowLowerHud(bool shown) {
    if (GameUI::P1Hud) GameUI::P1Hud->SetVisibleStatus(shown);
}

bool AnyCovers(bool PlayInterface::Parts::*part) {
    return std::ranges::any_of(Screens(), [&](const Covering& covering) { return covering.parts.*part; });
}

auto Find(const Component& screen) {
    return std::ranges::find_if(Screens(), [&](const Covering& covering) { return covering.screen == &screen; });
}

// What the screen that has gone covered, and nobody else does, comes back.
void Reveal(const PlayInterface::Parts& parts) {
    if (parts.cornerButtons) Menus::ShowCornerButtons(true);
    if (parts.lowerHud && !PlayInterface::CoversLowerHud()) ShowLowerHud(lowerHudWanted);
    if (parts.touchControls && !PlayInterface::CoversTouchControls()) ActionsController::Instance().ShowUI(true);
}

}  // namespace

void PlayInterface::Cover(const Component& screen) { Cover(screen, Parts{}); }

void PlayInterface::Cover(const Component& screen, Parts parts) {
    if (Find(screen) != Screens().end()) return;
    if (parts.lowerHud && !CoversLowerHud()) lowerHudWanted = GameUI::P1Hud && GameUI::P1Hud->Object().IsActiveSelf();
    Screens().push_back({Ref<Component>(const_cast<Component*>(&screen)), parts});
    if (parts.cornerButtons) Menus::ShowCornerButtons(false, parts.pauseButton);
    if (parts.lowerHud) ShowLowerHud(false);
    if (parts.touchControls) ActionsController::Instance().ShowUI(false);
}

void PlayInterface::Uncover(const Component& screen) {
    const auto found = Find(screen);
    if (found == Screens().end()) return;
    const Parts parts = found->parts;
    Screens().erase(found);
    Reveal(parts);
}

bool PlayInterface::IsCovering(const Component& screen) { return Find(screen) != Screens().end(); }

bool PlayInterface::CoversLowerHud() { return AnyCovers(&Parts::lowerHud); }

bool PlayInterface::LowerHudComesBack() { return CoversLowerHud() && lowerHudWanted; }

bool PlayInterface::CoversTouchControls() { return AnyCovers(&Parts::touchControls); }

void PlayInterface::SetLowerHud(bool shown) {
    if (CoversLowerHud()) {
        lowerHudWanted = shown;
    } else {
        ShowLowerHud(shown);
    }
}

int PlayInterface::Count() { return static_cast<int>(Screens().size()); }

void PlayInterface::Tidy() {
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

/*
 * Plays the credits and leaves them when the animation ends or a skip is granted. Update moves
 * through three stages, kept in two flags: the roll plays, then the overlay fades to black, then
 * Finish opens what comes next. Separately, LateUpdate fades each line of the roll near the edges
 * of its band.
 */
#include "ui/menus/credits.h"

#include <algorithm>
#include <optional>

#include "core/animation/animation_tools.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets/widget.h"
#include "game/level_loading.h"
#include "input/input_controller.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/overlay_effects.h"
#include "ui/menus/death_summary.h"
#include "ui/menus/menu_tools.h"

NET_SENDS(TransportObject, SkipCredits, ());

REGISTER_COMPONENT(Credits);

namespace {

// How far inside the band a line of the roll begins to fade, in units.
constexpr float fadeDepth = 28;

void PlayOverlay(std::string_view clip) {
    if (const auto overlay = OverlayEffects::Instance()) overlay->anim->Play(clip, 0);
}

bool HasOverlayPlayed() {
    const auto overlay = OverlayEffects::Instance();
    // With no overlay the fade counts as over, so the credits can still end.
    return !overlay || AnimPlayed(overlay->anim);
}

}  // namespace

void Credits::Bind(Fields& f) { f("skipButton", skipButton)("roll", roll); }

void Credits::Awake() {
    anim = Get<Animator>();
    // The click stays noted, so one made while the delay still runs counts once it is over.
    skipButton->onClick.Add(this, [this] { skip = true; });
    for (const Ref<SceneObject>& line : roll->Children()) lines.push_back(line->GetOrAdd<GraphicGroup>());
}

void Credits::Start() {
    PlayOverlay("BlackToTrans");
    delayStopwatch.SetIsRunning(true);
}

void Credits::Update() {
    if (!transitionCalled)
        Menus::ShowButtonGlyph(skipButton->Object(), Menus::IsController() ? Menus::ButtonSprite("Confirm") : nullptr);
    if (!transitionToNextScene) {
        transitionToNextScene = AnimPlayed(anim) || SkipRequested();
        if (transitionToNextScene) PlayOverlay("FadeToBlack");
    } else if (!transitionCalled && HasOverlayPlayed()) {
        Finish();
    }
}

void Credits::LateUpdate() { FadeAtBandEdges(); }

void Credits::FadeAtBandEdges() {
    SceneObject& band = *roll->Parent();
    // Where the animation has just moved the roll, before the canvas lays itself out to be drawn.
    Layout::Refresh(band);
    const Rect window = Layout::Of(band).WorldArea();
    // A pixel to spare, for the rounding of what is drawn.
    const float pixel = 1, depth = fadeDepth * Get<Canvas>()->Scale();
    for (const Ref<GraphicGroup>& line : lines) {
        line->alpha = 1;
        const std::optional<Rect> drawn = ClearOfHud::ShownArea(&line->Object());
        if (!drawn) continue;
        const float inside = std::min(window.Max().y - drawn->Max().y, drawn->y - window.y) - pixel;
        line->alpha = std::clamp(inside / depth, 0.0f, 1.0f);
    }
}

bool Credits::SkipRequested() const {
    if (delayStopwatch.IsRunning()) return false;
    const bool asked =
        skip || InputController::GetAnyDeviceButtonDown("Confirm") || InputController::GetAnyDeviceButtonDown("Cancel");
    const Ref<TransportObject> self = BattleServerManager::Self();
    if (!self) return asked;
    // In networked play a press only sends the request. The credits end when isNetSkipCredits is
    // set, which the next line reads and clears in one step.
    if (asked) Net::SkipCredits(self);
    return std::exchange(self->isNetSkipCredits, false);
}

// True for the first call only, and not at all once the fade to black has begun.
bool Credits::PassesSkip() {
    if (transitionToNextScene || skipPassed) return false;
    return skipPassed = true;
}

void Credits::Finish() {
    // Keeps Update from finishing twice, and from bringing back the glyph on the button hidden
    // below.
    transitionCalled = true;
    PlayOverlay("Hidden");
    anim->Play("Hide");
    skipButton->Object().SetActive(false);
    transitionToTitle ? LoadLevel("TitleScreen") : DeathSummaryUI::Instance()->Activate(0);
}

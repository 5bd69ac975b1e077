/*
 * Runs the cover from Enable, through FadeOut, to Disable, which the fade's clip calls at its end.
 * Disable either ends the load at once or teleports the players in and leaves the rest to Update,
 * which polls until they and the other device's map are there. The flags fadeOutQueued,
 * waitingForTPAnim, tpFrameSkipped and isNetReady carry that state between frames. StopLoading
 * closes each path and compares the run with what Enable noted down.
 */
#include "services/start/loading_screen.h"

#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/input/touch_controls.h"
#include "engine/net/net_message.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "fx/sprites/animated_effects.h"
#include "game/flow/party.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "ui/hud/game_progress_board.h"
#include "ui/hud/mouse_cursor.h"
#include "ui/options/pause_menu.h"

NET_SENDS(TransportObject, SetMapCreatedState, ());

REGISTER_COMPONENT(LoadingScreen);
START_UP_OBJECT(Core, 140, "LoadingScreen", "Assets/Templates/UI/LoadingScreen.template", GameScreens::loadingScreen);

namespace {

// The camera of the on-screen stick and buttons, which would show over the loading screen.
Ref<Camera> TouchControlsCamera() {
    const Ref<TouchStick> stick = ActionsController::Instance().Stick();
    const Ref<TouchManager> manager = stick ? stick->GetInParents<TouchManager>() : nullptr;
    return manager ? manager->camera : nullptr;
}

}  // namespace

void LoadingScreen::Bind(Fields& f) {
    f("useFlickering", useFlickering);
    // Bound by name so that the animation clip can call it.
    f.Method("Disable", this, &LoadingScreen::Disable);
}

void LoadingScreen::Awake() {
    // A second copy removes itself and leaves the first, which survives scene loads, as the
    // instance.
    if (instance && instance != this) {
        SetEnabled(false);
        DestroyObject();
        return;
    }
    instance = this;
    canvas = Get<Canvas>();
    anim = Get<Animator>();
    bgOverlay = Find("BlackOverlay");
    progressText = Find<Text>("BlackOverlay/Progress");
    promptText = Find<Text>("BlackOverlay/Prompt");
    loopCounterText = Find<Text>("GameProgress/StartCircle/LoopCounter/Text");
    gameProgressBoard = Find<GameProgressBoard>("GameProgress");
    for (const Ref<Text>& text : {progressText, promptText, loopCounterText}) TextManager::AddUIRef("", text);
    Object().SurviveLoads();
}

void LoadingScreen::Start() {
    // Hides the cover at start-up, unless a load has begun before this first Start.
    if (!loading) Disable();
}

void LoadingScreen::SetProgressText(std::string_view text) { progressText->SetText(text); }
void LoadingScreen::SetPromptText(std::string_view text) { promptText->SetText(text); }

void LoadingScreen::Enable(bool gameProgressMode) {
    canvas->SetEnabled(true);
    // Drops what an unfinished arrival left behind, or Update could end this new load on the old
    // one's terms.
    waitingForTPAnim = tpFrameSkipped = isNetReady = false;
    bgOverlay->SetActive(true);
    anim->Play("Enabled", 0);
    if (gameProgressMode) gameProgressBoard->Enable();
    const Ref<MouseCursor> cursor = GameScreens::mouseCursor;
    mouseWasVisible = cursor && !cursor->Hidden();
    if (mouseWasVisible) cursor->Hide();
    // The flag is set only if the camera was on, so Disable doesn't turn on controls that were
    // already off. A repeated Enable finds the camera off and leaves the flag as it was.
    if (const Ref<Camera> touch = TouchControlsCamera(); touch && touch->Enabled()) {
        touch->SetEnabled(false);
        touchControlsHidden = true;
    }

    // StopLoading compares these with the values at the end to decide whether to announce the
    // load.
    prevLevelName = Scenes::Active();
    prevStageCount = RunCounters::stageCount;
    prevTierCount = RunCounters::tierCount;
    loopCounterText->SetEnabled(true);
    // The first run shows nothing; a loopCount of 1 shows "x2".
    loopCounterText->SetText(RunCounters::loopCount > 0 ? Format("x{}", RunCounters::loopCount + 1) : "");
    loading = true;
}

bool LoadingScreen::IsBoardBusy() const {
    return gameProgressBoard->Visible() && !gameProgressBoard->PieceFinishedMoving();
}

void LoadingScreen::FadeOut() {
    // While the board's piece moves, this only queues the fade. Update calls again once it has
    // stopped, and that call clears the flag.
    fadeOutQueued = IsBoardBusy();
    if (fadeOutQueued) return;
    anim->Play("FadeOut", 0);
    gameProgressBoard->Disable();
    progressText->SetText("");
    loopCounterText->SetEnabled(false);
    if (std::exchange(mouseWasVisible, false) && GameScreens::mouseCursor) GameScreens::mouseCursor->Show();
}

void LoadingScreen::Disable() {
    canvas->SetEnabled(false);
    bgOverlay->SetActive(false);
    // The flag is cleared only when there is a camera to turn on; otherwise it waits for a later
    // Disable.
    if (const Ref<Camera> touch = TouchControlsCamera(); touch && std::exchange(touchControlsHidden, false))
        touch->SetEnabled(true);
    // This path skips the update of levelName, which keeps the value of an earlier Disable.
    if (std::exchange(queueDisableOnly, false)) return StopLoading();

    levelName = Scenes::Active();
    if (levelName == "Credits" || levelName == "PlayerRoomTutorial") return StopLoading();
    if (levelName == "PvPArena") {
        StopLoading();
        return Party::Release();
    }
    TeleportPlayersIn();
    // With players teleporting in, Update ends the load instead.
    if (waitingForTPAnim) return;
    StopLoading();
    // The tutorial's player joins later, and is brought in then.
    waitingForTPAnim = levelName == "Tutorial";
}

// The first live player stays put and gets the effect, and the others are moved to them. With
// nobody alive nothing is waited for.
void LoadingScreen::TeleportPlayersIn() {
    const std::vector<Player*> players = Roster::LivePlayers();
    if (players.empty()) return;
    const Player* first = players.front();
    tpEffect = PlayAnimEffect("TeleportEffect", first->Position());
    for (Player* player : players) {
        if (player != first) player->TeleportToPartner(first->playerID, false, true);
    }
    waitingForTPAnim = true;
}

void LoadingScreen::Update() {
    if (loading && PauseMenuUI::IsPaused()) PauseMenuUI::Instance()->TogglePause();
    if (fadeOutQueued && !IsBoardBusy()) return FadeOut();
    if (useFlickering && loading) FlickerPrompt();

    // The first frame of waiting only sets tpFrameSkipped; the checks begin with the next one.
    if (!waitingForTPAnim || !std::exchange(tpFrameSkipped, true)) return;
    if (!HavePlayersArrived() || !OnNetworkLoadOver()) return;
    waitingForTPAnim = false;
    // The load's handlers run before the party is released, so they finish before the players can
    // act.
    StopLoading();
    tpFrameSkipped = false;
    tpEffect = nullptr;
    Party::Release();
}

void LoadingScreen::FlickerPrompt() {
    if (!TimerService::Check(fadeStopwatchID)) return;
    constexpr float dimmed = 0.6f;
    fadeStopwatchID = TimerService::Begin(fadeTime);
    // Each turn fades one way for 0.25 s of its 0.5 s, and the next turn fades back.
    promptText->CrossFadeAlpha(promptFadeIn ? 1 : dimmed, fadeTime / 2, true);
    promptFadeIn = !promptFadeIn;
}

bool LoadingScreen::HavePlayersArrived() const {
    constexpr float arrival = 0.25f;  // of the teleport's clip
    // An effect that is missing or has stopped counts as over, so it can't hold up the load.
    const bool effectIsOver = !tpEffect || !tpEffect->playing || tpEffect->GetAnimTime() >= arrival;
    return effectIsOver && !Roster::LivePlayers().empty();
}

bool LoadingScreen::OnNetworkLoadOver() {
    if (!BattleServerManager::IsNetworked()) return true;
    // The first call reports and returns false whatever the other device's state; later calls only
    // look at both flags.
    if (!std::exchange(isNetReady, true)) {
        if (const auto self = BattleServerManager::Self()) Net::SetMapCreatedState(self);
        return false;
    }
    const auto server = BattleServerManager::Server(), client = BattleServerManager::Client();
    if (!server || !client || !server->isMapCreated || !client->isMapCreated) return false;
    isNetReady = false;
    return true;
}

void LoadingScreen::StopLoading() {
    loading = false;
    // A transfer within the same scene, stage and tier therefore ends without an event.
    if (prevLevelName != levelName || prevStageCount != RunCounters::stageCount ||
        prevTierCount != RunCounters::tierCount) {
        loadCompleteEventHandlers();
    }
}

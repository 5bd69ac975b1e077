// The components of the first scene.

#include "core/assets/asset_lookup.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/platform/app_window.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"
#include "game/text/text_manager.h"
#include "player/player.h"
#include "services/manager/sdk_manager.h"
#include "services/title/title_screen.h"
#include "ui/hud/new_spell_handler.h"

// Starts the game up behind a notice, adds the title screen to its own scene, and then uncovers it.
class InitialLoad : public Component {
public:
    void Bind(Fields& f) override { f("noticeTime", noticeTime)("noticeText", noticeText); }
    void Start() override;

private:
    static void ResetAllData();
    Routine LoadTitleScreenAsync();

    float noticeTime = 0;
    Ref<SceneObject> noticeText;
};

// Sets the frame rate that the game's per-frame easing is tuned for.
class SetFrame : public Component {
public:
    void Start() override { AppWindow::SetTargetFrameRate(60); }
};

REGISTER_COMPONENT(InitialLoad);
REGISTER_COMPONENT(SetFrame);

// Prepares everything the title needs while the notice is up, and leaves the waiting to the
// routine.
void InitialLoad::Start() {
    AssetLookup::LoadBundle();
    // Stays muted until LoadTitleScreenAsync has taken the notice away.
    SoundManager::muteAudio = true;
    Instantiate("GameController");
    // The exchange clears the request as it is read, so a queued reset runs once and not again
    // when this scene is next started.
    if (std::exchange(GameController::resetGameDataQueued, false)) ResetAllData();
    TitleScreen::ApplyLanguage();
    TextManager::AddUIRef("initialLoad-notice", noticeText->GetInChildren<Text>());
    StartRoutine(LoadTitleScreenAsync());
}

void InitialLoad::ResetAllData() {
    GameDataManager::ResetAllData();
    Player::NewSpellManager().Reset();
    for (std::vector<std::string>& ids : Player::newItems) ids.clear();
}

// Loads the title beside this scene, keeps the notice up for its time, then fades out. Sound and
// the SDK wait until the notice is gone.
Routine InitialLoad::LoadTitleScreenAsync() {
    co_await NextFrame();
    Scenes::LoadAdditive("TitleScreen");
    co_await Until([] { return !Scenes::IsLoading(); });
    // The count starts only after the title has loaded, so loading time is added to noticeTime.
    // Unscaled time keeps it running whatever the game's time scale, and a noticeTime of 0 still
    // waits one frame.
    for (float time = 0; time <= noticeTime; time += Time::UnscaledDelta()) co_await NextFrame();

    noticeText->SetActive(false);
    // Must come before PlayBGM, so that the title's music doesn't start muted.
    SoundManager::muteAudio = false;
    Get<Animator>()->Play("FadeOut", 0);
    SoundManager::PlayBGM("TitleScreen");
    SDKManager::Instance()->InitSDK();
}

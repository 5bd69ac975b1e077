#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class AnimEffect;
class Animator;
class Canvas;
class Fields;
class GameProgressBoard;
class SceneObject;
class Text;

// The black cover over every scene change and portal transfer. Once it has faded it teleports the players in, waits for
// the other device's map if there is one, gives the players control and announces the end of the load.
class LoadingScreen : public Component {
public:
    using LoadCompleteEvent = Event<>;

    static Ref<LoadingScreen> Instance() { return instance; }

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // With `gameProgressMode` it shows the board of the run's stages.
    void Enable(bool gameProgressMode);
    // Waits for the board's piece to stop first.
    void FadeOut();
    // The end of the clip "FadeOut" calls it.
    void Disable();
    // Announces the load only if the scene, the stage or the tier is another than at Enable.
    void StopLoading();

    void SetProgressText(std::string_view text);
    void SetPromptText(std::string_view text);

    // From Enable until StopLoading.
    static inline bool loading = false;

    LoadCompleteEvent loadCompleteEventHandlers;
    Ref<GameProgressBoard> gameProgressBoard;
    // The next Disable leaves the players alone: a portal brings them in itself.
    bool queueDisableOnly = false;

private:
    bool IsBoardBusy() const;
    void FlickerPrompt();
    void TeleportPlayersIn();
    bool HavePlayersArrived() const;
    // Reports this device's map once, and is true when both devices have reported theirs.
    bool OnNetworkLoadOver();

    static constexpr float fadeTime = 0.5f;  // of one flicker
    static inline Ref<LoadingScreen> instance;

    Ref<SceneObject> bgOverlay;
    Ref<Text> progressText, promptText, loopCounterText;
    Ref<Canvas> canvas;
    Ref<Animator> anim;
    Ref<AnimEffect> tpEffect;

    bool useFlickering = false, promptFadeIn = false;
    int fadeStopwatchID = -1;
    bool fadeOutQueued = false;
    bool mouseWasVisible = false;
    bool touchControlsHidden = false;  // Their camera, while the screen shows.
    bool waitingForTPAnim = false, tpFrameSkipped = false;
    bool isNetReady = false;  // this device has reported its map

    std::string prevLevelName, levelName;
    int prevStageCount = 0, prevTierCount = 0;
};

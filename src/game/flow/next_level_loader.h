#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Collider;
class ExitPortal;
class Fields;
class OverheadPrompt;
class Player;

// The trigger of an exit: it prompts a player who stands in it, gathers everybody when asked, and chooses the next
// scene of the run. It is the child "NextLevelTrigger" of an exit portal, or stands alone.
class NextLevelLoader : public Component {
public:
    // The tier that is played after so many bosses; -1 means the run's own count.
    static std::string GetCurrentTierScene(int tierCount = -1);
    // With no name, these ask about the scene in play.
    static bool InTierScene(std::string_view levelName = {});
    static bool InBossScene(std::string_view levelName = {});
    // Sets the tile set and element for the scene that is about to load.
    static void SetLevelInfo(std::string_view nextLevelName);
    // Where the run goes from the scene in play. Leaving a boss level this way finishes its tier.
    static std::string ChooseNextScene();

    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Chooses the next scene, unless one is set, and goes there. The exit portal calls it when its teleport ends.
    virtual void LoadNextLevel();
    // Goes to `nextLevelName`, by way of the floor's summary if that is wanted.
    void LoadLev();
    // Follows the host's record of where both devices go next. False if the name is none of the game's scenes.
    bool FollowSceneRecord(std::string_view info);
    // Follows the record that waits on the host's object, if there is one; each frame, or at once when the host's
    // next message needs it followed.
    bool ReceiveLoad();

    std::string nextLevelName;
    bool showLevelSummary = false;
    Ref<ExitPortal> exitPortal;
    bool portalEntered = false;
    // Ignores a player until it has stepped out.
    bool forceTriggerExit = false;
    // The one that stands in the trigger and owns the prompt.
    Ref<Player> player;
    float overheadPromptHeight = 2.5f;

private:
    // Lets go of an owner that has died or is too far away, and says whether it did.
    bool ReleaseDepartedPlayer();
    void LoadNextLev();
    void Release();
    Ref<OverheadPrompt> CurrentOverheadPrompt();
    void HidePrompt();

    Ref<OverheadPrompt> overHeadPrompt;
};

// An exit of the versus lobby: it opens once two players have joined, and leads to the arena.
class PvpStageLoader : public NextLevelLoader {
public:
    void Bind(Fields& f) override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void LoadNextLevel() override;

    std::string pvpRoomName;
    bool portalIsReady = false;
};

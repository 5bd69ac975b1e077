#pragma once

#include <string>

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "fx/markers/emote_emitter.h"

class Animator;
class CityNpcNames;
class Collider;
class Fields;
class OverheadPrompt;
class Player;
class Sprite;
class SpriteRenderer;

// Someone the player can talk to. It notices a player who stands in its trigger, shows the prompt, turns to face them,
// holds them still while they talk and steps through its dialog on Confirm; Cancel, or walking away, ends the talk.
//
// A character's service lives in HandleConditionalInteraction, which runs at every step of the talk, looks at the
// dialog's current index and may end the talk. Exiting runs when it ends.
class Npc : public Component {
public:
    static constexpr float farAway = 99999;

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;

    // One step of the talk: starts it or shows the next message.
    virtual void Interacted();
    // A step taken through the third choice.
    virtual void TwoBtn();
    // Ends the talk and lets the player go.
    virtual void Exiting();
    // Completes a message that is still being typed; true if it was, and then input rests a moment.
    virtual bool HandleDialogDelay();
    // Turns towards a world x; farAway stands for the bound player's.
    virtual void FacePlayer(float worldXPos = farAway);

    void PlayEmote(EmoteType emoteType);
    void PlayDefaultEmote();
    // Makes the character start talking to the player, wherever the player stands.
    void ForcePlayerActivation(Player* newPlayer);
    void ShowName();
    void HideName();

    // The held prompt, taken from the pool when there is none. Only clearing it can be written.
    OverheadPrompt* CurrentOverheadPrompt();
    CityNpcNames* CurNpcName();
    void ClearOverheadPrompt();
    // The next message of the character's dialog; writes outside its messages are ignored.
    int CurrentDialogIndex() const;
    void SetCurrentDialogIndex(int index);

    Ref<Player> player;
    bool playerLeavingDialog = false;
    bool isSpeaking = false;
    std::string myDialogID;

protected:
    virtual void SpawnCompassTrigger();
    // Runs at the start of every talk step.
    virtual void InteractEvent() {}
    // Runs at every talk step before a message shows; true shows none (set playerLeavingDialog to end the talk).
    virtual bool HandleConditionalInteraction() { return false; }
    virtual bool HandleConditionalTwoBtnAction() { return false; }

    bool IsBoundPlayerFloorContact(Collider& other) const;
    // The player whose floor contact this is, if it is one.
    static Player* PlayerOf(Collider& other);
    bool EnemiesNear() const;
    // While foes are near it talks to no one: it lets its player go, ending their talk. True when they are near.
    bool StandsAsideForEnemies(Collider& other);
    // Begins a talk with that player, unless a dialog is open or they are paused or dead.
    void TalkIfFree(const Player& with);
    void BindPlayer(Player* newPlayer);
    void BindAndPrompt(Player* newPlayer);
    void TalkStep(bool twoButton);
    void ReadTalkInput();

    Ref<SpriteRenderer> sprite, headSpriteRenderer;
    Ref<Animator> anim;
    Ref<Collider> activationTrigger;
    bool autoFacePlayer = true;
    bool facingRight = true;
    float defaultXScale = 1;
    const Sprite* headLeftSprite = nullptr;
    const Sprite* headRightSprite = nullptr;
    Vec3 headLeftOffset;
    float overheadPromptHeight = 2.75f;
    float overheadPromptXOffset = 0, overheadPromptYOffset = 0;
    bool ignoreEnemiesInRange = false;
    bool flipAutoX = false;
    bool hidePrompt = true;
    bool autoTriggerDialog = false;
    bool disableAutoTrigger = false;
    bool autoDisableNpc = false;
    bool useObjectNameAsDialogID = false;
    bool appendSceneNameToDialogID = true;
    float enemyDetectionRange = 8;
    float maxPlayerRange = 3;
    float dialogDelay = 0.0625f;
    int dialogDelayStopwatchID = noTimer;
    bool randomizeDialog = false;
    int randomizeCount = 0;
    int randomDialogMsgLength = 1;
    int randomDialogIndex = -1;
    EmoteType defaultEmote = EmoteType::EvilLaugh;
    Vec3 emoteOffset{0, 2.75f, 0};
    Vec3 offset;

private:
    Ref<OverheadPrompt> overHeadPrompt;
    Ref<CityNpcNames> curNpcName;  // the hub's shared name plates, taken from their pool at first use
};

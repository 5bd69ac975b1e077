#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class AnimEffect;
class Animator;
class AudioSource;
class Fields;
class NextLevelLoader;
class Player;
class Routine;
class SceneObject;
class SpriteRenderer;
class Template;

// The way out of a floor. Its child "NextLevelTrigger" deals with the player and chooses the next scene; this shows the
// departure.
class ExitPortal : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // A player has stepped in, or out.
    void Prepare();
    void Deactivate();
    // Begins the departure.
    virtual void Close();
    void LoadNextLevel();

    bool queueEndGameSummary = false;  // It ends the run instead.
    bool disableMiniArcana = false;    // No card floats above it.
    bool hideArcanaOnSpawn = false;
    Ref<NextLevelLoader> nextLevelLoader;
    bool tpStarted = false;

private:
    static constexpr float tpEffectHideTime = 0.1f;

    Ref<Animator> anim, arcanaAnim;
    Ref<AnimEffect> tpAnimEffect;
    Ref<AudioSource> prepareAudio;
    bool tpStartedSkippedFrame = false;
    bool playersHidden = false;
};

// The exit of the ending scene: the prize rises over the player and bursts into light, and the credits follow.
class EndingAltar : public ExitPortal {
public:
    void Bind(Fields& f) override;
    void Close() override;
    // Whether the altar is a way for the players to find, which the interface at the screen's edges makes way for: not
    // while the parade holds them before the stage, where it stands among the keepers, nor once it has been taken.
    void SetInPlay(bool inPlay);
    // Whether it carries the player home now: it has yet to be taken, and the player stands within that reach of it.
    bool TakesHome(const Player& player, float reach) const;

private:
    Routine GoHome();
    Routine RaiseWinItem();
    Routine BurstIntoBeams();

    Ref<SceneObject> playerWinItemTrans;
    Ref<Animator> playerWinItemAnim;
    Ref<SpriteRenderer> playerWinItemSprite;
    bool taken = false;
};

#pragma once

#include "allies/npc/alerting_npc.h"
#include "allies/npc/npc.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "core/util/weighted_randomizer.h"
#include "engine/base/event.h"

class Collider;
class Fields;
class Player;
class Template;

// The living furniture of the player's room. The first talk plays a character's dialog; when it ends, its menu opens,
// and from then on Interact opens the menu at once. In the ending scene they only talk.
class RoomMenuNpc : public AlertingNpc {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void Interacted() override;
    void Exiting() override;

    bool dialogCompleted = false;

protected:
    // Now and then, while nobody reads it, one of the idle animations.
    void HandleIdleAnim(bool ready);

    // The dialog id of the tutorial room, where it waits with an alert.
    virtual std::string_view TutorialID() const = 0;
    virtual std::string_view GreetingAnim() const { return {}; }
    virtual bool MenuInUse() const { return false; }
    // Whether the wardrobe's rule holds: only a floor contact binds, also in network play.
    virtual bool NeedsFloorContact() const { return false; }
    virtual bool OpensWhenInUse() const { return false; }
    virtual void HandleAnimations() {}
    virtual void BeforeOpening() {}
    virtual void OpenMenu(Player& player) = 0;
    virtual void AfterOpening() {}

    int idleAnimTimer = noTimer;
    float idleAnimTime = 1, minIdleAnimTime = 2, maxIdleAnimTime = 5;
    std::vector<std::string> idleAnimNames;
};

// The spell book, which chomps and looks about while idle, and straightens up to be read.
class SpellBookNpc : public RoomMenuNpc {
public:
    static const ::Template* Template();

    SpellBookNpc() { idleAnimNames = {"BigChomp", "LeftRight"}; }
    void Start() override;

    bool returnAnimPlayed = true, openAnimPlayed = false;

protected:
    std::string_view TutorialID() const override { return "SpellBook-PlayerRoomTutorial"; }
    std::string_view GreetingAnim() const override { return "BigChomp"; }
    bool MenuInUse() const override;
    void HandleAnimations() override;
    void BeforeOpening() override;
    void OpenMenu(Player& player) override;
    void AfterOpening() override { returnAnimPlayed = false; }
};

// The wardrobe, which twirls its moustache and blinks, and swings open on the outfits.
class WardrobeNpc : public RoomMenuNpc {
public:
    static const ::Template* Template();

    WardrobeNpc() { idleAnimNames = {"Mustache", "Blink"}; }
    void Start() override;

    bool closeAnimPlayed = true;

protected:
    std::string_view TutorialID() const override { return "Wardrobe-PlayerRoomTutorial"; }
    std::string_view GreetingAnim() const override { return "Bounce"; }
    bool MenuInUse() const override;
    bool NeedsFloorContact() const override { return true; }
    void HandleAnimations() override;
    void BeforeOpening() override;
    void OpenMenu(Player& player) override;
    void AfterOpening() override { closeAnimPlayed = false; }
};

// The relic chest, a mimic that peeks, blinks and jumps, and keeps the relics that a run starts with.
class MimicNpc : public RoomMenuNpc {
public:
    static const ::Template* Template();
    static constexpr float minAnimDelay = 4, maxAnimDelay = 7;

    void Awake() override;
    void Start() override;
    void Interacted() override;

    bool closed = true;
    std::string nextAnim = "Closed", lastAnim = "Closed";

protected:
    std::string_view TutorialID() const override { return "Mimic-PlayerRoomTutorial"; }
    bool MenuInUse() const override;
    void InteractEvent() override;
    void HandleAnimations() override;
    void OpenMenu(Player& player) override;
    void RestartAnimStopwatch();
    void PlayNext(std::string_view name);

    WeightedRandomizer<std::string> openAnimRandomizer, closeAnimRandomizer;
    Stopwatch animStopwatch;
};

// Keeps the saved builds, and opens them for the player.
class LoadoutNpc : public RoomMenuNpc {
public:
    static const ::Template* Template();

    void Start() override;

protected:
    std::string_view TutorialID() const override { return "LoadoutNpc-PlayerRoomTutorial"; }
    std::string_view GreetingAnim() const override { return "Interact"; }
    bool MenuInUse() const override;
    bool OpensWhenInUse() const override { return true; }
    void OpenMenu(Player& player) override;
};

// A mirror with a face that shows when a player comes close. Hear it out to the third message and it sends the
// player back to the museum.
class MirrorNpc : public AlertingNpc {
public:
    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Interacted() override;
    void Exiting() override;
    void ToggleFace(bool makeVisible);

    bool faceVisible = false, loadTutorial = false;

protected:
    bool HandleConditionalInteraction() override;
};

// The one who greets the players as they wake in their room. At the end of its second talk it sets the room's other
// characters calling for attention.
class PlayerRoomTutorialNpc : public Npc {
public:
    // Each of the room's other characters adds its alert here on its first frame.
    static inline Event<> AlertAction;

    void Awake() override;
    void Exiting() override;

    int exitNum = 0;
};

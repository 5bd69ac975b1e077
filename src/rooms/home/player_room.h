#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Fields;
class Npc;
class Routine;
class SceneObject;

// The players' own room, where they get ready between runs. Its door out stays shut until everyone who plays has
// joined, and the first visit of a saved game brings a gift of platinum.
class PlayerRoom : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    bool exitActive = false;
    int oneTimePlatinumGift = 100;

protected:
    Ref<SceneObject> exitPortal;
    Ref<SceneObject> defaultPainting, defaultChair, superBossChair, superBossPainting;
};

// The room as the players first see it, waking on its floor after the museum, with someone there to greet them.
class PlayerRoomTutorial : public PlayerRoom {
public:
    void Bind(Fields& f) override;
    void Update() override;

    bool eventStarted = false;

private:
    Routine WakeUp();

    Ref<Npc> landingNpc;
    Ref<Animator> mirrorAnim;
};

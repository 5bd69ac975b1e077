#pragma once

#include "allies/npc/alerting_npc.h"
#include "core/directions.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class AudioSource;
class Collider;
class Fields;
class FireBlast;
class Player;
class Routine;
class SceneObject;

class MuseumTutorial;
class OverdriveEffects;
class SpriteRenderer;

// A guide of the museum. Each one hands the players arcana at the end of a talk, for as long as the one who listened
// still lacks the guide's own; the last one sends them off on their adventure.
class MuseumNpc : public AlertingNpc {
public:
    void Start() override;
    void Exiting() override;

    // Gives the arcana to every player who lacks it, in that slot or else the first free one.
    static void AssignSkillToPlayers(std::string_view givenSkillID, int givenSlot = -1, bool setSig = false);

    Ref<MuseumTutorial> museumTutorial;

protected:
    bool HandleConditionalInteraction() override;
    static void GrantStartingArcana();
};

// A sign that is read by standing before it. It does not hold the player.
class MuseumPlacard : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    bool IsFacingPlacard() const;
    void Exit();

    bool displayActive = false;
    bool useObjectNameAsDialogID = false;
    std::string dialogID;
    FacingDirection requiredFacingDirection = FacingDirection::Neutral;
    float maxDistance = 3;
    Ref<Player> player;
};

// A figure that shows, every five seconds, what a signature arcana does with a full overdrive meter: it sweeps a
// blast of fire across three straw dummies and back.
class MuseumSignatureExample : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    Routine HandleFireBlast();
    void PlayAudio();
    void StopAudio();

    float repeatTime = 5;

private:
    void SetGhoulFlash(float amount);

    Stopwatch repeatStopwatch{5}, ultStopwatch{2}, ghoulStopwatch{1};
    Ref<Animator> anim;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<SceneObject> spawnTransform;
    Ref<OverdriveEffects> overdriveEffects;
    std::array<Ref<Animator>, 3> ghoulAnims;
    std::array<Ref<SpriteRenderer>, 3> ghoulSprites;
    Vec2 leftVector{-1, -1}, rightVector{1, -1};
    bool isRight = false;
    Vec2 startVector, endVector;
    float ultLerpValue = 0;
    Ref<FireBlast> currentFireBlast;
    bool ghoulsDead = false;
    Ref<AudioSource> odLoopAudio;
};

#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Fields;
class SpriteRenderer;
class Template;
class ThrownItem;

// What a burst orb is for: thrown to a point, where it flashes until it is struck, or spun as a disc that lands as a
// target on the floor.
enum class ShockBurstOrbMode { Default = 0, Frisbee = 1 };

// An orb of brass charged with lightning, handed out by the lightning boss from a pool. Thrown, it flies to its point
// after a delay and flashes there until something bursts it (or five seconds pass); as a disc it morphs, hovers,
// spins to its point, turns into a target and breaks when it is struck.
//
//     orb->Init(skillCategory, skillID, 1, spot, 0.275f, ShockBurstOrbMode::Default);
//     ...
//     orb->Burst();
class ShockBurstOrb : public Component {
public:
    static const ::Template* Template();
    static constexpr Color flashColor{1, 0.93f, 0.77f, 1};
    // Each Init sets it for every orb, and a disc's flight takes it.
    static inline float delayTime = 0.25f;

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;

    void Init(std::string_view category, std::string_view id, int level, Vec2 throwTo, float delay,
              ShockBurstOrbMode givenMode);
    // Spins a disc to `throwPosition`.
    void FrisbeeThrow();
    // Once: a thrown orb bursts in lightning now, a disc charges and breaks a moment later.
    void Burst();
    void Break();
    // Destroyed, or hidden for its pool to hand out again.
    void Reset();

    Ref<SpriteRenderer> sprite, floatSprite;
    Ref<ThrownItem> throwScript;
    Ref<Animator> anim;
    std::string skillCat, skillID;
    int skillLvl = 1;
    Vec2 throwPosition;
    bool autoDestroy = true;
    bool useInitBurst = false;
    ShockBurstOrbMode mode = ShockBurstOrbMode::Default;
    bool initialized = false, delayCompleted = false, destroyQueued = false;
    bool frisbeeThrowStarted = false, landPlayed = false;

private:
    void ThrowUpdate();
    void FrisbeeUpdate();
    void SetFlash(float amount) const;
    void SetThrowShape(float flightTime, float height) const;

    Stopwatch destroyTimer{0.5f}, lifeStopwatch{5}, delayStopwatch{delayTime};
    Vec2 currentPosition;
    bool frameSkipped = false, morphPlayed = false, floatPlayed = false;
};

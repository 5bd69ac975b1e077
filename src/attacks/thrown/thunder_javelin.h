#pragma once

#include "attacks/thrown/thrown_item.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Fields;
class SceneObject;
class Template;

// A javelin of lightning that falls from a height onto its point: it bursts where it lands and, half a second later,
// a bolt comes down on it and it bursts again, wider and one level harder.
//
//     javelin->InitJavelin(skillCategory, skillID, 1, false, 4, 0, spot);
class ThunderJavelin : public ThrownItem {
public:
    static const ::Template* Template();
    static constexpr float burstDelay = 0.5f;

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void InitThrow() override;

    // Starts high and lands at `givenEnd`, on `givenTarget`. With a `delayTime` it hangs there that long first.
    void InitJavelin(std::string_view givenCat, std::string_view givenID, int givenLev, bool givenUlt, float givenStart,
                     float givenEnd, Vec2 givenTarget);

    Ref<SceneObject> lightningEmitter, lightningAuraEmitter;  // Shown for the second burst.
    bool useSecondaryBurst = true;
    bool playAudio = true;
    std::string skillCat, skillID;
    int skillLev = 1;
    bool isUltimate = false;
    float landRadius = 2;
    float burstRadius = 2.5f;
    float delayTime = 0;  // Hung at its height before the fall.

protected:
    void OnLanding() override;

private:
    Stopwatch lifeStopwatch{5}, burstStopwatch{burstDelay};
    Vec2 currentPosition, calcRotationVector;
    int delayStopwatchID = -1;
    bool delayStarted = false, destroyQueued = false;
};

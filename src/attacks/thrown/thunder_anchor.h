#pragma once

#include "attacks/thrown/thrown_item.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Fields;
class Health;
class LightningStream;
class SceneObject;
class Template;

// An anchor of lightning, thrown out from its owner. Where it lands it looses streams, one every `burstDelay`, back
// along its tether, to its owner or to another anchor, for as long as the tether holds and its owner lives; then it
// bursts and is gone.
class ThunderAnchor : public ThrownItem {
public:
    static const ::Template* Template();
    static constexpr float maxDistance = 12.5f;  // The longest tether that still fires.

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    // The landing point is shifted by `positionOffset` once the flight is planned from the unshifted one.
    void ThrowToTargetVector(Vec2 givenPosition) override;

    // The other end of the tether, and the health that must stay at 1 or more.
    void SetParentInfo(const Ref<SceneObject>& givenTrans, const Ref<Health>& givenHealth);
    void SetSkillInfo(std::string_view givenCategory, std::string_view givenID);
    void SetBurstInfo(int givenCount, float givenDelay, bool givenStart);

    float lifeTime = 10;
    Vec2 positionOffset;
    Ref<SceneObject> streamTrans;  // Where its streams start, and another anchor's end.
    Ref<SceneObject> parentTrans;
    Ref<Health> parentHealth;
    std::string skillCat, skillID;
    int burstCount = 5;
    float burstDelay = 0.75f;
    bool startDelayed = false;
    float hitInterval = 0.0825f;
    bool isEmpowered = false;
    Ref<LightningStream> currentLightningStream;

protected:
    void OnLanding() override;

private:
    void FireStream();
    void FinalBurst();

    Stopwatch lifeStopwatch;
    int burstStopwatchID = -1;
    Vec2 currentPosition;
    bool overPit = false;
};

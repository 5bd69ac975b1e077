#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class Fields;
class MortalCoilProjectile;
class SceneObject;
class SectionedTrailEmitter;
class Template;

// A tether of chaos. A moment after it is made it strikes along a line from its caster to the first wall, and a coil
// sets off from the line's end back to the caster, carrying home whatever it catches; a wire of chaos follows it. It
// removes itself once the coil is home, or three seconds after its pause at the most.
class MortalCoil : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void Initialize(float startX, float startY, float startZ, float vecX, float vecY, std::string_view category,
                    std::string_view id, bool ultimate, SceneObject* parent, float range);
    // The coil is home.
    void ProjectileReturned();

    Ref<MortalCoilProjectile> mortalCoilProj;
    Stopwatch attackStopwatch{0.125f}, returnStopwatch{3}, delayStopwatch{0.125f};
    bool goThroughWalls = false;
    float returningSnapDistance = 2;
    float delayStopwatchTime = 0.125f;
    float attackDiameter = 1;
    float attackRange = 8;
    bool attackStarted = false, attackCreated = false, attackComplete = false;
    std::string skillID, skillCategory;
    bool skillIsUltimate = false;
    Vec2 lineStartPos, lineEndPos;
    float lineLength = 0;
    Vec2 attackVec;
    Ref<SceneObject> parentTrans;
    Ref<Attack> attackBox;
    Ref<SectionedTrailEmitter> curTrailEmitter;
    float returnUpdateTime = 0.02f;

private:
    void Strike();
    void RedrawWire();
    void ClearWire();

    bool attackColliderFrameSkipped = false;
    Stopwatch returnUpdateStopWatch{0.02f};
    bool destroyQueued = false;
};

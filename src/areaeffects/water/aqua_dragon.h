#pragma once

#include "core/entity/target_info.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Body;
class FSM;
class Fields;
class Movement;
class SceneObject;
class Template;

// A serpent of water that weaves after its caster, circles it while there is nothing to strike, and darts through the
// nearest foe again and again until its life runs out. Its body is a chain of hit boxes along the path of its head.
class AquaDragon : public Component {
public:
    class IdleState;
    class AttackState;
    class DeadState;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // The point it keeps to, what it strikes, where it sets off, which way it swings first, and whether it is longer.
    void Initialize(SceneObject* givenFollow, const ObjectList* givenTargets, Vec2 startVector, bool givenArcFlip,
                    bool empowered);
    void SetTargetVector(Vec2 vector);
    // Steers one step: toward the target vector while it turns, else toward the given way, swinging from side to side.
    void MoveToVector(std::optional<Vec2> vector = {});
    TargetInfo UpdateTargetInfo();

    Shared<FSM> fsm;
    Ref<Animator> anim;
    Ref<Body> rigidbody2D;
    Ref<Movement> movement;
    Ref<Attack> attack;
    Ref<SceneObject> spriteTrans;
    Ref<SceneObject> followTrans;
    const ObjectList* targetGroup = nullptr;
    TargetInfo closestTargetInfo;
    float targetRange = 12, orbitRadius = 2, targetSpeed = 3;
    int atkSegCount = 4;
    float lifeTime = 8;
    bool destroyQueued = false;

private:
    void FollowHead();
    void MakeSegments();

    Vec2 targetVector, currentVector, arcVector;
    Stopwatch retargetStopwatch{1}, arcStopwatch{1.5f}, atkStopwatch{0.0625f};
    bool arcFlip = false;
    std::vector<std::pair<Ref<SceneObject>, Ref<Attack>>> atkTransArr;
    std::vector<std::pair<Vec2, Vec2>> atkPosAndDirArr;  // The head's recent path, newest first.
    int atkIndexStart = 0;
    int lifeStopwatchID = -1;
    bool moveVecSet = false;
};

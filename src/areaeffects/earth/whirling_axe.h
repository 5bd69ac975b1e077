#pragma once

#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
struct AttackInfo;
class Body;
class Collider;
class FSM;
class Fields;
class Movement;
class SceneObject;
class Sprite;
class SpriteRenderer;
class Template;

// A stone axe that circles its caster, is thrown along the aim, lies a moment where it lands and flies back into orbit,
// striking whatever it touches: lightly in orbit, hardest in flight, in between on the way back. A follow-up axe has
// its own place on the orbit and may be thrown again at any time.
class WhirlingAxe : public Component {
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
    void OnDestroy() override;

    void InitFollowup(int index, int maximum);
    // Only when it is ready, or for a follow-up axe.
    void ThrowAxe(Vec2 direction);
    void FaceAttackVector();
    // Ends its life: it falls apart at its next step in orbit.
    void Reset();

    float lifeTime = 6;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<SceneObject> spriteTrans;
    const Sprite* spriteVariation = nullptr;
    Shared<FSM> fsm;
    Ref<Body> rigidbody2D;
    Ref<Animator> anim;
    Ref<Movement> movement;
    Ref<Attack> attack;
    Ref<Collider> attackCollider;
    bool isEmpowered = false, isUltimate = false;
    Ref<SceneObject> followTrans;
    bool isReady = true;
    bool isFollowup = false;
    int atkIndex = 0, maxIndex = 0;
    Event<WhirlingAxe&> onDeadEventHandlers;
    Vec2 atkVector;
    float atkSpeed = 32;
    Shared<AttackInfo> idleInfo, returnInfo, throwInfo, empInfo;

private:
    void UseRecord(const Shared<AttackInfo>& record) const;

    int lifeStopwatchID = noTimer;
};

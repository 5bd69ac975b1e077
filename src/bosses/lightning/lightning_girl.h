#pragma once

#include "core/directions.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"

class Animator;
class FSM;
class Fields;
class HealthProxy;
class LightningBoss;
class ParticleEffect;
class SceneObject;
class ShockBurstOrb;
class SpriteRenderer;
class Template;

// Vesk, the Lightning boss's partner: a sprite of lightning who appears at his side, teleports, dashes, floats and
// drums at his word. She has no health and no will of her own: blows on her land on him, and every move she makes is
// one that his states queue. What she strikes with (a burst where she lands, a stream along a dash, the orb he gave
// her) is queued with the move and fired as it ends.
class LightningGirl : public Component {
public:
    class IdleState;
    class MoveState;
    class TakeoffState;
    class LandState;
    class ReadyState;
    class FloatState;
    class DashState;
    class DrumState;

    static const ::Template* Template();
    static const ::Template* TeleportEffectTemplate();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Attack 1 queues a burst and 2 a stream. A name that she has no state for only moves her point and record.
    void QueueMode(std::string_view stateName, Vec2 point, int attackIndex, std::string_view givenSkillID,
                   int givenSkillLevel);
    // Teleports to the point and plays the clip ("Idle" when none) from that time, held there if asked.
    void MoveAndAnimate(Vec2 point, std::optional<std::string_view> animName, bool hold, float normalizedTime,
                        bool skipAfterImage, bool skipLanding, bool skipLandingStrike);
    void PlayAnim(std::string_view animName, float normalizedTime);
    bool AnimPlayed(float normalizedTime = 1) const;
    void SetColliderStatus(bool status) const;
    // While she dashes, her feet pass the players' and the foes' rather than shoving them along her way: a dash of the
    // chain spin carried a player who stood in it ten units, to the hall's wall.
    void PassFloorContacts(bool pass) const;
    // Fires what is queued.
    void HandleAttacks();
    void CreateBurst(Vec2 point) const;
    void CreateStream(Vec2 start, Vec2 end) const;
    void Teleport(Vec3 point, bool skipAfterImage, bool skipLanding, bool skipLandingStrike);
    void SpawnTeleportEffect(Vec3 point, bool landing, bool skipStrike, bool airborne);
    // Her drum clips call it: 0 the upper drum, 1 the right, 2 the left.
    void EmitDrumSpark(int sparkType);
    void ResetScale();
    bool Airborne() const;

    Ref<Animator> anim;
    Ref<SpriteRenderer> sprite;
    Ref<SceneObject> spriteTrans;
    Ref<SpriteRenderer> blurSprite;
    Ref<SceneObject> attackTrans;
    Ref<ParticleEffect> lightningAuraEmitter;
    Ref<SceneObject> leftHandTrans;
    Ref<SceneObject> parentTrans;
    Ref<SpriteRenderer> chainHandleRenderer;
    Ref<HealthProxy> health;
    Ref<SceneObject> hurtBoxObj, floorContactObj;
    Layer floorContactLayer;  // its own, which a dash leaves for a while
    Ref<LightningBoss> partner;
    Ref<SceneObject> bossObjTrans;
    std::string skillCategory;
    float dashTime = 0.05f;  // How long her next dash takes; his skills set it.
    Vec3 blurSpriteLeftOffset{-0.325f, 0.625f, 0}, blurSpriteRightOffset{0.325f, 0.5f, 0},
        blurSpriteUpOffset{-0.0625f, 0.5f, 0}, blurSpriteDownOffset{-0.0625f, 0.5f, 0};
    Shared<FSM> fsm;
    std::string skillID;
    int skillLevel = 1;
    Vec2 targetPosition;
    bool queueBurst = false, queueStream = false;
    Ref<ShockBurstOrb> currentShockBurstOrb;
    Ref<Animator> tpEffectAnimator0, tpEffectAnimator1, curTPEffect;
    bool useFirstTPEffect = true;
    Ref<FloatState> floatState;
    Ref<MoveState> moveState;
    Ref<DashState> dashState;
    Ref<DrumState> drumState;
    Ref<TakeoffState> takeoffState;
    Vec3 drumRightOffset{0.875f, 0.3125f, 0}, drumLeftOffset{-0.875f, 0.3125f, 0}, drumUpOffset{1, 2.25f, 0};
};

class LightningGirl::IdleState : public State<LightningGirl> {
public:
    using State::State;
    void OnEnter() override;
};

class LightningGirl::MoveState : public State<LightningGirl> {
public:
    using State::State;
    void OnEnter() override;
    void Update() override;

    std::optional<std::string> animStr;
    bool holdAnim = false;
    float animTime = 0;
    bool skipAfterImage = false, skipLanding = false, skipLandingStrike = false;
};

// She springs up out of the arena and stays away until she is landed.
class LightningGirl::TakeoffState : public State<LightningGirl> {
public:
    using State::State;
    void OnEnter() override;
    void Update() override;

    float jumpTime = 1;
    StateTimer jumpTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool jumpInitiated = false;
    };
    Fresh<Run> run{*this};
};

class LightningGirl::LandState : public State<LightningGirl> {
public:
    using State::State;
    void OnEnter() override;
};

class LightningGirl::ReadyState : public State<LightningGirl> {
public:
    using State::State;
    void OnEnter() override;
    void OnExit() override;
};

class LightningGirl::FloatState : public State<LightningGirl> {
public:
    using State::State;
    void OnEnter() override;
    void Update() override;
    void FixedUpdate() override;
    void OnExit() override;
    void PlayThrow() const;

    static constexpr float moveTime = 0.125f;

    Vec2 startPosition, movePosition;
    StateTimer moveTimer{*this};
    // What each run of it begins without.
    struct Run {
        float moveLerpValue = 0;
        bool moveCompleted = false;
        bool lastJavelinThrown = false;
    };
    Fresh<Run> run{*this};
};

class LightningGirl::DashState : public State<LightningGirl> {
public:
    using State::State;
    void OnEnter() override;
    void Update() override;
    void FixedUpdate() override;
    void OnExit() override;
    void SetDashSprite(bool status) const;

    Vec2 startPosition, endPosition, dashVector;
    bool isPull = false, startsLeft = false, showChainHandle = false;
    FacingDirection facingDir = FacingDirection::Neutral;
    StateTimer dashTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool dashStartPlayed = false;
        float dashLerpValue = 0;
        bool dashCompleted = false;
    };
    Fresh<Run> run{*this};
};

class LightningGirl::DrumState : public State<LightningGirl> {
public:
    using State::State;
    void OnEnter() override;
    // A windup holds the clip at its start; a strike plays it from its middle.
    void HitDrum(bool right, bool windup, bool final) const;
    void EndDrum() const;
};

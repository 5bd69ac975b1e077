#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Collider;
class Fields;
class LineRenderer;
class Routine;
class SceneObject;
class SpriteRenderer;
class Template;

// A launcher set in a wall, such as an arrow trap: it looses volleys at its "TargetPosition" child on a timer, or at
// whoever steps into its trigger, and may show its line of fire first. Everything it does comes from its settings.
class ProjectileHazard : public Component {
public:
    NESTED_ENUM(FireType, Disable, OnTime, OnTrigger);

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;

    // A volley at the object, or at the target point without one.
    void ShootProjectile(SceneObject* target = nullptr);
    Routine ShootProj(Ref<SceneObject> target);
    void InstantiateProjectile(Vec3 attackVector);

    // -- Settings

    FireType fireType = FireType::Disable;
    const ::Template* projectileTemplate = nullptr;
    std::string projectileSkillCategory = "EnemyScaled";
    std::string projectileSkillID;
    float attackChargeUpTime = 0.25f;
    float initAttackCooldown = 0;
    float attackCooldown = 0.5f;
    int shotCount = 1;
    float shotDelay = 0.1f;
    float spreadModifier = 0;
    std::string targetTransName = "AllyHurtBox";
    bool targetHurtBox = true;
    bool targetTriggerCollider = false;
    bool lockOnToTriggerCollider = false;
    bool alwaysShowTargetLine = false;
    bool showTargetLineOnChargeUp = false;
    float targetLineWidth = 1;
    std::string shootAudioID, triggeredAudioID;

    // -- State

    bool attackReady = true;  // No volley is under way.
    Vec3 spreadVector;
    Vec3 targetPosition;  // The direction of fire.
    Ref<SceneObject> targetPosTrans;
    Ref<LineRenderer> targetLine;
    Ref<SpriteRenderer> baseSprite, downSprite, rightSprite;
    int chargeUpStopwatchID = noTimer, attackStopwatchID = noTimer, shotDelayStopwatchID = noTimer;

    // Holds everything that the launchers have fired.
    static inline Ref<SceneObject> projectileHazardContainer;

private:
    void Aim(const SceneObject& target);
    // A volley that is over, or whose target has gone: the launcher rests, then is ready again.
    void EndVolley();
    void SetLineVisible(bool visible);
    // The spread of its shots. Each device fires at moments of its own, so on two devices it draws from numbers of its
    // own that begin where it stands, alike on both, and leaves the game's alone; alone, from the game's.
    Rng& SpreadDraws();

    std::optional<Rng> spreadDraws;
};

#pragma once

#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

struct AttackInfo;
class CircleCollider;
class Entity;
class Fields;
class Movement;
class SceneObject;
class Template;

// An orb of chaos ringed by smaller balls that orbit it, breathing in and out. It crackles as it flies; when it strikes
// a creature it bursts, and after a short random delay each of its balls drifts back behind it and darts at what it
// struck at eight times their speed. Ending without a hit, it lets them fly off on their own, and it can leave a
// pillar of chaos where it ends. The same template makes the orbiting balls and the needles that a held orb sprays.
// Each orbiting ball adds 5 to the orb's strength in a clash.
class ChaosBall : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void UpdateCalculatedDamage(bool initDamageOverride) override;
    void ResetProjectile() override;
    void RefreshFlightTime(bool flyTimeOnly = false) override;

    // Switches every circle collider of the ball.
    void EnableColliders(bool status);
    // Adds that many orbiting balls, each set off in a direction of its own.
    void AddSubProjectile(int givenCount);
    void SetSubProjOrbitVars(float givenSpeed, float givenRadius);
    // Sends an orbiting ball after a target, or, with none, off on its own. Without the timer it goes at its next
    // frame.
    void InitHoming(Entity* givenEntity, SceneObject* givenTrans, Vec2 givenPosition, Vec2 givenVector, bool useTimer);
    Ref<ChaosBall> CreateSubChaosBall(Vec2 givenVector);
    void ResetSubProjList();
    void CreateChaosPillar();

    float lightningEffectTime = 0.15f;
    float mainScale = 2;
    bool isMain = true;
    bool isNeedle = false;
    bool isSubBall = false;
    int subProjCount = 5;
    float maxHomingDelay = 0.5f;
    bool isUltimate = false;  // Larger, on a wider orbit, and able to weave.
    float orbitRadius = 1.25f;
    float orbitSpeed = 12;
    bool useArc = false;
    float arcRange = 8;
    float accuracyOffset = 1;
    float homingBias = 25;
    bool spawnChaosPillar = false;

    Ref<Movement> movement;
    std::vector<Ref<CircleCollider>> circColliders;
    Ref<SceneObject> mainTrans;
    Ref<ChaosBall> subCB;
    std::vector<Ref<ChaosBall>> subProjList;
    Ref<Entity> targetEntity;
    Ref<SceneObject> targetTrans;
    bool targetHit = false;
    bool isHoming = false, homingStarted = false;
    bool converge = false;
    float lerpValue = 0;
    Shared<AttackInfo> subCBAtkInfo;

private:
    MadeDraws draws;  // Where its orbiters begin, and when they turn to home in.

    void OnTargetHit(Entity* givenEnt);
    void MainUpdate();
    void OrbitUpdate();
    void StartHomingDash();
    bool TargetAlive() const;

    Stopwatch lightningEffectTimer{0.15f};
    Stopwatch lerpStopwatch{1};
    Stopwatch arcStopwatch{1};
    int homingStopwatchID = noTimer;
    bool posArc = true;
    Vec2 initMoveVector, lerpExtVector, rightBound, leftBound;
    float rotationalAngle = 0;
    bool resetDone = false;
};

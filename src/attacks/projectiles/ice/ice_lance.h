#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

struct AttackInfo;
class Collider;
class Entity;
class IcicleFormEffect;
class ParticleEffect;
class Template;

// A lance of ice that carries off whoever it strikes and pins them against the next wall it meets, where it stops,
// strikes them a level harder, and shatters a level harder still. Whatever cannot be carried shatters it at once.
// Several lances can be made to end together by giving them one timer.
class IceLance : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void Update() override;
    void HandleWallCollision(Collider& other) override;
    void ResetProjectile() override;

    // Flies and lives by that timer from now on. A wall then no longer times it afresh if `givenIgnore` is set.
    void SetNewTimerIDs(int givenID, bool givenIgnore);
    int GetFlyStopwatchID() const { return flyStopwatchID; }
    void StopEffect();

    std::vector<Ref<Entity>> hitList;  // Those that it carries.
    float inRangeDist = 3;             // Farther off than this, one slips free.
    bool hitWall = false;
    bool thrown = false;  // A lance in the hand drags nobody and leaves no trail.
    bool isLarge = false;
    bool shortWallHitDelay = false;  // It shatters sooner after the wall.
    bool ignoreWallRefresh = false;

protected:
    void CallOnDisable() override;

private:
    static constexpr float formEffectTime = 0.8f;  // Of its clip, after which no more crystals gather.

    void GrabTargetOnContact(Entity* entity);
    void Drag();
    // Stops those that it carries, and strikes them with the record.
    void StrikeCarried(const Shared<AttackInfo>& hit);

    Ref<ParticleEffect> snowEffect;
    Ref<IcicleFormEffect> formEffect;
    Shared<AttackInfo> wallAtkInfo, resetAtkInfo;
    Vec2 dragVector;
};

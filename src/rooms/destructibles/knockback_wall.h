#pragma once

#include "core/fsm/state.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "rooms/destructibles/destructible.h"

class Collider;
class Fields;
class Routine;
class SpriteRenderer;
class Template;
struct Vec2;

// A block of stone wall raised out of the floor. Hidden until `castTime` has passed, then rooted where it stands for
// `rootTime`, then loose: a strike launches it, and it hurts what it runs into, the less the slower it goes. Any hit
// on a loose wall strikes it along that hit's knockback, under the striker's category. It ends after `lifeTime`.
class KnockbackWall : public Destructible {
public:
    class KnockbackWallHurtState;

    static const ::Template* Template();
    static constexpr std::string_view skillID = "KnockbackWall", targetOnlySkillID = "KnockbackWallTargetOnly";
    static constexpr float minForce = 100, maxForce = 1000, defaultForce = 100;

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void InitFSM() override;
    void Break() override;

    bool IsRooted() const { return isRooted; }
    void SetIsRooted(bool rooted);
    bool IgnoreWallToWallCollisions() const { return ignoreWallToWallCollisions; }
    void SetIgnoreWallToWallCollisions(bool ignore);
    // Launches it along the vector with that force, clamped to the bounds; a zero vector does nothing.
    void WallStruck(Vec2 moveVector, std::string_view category, int damage, float force);
    // The nearest free wall within the range, which it claims for `claimDuration`.
    static Ref<KnockbackWall> GetClosestWall(Vec2 position, float range);
    void ClaimWall();

    float lifeTime = 20;
    float rootTime = 2;
    float castTime = 0.5f;
    float minMagnitudeForDmg = 1;
    bool spawnExplosionOnDestroy = false;
    bool destroyOnImpact = true;
    float claimDuration = 1.5f;
    std::string currentSkillCategory = "EnemyScaled";
    std::string currentSkillID{skillID};
    bool isMoving = false, summoned = false, wallClaimed = false;

private:
    // A crack each twentieth of a second draws an unbroken trail at the speeds that it flies.
    static constexpr float emitInterval = 0.05f;
    // The walls that a claimer may pick: risen, whole and with more than a second to live.
    static std::vector<Ref<KnockbackWall>>& Walls();

    void Rise();
    void HandleDecay();
    void OnImpact(Collider& target);
    void LeaveList();
    Routine HandleClaimDuration();

    Stopwatch emitTimer{emitInterval};
    Ref<SpriteRenderer> rootSprite, wallSprite;
    int lifeStopwatchID = noTimer, rootStopwatchID = noTimer, castStopwatchID = noTimer;
    bool isRooted = false, ignoreWallToWallCollisions = false;
    bool removedFromList = false, explosionSpawned = false;
    float initMagnitude = 1, currentMagnitude = 0, initDamage = 0;
};

// A hit on a loose wall strikes it; a plain flying wall breaks it instead.
class KnockbackWall::KnockbackWallHurtState : public State<KnockbackWall, DestructibleHurtState> {
public:
    using State::State;
    void OnEnter() override;
};

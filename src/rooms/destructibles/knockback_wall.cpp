/*
 * Takes a raised wall through its hidden, rooted, loose and flying stages, with Update polling
 * three timers that Start sets going. A hit on a loose wall passes from the Hurt state to
 * WallStruck, which launches it and arms its attack; HandleDecay then weakens that attack as the
 * wall slows, and OnImpact spends it. Risen walls share one static list, from which GetClosestWall
 * picks and claims. A wall joins it in Rise and leaves by LeaveList, either near the end of its
 * life or when it breaks.
 */
#include "rooms/destructibles/knockback_wall.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"
#include "rooms/destructibles/destructible.h"

const ::Template* KnockbackWall::Template() { return ::Template::Find("Environment/Destructibles/KnockbackWall"); }

REGISTER_COMPONENT(KnockbackWall);

std::vector<Ref<KnockbackWall>>& KnockbackWall::Walls() {
    static std::vector<Ref<KnockbackWall>> walls;
    return walls;
}

void KnockbackWall::Bind(Fields& f) {
    Destructible::Bind(f);
    f("lifeTime", lifeTime)("rootTime", rootTime)("castTime", castTime)("minMagnitudeForDmg", minMagnitudeForDmg);
    f("spawnExplosionOnDestroy", spawnExplosionOnDestroy)("destroyOnImpact", destroyOnImpact);
    f("claimDuration", claimDuration);
}

void KnockbackWall::Awake() {
    Destructible::Awake();
    isMoving = false;
    rootSprite = Find<SpriteRenderer>("RootSprite");
    wallSprite = Find<SpriteRenderer>("WallSprite");
    // What is switched off from here on keeps the wall hidden and out of play; Rise switches the
    // wall sprite, shadow, hurt box and floor contact back on.
    for (const Ref<SpriteRenderer>& sprite : {rootSprite, wallSprite, shadowSprite})
        if (sprite) sprite->SetEnabled(false);
    if (hurtBoxCollider) hurtBoxCollider->SetEnabled(false);
    if (floorContact) floorContact->SetActive(false);
    if (attack) attack->attackCollisionEventHandlers.Add(this, &KnockbackWall::OnImpact);
}

// Replaces the base's set of states and is called from Destructible::Awake. Only "Hurt" differs:
// it launches the wall where the base would play a jolt.
void KnockbackWall::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<DestructibleIdleState>("Idle", this);
    fsm->AddState<DestructibleDeadState>("Dead", this);
    fsm->AddState<KnockbackWallHurtState>("Hurt", this);
    fsm->ChangeState(fsm->defaultStateName);
}

void KnockbackWall::Start() {
    Destructible::Start();
    // The three timers start together, so the cast time counts against the other two. With the
    // defaults the wall rises at 0.5, comes loose at 2 after 1.5 rooted, and ends at 20.
    lifeStopwatchID = TimerService::Begin(lifeTime);
    rootStopwatchID = TimerService::Begin(rootTime);
    castStopwatchID = TimerService::Begin(castTime);
    // Passing the flag back through its setter brings `currentSkillID` into line with it.
    SetIgnoreWallToWallCollisions(ignoreWallToWallCollisions);
    Sounds::PlayAudioWithDistance("EarthCrumble", Position());
    if (attack && attack->collider) attack->collider->SetEnabled(false);
    summoned = removedFromList = false;
}

void KnockbackWall::SetIsRooted(bool rooted) {
    isRooted = rooted;
    if (rigidbody2D) rigidbody2D->SetKind(rooted ? Body::Kind::Kinematic : Body::Kind::Dynamic);
    // A kinematic body is not moved by forces but still drifts at whatever velocity it has, so
    // that is cleared too.
    if (rooted && rigidbody2D) rigidbody2D->SetVelocity({});
}

void KnockbackWall::SetIgnoreWallToWallCollisions(bool ignore) {
    ignoreWallToWallCollisions = ignore;
    // The Hurt state of a struck wall compares the incoming ID with `skillID`. Under the
    // target-only ID this wall launches the other instead of breaking it. The attack itself takes
    // the new ID at the next WallStruck.
    currentSkillID = ignore ? targetOnlySkillID : skillID;
}

// The entity's own update runs only once the wall has risen.
void KnockbackWall::Update() {
    // A short-lived crack for each step of its path, so that the trail fades behind it.
    if (isMoving && fsm->CurrentStateName() != "Dead" && !emitTimer.IsRunning()) {
        EmitEffect("FloorCrackEmitter", {1, Position(), {.startLifetime = 0.3f}});
        emitTimer.SetIsRunning(true);
    }
    if (!summoned) {
        if (TimerService::Check(castStopwatchID)) Rise();
        // The frame in which the wall rises also ends here, so the base update first runs on the
        // next one.
        return;
    }
    if (isRooted && TimerService::Check(rootStopwatchID)) SetIsRooted(false);
    Destructible::Update();
    HandleDecay();
    // A wall whose time is up is not ended while its state's name contains "Fall".
    if (destroyed || !TimerService::Check(lifeStopwatchID) || Contains(fsm->CurrentStateName(), "Fall")) return;
    // Entering "Dead" runs Die and with it Break, so the wall is already broken when the burst
    // below appears.
    fsm->ChangeState("Dead");
    // At most one burst for a wall, and only when its time runs out: a wall broken by an impact
    // has `destroyed` set and returns above. The burst carries the last striker's category, or the
    // initial "EnemyScaled" if nobody struck it.
    if (spawnExplosionOnDestroy && !std::exchange(explosionSpawned, true))
        EarthBurst::CreateBurst(Position(), currentSkillCategory, skillID, 1, 2.5f);
}

void KnockbackWall::Rise() {
    // Joining the list only now keeps a wall that is still hidden from being claimed.
    Walls().push_back(this);
    summoned = true;
    SetIsRooted(true);
    Sounds::PlayAudioWithDistance("ExplosionShort", Position());
    // About half of the walls are mirrored by negating the x scale, so that a row of them looks
    // less uniform.
    if (wallSprite && Random::Looks().Range(0.0f, 1.0f) > 0.5f) {
        const Vec3 scale = wallSprite->Object().LocalScale3();
        wallSprite->Object().SetLocalScale(Vec3(-scale.x, scale.y, scale.z));
    }
    for (const Ref<SpriteRenderer>& sprite : {wallSprite, shadowSprite})
        if (sprite) sprite->SetEnabled(true);
    if (hurtBoxCollider) hurtBoxCollider->SetEnabled(true);
    if (floorContact) floorContact->SetActive(true);
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
        rubble->EmitSingle({2, Position() + Vec2(0, 0.5f)});
    EmitEffect("FloorCrackEmitter", {1, Position()});
}

void KnockbackWall::LeaveList() {
    removedFromList = true;
    RemoveFirst(Walls(), this);
}

void KnockbackWall::HandleDecay() {
    // In its last second the wall is withdrawn from claimers; with a `lifeTime` of 20 that is from
    // 19 on. The flag keeps Break from removing it a second time.
    if (!removedFromList && TimerService::GetRemainingTime(lifeStopwatchID) < 1) LeaveList();
    if (!isMoving) {
        // A wall at rest must not hurt those who touch it.
        if (attack && attack->collider) attack->collider->SetEnabled(false);
        return;
    }
    currentMagnitude = rigidbody2D ? rigidbody2D->Velocity().Length() : 0;
    // At or below the minimum speed the flight is over, and the next call switches the attack's
    // collider off.
    isMoving = currentMagnitude > minMagnitudeForDmg;
    if (!emitTimer.IsRunning() && movement) {
        PoolManager::GetPoolItem<DustEmitter>()->EmitDirBurst(3, Geometry::GetRotationAngle(-movement->moveVector), 1,
                                                              1.25f, -1, Position());
    }
    // Damage falls in proportion to speed and is rounded up: 10 at a launch speed of 8 becomes 4
    // at speed 3, from 3.75. The knockback takes the same figure. A launch speed of zero is
    // skipped, as it would divide by zero.
    if (initMagnitude > 0 && attack) {
        const int damage = Math::CeilToInt(initDamage * currentMagnitude / initMagnitude);
        attack->damageOverride = damage;
        attack->knockbackMultiplierOverride = static_cast<float>(damage);
    }
}

void KnockbackWall::WallStruck(Vec2 moveVector, std::string_view category, int damage, float force) {
    if (moveVector.LengthSquared() < 1e-10f) return;
    isMoving = true;
    // The body has to be dynamic before the push below, since a kinematic one does not answer to
    // forces.
    SetIsRooted(false);
    if (attack && attack->collider) attack->collider->SetEnabled(true);
    currentSkillCategory = category;
    if (attack) attack->SetAttackInfo(currentSkillCategory, currentSkillID, 1, false);
    initDamage = static_cast<float>(damage);
    // Zero or negative force takes the default of 100. Otherwise 40 is raised to 100 and 2500 cut
    // to 1000.
    const float push = std::clamp(force > 0 ? force : defaultForce, minForce, maxForce);
    if (movement) {
        movement->moveVector = moveVector;
        movement->MoveToMoveVector(push, true);
    }
    // Measured after the push, as the full speed against which HandleDecay scales the damage.
    initMagnitude = rigidbody2D ? rigidbody2D->Velocity().Length() : 0;
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
        rubble->EmitSingle({2, Position() + Vec2(0, 1.25f)});
    // Being struck uses up the claim; HandleClaimDuration sees the cleared flag and stops waiting.
    wallClaimed = false;
}

// One hit to a launch. A wall that breaks on impact says so to the guest's device.
void KnockbackWall::OnImpact(Collider&) {
    if (attack && attack->collider) attack->collider->SetEnabled(false);
    if (!rigidbody2D) return;
    // A wall that survives the impact flies on at half speed with its attack spent, until
    // HandleDecay finds it too slow.
    if (!destroyOnImpact) return rigidbody2D->SetVelocity(rigidbody2D->Velocity() * 0.5f);
    rigidbody2D->SetVelocity({});
    // This path calls Break directly and does not pass through Die, so it has to announce the
    // break itself.
    AnnounceBreak();
    Break();
}

void KnockbackWall::Break() {
    if (health) health->SetCurrentHealthValue(0);
    if (!removedFromList) LeaveList();
    // The base's Break begins by applying the last knockback, which a body still rooted as
    // kinematic would not answer to.
    if (rigidbody2D) rigidbody2D->SetKind(Body::Kind::Dynamic);
    if (const auto chunks = PoolManager::GetPoolItem<RockMedDebrisEmitter>())
        chunks->EmitSingle({3, Position() + Vec2(0, 1.25f)});
    Sounds::PlayAudioWithDistance("EarthCrumble", Position());
    Destructible::Break();
}

Ref<KnockbackWall> KnockbackWall::GetClosestWall(Vec2 position, float range) {
    if (range <= 0) return nullptr;
    std::vector<Ref<KnockbackWall>>& walls = Walls();
    // Clears out references to walls that were removed without leaving the list, so that the loop
    // can use each entry unchecked.
    std::erase_if(walls, [](const Ref<KnockbackWall>& wall) { return !wall; });
    Ref<KnockbackWall> closest;
    float closestDist = 9999;
    for (const Ref<KnockbackWall>& wall : walls) {
        if (wall->wallClaimed) continue;
        const float distance = Distance(position, wall->Position());
        // A wall exactly at the range still counts, and of two equally near the one that rose
        // first wins.
        if (distance > range || distance >= closestDist) continue;
        closest = wall;
        closestDist = distance;
    }
    // The claim is made here, not left to the caller. With no free wall in range nothing is
    // claimed and the result is null.
    if (closest) closest->ClaimWall();
    return closest;
}

void KnockbackWall::ClaimWall() { StartRoutine(HandleClaimDuration()); }

Routine KnockbackWall::HandleClaimDuration() {
    const int claim = TimerService::Begin(claimDuration);
    // The claim lasts until `claimDuration` passes or WallStruck clears the flag, whichever comes
    // first.
    wallClaimed = true;
    while (wallClaimed && !TimerService::Check(claim)) co_await NextFrame();
    wallClaimed = false;
}

// The hit itself has already been taken.
void KnockbackWall::KnockbackWallHurtState::OnEnter() {
    // A rooted wall is not launched by a hit, whatever damage it took.
    if (parent->IsRooted() || !parent->health || !parent->health->lastAttack) return;
    const AttackInfo& incoming = *parent->health->lastAttack;
    if (incoming.skillID == skillID && !parent->IgnoreWallToWallCollisions()) return fsm->ChangeState("Dead");
    // Any movement still under way is ended first, so that it does not mix with the new launch.
    if (parent->movement) parent->movement->EndMovement();
    parent->WallStruck(incoming.knockbackVector, incoming.skillCategory, incoming.damage, incoming.knockbackMultiplier);
}

/*
 * Flies a projectile in weaving arcs, then has it rise, pick a landing point and burst there. Init
 * must come before Start, which works out the first arc from the way, speed and range that Init
 * leaves. While arcCompleted is false, FixedUpdate steers through Weave and EndArc and Update runs
 * the base step. A wall or the last arc sets it, and Update then goes on to Rise, ChooseDropPoint
 * and Drop, kept in order by their flags.
 */
#include "attacks/projectiles/lightning/shock_dragon.h"

#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/geometry.h"
#include "core/space_queries.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/body.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

class Collider;

const ::Template* ShockDragon::Template() { return ::Template::Find("AreaEffects/ShockDragon"); }

REGISTER_COMPONENT(ShockDragon);

void ShockDragon::Bind(Fields& f) {
    Projectile::Bind(f);
    f("lightEmitter", lightEmitter)("spriteTrans", spriteTrans)("arcRange", arcRange)("arcAccuracy", arcAccuracy);
    f("arcVariance", arcVariance)("arcMaxCount", arcMaxCount)("arcFlipCount", arcFlipCount)("burstRadius", burstRadius);
}

void ShockDragon::Awake() {
    Projectile::Awake();
    if (!spriteTrans) spriteTrans = projectileSprite;
}

void ShockDragon::Init(Vec2 vector, int level, int index, bool positiveArc, bool empowered, bool ultimate,
                       const ObjectList& exclude) {
    initMoveVector = moveVector = vector;
    skillLevel = level;
    shotIndex = index;
    excludeList = exclude;
    arcPositive = positiveArc;
    isEmpowered = empowered;
    isUltimate = ultimate;
    if (empowered) {
        moveSpeed = 42;
        arcVariance = 1;
        arcMaxCount = 5;
        arcRange = 5.25f;
        arcAccuracy = 1;
        burstRadius = 3;
    }
    // Comes second and wins where both flags are set: arcRange ends at 8 and arcMaxCount at 3,
    // while speed 42 and burstRadius 3 remain.
    if (ultimate) {
        arcRange = 8;
        arcMaxCount = 3;
        arcFlipCount = 1;
        goThroughWalls = true;
        useParentPosition = true;
    }
}

void ShockDragon::Start() {
    Projectile::Start();
    if (!std::exchange(shootAnnounced, true)) projectileShootEvent(*this);
    boundVector = initMoveVector.Perpendicular() * arcVariance;
    // Time for one arc is range over speed: 5.25 / 42 gives 0.125 seconds. The floor of 1 keeps a
    // zero speed from dividing by zero.
    arcStopwatch.SetDelay(arcRange / std::max(moveSpeed, 1.0f), false, true);
    if (lightEmitter) {
        lightEmitter->SetSeed(shotIndex);
        lightEmitter->Play();
        lightEmitter->Emit(emitCount);
    }
    PointSprite(initMoveVector);
    PlayBounceAudio();
}

void ShockDragon::FixedUpdate() {
    if (IsSpent() || arcCompleted) return;
    Weave();
}

// Sweeps from one side of its way to the other over each arc.
void ShockDragon::Weave() {
    arcLerpValue = arcStopwatch.TimePercentage();
    const float sweep = Math::Clamp(arcPositive ? arcLerpValue : 1 - arcLerpValue, 0.0f, 1.0f);
    // 2 * sweep - 1 runs from -1 to 1, or back when arcPositive is false. With a unit way and
    // arcVariance and arcAccuracy of 1, the heading swings from 45 degrees on one side to 45 on
    // the other. Normalizing it keeps the speed at moveSpeed throughout.
    lerpExtVector = boundVector * ((2 * sweep - 1) * arcAccuracy);
    const Vec2 direction = (initMoveVector + lerpExtVector).Normalized();
    moveVector = direction;
    rigidbody2D->SetVelocity(direction * moveSpeed);
    PointSprite(direction);
    attackBox->knockbackOverwriteVector = direction;
    if (arcLerpValue >= 1) EndArc();
}

void ShockDragon::EndArc() {
    arcStopwatch.SetIsRunning(true);
    goThroughWalls = true;
    arcPositive = !arcPositive;
    if (++arcCounter >= arcMaxCount) {
        arcCompleted = true;
        return;
    }
    // arcFlipCount holds the arc of the next turn and doubles at a turn. From 2, with arcMaxCount
    // 5, it turns after arcs 2 and 4 and finishes after 5; with arcMaxCount 4 it turns once. The
    // ultimate turns after arc 1, moves the next turn to 4 and finishes at 3 before reaching it.
    if (arcCounter < arcFlipCount) {
        if (isUltimate) PlayBounceAudio();
        return;
    }
    if (isUltimate) arcFlipCount = 2;
    arcFlipCount *= 2;
    // Way and bound are both negated; together with the flipped arcPositive, the new arc opens
    // exactly opposite to the heading the last one closed on.
    initMoveVector = -initMoveVector;
    boundVector = initMoveVector.Perpendicular() * arcVariance;
    arcFlipped = !arcFlipped;
    attackBox->ChangeAttackInfoLevel(skillLevel + (arcFlipped ? 1 : 0));
    // A fresh contact with whatever it passes on the way back.
    attackBox->Object().SetActive(false);
    attackBox->Object().SetActive(true);
    PlayBounceAudio();
}

// A wall does not end it here: the weave stops, Update goes on to the rise, and the search for a
// foe is centred on the owner if there is one.
void ShockDragon::HandleWallCollision(Collider&) {
    arcCompleted = true;
    useParentPosition = true;
}

void ShockDragon::Update() {
    if (IsSpent()) return;
    if (!arcCompleted) return Projectile::Update();
    if (CheckMaxLifeTime()) return;
    if (!riseStarted) return Rise();
    if (!riseCompleted) {
        if (TimerService::Check(dropStopwatchID) && AnimDone("Rise")) ChooseDropPoint();
        return;
    }
    if (!dropCompleted && AnimDone("Land")) Drop();
}

// Counts as done when there is no animator or the clip is not playing, so a missing animation
// cannot leave Update waiting.
bool ShockDragon::AnimDone(std::string_view clip) const {
    return !anim || !anim->IsPlaying(clip) || anim->NormalizedTime() >= 1;
}

void ShockDragon::PointSprite(Vec2 direction) const {
    if (spriteTrans && direction != Vec2::Zero) spriteTrans->SetRotation(Geometry::GetRotationQuaternion(direction));
}

void ShockDragon::Rise() {
    riseStarted = true;
    rigidbody2D->SetVelocity(Vec2::Zero);
    moveVector = Vec2::Zero;
    PointSprite(Vec2::Up);
    if (anim) anim->Play("Rise", 0);
    for (Renderer* renderer :
         {static_cast<Renderer*>(projectileSpriteRenderer.Get()), static_cast<Renderer*>(trail.Get())}) {
        if (!renderer) continue;
        renderer->SetSortingLayer("OverlayDoodad");
        renderer->SetSortingOrder(10);
    }
    if (lightEmitter) lightEmitter->Emit(emitCount);
    // Staggers the volley: shotIndex 3 waits 0.45 seconds. ChooseDropPoint needs both this timer
    // and the end of the clip, so the longer of the two decides.
    if (isUltimate) dropStopwatchID = TimerService::Begin(shotIndex * 0.15f);
    Sounds::PlayAt("Shockwave", Position());
}

// Looks for a foe near its owner or itself, and falls on it, or on a spot near where it looked.
void ShockDragon::ChooseDropPoint() {
    riseCompleted = true;
    rigidbody2D->SetVelocity(Vec2::Zero);
    PointSprite(Vec2::Down);
    if (anim) anim->Play("Land", 0);
    const Vec2 center = useParentPosition && parentObject ? parentObject->Position() : Position();
    Rng& rng = draws(attackBox);
    // Drawn in a statement of its own: inside one expression C++ would not fix which of the two
    // draws comes first.
    const Vec2 way = rng.Direction();
    currentPosition =
        SpaceQueries::GetLinecastVector(center, center + way * rng.Range(0.0f, 3.0f), ChaosCollisions::layerAll);
    nextTargetInfo = Entity::GetClosestTarget(Roster::enemies, currentPosition, 12,
                                              {.excludeList = &excludeList,
                                               .excludeTarget = parentObject.Get(),
                                               .requireLOS = true,
                                               .LOSLayerMask = ChaosCollisions::layerUpperWallAndObst});
    if (nextTargetInfo) currentPosition = nextTargetInfo.hurtBoxPosition;
    // Scatters by up to half of burstRadius: with radius 3, at most 1.5 from the chosen point,
    // which therefore stays within the burst.
    const Vec2 scatter = rng.InsideUnitCircle() * (burstRadius * 0.5f);
    SetPosition(SpaceQueries::GetLinecastVector(currentPosition, currentPosition + scatter, ChaosCollisions::layerAll));
}

void ShockDragon::Drop() {
    dropCompleted = true;
    if (lightEmitter) {
        lightEmitter->Emit(emitCount);
        // The emitter is handed over and the reference cleared before ResetProjectile, so its last
        // sparks can outlast the dragon.
        LeaveToFade(lightEmitter.Get(), 0.5f);
        lightEmitter = nullptr;
    }
    CreateDropBurst(Position());
    ResetProjectile();
}

void ShockDragon::CreateDropBurst(Vec2 at) {
    // The burst strikes at level 3, whatever level the weaving had reached.
    const Shared<AttackInfo> record = attackBox->ChangeAttackInfoLevel(3);
    if (record) {
        if (isEmpowered) record->shockChance = 1;
        AttackInfo::SetFloorTargets(*record->targetNames);
    }
    LightningBurst::CreateBurst(at, record.get(), burstRadius);
    if (isEmpowered && !isUltimate) LightningBurst::CreateBurst(at, nullptr, burstRadius * 0.5f);
    Sounds::PlayAudioWithDistance("ThunderClap", at, nullptr, Sounds::standardMaxDistance, 0.25f, 1);
    ShakeCamera(0.2f);
}

void ShockDragon::PlayBounceAudio() const {
    Sounds::PlayAudioWithDistance("ThunderBounce", Position(), nullptr, Sounds::standardMaxDistance, 0.35f,
                                  Sounds::StandardPitchRange());
}

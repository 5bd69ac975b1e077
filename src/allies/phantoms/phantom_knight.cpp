/*
 * Drives a summoned knight that charges up, then runs at the closest enemy and lunges through it,
 * again and again until its hits are used up. Update starts a dash and judges when its strike is
 * over; FixedUpdate does the running and the strike, and hands back by setting moveDone. Either
 * may call DestroyKnight when the owner, the target or the time is gone. That only queues the
 * departure, which Update completes once destroyStopwatch has stopped.
 */
#include "allies/phantoms/phantoms.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/globals.h"
#include "core/motion/movement.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/sprites/animated_effects.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

const ::Template* PhantomKnight::Template() { return ::Template::Find("Effects/PhantomKnight"); }

REGISTER_COMPONENT(PhantomKnight);

namespace {

// How each of the signature's five levels looks and fights.
struct KnightLevel {
    Color tint;
    int dashes;
    float dashAnimThreshold;
};
// Rows are tint, number of strikes, and the animation time a strike must reach before the next
// step. The second level strikes six times with a threshold of 0.5, the first only three times
// with 1.25.
constexpr std::array<KnightLevel, 5> knightLevels{{{{1, 0.4f, 0, 0.4f}, 3, 1.25f},
                                                   {{1, 1, 1, 0.4f}, 6, 0.5f},
                                                   {{0.4f, 0.4f, 0.2f, 0.4f}, 3, 1.375f},
                                                   {{1, 1, 0, 0.4f}, 4, 0.625f},
                                                   {{0, 1, 1, 0.4f}, 5, 0.7f}}};

// It runs at this speed, stops this near its target to strike, and lunges through at the next.
constexpr float runSpeed = 18, strikeRange = 2.5f, lungeSpeed = 50;

}  // namespace

void PhantomKnight::Awake() {
    // The modifiers are members so that the very one added for a lunge can be taken off again in
    // Update.
    finalAtkMoveSpeedMod = {"PhantomKnightFinalAtkMoveSpeedMod", lungeSpeed, 10, VarStatModType::Override};
    firstAtkMoveSpeedMod = {"PhantomKnightFirstAtkMoveSpeedMod", 5, 10, VarStatModType::Override};
    failSafeTimer = Stopwatch(failSafeTime);
    disablePreventFallCollider = true;
    Entity::Awake();
}

void PhantomKnight::Start() {
    Entity::Start();
    SetElementParams(skillLevel - 1);
    if (spriteRenderer) Globals::SetOutlineColor(spriteRenderer.Get(), PhantomFX::outline);
    if (movement) movement->moveSpeedStat.SetBaseValue(runSpeed);
    if (anim) anim->Play("ChargeAlt", chargeAnimStartTime);
    PhantomFX::Sparks(BodyPos(), 4);
}

// Takes the level less one, so level 1 reads the first row. A level outside the table keeps the
// sprite's own tint and gets 4 strikes and 0.625, as the fourth level has.
void PhantomKnight::SetElementParams(int index) {
    if (index < 0 || index >= static_cast<int>(knightLevels.size())) {
        hitCount = 4;
        dashAnimThreshold = 0.625f;
        return;
    }
    const KnightLevel& level = knightLevels[index];
    if (spriteRenderer) spriteRenderer->color = level.tint;
    hitCount = level.dashes;
    dashAnimThreshold = level.dashAnimThreshold;
}

void PhantomKnight::Update() {
    // Once the departure is queued nothing else runs, not even Entity::Update. The effects wait
    // for the stopwatch, and departed lets them happen once.
    if (destroyQueued) {
        if (destroyStopwatch.IsRunning() || std::exchange(departed, true)) return;
        PhantomFX::Depart(BodyPos(), 3, Random::Looks().Range(0.0f, 360.0f));
        DestroyObject();
        return;
    }
    Entity::Update();
    if (!parentObj) {
        DestroyKnight();
        return;
    }
    if (!dashStarted) {
        // Each knight of the ring waits for its own point of the charge, and a frame more.
        if (GetAnimTime(anim.Get()) < chargeAnimThreshold) return;
        // The exchange gives false on its first pass and true afterwards, which is what holds the
        // dash back for a frame.
        if (!std::exchange(frameSkipped, true)) return;
        dashStarted = true;
        failSafeTimer.SetIsRunning(true);
        AcquireTarget();
        if (!targetEntity) {
            DestroyKnight();
            return;
        }
        if (anim) anim->Play("Dash", 0);
        frameSkipped = false;
        DashAirBurst::Spawn(BodyPos(), (targetEntity->Position() - Position()).Normalized());
        Sounds::PlayAt("StandardDash", Position());
        return;
    }
    // The target may vanish in the middle of a run; another is then sought, and the knight leaves
    // if there is none.
    if (!targetEntity) {
        AcquireTarget();
        if (!targetEntity) {
            DestroyKnight();
            return;
        }
    }
    if (!moveDone) return;
    // The same one-frame wait follows a strike, so that the time read below is not still that of
    // the run's animation.
    if (!std::exchange(frameSkipped, true)) return;
    if (GetAnimTime(anim.Get()) < dashAnimThreshold) return;
    // With the lunge's override gone, the next run goes at the base speed again.
    if (movement) {
        movement->moveSpeedStat.RemoveMod(finalAtkMoveSpeedMod);
        movement->moveSpeedStat.RemoveMod(firstAtkMoveSpeedMod);
    }
    // The count drops before the test: a hitCount of 3 allows two resets and ends after the third
    // strike.
    if (--hitCount > 0) {
        Reset();
    } else {
        DestroyKnight();
    }
}

void PhantomKnight::FixedUpdate() {
    Entity::FixedUpdate();
    if (!targetEntity || !dashStarted || moveDone || destroyQueued || !movement) return;
    const Vec2 target = targetEntity->Position();
    FaceTarget(target, 2);
    // False means that the target is still out of reach. The chase then goes on only while
    // failSafeTimer runs, so a target that can't be reached doesn't hold the knight forever.
    if (!movement->MoveToTarget(&targetEntity->Object(), strikeRange)) {
        if (!failSafeTimer.IsRunning()) DestroyKnight();
        return;
    }
    // Within reach: a strike, and a lunge on through the target.
    FaceTarget(target, 4);
    moveDone = true;
    movement->EndMovement();
    PlayDirectional(anim.Get(), "Attack", facingDirection, 0.45f);
    if (attack) attack->SetAttackInfo(skillCategory, skillID, skillLevel, isUltimate);
    // The override must be in before CurrentValue is read, so that the lunge goes at 50 and not at
    // 18. The velocity comes last, after EndMovement has ended the run.
    movement->moveSpeedStat.AddMod(finalAtkMoveSpeedMod);
    if (rigidbody2D) rigidbody2D->SetVelocity(movement->moveVector * movement->moveSpeedStat.CurrentValue());
}

// Keeps a target it already has. Otherwise it searches around the owner and not around itself, so
// its reach moves with the owner.
void PhantomKnight::AcquireTarget() {
    if (targetEntity) return;
    const Vec2 from = parentObj ? parentObj->Position() : Position();
    targetEntity = GetClosestTarget(
                       Roster::enemies, from, targetRange,
                       PhantomFX::OwnerFilter(playerSummonsList, parentObj.Get(), ChaosCollisions::layerAllWallAndObst))
                       .entity;
}

void PhantomKnight::DestroyKnight() {
    // Several paths can ask for the end; only the first starts the stopwatch and the effects.
    if (std::exchange(destroyQueued, true)) return;
    destroyStopwatch.SetIsRunning(true);
    if (anim) anim->Play("Charge", 0.4f);
    if (movement) movement->EndMovement();
    PhantomFX::Sparks(BodyPos(), 5);
    PhantomFX::Crackle(BodyPos());
}

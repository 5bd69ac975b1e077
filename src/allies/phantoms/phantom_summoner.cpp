/*
 * Runs a summoner that gives timed orders and orbs that carry them out on their own. The
 * summoner's Update creates the orbs, then calls Attack on those still alive once per volley, and
 * the last order tells them to end after their dash. Each order restarts an orb's cycle: Update
 * turns it and arms its hit box, FixedUpdate moves it and disarms it. The summoner keeps only
 * handles in orbList, so an orb may vanish between volleys, and if none is left the summoner goes
 * early.
 */
#include "allies/ally_draws.h"
#include "allies/phantoms/phantoms.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/geometry.h"
#include "core/globals.h"
#include "core/motion/movement.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

const ::Template* PhantomSummoner::Template() { return ::Template::Find("Effects/PhantomSummoner"); }
const ::Template* PhantomOrb::Template() { return ::Template::Find("Effects/PhantomOrb"); }

REGISTER_COMPONENT(PhantomSummoner);
REGISTER_COMPONENT(PhantomOrb);

namespace {
// An orb's glide after each dash, and how long one waits for orders before it ends.
constexpr float glideSpeed = 10, orbLifeTime = 8;
}  // namespace

// -- PhantomSummoner

void PhantomSummoner::Bind(Fields& f) {
    Entity::Bind(f);
    f("bodyTrans", bodyTrans);
}

void PhantomSummoner::Awake() {
    disablePreventFallCollider = true;
    Entity::Awake();
}

void PhantomSummoner::Start() {
    Entity::Start();
    // Even odds of three or four volleys. Chances that shape the fight come from draws, while
    // Random::Looks here varies only pitch and the portal's angle.
    maxAtkCount = draws().Value() < 0.5f ? 4 : 3;
    FaceTarget(Position() + atkVector, 2);
    SetXScale();
    if (anim) anim->Play("Multicast", 0);
    delayStopwatchID = TimerService::Begin(draws().Range(0.15f, 0.3f));
    if (spriteRenderer) Globals::SetOutlineColor(spriteRenderer.Get(), PhantomFX::outline);
    currentPos = BodyPosition();
    PhantomFX::Arrive(currentPos, 4, 3);
}

void PhantomSummoner::Update() {
    Entity::Update();
    if (destroyQueued) {
        if (TimerService::Check(destroyStopwatchID)) DestroySummoner();
        return;
    }
    SetXScale();
    if (!TimerService::Check(delayStopwatchID)) return;
    if (!spawnCompleted) {
        spawnCompleted = true;
        currentPos = Position();
        // With atkVector (1, 0) and open ground the orbs appear at about (1.5, 0), (-0.75, 1.3)
        // and (-0.75, -1.3) from the summoner.
        for (const float turn : {0.0f, 120.0f, 240.0f}) CreateOrb(currentPos.x, currentPos.y, atkVector.Rotated(turn));
    } else if (!atkStarted) {
        atkStarted = true;
        // Checked before every volley, since orbs that found no target have destroyed themselves.
        if (OrbsExist()) {
            QueueOrbAttack();
        } else {
            QueueDestroy();
        }
    } else if (maxAtkCount > 0) {
        // The old count is compared and then lowered. From 3 it goes to 2 and 1 with atkStarted
        // cleared, which allows another volley each time; from 1 it goes to 0 with the flag kept,
        // so that after one more wait the summoner leaves.
        atkStarted = maxAtkCount-- == 1;
        delayStopwatchID = TimerService::Begin(draws().Range(0.5f, 0.625f));
    } else {
        QueueDestroy();
    }
}

void PhantomSummoner::CreateOrb(float x, float y, Vec2 vector) {
    const Vec2 spot = SpaceQueries::GetSafeLinecastVector({x, y}, vector, 1.5f, ChaosCollisions::layerAllWallAndObst);
    const auto orb = Spawning::MakeCopy<PhantomOrb>(PhantomOrb::Template(), nullptr, spot);
    if (!orb) return;
    // The orb gets the owner's object, or null if the owner is gone; its target filter needs this
    // beside the summons list.
    orb->parentObj = parentEnt ? &parentEnt->Object() : nullptr;
    orb->playerSummonsList = playerSummonsList;
    orb->skillCategory = skillCategory;
    // Each orb is seeded from the summoner's draws, so that its targets and wind-up times follow a
    // sequence of its own.
    orb->draws.SeedFrom(draws());
    if (orb->attack) orb->attack->SetAttackInfo(skillCategory, skillID, 1);
    orbList.push_back(orb);
    currentPhantomOrb = orb;
}

void PhantomSummoner::QueueOrbAttack() {
    for (const auto& orb : orbList) {
        // A count of 1 marks the last volley, and orbs then end after the dash. Attack may destroy
        // an orb at once, but it doesn't touch orbList, so the loop stays valid.
        if (orb) orb->Attack(maxAtkCount < 2);
    }
    if (maxAtkCount <= 1) orbList.clear();
}

bool PhantomSummoner::OrbsExist() {
    // Handles to destroyed orbs turn empty and are dropped here, so the list's size reflects
    // living orbs.
    std::erase_if(orbList, [](const Ref<PhantomOrb>& orb) { return !orb; });
    return !orbList.empty();
}

void PhantomSummoner::QueueDestroy() {
    // A second call would restart the timer and repeat the sparks, so only the first goes through.
    if (std::exchange(destroyQueued, true)) return;
    destroyStopwatchID = TimerService::Begin(0.25f);
    if (anim) anim->Play("Cast", 0);
    if (movement) movement->EndMovement();
    currentPos = BodyPosition();
    PhantomFX::Sparks(currentPos, 3);
    PhantomFX::Crackle(currentPos);
}

void PhantomSummoner::DestroySummoner() {
    if (std::exchange(departed, true)) return;
    currentPos = BodyPosition();
    PhantomFX::Depart(currentPos, 3, Random::Looks().Range(0.0f, 360.0f));
    // Orbs still out end by their own rules.
    orbList.clear();
    DestroyObject();
}

// -- PhantomOrb

void PhantomOrb::Bind(Fields& f) {
    Entity::Bind(f);
    f("bodyTrans", bodyTrans);
}

void PhantomOrb::Awake() {
    disablePreventFallCollider = true;
    Entity::Awake();
}

void PhantomOrb::Start() {
    Entity::Start();
    if (anim) anim->Play("ChargeWindup", 0);
    originAngle = spriteRenderer ? spriteRenderer->Object().LocalAngle() : 0;
    currentPos = BodyPosition();
    ChaosBurst::Spawn(currentPos, 5);
    Sounds::PlayAudioWithDistance("ChaosFormShort", currentPos, nullptr, Sounds::standardMaxDistance, -1,
                                  Random::Looks().Range(0.9f, 1.1f));
    if (spriteRenderer) Globals::SetOutlineColor(spriteRenderer.Get(), PhantomFX::outline);
    lifeStopwatchID = TimerService::Begin(orbLifeTime);
}

void PhantomOrb::Update() {
    Entity::Update();
    // The lifetime applies only until the last order: from then on destroyQueued is set, and the
    // orb ends after its final glide instead.
    if (!destroyQueued && TimerService::Check(lifeStopwatchID)) {
        DestroyOrb();
        return;
    }
    // Between dashes the orb just glides here. The exit timer is begun by FixedUpdate when the
    // last dash ends, not when the order comes.
    if (atkCompleted) {
        if (destroyQueued && TimerService::Check(destroyStopwatchID)) DestroyOrb();
        return;
    }
    if (!rotationCompleted) {
        // The wind-up: it turns toward its target as the clip swells.
        windLerpValue = TimerService::GetTimePercentage(windupStopwatchID);
        // The clip is set to the wind-up's share each frame, so its length follows the random
        // wait. The angle moves likewise: from 0 to 90 it stands at 45 halfway, and the clamp
        // stops it from overshooting.
        if (anim) anim->Play("ChargeWindup", windLerpValue);
        if (spriteRenderer)
            spriteRenderer->Object().SetLocalAngle(originAngle +
                                                   Math::Clamp01(windLerpValue) * (targetAngle - originAngle));
        rotationCompleted = windLerpValue >= 1;
    }
    if (rotationCompleted && !atkStarted) {
        atkStarted = true;
        // The hit box is live only from the end of the wind-up to the end of the dash. Setting
        // atkStarted is also what lets FixedUpdate begin moving the orb.
        if (attack && attack->collider) attack->collider->SetEnabled(true);
        Sounds::PlayAudioWithDistance("ChaosFormShort", BodyPosition(), nullptr, Sounds::standardMaxDistance, -1,
                                      Random::Looks().Range(0.9f, 1.1f));
    }
}

void PhantomOrb::FixedUpdate() {
    Entity::FixedUpdate();
    if (!atkStarted || atkCompleted || !movement || !movement->DashToTarget()) return;
    atkCompleted = true;
    if (anim) anim->Play("ChargeWinddown", 0);
    movement->EndMovement();
    // Set after EndMovement, so that ending the dash doesn't clear the glide. moveVector is a unit
    // vector from FindTarget, which makes glideSpeed the actual speed.
    if (rigidbody2D) rigidbody2D->SetVelocity(movement->moveVector * glideSpeed);
    if (attack && attack->collider) attack->collider->SetEnabled(false);
    if (destroyQueued) destroyStopwatchID = TimerService::Begin(0.4f);
}

void PhantomOrb::Attack(bool endAfterwards) {
    // The search comes first because everything below uses the atkVector it sets. An orb with
    // nothing in reach ends at once, even if more volleys are due.
    if (!FindTarget()) {
        DestroyOrb();
        return;
    }
    atkStarted = atkCompleted = rotationCompleted = false;
    destroyQueued = endAfterwards;
    if (movement) {
        // Stops what is left of the previous dash before the new direction is set.
        movement->EndMovement();
        movement->moveVector = movement->dashVector = atkVector;
    }
    if (attack) attack->knockbackOverwriteVector = atkVector;
    originAngle = spriteRenderer ? spriteRenderer->Object().LocalAngle() : 0;
    targetAngle = Geometry::GetRotationAngle(atkVector);
    windupStopwatchID = TimerService::Begin(draws().Range(0.15f, 0.25f));
    Sounds::PlayAudioWithDistance("LaserOrbWindup", BodyPosition(), nullptr, Sounds::standardMaxDistance, 0.1f,
                                  Sounds::StandardPitchRange());
}

bool PhantomOrb::FindTarget() {
    // The range of 9 is measured from the orb, not the summoner, so each orb may see different
    // enemies.
    targetList = GetAllTargetsInRange(
        Roster::enemies, Position(), 9,
        PhantomFX::OwnerFilter(playerSummonsList, parentObj.Get(), ChaosCollisions::layerAllWallAndObst));
    targetInfo = PhantomFX::RandomPick(targetList, draws());
    if (!targetInfo) return false;
    const Vec2 toTarget = targetInfo.position - Position();
    // An enemy at the orb's very position gives no direction, so the orb then dashes to the right.
    atkVector = toTarget.Length() <= 1e-5f ? Vec2(1, 0) : toTarget.Normalized();
    return true;
}

void PhantomOrb::DestroyOrb() {
    // The lifetime, a failed search and the last glide can all lead here; the flag keeps the burst
    // and sound from playing twice.
    if (std::exchange(departed, true)) return;
    currentPos = BodyPosition();
    ChaosBurst::Spawn(currentPos, 5);
    PhantomFX::Sparks(currentPos, 3);
    PhantomFX::Crackle(currentPos);
    Sounds::PlayAudioWithDistance("TornadoEnd", currentPos, nullptr, Sounds::standardMaxDistance, 0.15f,
                                  Random::Looks().Range(1.1f, 1.2f));
    DestroyObject();
}

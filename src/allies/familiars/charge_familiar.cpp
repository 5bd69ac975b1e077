/*
 * Runs a companion that trails its owner and dashes at enemies, as a state machine of Follow,
 * Attack and Dead. Follow steers by a delayed trail of the owner's positions and stores what it
 * finds in closestTarget. Attack reads that target, closes in, charges up and dashes, then sets
 * the cooldown that Follow checks before it searches again. The owner links must be set before the
 * first update, because Update sends the familiar to Dead as soon as parentTransform is empty, and
 * the states read that link on the strength of this check.
 */
#include "allies/familiars/charge_familiar.h"

#include "allies/ally_draws.h"
#include "attacks/target_line.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/element_boost.h"
#include "player/player.h"

const ::Template* ChargeFamiliar::Template() { return ::Template::Find("Allies/ChargeFamiliar"); }

REGISTER_COMPONENT(ChargeFamiliar);

namespace {

// Each element has an orbit of its own, so that a flock does not overlap.
struct Kind {
    ElementType element;
    std::string_view skillID;
    Color tint;
    // Takes the place of the tint's own alpha in the material's outline, so the two can differ.
    float outlineAlpha;
    // Added to the movement's orbit radius: from a radius of 2, fire would circle at 1.5 and water
    // at 2.5.
    float orbitChange;
};

constexpr Kind kinds[] = {
    {ElementType::Fire, "FireChargeFamiliar", {1, 0.2f, 0, 0.5f}, 0.25f, -0.5f},
    {ElementType::Water, "WaterChargeFamiliar", {0, 0.8f, 1, 0.4f}, 0.15f, 0.5f},
    {ElementType::Air, "AirChargeFamiliar", {0.8f, 0.8f, 0.8f, 0.4f}, 0.15f, 0},
    {ElementType::Lightning, "LightningChargeFamiliar", {1, 0.8f, 0, 0.4f}, 0.15f, -0.25f},
    {ElementType::Earth, "EarthChargeFamiliar", {0, 1, 0.2f, 0.5f}, 0.25f, 0.25f},
};

}  // namespace

// Drifts after where the owner was a moment ago, and circles once it has caught up.
class ChargeFamiliar::FollowState : public State<ChargeFamiliar> {
public:
    using State::State;

    void OnEnter() override {
        parent->anim->Play("Idle");
        if (!parent->parentTransform) return;
        // Two routines writing to one trail would advance its index twice in each interval, so a
        // handle already held is kept when Follow is entered again.
        if (!tracking) tracking = StartRoutine(TrackParent());
        parent->closestTarget = {};
        DrawOffset();
        orbitDelay.Begin(orbitDelayTime);
    }
    void Update() override {
        parent->IsWithin(parent->movement->orbitRadius) ? Circle() : CatchUp();
        if (FindTarget()) fsm->ChangeState("Attack");
    }
    // Fills every slot with the owner's present place, so that CatchUp never steers towards a slot
    // that has not been written yet.
    void ForgetTrail() { delayedParentPosition.fill(parent->parentTransform->Position()); }

private:
    // It circles once it has kept up with its owner for `orbitDelayTime`.
    static constexpr float trackingInterval = 0.05f, followRate = 3, orbitDelayTime = 0.5f;

    Routine TrackParent() {
        ForgetTrail();
        while (parent->parentTransform) {
            // Writing before advancing leaves the index on the oldest sample, which CatchUp reads.
            // With four slots and 0.05 seconds between writes, that sample is about 0.15 to 0.2
            // seconds old.
            delayedParentPosition[trackingIndex] = parent->parentTransform->Position();
            trackingIndex = (trackingIndex + 1) % delayedParentPosition.size();
            co_await Seconds(trackingInterval);
        }
    }
    void DrawOffset() {
        // One draw serves both axes, so the offset lies on a diagonal: a draw of 0.5 with an orbit
        // radius of 2 gives (1, 1).
        followOffset = Vec2::One * (parent->draws().Range(-1.0f, 1.0f) * parent->movement->orbitRadius);
    }
    void CatchUp() {
        const Vec2 here = parent->Position(), goal = delayedParentPosition[trackingIndex] + followOffset;
        // Covers a share of the remaining gap: at 60 frames a second 3/60, or 5%, each frame. The
        // clamp keeps a very long frame from carrying it past the goal.
        parent->SetPosition(here + (goal - here) * Math::Clamp01(Time::Delta() * followRate));
        // Falling behind ends the circling, so the wait and the starting angle are both taken anew
        // at the next catch-up.
        initOrbit = false;
        orbitDelay.Begin(orbitDelayTime);
    }
    void Circle() {
        if (orbitDelay.Running()) return;
        const Vec2 centre = parent->parentTransform->Position();
        // The first call after the wait only sets the angle from where the familiar stands, so
        // that it does not jump onto the circle; the calls after it move it along.
        if (std::exchange(initOrbit, true)) return parent->movement->OrbitTarget(centre);
        parent->movement->InitOrbitAngle((parent->Position() - centre).Normalized(), true);
        DrawOffset();
    }
    bool FindTarget() const {
        const Ref<Entity> owner = parent->parentEntity;
        if (!owner || owner->IsInState("Dead") || owner->IsInState("Paused")) return false;
        if (!parent->IsWithin(attackFollowRadius) || parent->attackCDStopwatch.IsRunning()) return false;
        // The search is centred on the owner, while the line of sight below starts at the
        // familiar. If a wall hides the nearest enemy, no other is tried in this frame.
        const TargetInfo& target = parent->closestTarget =
            GetClosestTarget(Roster::enemies, parent->parentTransform->Position(), targetingRadius,
                             {.excludeList = parent->doNotTargetList});
        return target && HasLineOfSight(parent->Position(), target.hurtBoxPosition, targetingRadius,
                                        ChaosCollisions::layerUpperWall);
    }

    std::array<Vec2, 4> delayedParentPosition;
    size_t trackingIndex = 0;  // The next to be written, and so the oldest.
    RoutineHandle tracking;
    Vec2 followOffset;
    bool initOrbit = false;
    StateTimer orbitDelay{*this};
};

// Closes in, takes aim, and crosses the aim line in one dash.
class ChargeFamiliar::AttackState : public State<ChargeFamiliar> {
public:
    using State::State;

    void OnExit() override {
        // Dash turns the hit box on in every frame and nothing in Update turns it off, so leaving
        // the state has to do it, however the attack ends.
        parent->attack->collider->SetEnabled(false);
        parent->targetLine->IsVisible(false);
    }
    void Update() override {
        if (!run->inRange) return Approach();
        parent->targetLine->IsVisible(chargeUpTimer.Running());
        if (chargeUpTimer.Running()) return;
        if (attackTimer.Running()) return Dash();
        // Set only after a finished dash. An approach that is given up leaves the stopwatch alone,
        // so Follow may pick a target again at once.
        parent->attackCDStopwatch.SetDelay(attackCooldown + parent->draws().Value(), false, true);
        fsm->ChangeState("Follow");
    }

private:
    static constexpr float dashTime = 0.15f;

    void Approach() {
        const Ref<SceneObject> target = parent->closestTarget.hurtBoxTransform;
        if (!target || !parent->IsWithin(attackFollowRadius)) return fsm->ChangeState("Follow");
        // Stops 6 units short while the dash is 7 long, so a dash from there reaches about 1 unit
        // beyond where the target stood.
        if (parent->movement->MoveToTarget(target->Position(), attackRadius - 1)) ChargeUp(target->Position());
    }
    void ChargeUp(Vec2 target) {
        run->inRange = true;
        // Start and direction are fixed here, before the charge-up, so a target that moves during
        // it can step out of the line.
        startVector = parent->Position();
        attackVector = (target - startVector).Normalized();
        parent->attack->knockbackOverwriteVector = parent->targetLine->aimVector = attackVector;
        // Both timers start together: the first ends at 0.5 seconds and the second at 0.65, which
        // leaves 0.15 for the dash.
        chargeUpTimer.Begin(chargeUpTime);
        attackTimer.Begin(chargeUpTime + dashTime);
        parent->anim->Play("ChargeUp");
        parent->elemBoostManager->StartEmpowerEffect(parent->element);
        Sounds::PlayAudioWithDistance("AirWindup", startVector);
    }
    void Dash() const {
        // Falls from 1 to 0 over the dash. With 0.05 seconds remaining it is 1/3, which puts the
        // familiar 2/3 of the way along, about 4.67 units from the start. Working from the start
        // and not from the last frame keeps the path independent of the frame rate.
        const float left = Math::Clamp01(attackTimer.Remaining() / dashTime);
        parent->attack->collider->SetEnabled(true);
        parent->SetPosition(startVector + attackVector * (attackRadius * (1 - left)));
    }

    // What each run of it begins without.
    struct Run {
        bool inRange = false;
    };
    Fresh<Run> run{*this};
    Vec2 startVector, attackVector;
    // The charge-up, and the charge-up with the dash that follows it.
    StateTimer chargeUpTimer{*this}, attackTimer{*this};
};

// Its clip removes it.
class ChargeFamiliar::ChargeFamiliarDeadState : public State<ChargeFamiliar> {
public:
    using State::State;

    void OnEnter() override {
        // The list belongs to the owner and the plain pointer to it does not empty when the owner
        // goes, so the owner has to be tested first.
        if (parent->parentEntity && parent->doNotTargetList) std::erase(*parent->doNotTargetList, &parent->Object());
        parent->movement->EndMovement();
        parent->anim->Play("Dead");
    }
};

void ChargeFamiliar::Bind(Fields& f) {
    Entity::Bind(f);
    f("spriteOutlineRenderer", spriteOutlineRenderer)("targetLine", targetLine);
}

void ChargeFamiliar::Awake() {
    disablePreventFallCollider = true;
    Entity::Awake();
    // The aim line is drawn as long as the dash, so it shows the reach of the hit.
    targetLine->maxRange = attackRadius;
    Object().SurviveLoads();
}

void ChargeFamiliar::Start() {
    Entity::Start();
    elemBoostManager = Instantiate<ElementBoostManager>(ElementBoostManager::Template(),
                                                        {.position = Position(), .parent = &Object()});
    targetLine->collisionLayerMask = {};
    attack->collider->SetEnabled(false);
    // Comes after the boost manager is made, since the charge-up uses it.
    InitFSM();
}

void ChargeFamiliar::InitFSM() {
    fsm = Shared<FSM>::Make("Follow");
    fsm->AddState<FollowState>("Follow", this);
    fsm->AddState<AttackState>("Attack", this);
    fsm->AddState<ChargeFamiliarDeadState>("Dead", this);
    fsm->ChangeState(fsm->defaultStateName);
}

void ChargeFamiliar::Update() {
    // Has to come before Entity::Update: IsWithin and the Follow state read the owner's position
    // without a test of their own.
    if (!parentTransform) return fsm->ChangeState("Dead");
    Entity::Update();
}

bool ChargeFamiliar::IsWithin(float distanceToParent) const {
    // Compares squares, which needs no root; a distance exactly equal to the limit counts as
    // within.
    return (Position() - parentTransform->Position()).LengthSquared() <= distanceToParent * distanceToParent;
}

void ChargeFamiliar::HandleElement(ElementType newElement) {
    element = newElement;
    const auto* kind = std::ranges::find(kinds, newElement, &Kind::element);
    // An element without a row is still stored, but the tint, orbit and hit stay as they were.
    if (kind == std::end(kinds)) return;
    spriteOutlineRenderer->color = kind->tint;
    spriteOutlineRenderer->GetMaterial().outlineColor = {kind->tint.r, kind->tint.g, kind->tint.b, kind->outlineAlpha};
    // Adds to the present radius and does not replace it, so call this once for each familiar:
    // fire applied twice would take off 1 and not 0.5.
    movement->orbitRadius += kind->orbitChange;
    // Only a player's familiar gets its hit here, so parentEntity must be linked before this is
    // called.
    if (parentEntity.As<Player>()) attack->SetAttackInfo(parentEntity->skillCategory, kind->skillID);
}

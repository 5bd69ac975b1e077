/*
 * Keeps an axe circling its caster and lets it be thrown and fly back, using a state machine
 * driven from FixedUpdate. Awake builds the states and enters Idle; Start then picks up the attack
 * records they switch between, one for each part of the flight. ThrowAxe stores the direction
 * before it enters Attack, which reads it on entry, and Attack hands back to Idle when the flight
 * is over. Only Idle checks the life timer and the caster, so an axe whose time runs out in
 * mid-throw finishes the throw before it dies.
 */
#include "areaeffects/earth/whirling_axe.h"

#include "core/combat/attack.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

struct AttackInfo;

const ::Template* WhirlingAxe::Template() { return ::Template::Find("AreaEffects/WhirlingAxe"); }

REGISTER_COMPONENT(WhirlingAxe);

namespace {

// Blends plain numbers without wrapping at 360, so a turn of several circles is really spun
// through.
Vec3 LerpTurn(Vec3 from, Vec3 to, float share) { return from + (to - from) * share; }

}  // namespace

// -- States

// In orbit round its caster, or on its way back to it.
class WhirlingAxe::IdleState : public State<WhirlingAxe> {
public:
    using State::State;

    void OnEnter() override {
        if (parent->anim) parent->anim->Play(parent->isFollowup ? "IdleAlt" : "Idle", 0);
        // On the first entry, from Awake, the record is still empty and UseRecord ignores it;
        // Start applies it later.
        parent->UseRecord(parent->idleInfo);
        isOrbiting = false;
    }

    void FixedUpdate() override {
        if (!parent->followTrans || TimerService::Check(parent->lifeStopwatchID)) return fsm->ChangeState("Dead");
        const Vec2 caster = parent->followTrans->Position();
        if (isOrbiting) return parent->movement->OrbitTarget(caster);
        followVector = caster - parent->Position();
        sqDistToParent = followVector.LengthSquared();
        // Within one unit of the caster the chase ends and orbiting begins on the next step. Until
        // then the axe is not ready, and ThrowAxe refuses it unless it is a follow-up.
        if (sqDistToParent < 1) {
            parent->isReady = isOrbiting = true;
            // The follow-ups spread round the caster, each in its own place.
            const Vec2 start = parent->maxIndex == 0
                                   ? followVector
                                   : Geometry::GetRotatedCircleVector(parent->maxIndex, parent->atkIndex, followVector);
            parent->movement->InitOrbitAngle(start, true);
            return;
        }
        parent->movement->moveVector = followVector.Normalized();
        parent->movement->MoveToMoveVector();
    }

private:
    Vec2 followVector;
    float sqDistToParent = 0;
    bool isOrbiting = false;
};

// Wound up behind the caster, thrown, resting where it lands, and flying back.
class WhirlingAxe::AttackState : public State<WhirlingAxe> {
public:
    // The return speed is read once, here, so later changes to the movement's speed do not alter
    // it. Without a Movement it stays at 20.
    AttackState(std::string name, FSM* machine, WhirlingAxe* axe) : State(std::move(name), machine, axe) {
        if (parent->movement) retSpeed = parent->movement->moveSpeedStat.CurrentValue();
    }

    void OnEnter() override {
        reposStopwatch.SetDelay(parent->isFollowup ? 0.05f : 0.08f, true, true);
        // Opposite the throw, so the axe draws back before it flies.
        reposOffset = -parent->atkVector;
        reposCompleted = atkCompleted = delayCompleted = retCompleted = false;
        isThrownRight = parent->atkVector.x > 0;
        readyRotation.z = isThrownRight ? readyRotationVal : -readyRotationVal;
        // Rebuilt for each throw because landing alters it. A throw to the right tilts back to 45
        // degrees, then spins to -(120 + 720) = -840; one to the left mirrors both.
        throwRotation.z = isThrownRight ? -(throwRotationVal + extraRotationVal) : throwRotationVal + extraRotationVal;
        parent->isReady = false;
        if (parent->anim) parent->anim->Play(parent->isFollowup ? "AttackAlt" : "Attack", 0);
    }

    // Runs the four phases in order, one per step. A phase that finishes sets its flag and starts
    // the next one's stopwatch, and the next phase begins on the following step.
    void FixedUpdate() override {
        if (!reposCompleted) return WindUp();
        if (!atkCompleted) return Fly();
        if (!delayCompleted) return Rest();
        if (!retCompleted) return Return();
        fsm->ChangeState("Idle");
    }

    // If the state is left while the axe rests, its collider is still off; switching it on here
    // lets the next state strike.
    void OnExit() override {
        parent->UseRecord(parent->returnInfo);
        if (parent->attackCollider) parent->attackCollider->SetEnabled(true);
    }

private:
    void WindUp() {
        swLerpValue = reposStopwatch.TimePercentage();
        if (parent->followTrans) {
            const Vec2 spot = parent->followTrans->Position() + reposOffset;
            // The share of the remaining gap rises to 1 as time runs out, so the axe ends exactly
            // on the spot even if the caster has moved meanwhile.
            parent->SetPosition(parent->Position() + (spot - parent->Position()) * Math::Clamp01(swLerpValue));
        }
        Pose(0);
        if (swLerpValue < 1) return;
        reposCompleted = true;
        atkStopwatch.SetIsRunning(true);
        // Changed only after the wind-up, so that drawing back does not strike with the throw's
        // record.
        parent->UseRecord(parent->isEmpowered ? parent->empInfo : parent->throwInfo);
        Sounds::PlayAt("AxeWhirl", parent->Position());
    }

    void Fly() {
        swLerpValue = atkStopwatch.TimePercentage();
        // Set anew on each step, which holds the speed steady for the whole quarter second.
        if (parent->rigidbody2D) parent->rigidbody2D->SetVelocity(parent->atkVector * parent->atkSpeed);
        Pose(1);
        if (swLerpValue < 1) return;
        atkCompleted = true;
        delayStopwatch.SetIsRunning(true);
        // On a throw to the right, -840 + 120 = -720, which is two whole turns. The way back can
        // then unwind to 0 and end upright.
        throwRotation.z += isThrownRight ? throwRotationVal : -throwRotationVal;
        if (parent->attackCollider) parent->attackCollider->SetEnabled(false);
        // Comes after the velocity was set above, so the axe stops on the step in which it lands.
        parent->movement->EndMovement();
        EmitEffect("FloorCraterSmall", {1, parent->Position()});
    }

    // The axe lies harmless for a quarter of a second, with its collider off, before the return
    // record and the collider come back together.
    void Rest() {
        if (delayStopwatch.IsRunning()) return;
        delayCompleted = true;
        retStopwatch.SetIsRunning(true);
        parent->UseRecord(parent->returnInfo);
        if (parent->attackCollider) parent->attackCollider->SetEnabled(true);
        Sounds::PlayAudioWithDistance("AxeWhirl", parent->Position(), nullptr, Sounds::standardMaxDistance, 0.125f);
    }

    void Return() {
        // With the caster gone, the vector keeps its last value, which is either a unit long or
        // already under the limit below. The return then ends at once, and Idle goes on to Dead.
        if (parent->followTrans) retVector = parent->followTrans->Position() - parent->Position();
        // Nearer than about 1.41 units counts as arrived and snaps the pose to its end. A return
        // that runs out of its half second farther away also ends, and Idle flies the rest.
        if (retVector.LengthSquared() < 2) {
            swLerpValue = 1;
        } else {
            retVector = retVector.Normalized();
            if (parent->rigidbody2D) parent->rigidbody2D->SetVelocity(retVector * retSpeed);
            // Creatures hit on the way back are pushed along with the axe, towards the caster.
            if (parent->attack) parent->attack->knockbackOverwriteVector = retVector;
            swLerpValue = retStopwatch.TimePercentage();
        }
        Pose(2);
        if (swLerpValue >= 1) retCompleted = true;
    }

    // The picture's place and tilt in each phase: raised and tilted back, spinning out, and settling again.
    void Pose(int phase) const {
        const Ref<SceneObject> sprite = parent->spriteTrans;
        if (!sprite) return;
        const float share = Math::Clamp01(swLerpValue);
        Vec2 place;
        Vec3 turn;
        if (phase == 0) {
            place = Lerp(basePosition, readyPosition, share);
            turn = LerpTurn(baseRotation, readyRotation, share);
        } else if (phase == 1) {
            // Squaring the time makes the picture sink slowly, then fast, like something falling:
            // halfway through the flight it has covered only a quarter of the drop, from 1.25 to
            // about 1.09.
            place = Lerp(readyPosition, throwPosition, std::min(swLerpValue * swLerpValue, 1.0f));
            turn = LerpTurn(readyRotation, throwRotation, share);
        } else {
            const Vec2 now = sprite->LocalPosition();
            // Starts from wherever the picture is now, not from a fixed point, so it eases in and
            // sits exactly at the base once the share reaches 1.
            place = now + (basePosition - now) * share;
            turn = LerpTurn(throwRotation, baseRotation, share);
        }
        sprite->SetLocalPosition(place);
        sprite->SetLocalAngle(turn.z);
    }

    Stopwatch reposStopwatch{0.08f}, atkStopwatch{0.25f}, delayStopwatch{0.25f}, retStopwatch{0.5f};
    bool reposCompleted = false, atkCompleted = false, delayCompleted = false, retCompleted = false;
    float swLerpValue = 0;
    Vec2 reposOffset;
    float retSpeed = 20;
    bool isThrownRight = false;
    float readyRotationVal = 45, throwRotationVal = 120, extraRotationVal = 720;
    Vec3 baseRotation{0, 0, 0}, readyRotation{0, 0, 45}, throwRotation{0, 0, 120};
    Vec2 basePosition{0, 1}, readyPosition{0, 1.25f}, throwPosition{0, 0.625f};
    Vec2 retVector;
};

// Falls apart into pebbles, and tells its owner.
class WhirlingAxe::DeadState : public State<WhirlingAxe> {
public:
    using State::State;

    void OnEnter() override {
        parent->movement->EndMovement();
        // Read before the picture is hidden, so the debris bursts from where the axe was seen and
        // not from its root.
        const Vec2 at = parent->spriteTrans ? parent->spriteTrans->Position() : parent->Position();
        EmitEffect("RockDebrisEmitter", {5, at, RockDebrisEmitter::SmallCircleSlowExplosionOverride});
        Sounds::PlayAt("EarthPebble", parent->Position());
        if (parent->spriteTrans) parent->spriteTrans->SetActive(false);
        parent->isReady = false;
        if (parent->attackCollider) parent->attackCollider->SetEnabled(false);
        // Listeners are told while the axe still exists; it is removed a quarter of a second
        // later.
        parent->onDeadEventHandlers(*parent);
        parent->DestroyObject(0.25f);
    }
};

// -- WhirlingAxe

void WhirlingAxe::Bind(Fields& f) { f("lifeTime", lifeTime)("spriteVariation", spriteVariation)("atkSpeed", atkSpeed); }

// The parts are looked up before the states are added, because AttackState reads the movement as
// it is built.
void WhirlingAxe::Awake() {
    rigidbody2D = Get<Body>();
    anim = Get<Animator>();
    movement = Get<Movement>();
    attack = GetInChildren<Attack>(Inactive::Include);
    if (attack) attackCollider = attack->collider;
    spriteTrans = Object().Find("Sprite");
    if (spriteTrans) spriteRenderer = spriteTrans->Get<SpriteRenderer>();
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<IdleState>("Idle", this);
    fsm->AddState<AttackState>("Attack", this);
    fsm->AddState<DeadState>("Dead", this);
    fsm->ChangeState("Idle");
}

// The follow-up and ultimate flags must be set by now, since they are applied only here. A
// lifetime of 10 becomes 8 for an ultimate, 15 for a follow-up and 12 for both.
void WhirlingAxe::Start() {
    if (isUltimate) lifeTime *= 0.8f;
    if (isFollowup) {
        atkSpeed *= 1.2f;
        if (spriteRenderer && spriteVariation) spriteRenderer->sprite = spriteVariation;
        lifeStopwatchID = TimerService::Begin(lifeTime * 1.5f);
    } else {
        lifeStopwatchID = TimerService::Begin(lifeTime);
    }
    if (attack) {
        // Taken before any other record is applied, so that Idle can always go back to the one the
        // axe began with.
        idleInfo = attack->atkInfo;
        returnInfo = attack->GetAtkInfoAtLevel(2);
        throwInfo = attack->GetAtkInfoAtLevel(3);
        empInfo = attack->GetAtkInfoAtLevel(4);
    }
    UseRecord(idleInfo);
    EmitEffect("RockFormEffect", {.particleCount = 4,
                                  .position = spriteTrans ? spriteTrans->Position() : Position(),
                                  .overrides = RockFormEffect::SmallSettings});
}

void WhirlingAxe::Update() { fsm->Update(); }

void WhirlingAxe::FixedUpdate() { fsm->FixedUpdate(); }

void WhirlingAxe::OnDestroy() { TimerService::Stop(lifeStopwatchID); }

// Does nothing without an attack or a record, so states may call it before Start has filled the
// records in.
void WhirlingAxe::UseRecord(const Shared<AttackInfo>& record) const {
    if (attack && record) attack->SetAttackInfo(*record);
}

// A maximum other than 0 makes Idle give this axe its own place on the orbit, worked out from its
// index.
void WhirlingAxe::InitFollowup(int index, int maximum) {
    isFollowup = true;
    atkIndex = index;
    maxIndex = maximum;
}

void WhirlingAxe::ThrowAxe(Vec2 direction) {
    // A follow-up may be thrown before it has reached its orbit; the first axe has to be circling.
    if (!isReady && !isFollowup) return;
    atkVector = direction;
    if (attack) attack->knockbackOverwriteVector = direction;
    FaceAttackVector();
    fsm->ChangeState("Attack", true);
}

void WhirlingAxe::FaceAttackVector() {
    if (!spriteTrans) return;
    const Vec3 scale = spriteTrans->LocalScale3();
    // Taking the absolute value first keeps a second throw to the left from flipping the picture
    // back. A direction with no sideways part shows it unmirrored.
    spriteTrans->SetLocalScale(Vec3(atkVector.x < 0 ? -std::abs(scale.x) : std::abs(scale.x), scale.y, scale.z));
}

void WhirlingAxe::Reset() {
    TimerService::Stop(lifeStopwatchID);
    // Forgets the id too, so OnDestroy does not use one that has already been stopped.
    lifeStopwatchID = noTimer;
}

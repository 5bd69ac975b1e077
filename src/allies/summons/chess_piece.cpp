/*
 * Runs a summoned rock figure through three states, Spawn, Jump and Idle, from its first frame to
 * its burst. Start reads what the creator set and then builds the machine. ThrownItem flies the
 * leap and calls back into JumpState when it lands, and that callback brings the strike to life.
 * Idle and Jump share the empoweredJump flag: Idle raises it and sends an empowered piece back to
 * Jump, whose next landing ends it. OnDestroy takes the piece off the allies list and scatters its
 * rubble, so the states need only destroy the object.
 */
#include "allies/summons/chess_piece.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/thrown/thrown_item.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

const ::Template* ChessPiece::Template() { return ::Template::Find("Allies/ChessPiece"); }

REGISTER_COMPONENT(ChessPiece);

namespace {

// Borrows an emitter from the pool for a single emission. When the pool hands back none, the
// rubble is left out and the caller carries on.
void EmitRubble(bool medium, RockDebrisType type, EmitOptions options) {
    if (medium) {
        if (const auto rubble = PoolManager::GetPoolItem<RockMedDebrisEmitter>()) rubble->EmitSingle(type, options);
    } else if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>()) {
        rubble->EmitSingle(type, options);
    }
}

}  // namespace

// Rises, then waits its creator's delay.
class ChessPiece::SpawnState : public State<ChessPiece> {
public:
    using State::State;

    void OnEnter() override {
        parent->anim->Play("Spawn", 0);
        EmitRubble(false, parent->debrisType,
                   {15, parent->Position(), RockDebrisEmitter::SmallCircleExplosionOverride});
        ShakeCamera(1, true);
    }
    void Update() override {
        // The first update after entry returns early, so AnimPlayed is not asked about the clip
        // until one update after Play.
        if (std::exchange(run->firstFrame, false)) return;
        // The flag lets the delay begin only once. Without it Begin would run again on each update
        // after the clip and the wait would keep starting over. With the default spawnDelay of
        // 0.25 the leap comes a quarter of a second after the clip ends.
        if (!run->animPlayed && AnimPlayed(parent->anim)) {
            run->animPlayed = true;
            delayTimer.Begin(parent->spawnDelay);
        }
        if (run->animPlayed && delayTimer.Done()) fsm->ChangeState("Jump");
    }

private:
    StateTimer delayTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool animPlayed = false, firstFrame = true;
    };
    Fresh<Run> run{*this};
};

// The leap; its strike is live from the landing until the piece stands.
class ChessPiece::JumpState : public State<ChessPiece> {
public:
    using State::State;

    void OnEnter() override {
        parent->ToggleColliders(false);
        parent->anim->Play("Idle", 0);
        // Creators hand the attack over at level 1, as the example in the header does; the leap
        // strikes at level 2.
        parent->attack->ChangeAttackInfoLevel(2);
        parent->thrownItem->ThrowToTargetVector(parent->landingPosition);
        Sounds::PlayAt("StandardJump", parent->Position());
        // Asked at take-off and kept, because HandleLandingEvent needs the answer when the flight
        // is over.
        landingIsSafe = SpaceQueries::CheckCircle(parent->landingPosition, 0.125f, ChaosCollisions::layerPit);
        parent->facingDirection = parent->endRight ? FacingDirection::Right : FacingDirection::Left;
    }
    void Update() override {
        // The landed flag is tested first because delayTimer only begins in the landing callback,
        // so before that its answer says nothing about this leap.
        if (run->landed && delayTimer.Done()) fsm->ChangeState("Idle");
    }
    void OnExit() override {
        if (parent->attack && parent->attack->collider) parent->attack->collider->SetEnabled(false);
    }

    // Called by ThrownItem through the handler set in InitFSM, not by the state machine. It stops
    // the body before turning the colliders back on, so the strike goes live on a piece that no
    // longer moves.
    void HandleLandingEvent() {
        run->landed = true;
        parent->rigidbody2D->SetVelocity(Vec2::Zero);
        parent->rigidbody2D->SetKind(Body::Kind::Kinematic);
        parent->ToggleColliders(true);
        if (!landingIsSafe) {
            // With a delay of 0 the wait in IdleState is nothing, halved or not. The early return
            // also skips the shake, the dust and, on a second leap, the burst of earth.
            parent->destroyDelay = 0;
            return;
        }
        const Vec2 here = parent->Position();
        ShakeCamera(1, true);
        delayTimer.Begin(parent->jumpDelay);
        if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
            dust->EmitCircle(40, 0.25f, -1, -1, here + Vec2(0, -0.25f));
        Sounds::PlayAt("RockExplode", here);
        // A first landing stops here and goes on to Idle after jumpDelay. Only the second leap of
        // an empowered piece, for which Idle raised the flag, goes on to burst and destroy itself.
        if (!parent->empoweredJump) return;
        const auto burst = EarthBurst::CreateBurst(here, parent->skillCategory, parent->attack->atkInfo->skillID, 3, 2);
        // The burst's own particles are skipped; the two rubble emissions below take their place,
        // in this piece's shade of rock.
        if (burst) burst->skipParticleEmit = true;
        EmitRubble(false, parent->debrisType, {10, here, RockDebrisEmitter::FloorExplosionOverride});
        EmitRubble(true, parent->debrisType, {5, here, RockMedDebrisEmitter::FloorExplosionOverride});
        parent->Object().Destroy();
    }

private:
    bool landingIsSafe = true;
    StateTimer delayTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool landed = false;
    };
    Fresh<Run> run{*this};
};

// Stands with the players until it bursts, or, empowered, until its second leap.
class ChessPiece::IdleState : public State<ChessPiece> {
public:
    using State::State;

    // An empowered piece flips empoweredJump on each entry and acts on the value from before the
    // flip. On the first entry that is false, so the flag becomes true and a leap on the spot is
    // prepared. On a later entry it would be true, so the flag drops and the piece just waits.
    void OnEnter() override {
        AddUnique(Roster::allies, &parent->Object());
        if (!parent->isEmpowered) {
            delayTimer.Begin(parent->destroyDelay);
        } else if (!std::exchange(parent->empoweredJump, !parent->empoweredJump)) {
            parent->landingPosition = parent->Position();
            // The second leap rises to three quarters of the first one's height and comes after
            // half the usual stay, so 1 second for the default destroyDelay of 2.
            parent->thrownItem->throwHeight *= 0.75f;
            delayTimer.Begin(parent->destroyDelay * 0.5f);
        } else {
            waitsForever = true;
        }
    }
    void Update() override {
        if (waitsForever || !delayTimer.Done()) return;
        if (parent->empoweredJump) return fsm->ChangeState("Jump");
        Sounds::PlayAt("RockExplode", parent->Position());
        parent->Object().Destroy();
    }

private:
    StateTimer delayTimer{*this};
    bool waitsForever = false;
};

void ChessPiece::Bind(Fields& f) {
    Entity::Bind(f);
    f("spawnDelay", spawnDelay)("destroyDelay", destroyDelay)("jumpDelay", jumpDelay);
    f("startRight", startRight)("endRight", endRight)("isEmpowered", isEmpowered);
}

void ChessPiece::Awake() {
    disablePreventFallCollider = true;
    thrownItem = Get<ThrownItem>();
    Entity::Awake();
    // A child named Sprite takes precedence over whatever renderer Entity::Awake found; without
    // that child the earlier one stays.
    if (const auto sprite = Object().Find<SpriteRenderer>("Sprite")) spriteRenderer = sprite;
    // The strike waits, switched off, for the landing.
    if (!attack) attack = Object().GetInChildren<Attack>(Inactive::Include);
}

void ChessPiece::Start() {
    Entity::Start();
    // The sprite is what rises through the leap.
    thrownItem->spriteRenderer = spriteRenderer;
    if (spriteRenderer) thrownItem->spriteTrans = spriteRenderer->Object();
    thrownItem->floorContact = floorContact;
    facingDirection = startRight ? FacingDirection::Right : FacingDirection::Left;
    const Color tint = spriteRenderer ? spriteRenderer->color : Color{1, 1, 1, 1};
    // Squared distance of the tint from opaque white. A tint of (1, 1, 0.9, 1) gives 0.01, far
    // above the threshold, so its rubble is dark. An untinted piece, or one with no sprite, gives
    // 0 and stays light.
    const float dr = tint.r - 1, dg = tint.g - 1, db = tint.b - 1, da = tint.a - 1;
    debrisType = dr * dr + dg * dg + db * db + da * da >= 1e-10f ? RockDebrisType::Dark : RockDebrisType::Light;
    // The machine starts last because SpawnState throws rubble on entry and needs debrisType
    // settled by then.
    InitFSM();
}

void ChessPiece::InitFSM() {
    fsm = Shared<FSM>::Make("Spawn");
    fsm->AddState<SpawnState>("Spawn", this);
    auto& jump = fsm->AddState<JumpState>("Jump", this);
    // The handler is bound to this very JumpState, so the state must be added before the binding
    // and must live as long as thrownItem can call it.
    thrownItem->onLandingEventHandlers.Set(true, &jump, &JumpState::HandleLandingEvent);
    fsm->AddState<IdleState>("Idle", this);
    fsm->ChangeState(fsm->defaultStateName);
}

void ChessPiece::ToggleColliders(bool status) {
    // The hurt box may be the piece's own object. Switching that off would switch off the whole
    // piece in mid-leap, so it is left alone.
    if (hurtBoxTransform && hurtBoxTransform != &Object()) hurtBoxTransform->SetActive(status);
    if (floorContact) floorContact->SetActive(false);
    if (attack) attack->Object().SetActive(status);
}

void ChessPiece::OnDestroy() {
    RemoveFirst(Roster::allies, &Object());
    const Vec2 here = Position();
    const auto slow = RockDebrisEmitter::SmallCircleSlowExplosionOverride;
    // The offsets climb from the base to 2.5 units above it, so the rubble falls from the full
    // height of the figure rather than from one point.
    EmitRubble(false, debrisType, {3, here + Vec2(0, 1.125f), slow});
    EmitRubble(false, debrisType, {3, here + Vec2(0, 2.5f), slow});
    for (const auto& [count, offset] : {std::pair{3, Vec2(0, 1.125f)},
                                        {3, Vec2(0, 1.75f)},
                                        {1, Vec2(0, 2.5f)},
                                        {3, Vec2(-0.33f, 0)},
                                        {3, Vec2(0.33f, 0)}})
        EmitRubble(true, debrisType, {count, here + offset});
}

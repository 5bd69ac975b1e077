/*
 * Makes a minion that attacks by throwing its own body. The attack state winds up, throws the
 * minion on a high arc past its target, then breaks the arc at its falling point with a second,
 * much quicker throw onto the target. The landing event of ThrownItem, not a timer, sets off the
 * explosion. Colliders and the summon duration flag are switched off in flight, and both landing
 * and exit switch them back, so an interrupted leap restores them too.
 */
#include "allies/minions/earth_minion.h"

#include "allies/ally_draws.h"
#include "allies/minions/basic_minion.h"
#include "areaeffects/earth/earth_explosion.h"
#include "attacks/thrown/thrown_item.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* EarthMinion::Template() { return ::Template::Find("Allies/EarthMinion"); }

class EarthMinion::EarthMinionAttackState : public State<EarthMinion> {
public:
    using State::State;

    void OnEnter() override {
        windTimer.Begin(parent->atkWindupTime);
        ToggleObjects(true);
        const TargetInfo& target = parent->closestTargetInfo;
        // Holds the object and not its position, so the aim is taken when the leap begins and
        // follows a foe that moves during the wind-up. With no target the minion stands in for it
        // and leaps near its own spot.
        targetTrans = target.gameObject ? target.gameObject : Ref<SceneObject>(&parent->Object());
        // Remembers whether the flag was on, so that a minion without a summon duration is not
        // given one on landing.
        toggleDuration = parent->useSummonDuration;
        // Registered only while this state runs; OnExit must remove it with the same object and
        // method.
        parent->thrownItem->onLandingEventHandlers.Set(true, this, &EarthMinionAttackState::HandleLanding);
    }

    void Update() override {
        if (!run->windupComplete) {
            if (windTimer.Done()) Leap();
            return;
        }
        // The exit timer starts at the leap and covers flight and recovery together. With a
        // wind-down of 1, "Recover" plays at 0.65 and the state ends at 1.
        const float exitLerpValue = exitTimer.Share();
        if (exitLerpValue >= 1) return fsm->ChangeState(fsm->defaultStateName);
        if (exitLerpValue >= 0.65f && !std::exchange(run->recoverAnimPlayed, true)) {
            parent->anim->Play("Recover");
        } else if (!run->fallStarted && parent->thrownItem->isFalling) {
            // Set once, or the quick throw would be started again on every update while the item
            // is falling.
            run->fallStarted = true;
            SetThrowVars(true);
            parent->thrownItem->ThrowToTargetVector(targetPos);
        }
        // Belongs to the rise only: a third of the way through the first throw, and no longer once
        // the fall has begun.
        if (!run->fallStarted && !run->formEffectPlayed && parent->thrownItem->PercentComplete() >= 0.33f) {
            run->formEffectPlayed = true;
            parent->anim->Play("Form");
            if (parent->spriteRenderer)
                EmitEffect("RockFormEffect", {.particleCount = 5,
                                              .position = parent->spriteRenderer->Position(),
                                              .overrides = RockDebrisEmitter::SmallFormEffect,
                                              .followTransform = parent->spriteRenderer->Object()});
        }
    }

    // Ends the attack from any point, so it repeats what a landing may already have done; each
    // step is harmless when done twice.
    void OnExit() override {
        if (toggleDuration) parent->useSummonDuration = true;
        if (parent->attackCollider) parent->attackCollider->SetEnabled(false);
        ToggleObjects(true);
        parent->thrownItem->onLandingEventHandlers.Set(false, this, &EarthMinionAttackState::HandleLanding);
    }

private:
    // Up past the target, so that it comes down on it.
    void Leap() {
        run->windupComplete = true;
        exitTimer.Begin(parent->atkWinddownTime);
        SetThrowVars(false);
        const Vec2 aim = targetTrans ? targetTrans->Position() : parent->Position();
        // Up to one unit of scatter. The point is kept, so the second throw comes down exactly
        // where the first was planned.
        targetPos = aim + parent->draws().InsideUnitCircle();
        // Aims as far beyond the point as the minion is short of it. From (0, 0) with the point at
        // (4, 0) the throw goes to (8, 0), which puts the middle of the path, where falling
        // begins, over (4, 0).
        parent->thrownItem->ThrowToTargetVector(targetPos + (targetPos - parent->Position()));
        parent->SetSortingLayer("UI");
        if (toggleDuration) parent->useSummonDuration = false;
    }

    void SetThrowVars(bool isSecondThrow) {
        ThrownItem& mover = *parent->thrownItem;
        mover.throwHeight = parent->throwHeight;
        // With the default 0.75 the drop gets 0.1125, which makes it a slam and not a glide.
        mover.baseFlightTime = isSecondThrow ? 0.15f * parent->baseFlightTime : parent->baseFlightTime;
        // The rise counts as falling from halfway; the drop does so from its start.
        mover.isFallingThreshold = isSecondThrow ? 0 : 0.5f;
        // Starts the drop from the height the sprite has reached; otherwise it would jump back to
        // its old start position.
        if (isSecondThrow && mover.spriteTrans) mover.spriteStartPosition = mover.spriteTrans->LocalPosition();
        ToggleObjects(false);
    }

    void ToggleObjects(bool on) const {
        if (parent->hurtBoxCollider) parent->hurtBoxCollider->SetEnabled(on);
        if (parent->floorCollider) parent->floorCollider->SetEnabled(on);
    }

    void HandleLanding() {
        // Must come before the restart below, because OnEnter reads this flag again to set
        // toggleDuration.
        if (toggleDuration) parent->useSummonDuration = true;
        parent->SetSortingLayer("Actor");
        parent->anim->Play("Land");
        const Vec2 here = parent->Position();
        if (const auto blast = Spawning::MakeCopy<EarthExplosion>(EarthExplosion::Template(), nullptr, here)) {
            // An empowered minion's first landing strikes at level 1, and landings after
            // empDoubleUp is set at level 2.
            blast->attackBox->SetAttackInfo(parent->skillCategory, parent->skillID, empDoubleUp ? 2 : 1);
            if (blast->attackCol) blast->attackCol->SetEnabled(true);
            // The leap was the warning, so the blast skips its own warm-up, waves and casting
            // circle.
            blast->warmUpTime = 0;
            blast->waveCount = 0;
            blast->emitCountOverride = 4;
            blast->emitRadiusOverride = 1.75f;
            blast->attackRadius = 2.5f;
            blast->showCastingCircle = false;
        }
        Sounds::PlayAudioWithDistance("EarthExplosion", here);
        EmitEffect("FloorCrater", {1, here});
        if (parent->isEmpowered && !empDoubleUp) {
            // Restarts this same state for the second leap. The flag set next keeps that second
            // landing from starting a third.
            fsm->ChangeState(name, true);
            empDoubleUp = true;
        }
        ToggleObjects(true);
    }

    StateTimer windTimer{*this}, exitTimer{*this};
    Vec2 targetPos;
    Ref<SceneObject> targetTrans;
    bool toggleDuration = false;
    bool empDoubleUp = false;  // Across its runs: an empowered one's first leap begins its second.
    // What each run of it begins without.
    struct Run {
        bool windupComplete = false, fallStarted = false, formEffectPlayed = false, recoverAnimPlayed = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_COMPONENT(EarthMinion);

void EarthMinion::Bind(Fields& f) {
    BasicMinion::Bind(f);
    f("throwHeight", throwHeight)("baseFlightTime", baseFlightTime)("atkWindupTime", atkWindupTime)("atkWinddownTime",
                                                                                                    atkWinddownTime);
}

void EarthMinion::Awake() {
    BasicMinion::Awake();
    rockSprite = Find<SpriteRenderer>("AllySprite/RockSprite");
    // From here on the base's renderer is the rock, so the spawn, forming and rubble effects
    // appear at the rock and not at the feet.
    if (rockSprite) spriteRenderer = rockSprite;
    // The attack state relies on this component being on the minion's own object.
    thrownItem = Get<ThrownItem>();
    if (const Ref<Attack> own = GetInChildren<Attack>(Inactive::Include)) attackCollider = own->collider;
}

void EarthMinion::Start() {
    BasicMinion::Start();
    // Replaces the bound value too, so an enemy recovers at 1.3 and ends its attack at 2.
    if (isEnemy) atkWinddownTime = 2;
}

void EarthMinion::InitFSM() {
    BasicMinion::InitFSM();
    // The base must have built its machine first, as this swaps out the state it holds under that
    // name.
    fsm->ReplaceState<EarthMinionAttackState>("Attack", this);
}

void EarthMinion::SetSortingLayer(std::string_view layer) {
    for (const Ref<SpriteRenderer>& sprite : GetAllInChildren<SpriteRenderer>(Inactive::Include)) {
        // Shadows keep their own layer, so they stay on the ground while the body changes layer
        // for the leap.
        if (sprite->SortingLayer() != "Shadow") sprite->SetSortingLayer(layer);
    }
}

void EarthMinion::PlaySpawnEffect(Vec2 position) {
    Sounds::PlayAudioWithDistance("BoulderShield", position);
    const Vec2 rock = spriteRenderer ? spriteRenderer->Position() : position;
    EmitEffect("RockFormEffect", {10, rock, RockFormEffect::MedSettings});
}

void EarthMinion::DestroyMinion() {
    const Vec2 rock = spriteRenderer ? spriteRenderer->Position() : Position();
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
        rubble->EmitSingle({5, rock, RockDebrisEmitter::SmallCircleFastExplosionOverride});
    // Last, so the rubble is placed from the rock's position before the base takes the minion
    // down.
    BasicMinion::DestroyMinion();
}

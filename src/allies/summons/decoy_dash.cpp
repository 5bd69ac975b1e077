/*
 * Sends a decoy out on one dash, then holds it in place until its time is up. Awake builds the
 * state machine but enters no state; Start joins the lists, starts the timers and only then enters
 * Dash, which leads to Idle and from there to Dead. One stopwatch is shared by the bar, the
 * dimming light and the end of Idle, while a second, twice as long, is watched outside the states.
 * Both ways out go through DestroyDecoy.
 */
#include "allies/summons/decoy_dash.h"

#include "core/animation/animation_tools.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "ui/hud/world_bars.h"

const ::Template* DecoyDash::Template() { return ::Template::Find("PlayerSkills/DecoyDash"); }

REGISTER_COMPONENT(DecoyDash);

// Stands where its dash ended, its light dimming toward 1 as its time runs out.
class DecoyDash::IdleState : public State<DecoyDash> {
public:
    using State::State;

    void OnEnter() override {
        PlayDirectional(parent->anim.Get(), "Idle", parent->facingDirection);
        if (parent->rigidbody2D) parent->rigidbody2D->SetVelocity(Vec2::Zero);
        // Only the part of the intensity above 1 fades. A light of 3 gives a base of 2, so with
        // 1.5 of 3 seconds left it shines at 2 * 0.5 + 1 = 2, and at the end it rests at 1.
        baseLightIntensity = parent->light ? parent->light->intensity - 1 : 0;
        baseSummonDuration = parent->summonDuration;
    }

    void Update() override {
        // The test on the duration keeps a summon with no time from dividing by zero. The
        // stopwatch has been running since Start, so the time spent dashing is already gone when
        // the fading begins.
        if (parent->light && baseSummonDuration > 0) {
            const float left = TimerService::GetRemainingTime(parent->durationStopwatchID);
            parent->light->intensity = baseLightIntensity * (left / baseSummonDuration) + 1;
        }
        if (TimerService::Check(parent->durationStopwatchID)) fsm->ChangeState("Dead");
    }

    float baseLightIntensity = 0, baseSummonDuration = 0;
};

// One dash along its caster's aim.
class DecoyDash::DashState : public State<DecoyDash> {
public:
    using State::State;

    void OnEnter() override {
        parent->FaceTarget(parent->Position() + parent->dashVector);
        if (parent->movement) {
            parent->movement->dashVector = parent->dashVector;
            // Cleared so that DashToTarget sets up a new dash with the vector just given instead
            // of carrying on an earlier one.
            parent->movement->dashInitiated = false;
        }
        PlayDirectional(parent->anim.Get(), "Dash", parent->facingDirection);
        Sounds::PlayAudioWithDistance("StandardDash", parent->Position());
    }

    void FixedUpdate() override {
        // Once the dash has reported its end it is not driven again. A decoy without a movement
        // component counts as finished on the first fixed step and goes straight on to Idle.
        if (!run->dashFinished) run->dashFinished = !parent->movement || parent->movement->DashToTarget();
    }

    void Update() override {
        if (run->dashFinished) fsm->ChangeState("Idle");
    }

    // What each run of it begins without.
    struct Run {
        bool dashFinished = false;
    };
    Fresh<Run> run{*this};
};

// Its time is up, or it was struck down.
class DecoyDash::DeadState : public State<DecoyDash> {
public:
    using State::State;

    void OnEnter() override { parent->DestroyDecoy(); }
};

void DecoyDash::Bind(Fields& f) {
    Entity::Bind(f);
    f("summonDuration", summonDuration);
}

void DecoyDash::Awake() {
    Entity::Awake();
    light = GetInChildren<Light>();
    if (const Ref<SceneObject> child = Find("Sprite")) sprite = child->Get<SpriteRenderer>();
    // Falls back on the renderer Entity holds when there is no Sprite child or that child has no
    // renderer.
    if (!sprite) sprite = spriteRenderer;
    InitFSM();
}

void DecoyDash::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<IdleState>("Idle", this);
    fsm->AddState<DashState>("Dash", this);
    fsm->AddState<DeadState>("Dead", this);
}

void DecoyDash::Start() {
    Entity::Start();
    AddUnique(Roster::allies, &Object());
    if (parentPlayer) AddUnique(parentPlayer->playerSummonsList, &Object());
    // The palette is applied here rather than in Awake because the creator sets paletteIndex after
    // instantiating the decoy.
    if (sprite) sprite->GetMaterial().paletteIndex = paletteIndex;
    // The bar hangs beside the decoy under the same parent, not beneath it, and follows it through
    // parentTrans. That is why DestroyDecoy has to remove it separately.
    durationBar = Instantiate<CastBar>(CastBar::Template(), {.position = Position(), .parent = Object().Parent()});
    if (durationBar) {
        durationBar->parentTrans = Object();
        durationBar->SetBarDimensions(0.44f, 0.56f, 0.45f, 0.46f);
    }
    durationStopwatchID = TimerService::Begin(summonDuration);
    if (durationBar) durationBar->StartCast(durationStopwatchID, false);
    // Only IdleState looks at the first stopwatch, so a dash that did not end would outlast it.
    // This one ends the decoy from any state: after 6 seconds for a duration of 3.
    lifeStopwatchID = TimerService::Begin(2 * summonDuration);
    TogglePreventFallCollider(false);
    fsm->ChangeState("Dash");
}

void DecoyDash::Update() {
    Entity::Update();
    if (TimerService::Check(lifeStopwatchID)) DestroyDecoy();
}

void DecoyDash::FixedUpdate() {
    Entity::FixedUpdate();
    // DashState moves the decoy only in its fixed step, so without this call the dash would
    // neither advance nor finish.
    if (fsm) fsm->FixedUpdate();
}

void DecoyDash::DestroyDecoy() {
    // The decoy leaves both lists before its object is destroyed, so that neither goes on offering
    // it as a target or a summon.
    RemoveFirst(Roster::allies, &Object());
    if (parentPlayer) RemoveFirst(parentPlayer->playerSummonsList, &Object());
    if (durationBar) durationBar->DestroyObject();
    DestroyObject();
}

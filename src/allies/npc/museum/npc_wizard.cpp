/*
 * Moves and animates a caster through a state machine whose input comes from coroutines. A routine
 * writes inputVector, targetVector or the movement's dashVector, asks for a state by name, then
 * waits on a delay, on movingToPosition or on the name of the current state. The dash, slide and
 * run-to-target states move in FixedUpdate and record there that they are done; their Update then
 * picks the next state. State names are thus shared between the states and the routines.
 */
#include "allies/npc/museum/npc_wizard.h"

#include "attacks/projectiles/fire/fire_arc.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/fire_effects.h"
#include "fx/sprites/animated_effects.h"
#include "game/sound/sounds.h"

class Template;

REGISTER_COMPONENT(NpcWizard);

namespace {

constexpr float audibleTo = 24;

// Uses the facingDirection the wizard has now, so a state that turns must update that field before
// it calls this.
void PlayFacing(NpcWizard& wizard, std::string_view clip) {
    PlayDirectional(wizard.anim, clip, wizard.facingDirection);
}

}  // namespace

class NpcWizard::IdleState : public State<NpcWizard> {
public:
    using State::State;

    void OnEnter() override {
        // Up and Down count as facing right too; only Left clears the flag.
        parent->isFacingRight = parent->facingDirection != FacingDirection::Left;
        PlayFacing(*parent, "Idle");
    }
    void Update() override {
        if (Geometry::GetPrimaryDirection(parent->inputVector) != FacingDirection::Neutral) fsm->ChangeState("Run");
    }
};

// Follows inputVector for as long as it has a primary direction. Clearing the vector is what sends
// the wizard back to Idle.
class NpcWizard::RunState : public State<NpcWizard> {
public:
    using State::State;

    void OnEnter() override {
        parent->FaceTarget(parent->Position() + parent->inputVector, 4);
        PlayFacing(*parent, "Run");
        parent->movement->moveVector = parent->inputVector;
    }
    void Update() override {
        inputDir = Geometry::GetPrimaryDirection(parent->inputVector);
        if (inputDir == FacingDirection::Neutral) return fsm->ChangeState(fsm->defaultStateName);
        // The clip is chosen again only when the heading changes, not on every frame of the run.
        if (inputDir != parent->facingDirection) {
            parent->facingDirection = inputDir;
            PlayFacing(*parent, "Run");
        }
        parent->movement->moveVector = parent->inputVector;
        parent->movement->MoveToMoveVector();
    }
    void OnExit() override { parent->movement->moveVector = Vec2::Zero; }

    FacingDirection inputDir = FacingDirection::Neutral;
};

// Walks to targetVector. The fixed step latches moveComplete, and the next Update leaves the
// state, which is how MoveToPosition learns of the arrival.
class NpcWizard::RunToTargetState : public State<NpcWizard> {
public:
    using State::State;

    void OnEnter() override {
        facingDir = parent->FaceTarget(parent->targetVector, 4);
        PlayFacing(*parent, "Run");
    }
    void FixedUpdate() override {
        if (!run->moveComplete) run->moveComplete = parent->movement->MoveToTarget(parent->targetVector, 0.25f);
    }
    void Update() override {
        if (run->moveComplete) return fsm->ChangeState(fsm->defaultStateName);
        const FacingDirection heading = Geometry::GetPrimaryDirection(parent->movement->moveVector);
        // A neutral heading, such as that of a zero move vector, keeps the last facing and clip.
        if (heading != FacingDirection::Neutral && heading != parent->facingDirection) {
            parent->facingDirection = heading;
            PlayFacing(*parent, "Run");
        }
    }
    void OnExit() override {
        parent->movement->moveVector = Vec2::Zero;
        // The target lasts for one walk; MoveToPosition sets it again before it asks for this
        // state.
        parent->targetVector = Vec2::Zero;
    }

    FacingDirection facingDir = FacingDirection::Down;
    // What each run of it begins without.
    struct Run {
        bool moveComplete = false;
    };
    Fresh<Run> run{*this};
};

// Dashes along dashVector, which the caller must set first, and hands over to Slide when
// DashToTarget reports the end.
class NpcWizard::NpcDashState : public State<NpcWizard> {
public:
    using State::State;

    void OnEnter() override {
        // The override gets its value before it is applied, and it stays on the stat only while
        // this state is active.
        dashDurationMod->modValue = dashDuration;
        parent->movement->dashDurationStat.Modify(dashDurationMod, true);
        parent->movement->dashTimer = dashDuration;
        PlayFacing(*parent, "Dash");
        DashAirBurst::Spawn(parent->attackOriginTrans->Position(), parent->movement->dashVector);
        Sounds::PlayAudioWithDistance("StandardDash", parent->Position(), nullptr, audibleTo, -1,
                                      Sounds::StandardPitchRange());
    }
    void FixedUpdate() override {
        if (run->finishedDashing) return;
        if (parent->movement->DashToTarget()) {
            run->finishedDashing = true;
            parent->movement->EndMovement();
        }
    }
    void Update() override {
        if (run->finishedDashing) fsm->ChangeState("Slide");
    }
    void OnExit() override {
        // Taken off on each exit, early or not, so that the wizard's other movement does not keep
        // the shortened dash.
        parent->movement->dashDurationStat.RemoveMod(dashDurationMod->ID);
        // FixedUpdate has already ended the movement after a full dash, so this covers only a dash
        // that is cut short.
        if (!run->finishedDashing) parent->movement->EndMovement();
    }

    // What each run of it begins without.
    struct Run {
        bool finishedDashing = false;
    };
    Fresh<Run> run{*this};
    float dashDuration = 0.125f;
    NumVarStatMod dashDurationMod{"dashOverride", 0.125f, 10, VarStatModType::OverrideWithMods};
};

class NpcWizard::NpcSlideState : public State<NpcWizard> {
public:
    using State::State;

    void OnEnter() override {
        PlayFacing(*parent, "Slide");
        // Carries the slide on in the direction of the dash, since MoveToMoveVector goes by
        // moveVector.
        parent->movement->moveVector = parent->movement->dashVector;
        slideTimer.Begin(slideTime);
    }
    void FixedUpdate() override {
        if (run->finishedSliding) return;
        // The timer is read before the move, so the step in which it runs out still moves the
        // wizard once more.
        run->finishedSliding = slideTimer.Done();
        const float half = slideSpeed * 0.5f;
        // The speed stays between half of slideSpeed and all of it. With 5, a share of 0 gives
        // 2.5, a share of 0.5 gives 3.75 and a share of 1 gives 5.
        slideMoveSpeedMod->modValue = half + (slideSpeed - half) * Math::Clamp01(slideTimer.Share());
        parent->movement->moveSpeedStat.Modify(slideMoveSpeedMod, true);
        parent->movement->MoveToMoveVector();
    }
    void Update() override {
        if (run->finishedSliding) fsm->ChangeState(fsm->defaultStateName);
    }
    void OnExit() override {
        parent->movement->moveSpeedStat.RemoveMod(slideMoveSpeedMod->ID);
        parent->movement->EndMovement();
    }

    static constexpr float slideTime = 0.25f;

    float slideSpeed = 5;
    NumVarStatMod slideMoveSpeedMod{"Slide", 0, 10, VarStatModType::OverrideWithMods};
    StateTimer slideTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool finishedSliding = false;
    };
    Fresh<Run> run{*this};
};

// The common part of a cast. A derived state fills in skillID and projTemplate in its constructor;
// InitFSM adds only the fire arc version to the machine.
class NpcWizard::ShootProjectileState : public State<NpcWizard> {
public:
    using State::State;

    void OnEnter() override {
        parent->FaceTarget(parent->Position() + parent->inputVector, 4);
        PlayDirectional(parent->anim, parent->forehandAnim ? "Forehand" : "Backhand", parent->facingDirection,
                        animStartTime);
        // Kept on the wizard, so forehand and backhand alternate from cast to cast.
        parent->forehandAnim = !parent->forehandAnim;
        const Vec2 origin = parent->attackOriginTrans->Position();
        // Spawns one inputVector away from the attack origin. With shootVector (1, 0) that is one
        // unit to its right. The vector must not be zero here, as it also gives the rotation.
        curProj = Projectile::CreateProjectile(parent, projTemplate, origin + parent->inputVector,
                                               Geometry::GetRotationQuaternion(parent->inputVector));
        // Without a projectile the cast still plays its clip and ends in Update as usual.
        if (!curProj) return;
        curProj->parentObject = &parent->Object();
        curProj->parentEntity = parent;
        if (const Shared<AttackInfo> info = curProj->attackBox->SetAttackInfo(parent->skillCategory, skillID, 1, false))
            info->shakeCamera = false;
        // Comes after the owner and the attack info are set on the projectile.
        curProj->UpdateCalculatedDamage(true);
    }
    void Update() override {
        if (AnimPlayed(parent->anim, animExitThreshold)) fsm->ChangeState(fsm->defaultStateName);
    }

    float animStartTime = 0, animExitThreshold = 1;
    std::string skillID;
    const Template* projTemplate = nullptr;
    Ref<Projectile> curProj;
};

class NpcWizard::ShootFireArcState : public State<NpcWizard, NpcWizard::ShootProjectileState> {
public:
    ShootFireArcState(std::string name, FSM* machine, NpcWizard* owner) : State(std::move(name), machine, owner) {
        skillID = "ShootFireArc";
        projTemplate = FireArc::Template();
    }

    void OnEnter() override {
        ShootProjectileState::OnEnter();
        // The base state may have created nothing, so the arc is checked before its flight is set
        // up.
        const Ref<FireArc> arc = curProj ? curProj.As<FireArc>() : nullptr;
        if (!arc) return;
        arc->targetVector = parent->inputVector;
        // Takes the present side and flips it for the next shot: true, false, true and so on. The
        // state object outlives a single cast, so the alternation carries over.
        arc->positiveApproach = std::exchange(positiveArc, !positiveArc);
        arc->arcRange = Random::Of(Purpose::Services).Range(3.0f, 8.0f);
        arc->flyTime = 0.75f;
        arc->attackBox->knockbackOverwriteVector = parent->inputVector;
        if (const Ref<FireBurst> burst = PoolManager::GetPoolItem<FireBurst>("FireBurst")) {
            const Vec2 origin = parent->attackOriginTrans->Position();
            burst->EmitSingle({.particleCount = 3,
                               .position = origin,
                               .localEulerAngles = Geometry::GetRotationVector(parent->inputVector)});
        }
    }

    bool positiveArc = true;
};

void NpcWizard::Start() {
    Entity::Start();
    attackOriginTrans = Find("PlayerAttackOrigin");
    // Falls back to the wizard's own object, because the dash and shoot states use the origin
    // without a null check.
    if (!attackOriginTrans) attackOriginTrans = &Object();
    InitFSM();
    skillCategory = "Player";
}

// MoveToPosition waits while the state name contains "Run", and the arcana loop while it contains
// "Shoot". Renaming a state, or adding one whose name contains either word, changes those waits.
void NpcWizard::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<IdleState>("Idle", this);
    fsm->AddState<RunState>("Run", this);
    fsm->AddState<RunToTargetState>("RunToTarget", this);
    fsm->AddState<NpcDashState>("Dash", this);
    fsm->AddState<NpcSlideState>("Slide", this);
    fsm->AddState<ShootFireArcState>("ShootFireArcState", this);
    fsm->ChangeState(fsm->defaultStateName);
}

void NpcWizard::FixedUpdate() {
    if (fsm) fsm->FixedUpdate();
}

// A call made while another walk is under way returns at once and its target is dropped.
Routine NpcWizard::MoveToPosition(Vec2 targetVec) {
    if (movingToPosition) co_return;
    movingToPosition = true;
    targetVector = targetVec;
    fsm->ChangeState("RunToTarget");
    co_await NextFrame();
    while (Contains(fsm->CurrentStateName(), "Run")) co_await NextFrame();
    movingToPosition = false;
}

// Waits on the flag rather than on its own walk. If another walk was already under way, this
// returns when that one ends, without visiting the given target.
Routine NpcWizard::WalkTo(Vec2 target) {
    StartRoutine(MoveToPosition(target));
    while (movingToPosition) co_await NextFrame();
}

// Runs without end: walk to the mark, throw six arcs, walk back, rest. The six shots take about
// 0.9 seconds at 0.15 each.
Routine NpcWizard::ArcanaPracticeLoop() {
    for (;;) {
        co_await StartRoutine(WalkTo(shootPosition));
        // Set only after the walk, because Idle goes to Run as soon as this vector has a
        // direction.
        inputVector = shootVector;
        for (int shot = 0; shot < 6; ++shot) {
            // Asks for the state again even though the previous cast may still be playing, so each
            // shot starts a new cast.
            fsm->ChangeState("ShootFireArcState", true);
            co_await Seconds(waitForShotDelay);
        }
        while (Contains(fsm->CurrentStateName(), "Shoot")) co_await NextFrame();
        // Left at (1, 0), the vector would keep taking Idle into Run and carry the wizard off to
        // the right.
        inputVector = Vec2::Zero;
        co_await Seconds(1);
        co_await StartRoutine(WalkTo(startPosition));
        // The way back leads left to x 48; this last step to x 49 turns the wizard to the right
        // again before the pause.
        co_await StartRoutine(WalkTo(startPositionOffset));
        co_await Seconds(1);
    }
}

Routine NpcWizard::Dash(Vec2 direction, float delay) {
    // The dash state does not turn the wizard, so a short walk of half a unit the same way sets
    // the facing first.
    co_await StartRoutine(WalkTo(Position() + direction * 0.5f));
    // Must follow the walk, since leaving RunToTarget clears moveVector.
    movement->moveVector = movement->dashVector = direction;
    fsm->ChangeState("Dash", true);
    co_await Seconds(delay);
}

Routine NpcWizard::DashPracticeLoop() {
    // dashDelay matches one whole dash: 0.125 seconds of dashing plus 0.25 of sliding.
    constexpr float dashDelay = 0.375f, cycleDelay = 1.25f;
    bool toLeft = false;
    for (;;) {
        for (int dashes = 4; dashes > 0; --dashes) {
            // Goes right, left, right, left. Four flips bring toLeft back to false, so each cycle
            // starts to the right.
            const Vec2 side = std::exchange(toLeft, !toLeft) ? Vec2{-1, 0} : Vec2{1, 0};
            // The side (1, 0.25) becomes about (0.97, 0.24), so the wizard climbs a little with
            // each dash.
            co_await StartRoutine(Dash((side + Vec2{0, 0.25f}).Normalized(), dashDelay));
            co_await NextFrame();
        }
        // The dash down makes up for some of that climb, and the walk to myOrigin below removes
        // what is left, so cycles do not drift.
        co_await StartRoutine(Dash(Vec2::Down, dashDelay));
        co_await Seconds(cycleDelay);
        co_await StartRoutine(WalkTo(myOrigin));
        co_await NextFrame();
    }
}

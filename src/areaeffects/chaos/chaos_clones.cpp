/*
 * Runs the chaos doubles, each through a state machine that Start builds and at once puts into its
 * first state, so what a creator sets has to be in place by then. Update and FixedUpdate merely
 * hand the frame to the current state, which acts on the double through parent and moves on by
 * state name. What must outlast a change of state sits in the double, like the dash count, or in a
 * state object that is entered again, like the lunge count. The drop and lunge doubles build their
 * own machines but share the base setup and the "Dead" state. The attacks they spawn carry the
 * double's skill category and id.
 */
#include "areaeffects/chaos/chaos_clones.h"

#include "areaeffects/chaos/chaos_storms.h"
#include "attacks/made_draws.h"
#include "attacks/projectiles/chaos/chaos_lunge.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/directions.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// Inside these classes the bare name Template means the static function, so the leading :: is
// needed to reach the global class.
const ::Template* ChaosClone::Template() { return ::Template::Find("AreaEffects/ChaosClone"); }
const ::Template* ChaosDashAttack::Template() { return ::Template::Find("AreaEffects/ChaosDashAttack"); }
const ::Template* ChaosDropClone::Template() { return ::Template::Find("AreaEffects/ChaosDropClone"); }
const ::Template* ChaosLungeClone::Template() { return ::Template::Find("AreaEffects/ChaosLungeClone"); }

REGISTER_COMPONENT(ChaosClone);
REGISTER_COMPONENT(ChaosDashAttack);
REGISTER_COMPONENT(ChaosDropClone);
REGISTER_COMPONENT(ChaosLungeClone);

namespace {

// A normalizedTime above 0 starts the clip part-way: 0.3 skips its first three tenths. Without
// angles the effect is given no rotation of its own.
void PlayPortal(Vec2 position, std::string_view clip, float normalizedTime, std::optional<Vec3> angles = {}) {
    PlayAnimEffect("ChaosPortal", position,
                   {.animName = std::string(clip), .normalizedTime = normalizedTime, .localEulerAngles = angles});
}

// Switches the renderer's whole object, so whatever else sits on that object goes with it. An
// empty reference is skipped.
void SetSpriteActive(const Ref<SpriteRenderer>& renderer, bool status) {
    if (renderer) renderer->Object().SetActive(status);
}

}  // namespace

// -- States of the dash double

// Stands a moment, then dashes back to its caster; after its last dash, or without a caster, it vanishes.
class ChaosClone::CloneIdleState : public State<ChaosClone> {
public:
    using State::State;

    void OnEnter() override {
        parent->PlayAnim("Idle", true, 0);
        if (parent->movement) parent->movement->EndMovement();
        // Decided once on entry. After the third dash this is false, no timer is begun, and the
        // first Update goes straight to "Dead".
        queueDash = parent->DashAvailable();
        // The random part makes the wait 0.875 to 1.25 seconds, so doubles do not all return in
        // step.
        delayStopwatchID = queueDash ? TimerService::Begin(1 + parent->Draws().Range(-0.125f, 0.25f)) : noTimer;
    }

    void Update() override {
        if (delayStopwatchID != noTimer && !TimerService::Check(delayStopwatchID)) return;
        // The caster is looked at only after the wait, so a double without one still stands out
        // its delay before it vanishes.
        if (parent->parentPlayer && queueDash) {
            // Makes CalculateMoveVector aim at the caster itself; it has to be set before the
            // change, because the dash state aims as it is entered.
            parent->dashToParent = true;
            fsm->ChangeState("Dash");
        } else {
            fsm->ChangeState("Dead");
        }
    }

    int delayStopwatchID = noTimer;
    bool queueDash = false;
};

// Moves along the movement's vector at an overridden speed for a set time.
class ChaosClone::CloneMoveState : public State<ChaosClone> {
public:
    CloneMoveState(std::string name, FSM* machine, ChaosClone* clone, std::string enterAnim, std::string exitState,
                   float time, float speed)
        : State(std::move(name), machine, clone),
          enterAnimStr(std::move(enterAnim)),
          exitStateName(std::move(exitState)),
          moveStopwatch(time),
          speedMod("ChaosClone", speed, 10, VarStatModType::Override) {}

    // Facing comes from moveVector, so a derived state that picks a new direction must do so
    // before it calls this.
    void OnEnter() override {
        parent->PlayAnim(enterAnimStr, true, 0);
        if (parent->movement) parent->movement->moveSpeedStat.AddMod(speedMod);
        moveStopwatch.SetIsRunning(true);
    }

    // The movement is driven again in each fixed step while the stopwatch runs; the first step
    // after it has run out changes state instead.
    void FixedUpdate() override {
        if (moveStopwatch.IsRunning()) {
            if (parent->movement) parent->movement->MoveToMoveVector(0);
            return;
        }
        ExitTransition();
    }

    // Runs however the state ends, also when a dash of the caster cuts a slide short. Without it
    // the overridden speed would stay on the movement.
    void OnExit() override {
        if (!parent->movement) return;
        parent->movement->moveSpeedStat.RemoveMod(speedMod);
        parent->movement->EndMovement();
    }

    // Virtual so that the slide can choose between two successors.
    virtual void ExitTransition() { fsm->ChangeState(exitStateName); }

    std::string enterAnimStr, exitStateName;
    Stopwatch moveStopwatch;
    NumVarStatMod speedMod;
};

// A quick dash with the chaos slash at its front.
class ChaosClone::CloneDashState : public State<ChaosClone, CloneMoveState> {
public:
    CloneDashState(std::string name, FSM* machine, ChaosClone* clone)
        : State(std::move(name), machine, clone, "Dash", "Slide", 0.15f, 50) {}

    // The order matters: the direction is worked out first, since the slash is turned by it and
    // the base entry takes the facing from it.
    void OnEnter() override {
        parent->CalculateMoveVector();
        // Dashes that copy the caster and dashes back to it share this one count, so two copied
        // dashes leave one return.
        parent->dashCounter++;
        parent->SetDashAttackStatus(true);
        parent->SetFloorContact(true);
        CloneMoveState::OnEnter();
    }

    // Undoes both switches made on entry: the slash is hidden, not destroyed, and waits for the
    // next dash.
    void OnExit() override {
        CloneMoveState::OnExit();
        parent->SetDashAttackStatus(false);
        parent->SetFloorContact(false);
    }
};

// A slower glide: out from the caster at first, and to a halt after each dash.
class ChaosClone::CloneSlideState : public State<ChaosClone, CloneMoveState> {
public:
    CloneSlideState(std::string name, FSM* machine, ChaosClone* clone)
        : State(std::move(name), machine, clone, "Slide", "Idle", 0.3f, 10) {}

    void OnEnter() override {
        CloneMoveState::OnEnter();
        // The base entry has just faced the double along moveVector. On the first slide the given
        // facing wins, so the clip is played again with setFacing off to keep it.
        if (firstSlide) {
            parent->facingDir = parent->initialFacingDir;
            parent->PlayAnim("Slide", false, 0);
        }
        Sounds::PlayAt("ChaosFade", parent->Position());
    }

    // The first slide leads to "Dash", later ones to "Idle". A full run is Slide, Dash, Slide,
    // Idle, then Dash, Slide, Idle twice more, and "Dead".
    void ExitTransition() override {
        if (firstSlide) {
            firstSlide = false;
            fsm->ChangeState(exitStateName);
        } else {
            // The qualified name is needed because this class has its own exitStateName, "Dash",
            // which hides the base's "Idle".
            fsm->ChangeState(CloneMoveState::exitStateName);
        }
    }

    // Hides the base member of the same name; the base keeps "Idle" for the later slides.
    std::string exitStateName = "Dash";
    bool firstSlide = true;
};

// Bursts into chaos and is gone.
class ChaosClone::CloneDeadState : public State<ChaosClone> {
public:
    using State::State;

    // Serves the drop and lunge doubles too; for them SetEventHandlers is an empty override, and
    // they have no slash unless something has set dashAttack.
    void OnEnter() override {
        const Vec2 spot = parent->Position() + Vec2(0, 1);
        ChaosBurst::Spawn(spot, 3);
        PlayPortal(spot, "Depart", 0.3f);
        EmitEffect("ChaosLightningBurst", {1, spot});
        Sounds::PlayAt("ChaosLightningCrackle", spot);
        // The slash is an object of its own that merely follows the double, so it has to be ended
        // here as well.
        if (parent->dashAttack) parent->dashAttack->Destroy();
        parent->SetEventHandlers(false);
        parent->DestroyObject();
    }
};

// -- ChaosClone

void ChaosClone::Bind(Fields& f) {
    f("anim", anim);
    f("sprite", sprite);
    f("floorContact", floorContact);
    f("atkTrans", atkTrans);
}

// Values bound from the template win; the lookups fill in what is unset. atkTrans falls back to
// the double's own object before the early return, because later code uses it unchecked even when
// there is no sprite.
void ChaosClone::Awake() {
    if (!anim) anim = Get<Animator>();
    movement = Get<Movement>();
    if (!sprite) sprite = GetInChildren<SpriteRenderer>();
    if (!atkTrans) atkTrans = &Object();
    if (!sprite) return;
    Material& material = sprite->GetMaterial();
    material.SetFloat("_PaletteIndex", clonePalette);
    material.SetColor("_OutlineColor", outlineColor);
    material.SetColor("_FlashColor", flashColor);
    material.SetFloat("_FlashAmount", 0.65f);
}

// The first state is entered inside InitFSM, so its entry code runs before the portal is played.
void ChaosClone::Start() {
    InitFSM();
    PlayArrival();
}

void ChaosClone::PlayArrival() const { PlayPortal(atkTrans->Position(), "Depart", 0); }

void ChaosClone::Update() {
    if (fsm) fsm->Update();
}

void ChaosClone::FixedUpdate() {
    if (fsm) fsm->FixedUpdate();
}

// Covers a double that is destroyed without passing through "Dead"; otherwise the caster would
// keep a handler to it.
void ChaosClone::OnDestroy() { SetEventHandlers(false); }

void ChaosClone::InitFSM() {
    fsm = Shared<FSM>::Make("Slide");
    fsm->AddState<CloneIdleState>("Idle", this);
    fsm->AddState<CloneDashState>("Dash", this);
    fsm->AddState<CloneSlideState>("Slide", this);
    fsm->AddState<CloneDeadState>("Dead", this);
    fsm->ChangeState(fsm->defaultStateName);
}

// Subscribes to the caster at once, which may be before Start has built the machine; DashAvailable
// returns false until then. Without a caster skillCat keeps its old value and no handler is added.
void ChaosClone::Initialize(Player* player, std::string_view givenSkillID, Vec2 vector, FacingDirection initialFacing) {
    parentPlayer = player;
    if (player) skillCat = player->skillCategory;
    skillID = givenSkillID;
    draws.Forget();
    moveVector = vector;
    if (movement) movement->moveVector = vector;
    initialFacingDir = facingDir = initialFacing;
    SetEventHandlers(true);
}

void ChaosClone::SetEventHandlers(bool status) {
    if (!parentPlayer) return;
    // Removing first keeps it to one subscription, so a second call with true does not make the
    // double answer a dash twice.
    parentPlayer->skillExecEventHandlers.Remove(this, &ChaosClone::OnParentDash);
    if (status) parentPlayer->skillExecEventHandlers.Add(this, &ChaosClone::OnParentDash);
}

// A dash of the caster that comes while the double is dashing is dropped, not queued. In "Slide"
// or "Idle" it cuts the state short.
void ChaosClone::OnParentDash(Player::SkillState* skill) {
    if (!skill || !skill->isDash || !DashAvailable()) return;
    dashToParent = false;
    fsm->ChangeState("Dash");
}

bool ChaosClone::DashAvailable() const {
    return fsm && fsm->CurrentStateName() != "Dash" && dashCounter < maxDashCount;
}

// With setFacing off the last facing is kept. Left is shown by mirroring the whole object on x, so
// its children are mirrored too.
void ChaosClone::PlayAnim(std::string_view name, bool setFacing, float normalizedTime) {
    if (setFacing) facingDir = Geometry::GetPrimaryDirection(moveVector);
    PlayDirectional(anim.Get(), name, facingDir, normalizedTime);
    Object().SetLocalScale(facingDir == FacingDirection::Left ? Vec3(-1, 1, 1) : Vec3(1, 1, 1));
}

// Without a caster the old direction stands. For a caster at (0, 0) dashing along (1, 0) and a
// double at (0, -2), the target is (2.5, 0), the difference (2.5, 2), and the result about (0.78,
// 0.62). With dashToParent set the target is (0, 0) and the result (0, 1).
void ChaosClone::CalculateMoveVector() {
    if (!parentPlayer) return;
    Vec2 target = parentPlayer->Position();
    if (!dashToParent && parentPlayer->movement) target += parentPlayer->movement->dashVector * 2.5f;
    const Vec2 toTarget = target - Position();
    // A double already on its target gets a zero direction, which avoids dividing by a length of
    // zero.
    moveVector = toTarget.Length() <= 1e-5f ? Vec2() : toTarget.Normalized();
    if (movement) movement->moveVector = moveVector;
}

void ChaosClone::SetDashAttackStatus(bool status) {
    if (status) {
        // The slash is made on the first dash and reused afterwards, so its skill is set once,
        // while knockback and angle are renewed below for each dash.
        if (!dashAttack) {
            dashAttack = Spawning::MakeCopy<ChaosDashAttack>(ChaosDashAttack::Template(), nullptr, atkTrans->Position(),
                                                             Geometry::GetRotationQuaternion(moveVector));
            if (dashAttack) {
                dashAttack->followTrans = atkTrans;
                if (dashAttack->attack) dashAttack->attack->SetAttackInfo(skillCat, skillID, 2, false);
            }
        }
        if (dashAttack) {
            if (dashAttack->attack) dashAttack->attack->knockbackOverwriteVector = moveVector;
            dashAttack->Object().SetLocalAngle(Geometry::GetRotationVector(moveVector).z);
        }
        Sounds::PlayAt("ChaosDash", atkTrans->Position());
    }
    if (dashAttack) dashAttack->Object().SetActive(status);
}

void ChaosClone::SetFloorContact(bool ignoreFoes) const {
    if (floorContact) floorContact->SetLayer(ignoreFoes ? "IgnoreEnemyAllyFloorContact" : "AllyFloorContact");
}

// -- ChaosDashAttack

void ChaosDashAttack::Bind(Fields& f) {
    f("attack", attack);
    f.Method("Destroy", this, &ChaosDashAttack::Destroy);
}

void ChaosDashAttack::Awake() {
    anim = Get<Animator>();
    if (!attack) attack = GetInChildren<Attack>();
}

// Takes its place from followTrans after the frame's updates; once that is empty the slash stays
// where it is.
void ChaosDashAttack::LateUpdate() {
    if (followTrans) SetPosition(followTrans->Position());
}

// The flag makes a repeated call do nothing, so the fade is not restarted. Without an animator
// there is no clip to wait for and it goes at once.
void ChaosDashAttack::Stop() {
    if (std::exchange(destroyQueued, true)) return;
    if (anim) {
        anim->Play("Fade", 0);
    } else {
        Destroy();
    }
}

void ChaosDashAttack::Destroy() {
    followTrans = nullptr;
    DestroyObject();
}

// -- States of the drop's double

// Five chaos waves from where it stands, swung backhand and forehand in turn.
class ChaosDropClone::CloneWaveState : public State<ChaosDropClone> {
public:
    static constexpr std::string_view foreAnimStr = "Forehand", backAnimStr = "Backhand";
    using State::State;

    void OnEnter() override {
        parent->PlayAnim("PBAoE", true, 0.3f);
        atkStopwatchID = TimerService::Begin(0.1f, true, 0.125f, 5);
        exitQueued = atkFlip = false;
    }

    // Once the waves are over only the exit timer is checked. The pause before "Drop" is drawn
    // from 0.1 to 0.25 seconds.
    void FixedUpdate() override {
        if (exitQueued) {
            if (TimerService::Check(exitStopwatchID)) fsm->ChangeState("Drop");
            return;
        }
        const StopwatchState tick = TimerService::CheckInterval(atkStopwatchID, true);
        if (tick == StopwatchState::Ready) {
            // exchange hands back the old value while flipping it, so five ticks play backhand,
            // forehand, backhand, forehand, backhand.
            const bool wasFlipped = std::exchange(atkFlip, !atkFlip);
            parent->PlayAnim(wasFlipped ? foreAnimStr : backAnimStr, false, 0.3f);
            parent->LooseCloneWave();
        } else if (tick == StopwatchState::Done) {
            exitStopwatchID = TimerService::Begin(parent->Draws().Range(0.1f, 0.25f));
            exitQueued = true;
        }
    }

    int atkStopwatchID = noTimer;
    bool atkFlip = false;
    int exitStopwatchID = noTimer;
    bool exitQueued = false;
};

// Vanishes, shows high above its landing point, slams chaos down when it drops at once, and falls into a pillar.
class ChaosDropClone::CloneDropState : public State<ChaosDropClone> {
public:
    using State::State;

    // The caster's own figure waits a fixed 0.125 seconds, a double a random 0.15 to 0.25. Both
    // later phases start out as completed; Arrive opens the one that applies.
    void OnEnter() override {
        delayStopwatchID = TimerService::Begin(parent->isClone ? parent->Draws().Range(0.15f, 0.25f) : 0.125f);
        delayCompleted = false;
        shotCompleted = dropCompleted = true;
        currentPos = parent->atkTrans->Position();
        parent->ToggleVisuals(false);
        if (parent->sprite) parent->sprite->SetSortingLayer("UI");
        PlayPortal(currentPos, "Depart", 0.2f);
        ChaosBurst::Spawn(currentPos, 3);
        Sounds::PlayAt("Teleport", currentPos);
        isFaceRight = parent->Draws().Value() < 0.5f;
    }

    // Goes through hidden delay, slams if any, and fall. Arrive does not return early, so the
    // phase it opens is already checked in the same step.
    void FixedUpdate() override {
        if (!delayCompleted) {
            if (!TimerService::Check(delayStopwatchID)) return;
            Arrive();
        }
        if (!shotCompleted) {
            const StopwatchState tick = TimerService::CheckInterval(shotStopwatchID, true);
            if (tick == StopwatchState::Ready) {
                PlaySlamAnim();
                parent->CreateChaosDrop();
            } else if (tick == StopwatchState::Done) {
                InitCrashDown();
            }
            return;
        }
        if (dropCompleted) return;
        dropLerpValue = TimerService::GetTimePercentage(dropStopwatchID);
        // From 4.5 above the landing point the sprite is 2.25 above it at half time. The clamp
        // keeps a last step that runs past the end from carrying it below the ground.
        PlaceSprite(dropStartPos + (parent->dropPos - dropStartPos) * Math::Clamp01(dropLerpValue));
        if (dropLerpValue < 1) return;
        dropCompleted = true;
        parent->CreateChaosPillar();
        fsm->ChangeState("Dead");
    }

    Vec2 currentPos;
    bool isFaceRight = false;
    int delayStopwatchID = noTimer;
    bool delayCompleted = false;
    int shotStopwatchID = noTimer;
    bool shotCompleted = true;
    int dropStopwatchID = noTimer;
    bool dropCompleted = true;
    float dropLerpValue = 0;
    Vec2 dropStartPos;

private:
    void PlaceSprite(Vec2 position) const {
        if (parent->sprite) parent->sprite->Object().SetPosition(position);
    }

    void Arrive() {
        delayCompleted = true;
        // The object itself moves to the landing point while its sprite is lifted above.
        // CreateChaosDrop works from the object's position, so the slams strike the ground and not
        // the air.
        parent->SetPosition(parent->dropPos);
        PlaceSprite(parent->dropPos + Vec2(0, 4));
        if (parent->forceDrop) {
            parent->ToggleVisuals(true);
            PlaySlamAnim();
            parent->CreateChaosDrop();
            // One slam is made right here and the four ticks add the rest, which gives five.
            shotStopwatchID = TimerService::Begin(0.125f, true, 0.125f, 4);
            shotCompleted = false;
        } else {
            InitCrashDown();
        }
        // Read after the branches because they move the sprite: the portal is 5 above the landing
        // point when slamming (4 + 1), and 5.5 when falling at once (4.5 + 1).
        currentPos = (parent->sprite ? parent->sprite->Object().Position() : parent->dropPos) + Vec2(0, 1);
        PlayPortal(currentPos, "Spawn", 0.3f, Vec3(0, 0, -90));
        ChaosBurst::Spawn(currentPos, 3);
    }

    void PlaySlamAnim() {
        // Flipping before use makes successive slams alternate sides; the random value from
        // OnEnter only settles which side comes first.
        isFaceRight = !isFaceRight;
        if (parent->anim) parent->anim->Play(parent->atkVector.y > 0 ? "GroundSlamUp" : "GroundSlamDown", 0.3f);
        parent->Object().SetLocalScale(isFaceRight ? Vec3(1, 1, 1) : Vec3(-1, 1, 1));
    }

    // Reached from Arrive or after the last slam. The sprite is placed before it is shown, since a
    // double that did not slam is still hidden here.
    void InitCrashDown() {
        shotCompleted = true;
        dropStartPos = parent->dropPos + Vec2(0, 4.5f);
        PlaceSprite(dropStartPos);
        dropStopwatchID = TimerService::Begin(0.18f);
        dropCompleted = false;
        if (parent->anim) parent->anim->Play(parent->atkVector.y > 0 ? "FallUp" : "FallDown", 0);
        parent->ToggleVisuals(true);
    }
};

// -- ChaosDropClone

void ChaosDropClone::Bind(Fields& f) {
    ChaosClone::Bind(f);
    f("shadow", shadow);
}

// An outfit other than the doubles' palette marks the caster's own figure, so the tint from Awake
// is taken off. This must come before InitFSM, because "Drop" reads isClone on entry when the
// figure drops at once.
void ChaosDropClone::Start() {
    if (outfitIndex != clonePalette && sprite) {
        isClone = false;
        Material& material = sprite->GetMaterial();
        material.SetFloat("_PaletteIndex", static_cast<float>(outfitIndex));
        material.SetColor("_OutlineColor", Color{0, 0, 0, 0});
        material.SetColor("_FlashColor", Color{1, 1, 1, 1});
        material.SetFloat("_FlashAmount", 0);
    }
    InitFSM();
    // A figure that drops at once has already played its portal on entering "Drop" and looses no
    // waves, so it needs neither the rotation nor the arrival.
    if (forceDrop) return;
    rotationQuat = Geometry::GetRotationQuaternion(atkVector);
    PlayArrival();
}

// Both paths end alike: "Wave" leads into "Drop", so starting at "Drop" merely skips the waves.
void ChaosDropClone::InitFSM() {
    fsm = Shared<FSM>::Make(forceDrop ? "Drop" : "Wave");
    fsm->AddState<CloneWaveState>("Wave", this);
    fsm->AddState<CloneDropState>("Drop", this);
    fsm->AddState<CloneDeadState>("Dead", this);
    fsm->ChangeState(fsm->defaultStateName);
}

void ChaosDropClone::ToggleVisuals(bool status) const {
    SetSpriteActive(sprite, status);
    SetSpriteActive(shadow, status);
}

// Each drop lands at random within half a unit of the landing point. curDrop holds just the
// latest; earlier drops go on without it.
void ChaosDropClone::CreateChaosDrop() {
    curDrop =
        Spawning::MakeCopy<ChaosDrop>(ChaosDrop::Template(), nullptr, Position() + Draws().InsideUnitCircle() * 0.5f);
    if (!curDrop) return;
    if (curDrop->attack) curDrop->attack->SetAttackInfo(skillCat, skillID, 1, isUltimate);
    curDrop->atkSize = 3.5f;
}

// The wave starts half a unit ahead of atkTrans, and its turn, travel and knockback all follow
// atkVector.
void ChaosDropClone::LooseCloneWave() {
    currentWave = Projectile::CreateProjectile<ChaosCloneWave>(parentPlayer.Get(), ChaosCloneWave::Template(),
                                                               atkTrans->Position() + atkVector * 0.5f, rotationQuat);
    if (!currentWave) return;
    if (const Ref<Attack> box = currentWave->attackBox) {
        // Comes before the target setup, which reads atkInfo and is skipped when there is none.
        box->SetAttackInfo(skillCat, skillID, 2, true);
        if (box->atkInfo) AttackInfo::SetHurtTargets(*box->atkInfo->targetNames);
        box->knockbackOverwriteVector = atkVector;
    }
    currentWave->moveVector = atkVector;
    Sounds::PlayAt("ChaosWarble", Position());
    Sounds::PlayAudioWithDistance("ChaosBall", Position(), nullptr, 24, 0.25f, 1);
}

// Uses dropPos, where the sprite has just landed. The hits are set to level 3 and the final one to
// level 4.
void ChaosDropClone::CreateChaosPillar() {
    curPillar = Spawning::MakeCopy<ChaosPillar>(ChaosPillar::Template(), nullptr, dropPos);
    if (!curPillar) return;
    if (curPillar->attack) curPillar->attack->SetAttackInfo(skillCat, skillID, 3, isUltimate);
    curPillar->useCastCircle = false;
    curPillar->useChargeEffect = false;
    curPillar->finalAttackLevel = 4;
    curPillar->readyTime = 0.03f;
    curPillar->maxHitCount = 6;
    curPillar->hitInterval = 0.125f;
    curPillar->playSFXOnInterval = true;
}

// -- The lunge double

// One lunge along the next of its directions, a short carry-on, and the next; after the last it waits and vanishes.
class ChaosLungeClone::CloneLungeState : public State<ChaosLungeClone> {
public:
    static constexpr std::string_view startAnimStr = "Slide", endAnimStr = "Forehand";
    using State::State;

    void OnEnter() override {
        const auto& vectors = parent->dashVecArray;
        // The counter outlives each entry, so every new entry takes the next direction. An index
        // past the end, as with an empty list, gives a zero vector instead of reading outside the
        // array.
        lungeVec = lungeCounter < static_cast<int>(vectors.size()) ? vectors[lungeCounter] : Vec2();
        // Set before PlayAnim and CreateChaosLunge, which both take their direction from
        // moveVector.
        parent->moveVector = lungeVec;
        if (parent->movement) {
            parent->movement->moveVector = parent->movement->dashVector = lungeVec;
        }
        holdOffset = Vec3(lungeVec * 1.5f, 0);
        parent->PlayAnim(startAnimStr, true, 0.3f);
        currentChaosLunge = parent->CreateChaosLunge();
        dashCompleted = delayCompleted = false;
        parent->SetFloorContact(true);
    }

    void FixedUpdate() override {
        if (dashCompleted || !parent->movement) return;
        const bool over = parent->movement->DashToTarget();
        if (!over) {
            // While the dash lasts the lunge is held 1.5 units ahead of atkTrans along the
            // direction.
            if (currentChaosLunge) currentChaosLunge->SetPosition(parent->atkTrans->Position() + holdOffset.XY());
            return;
        }
        dashCompleted = true;
        parent->movement->EndMovement();
        parent->PlayAnim(endAnimStr, false, 0.3f);
        parent->movement->MoveToMoveVector(8);
        delayStopwatch.SetIsRunning(true);
        // Given the same 8 as the double's carry-on, so the lunge is no longer placed by hand but
        // flies on by itself.
        if (currentChaosLunge && currentChaosLunge->rigidbody2D)
            currentChaosLunge->rigidbody2D->SetVelocity(parent->moveVector * 8);
    }

    // With two directions the first pass counts to 1 and lunges again. The second counts to 2,
    // finds none left and waits 0.25 seconds more; the pass after that goes to "Dead".
    void Update() override {
        if (!dashCompleted || delayStopwatch.IsRunning()) return;
        // The flag goes with changing to the state that is already current.
        if (++lungeCounter < parent->maxLungeCount) return fsm->ChangeState("Lunge", true);
        if (delayCompleted) return fsm->ChangeState("Dead");
        delayCompleted = true;
        delayStopwatch.SetDelay(0.25f, false, true);
    }

    void OnExit() override { parent->SetFloorContact(false); }

    Vec2 lungeVec;
    Vec3 holdOffset;
    Ref<ChaosLunge> currentChaosLunge;
    int lungeCounter = 0;
    bool dashCompleted = false, delayCompleted = false;
    Stopwatch delayStopwatch{0.125f};
};

// -- ChaosLungeClone

void ChaosLungeClone::Start() {
    InitFSM();
    PlayArrival();
    if (!dashVecArray.empty()) maxLungeCount = static_cast<int>(dashVecArray.size());
}

void ChaosLungeClone::InitFSM() {
    // Its first lunge counts against the directions, which the creator has set by now.
    maxLungeCount = static_cast<int>(dashVecArray.size());
    fsm = Shared<FSM>::Make("Lunge");
    fsm->AddState<CloneLungeState>("Lunge", this);
    fsm->AddState<CloneDeadState>("Dead", this);
    fsm->ChangeState(fsm->defaultStateName);
}

// Without a caster the lunge is still made, but with no parent set. A failed copy gives null,
// which the lunge state checks for before each use.
Ref<ChaosLunge> ChaosLungeClone::CreateChaosLunge() {
    const auto lunge = Spawning::MakeCopy<ChaosLunge>(ChaosLunge::Template(), nullptr, atkTrans->Position());
    if (!lunge) return nullptr;
    if (parentPlayer) {
        lunge->parentObject = &parentPlayer->Object();
        lunge->parentEntity = parentPlayer.Get();
    }
    lunge->SetVars(skillCat, skillID, 3, true, moveVector);
    return lunge;
}

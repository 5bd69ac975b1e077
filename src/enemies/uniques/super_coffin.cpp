/*
 * Runs an elite that fights by making coffin blocks and throwing them. Two skills share one
 * throwing state and differ in clip, timing and what they throw; the third steps through a jump, a
 * dropped block and a fall, moving the elite itself with its own ThrownItem. The blocks are all
 * made in one place, which also remembers the latest one, so that death can remove it if it was
 * not yet thrown. Volleys are counted as they are spent, and each skill uses that count on exit to
 * make up a throw that a lagging copy still owes.
 */
#include "areaeffects/earth/earth_explosion.h"
#include "attacks/hazards.h"
#include "attacks/thrown/thrown_coffin_block.h"
#include "attacks/thrown/thrown_item.h"
#include "bosses/mini_boss.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/fall.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/status/auras.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"

struct SkillRules;

// The levels of the skill rows that this file reads.
namespace {
SKILL_LEVELS(CoffinAttackLevel, thrown, dropped);
READS_SKILL_LEVELS("SuperCoffinAttack", CoffinAttackLevel);
}  // namespace

// The elite coffin: a husk bent under a casket, who breaks blocks from it. It hurls them, scoops three that bounce
// along the floor, and leaps out of sight to drop one and slam down after it.
class SuperCoffin : public MiniBoss {
public:
    class SuperCoffinAttackState;
    class SuperCoffinJumpAttackState;
    class SuperCoffinBlockBounceState;
    class SuperCoffinDeadState;

    static constexpr Vec2 stompEffectOffset{-0.0625f, -0.625f};

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void StartAura() override;

    // Hides the hurt box and the feet while it is out of reach in the air.
    void ToggleObjects(bool status);
    // A block of its row at that level; thrown at once, or only given its aim.
    Ref<ThrownCoffinBlock> CreateCoffinBlock(Vec2 start, Vec2 end, bool initThrow, float time, int level);
    void DropHeldBlock();
    // Called by its clips: a foot stamped into the floor, and a block caught.
    void StompEffect();
    void CatchBlock();

    Ref<SpriteRenderer> coffinRenderer;
    Ref<ThrownCoffinBlock> currentThrownCoffinBlock;

private:
    void InitFSM() override;
};

REGISTER_ENEMY(SuperCoffin);

// Blocks thrown as its clip swings through; a moment later it stands open to a stagger.
class BlockThrowState : public State<SuperCoffin, Enemy::SkillState> {
public:
    using State::State;

    void SetVars() override { usePowerUpEffect = false; }
    void OnEnter() override {
        SkillState::OnEnter();
        PlayDirectional(parent->anim, clipName);
        Sounds::PlayAudioWithDistance("EnemyCast", parent->Position());
        windupTime = StdWindupTime();
        BeginWindup();
        // The derived state sets the factor in SetVars: 1.5 for the single throw, 2 for the scoop,
        // so the heavier attack leaves a longer recovery.
        exitTime = exitFactor * StdExitTime();
        // Flight time shortens with difficulty: 0.5 at 0, 0.45 at 0.5, and 0.4 from 1 upward,
        // where the clamp holds it.
        throwTime = 0.5f - 0.1f * Math::Clamp01(currentDiffValue);
    }
    // Called repeatedly once the windup is over. The first call throws and starts the delay; later
    // calls return until the delay has run out, and then open the elite to a stagger and let the
    // base state finish the skill.
    void ExecuteSkill() override {
        if (!std::exchange(run->atkCompleted, true)) {
            delayTimer.Begin(delayTime);
            ThrowAtTarget();
            PlayDirectional(parent->anim, clipName, 0.5f);
        }
        if (delayTimer.Running()) return;
        parent->AllowHurtState(true);
        SkillState::ExecuteSkill();
    }
    void ExitTransition() override { fsm->ChangeState("Ready"); }
    // A guest's copy, a moment behind, throws as it leaves if the host's elite threw and it has not yet.
    void OnExit() override {
        // The owed count is tested first, so the latch is touched only when a throw is due. It
        // must come before the base exit, while the skill is still in force.
        if (VolleysOwed() > 0 && !std::exchange(run->atkCompleted, true)) ThrowAtTarget();
        SkillState::OnExit();
    }

protected:
    virtual void Throw(Vec2 aim) = 0;

    std::string clipName;
    float exitFactor = 1, delayTime = 0;
    float throwTime = 0.5f;

private:
    void ThrowAtTarget() {
        if (parent->HasLiveTarget()) {
            const Vec2 aim = parent->closestTargetInfo().position;
            Throw(aim);
            parent->FaceTarget(aim, 2);
        }
        // Counted even when there was no live target and nothing was thrown, so the count follows
        // the attempts and not the blocks.
        CountVolley();
    }

    StateTimer delayTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool atkCompleted = false;
    };
    Fresh<Run> run{*this};
};

// A block wrenched off and hurled at the target.
class SuperCoffin::SuperCoffinAttackState : public BlockThrowState {
public:
    using BlockThrowState::BlockThrowState;

    void SetVars() override {
        BlockThrowState::SetVars();
        clipName = "ThrowRight";
        exitFactor = 1.5f;
        delayTime = 0.25f;
    }
    // Restarting the clip at 0 on each windup update holds it on its first pose; ExecuteSkill then
    // jumps to the middle of the swing.
    void WindupUpdate() override { PlayDirectional(parent->anim, clipName, 0); }

private:
    void Throw(Vec2 aim) override {
        KeepMade(parent->CreateCoffinBlock(parent->Position(), aim, true, throwTime, 1)->Object());
        Sounds::PlayAudioWithDistance("StandardHeavySwing", aim);
    }
};

// Up out of sight, a block dropped ahead, and down after it with an eruption and a ring of blocks.
class SuperCoffin::SuperCoffinJumpAttackState : public State<SuperCoffin, SkillState> {
public:
    using State::State;

    void SetVars() override {
        usePowerUpEffect = false;
        // The elite carries a ThrownItem of its own and is thrown by it like any other item, once
        // up and once down.
        jumpScript = parent->Get<ThrownItem>();
        airborneStatMod = {skillID, true, 3};
    }
    void OnEnter() override {
        SkillState::OnEnter();
        PlayDirectional(parent->anim, "Jump");
        Sounds::PlayAudioWithDistance("EnemyCast", parent->Position());
        windupTime = 1.25f * StdWindupTime();
        BeginWindup();
        exitTime = 1.25f * StdExitTime();
        // Higher difficulty makes a lower, quicker jump: height 4.5 and time 0.35 at 0, height 3.5
        // and time 0.25 at 1 and above.
        const float d = Math::Clamp01(currentDiffValue);
        jumpHeight = 4.5f - d;
        jumpTime = 0.35f - 0.1f * d;
        SetCarrier(jumpHeight, jumpTime, 1);
        // Removed before it is added, so that one landing is not reported twice if the handler was
        // still attached.
        jumpScript->onLandingEventHandlers.Remove(this, &SuperCoffinJumpAttackState::OnLanding);
        jumpScript->onLandingEventHandlers.Add(this, &SuperCoffinJumpAttackState::OnLanding);
        // The way up runs from the floor to jumpHeight and ends there; ComeDown later sets the
        // same two heights the other way round.
        jumpScript->ForceNewHeights(0, jumpHeight);
    }
    void WindupUpdate() override { PlayDirectional(parent->anim, "Jump", 0); }
    // A chain of stages, each opened by the flag that the one before it set: take-off, a wait for
    // the top of the jump, a short pause, the block, a shorter pause, the fall. The landing is not
    // polled here but arrives through OnLanding, so jumpCompleted is checked ahead of the airborne
    // stages. After it, landTimer holds the elite down before the skill ends.
    void ExecuteSkill() override {
        if (!std::exchange(run->jumpStarted, true)) return TakeOff();
        if (run->jumpCompleted) {
            if (landTimer.Running()) return;
            SkillState::ExecuteSkill();
            parent->AllowHurtState(true);
            return;
        }
        if (!run->dropStarted && !jumpScript->isFalling && !jumpScript->throwComplete) return;
        if (!run->dropStarted) {
            run->dropStarted = true;
            // Both pauses scale with the jump. At a jumpTime of 0.35 the block comes after 0.0875
            // seconds and the fall about 0.044 after that; at 0.25 they are 0.0625 and about
            // 0.031.
            dropTimer.Begin(0.25f * jumpTime);
        }
        if (!run->dropCompleted) {
            if (dropTimer.Done()) DropBlock();
            return;
        }
        if (!run->fallStarted) {
            run->fallStarted = true;
            fallTimer.Begin(0.125f * jumpTime);
        }
        if (!run->fallCompleted) {
            if (fallTimer.Done()) ComeDown();
            return;
        }
        PlayDirectional(parent->anim, "Fall");
    }
    void ExitTransition() override { fsm->ChangeState("Ready"); }
    // A guest's copy, a moment behind, may still be in the air, or not yet off the ground, as the host's elite lands
    // and moves on: it drops its block and comes down where it stands, which is where the host's came down.
    void OnExit() override {
        // DropBlock has to come before OnLanding, which ignores a landing while dropCompleted is
        // false. When no volley is owed and the jump is cut short before the drop, OnLanding
        // therefore returns at once, and the lines below do the tidying instead.
        if (VolleysOwed() > 0 && !run->dropCompleted) DropBlock();
        if ((run->jumpStarted || VolleysOwed() > 0) && !run->jumpCompleted) OnLanding();
        SkillState::OnExit();
        // Repeated from OnLanding because the state can be left in mid-air. Without it the elite
        // would keep its hurt box and feet switched off and go on ignoring falls.
        parent->ToggleObjects(true);
        SetAirborne(false);
        parent->spriteRenderer->SetSortingLayer("Actor");
        jumpScript->onLandingEventHandlers.Remove(this, &SuperCoffinJumpAttackState::OnLanding);
        BreakDroppedBlock();
    }

private:
    static constexpr int blockCount = 6;
    static constexpr float blockRange = 3;

    void SetCarrier(float height, float flightTime, float fallingThreshold) const {
        jumpScript->useCalculatedValues = false;
        jumpScript->throwHeight = height;
        jumpScript->baseFlightTime = flightTime;
        jumpScript->isFallingThreshold = fallingThreshold;
    }
    void SetAirborne(bool status) const {
        // The same modifier is put on and taken off. A completed jump takes it off twice, in
        // OnLanding and in OnExit, so removing an absent one has to stay harmless.
        if (parent->fall) parent->fall->ignoreFall.Modify(airborneStatMod, status);
    }
    void TakeOff() {
        ShakeCamera(0.4f);
        PlayDirectional(parent->anim, "Jump", 0.4f);
        parent->spriteRenderer->SetSortingLayer("UI");
        jumpPosition = parent->Position();
        if (parent->HasLiveTarget()) {
            const Vec2 toTarget = parent->closestTargetInfo().position - parent->Position();
            // It aims one unit short of the target: at a distance of 5 it travels 4. When the
            // squared distance is 1.5 or less, about 1.22 units, it jumps straight up instead.
            if (toTarget.LengthSquared() > 1.5f) jumpPosition += toTarget - toTarget.Normalized();
        }
        jumpScript->ThrowToTargetVector(jumpPosition);
        Sounds::PlayAudioWithDistance("StandardJump", parent->Position());
        PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(50, 0.25f, -1, -1, parent->Position());
        parent->ToggleObjects(false);
        SetAirborne(true);
    }
    // The block falls first, onto the spot ahead of it.
    void DropBlock() {
        run->dropCompleted = true;
        PlayDirectional(parent->anim, "JumpThrow");
        // The elite's actual position replaces the planned one, so that the block and ComeDown use
        // the same spot even if the flight ended elsewhere.
        jumpPosition = parent->Position();
        const auto block = droppedBlock =
            parent->CreateCoffinBlock(jumpPosition, jumpPosition, false, 0.2f * jumpTime, 2);
        // The block was created without being thrown so that its heights can be set first. It
        // starts one unit above the elite's jump height, and InitThrow must stay last.
        block->ForceNewHeights(jumpHeight + 1, 0.75f);
        block->isFallingThreshold = 0;
        block->throwHeight = jumpHeight + 1;
        block->InitThrow();
    }
    void ComeDown() {
        run->fallCompleted = true;
        SetCarrier(jumpHeight, jumpTime, 0.5f);
        jumpScript->ForceNewHeights(jumpHeight, 0);
        // DropBlock set jumpPosition to where the elite hangs, so this throw goes straight down.
        jumpScript->ThrowToTargetVector(jumpPosition);
        PlayDirectional(parent->anim, "Fall");
    }
    void OnLanding() {
        // The handler stays attached for both throws of the carrier. A landing reported before the
        // block is dropped belongs to the way up and is ignored, as is a second one after the real
        // landing.
        if (!run->dropCompleted || run->jumpCompleted) return;
        // Set before the effects below, so that the eruption and the ring cannot be made twice in
        // one run.
        run->jumpCompleted = true;
        CountVolley();
        parent->ToggleObjects(true);
        SetAirborne(false);
        landTimer.Begin(exitTime);
        BreakDroppedBlock();
        jumpPosition = parent->Position();
        Erupt();
        ThrowRing();
        parent->spriteRenderer->SetSortingLayer("Actor");
        EmitEffect("FloorCrater", {1, jumpPosition});
        PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(100, 0.25f, -1, -1, jumpPosition);
        Sounds::PlayAt("GroundSlam", jumpPosition);
        ShakeCamera(0.5f);
        PlayDirectional(parent->anim, "Land");
    }
    void Erupt() const {
        const auto blast = MakeHazard<EarthExplosion>(EarthExplosion::Template(), nullptr, jumpPosition);
        blast->attackBox->SetAttackInfo(parent->skillCategory, skillID);
        if (blast->attackCol) blast->attackCol->SetEnabled(true);
        // With no warm-up the blast has no warning of its own; the collider is switched on above
        // for the same moment, the windup and the jump having served as the warning.
        blast->warmUpTime = 0;
        blast->waveCount = 0;
        blast->attackRadius = 2;
        blast->emitCountOverride = 4;
        blast->emitRadiusOverride = 1.75f;
        EmitEffect("FloorCrater", {1, jumpPosition});
        Sounds::PlayAt("GroundSlam", jumpPosition);
    }
    void ThrowRing() const {
        // A random first direction turns the whole ring, so its gaps do not fall in the same
        // places each time. Each block starts 1 unit from the centre and lands 3 units out.
        const Vec2 first = parent->Draws().InsideUnitCircle().Normalized();
        for (int i = 0; i < blockCount; ++i) {
            const Vec2 out = Geometry::GetRotatedCircleVector(blockCount, i, first);
            parent->CreateCoffinBlock(jumpPosition + out, jumpPosition + out * blockRange, true, 0.5f, 2);
        }
    }

    // It lands on the block that it dropped ahead of itself.
    void BreakDroppedBlock() {
        // The reference is cleared as it is read. OnLanding and OnExit both call this, and the
        // second call then finds nothing to destroy.
        if (const Ref<ThrownCoffinBlock> block = std::exchange(droppedBlock, nullptr)) block->DestroyObject();
    }

    Ref<ThrownItem> jumpScript;
    Ref<ThrownCoffinBlock> droppedBlock;
    BoolVarStatMod airborneStatMod;
    // Its meaning moves with the stage: first the spot leapt to, then the point hung over, and at
    // last the place of the landing, from which the eruption and the ring are measured.
    Vec2 jumpPosition;
    float jumpHeight = 4.5f, jumpTime = 0.35f;
    StateTimer landTimer{*this};
    StateTimer dropTimer{*this};
    StateTimer fallTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool jumpStarted = false;
        bool jumpCompleted = false;
        bool dropStarted = false;
        bool dropCompleted = false;
        bool fallStarted = false;
        bool fallCompleted = false;
    };
    Fresh<Run> run{*this};
};

// Three blocks scooped up together, which bounce on along the floor until a wall stops them.
class SuperCoffin::SuperCoffinBlockBounceState : public BlockThrowState {
public:
    using BlockThrowState::BlockThrowState;

    void SetVars() override {
        BlockThrowState::SetVars();
        clipName = "ScoopRight";
        exitFactor = 2;
        delayTime = 0.5f;
    }

private:
    static constexpr int maxBounceCount = 10;

    // Three parallel lanes: one from the elite itself and one 1.5 to either side. The outer two
    // take 0.0625 longer over their first arc, 0.5625 against 0.5 at the lowest difficulty, so the
    // middle block touches down first.
    void Throw(Vec2 aim) override {
        const Vec2 here = parent->Position(), direction = (aim - here).Normalized();
        const Vec2 perpendVec = Geometry::GetPerpendicular(direction, true) * 1.5f;
        Bounce(here, direction, throwTime);
        Bounce(here + perpendVec, direction, throwTime + 0.0625f);
        Bounce(here - perpendVec, direction, throwTime + 0.0625f);
    }
    void Bounce(Vec2 start, Vec2 direction, float flightTime) const {
        const auto block = parent->CreateCoffinBlock(start, start, false, flightTime, 1);
        block->rotateSprite = true;
        block->rotationCount = 4;
        // Order matters here. What is set above serves the first short arc of 1.5 units; what is
        // set below replaces it for the bounces that follow, of which jumpCountMax allows ten.
        block->ThrowToTargetVector(start + direction * 1.5f);
        block->baseFlightTime = 0.15f;
        block->throwHeight = 2.5f;
        block->rotationCount = 0.5f;
        block->jumpVector = direction;
        block->jumpCountMax = maxBounceCount;
        block->jumpInterval = 0;
        block->jumpRange = 2.5f;
    }
};

// Leaving the jump switches the hurt box and feet back on, so a death in mid-air depends on this
// state switching them off again on entry. The isDead test makes a repeated entry do nothing.
class SuperCoffin::SuperCoffinDeadState : public State<SuperCoffin, MiniBossDeadState> {
public:
    using State::State;

    void OnEnter() override {
        if (isDead) return;
        parent->ToggleObjects(false);
        parent->DropHeldBlock();
        MiniBossDeadState::OnEnter();
    }
};

void SuperCoffin::Bind(Fields& f) {
    MiniBoss::Bind(f);
    f("coffinRenderer", coffinRenderer);
    f.Method("StompEffect", this, &SuperCoffin::StompEffect);
    f.Method("CatchBlock", this, &SuperCoffin::CatchBlock);
}

void SuperCoffin::Awake() {
    // Set ahead of the base call, so the name is in place for whatever that does with it.
    bossDisplayName = TextManager::GetUIText("enemyName-minibossCoffin");
    MiniBoss::Awake();
}

void SuperCoffin::InitFSM() {
    // Every block takes its attack row from this name, those of the jump and the scoop included;
    // only the eruption uses the skill's own.
    attackSkillID = "SuperCoffinAttack";
    AddState<IdleState>("Idle");
    AddSkill<SuperCoffinAttackState>("Attack", {.maxRadius = 50, .autoRegister = false});
    AddSkill<SuperCoffinJumpAttackState>("SuperCoffinJumpAttack", {.priority = 5, .maxRadius = 30, .cooldown = 3.75f});
    AddSkill<SuperCoffinBlockBounceState>("SuperCoffinBlockBounce",
                                          {.difficulty = 1, .priority = 7, .maxRadius = 30, .cooldown = 6});
    const EliteFrame frame{
        .summonKey = "Coffin", .summonAnim = "Idle", .laserSummonAnim = "Idle", .readyAnim = "Ready"};
    AddSummonStates(frame);
    // The summon state is looked up first because the helper above may not have added it.
    if (fsm->HasState("Summon")) fsm->GetState<MiniBossSummonState>("Summon")->healthAdded = -125;
    AddClosingStates(frame);
    AddState<MiniBossHurtState>("Hurt");
    AddState<SuperCoffinDeadState>("Dead");
}

void SuperCoffin::Start() {
    MiniBoss::Start();
    // Without a separate casket renderer the body's own is recoloured, and with neither nothing
    // is.
    if (!coffinRenderer) coffinRenderer = spriteRenderer;
    if (coffinRenderer) coffinRenderer->GetMaterial().paletteIndex = static_cast<float>(miniBossPaletteIndex);
}

void SuperCoffin::StartAura() {
    // The emitter is taken from the pool once and kept, so a later call plays the same one again.
    if (!auraEmitter) auraEmitter = PoolManager::GetPoolItem<MiniBossAura>("MiniBossAura");
    if (auraEmitter)
        auraEmitter->Play(miniBossAuraEmitRate, Position(), spriteRenderer ? &spriteRenderer->Object() : nullptr,
                          {0, 1});
}

void SuperCoffin::ToggleObjects(bool status) {
    if (hurtBoxTransform) hurtBoxTransform->SetActive(status);
    if (floorContact) floorContact->SetActive(status);
    TogglePreventFallCollider(status);
}

// Blocks are hung beside the elite and not beneath it, so they do not move with it. Hurled and
// scooped blocks pass level 1, the dropped one and the ring level 2. With initThrow false the
// caller must start the throw itself.
Ref<ThrownCoffinBlock> SuperCoffin::CreateCoffinBlock(Vec2 start, Vec2 end, bool initThrow, float time, int level) {
    const auto block = MakeHazard<ThrownCoffinBlock>(ThrownCoffinBlock::Template(), Object().Parent().Get(), start);
    block->initiateOnStart = false;
    block->attack->SetAttackInfo(skillCategory, attackSkillID, level);
    block->baseFlightTime = time;
    block->paletteIndexOverride = miniBossPaletteIndex;
    if (initThrow) {
        block->ThrowToTargetVector(end);
    } else {
        block->targetPosition = end;
    }
    // Each new block replaces the last here, so after a scoop or a ring this refers to the final
    // one made.
    return currentThrownCoffinBlock = block;
}

void SuperCoffin::DropHeldBlock() {
    // A block already thrown is left to finish its flight; only one still waiting for its throw is
    // destroyed. The reference is dropped either way.
    if (const Ref<ThrownCoffinBlock> held = std::exchange(currentThrownCoffinBlock, nullptr);
        held && !held->throwInitiated)
        held->DestroyObject();
}

void SuperCoffin::StompEffect() {
    const Vec2 spot = Position() + Vec2(isFacingRight ? 0.75f : -0.75f, -0.25f);
    // The crack is shifted further than the crater. Facing right at (10, 5), the crater lies at
    // (10.75, 4.75) and the crack at (10.6875, 4.125).
    if (const auto crack = PoolManager::GetPoolItem<FloorCrackEmitter>())
        crack->Emit({1, spot + stompEffectOffset, {.startLifetime = 0.33f}});
    EmitEffect("FloorCrater", {1, spot});
    Sounds::PlayAt("RockForm", spot);
    Sounds::PlayAt("StandardJump", spot);
}

void SuperCoffin::CatchBlock() {
    Sounds::PlayAudioWithDistance("LancerAttackWindup", Position(), nullptr, Sounds::standardMaxDistance, 1, 0.8f);
}

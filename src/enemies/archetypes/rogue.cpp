/*
 * Drives an enemy that hides, stabs, and jumps away from a distant hit to lunge back. The attack
 * state runs once for a plain stab and enters itself a second time for a pair. A hit ends the
 * stealth and may send the rogue to the teleport, which goes on to the lunge if a target is found.
 * The attack and lunge states both add a handler to the same attack, so each hears of hits made in
 * the other. Update compares the stealth with that of the last frame, and starts its cooldown when
 * it has ended.
 */
#include "enemies/archetypes/rogue.h"

#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/skills/utility_skills.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/event.h"
#include "engine/base/vector.h"
#include "game/sound/sounds.h"

struct SkillRules;

// The levels of the skill rows that this file reads.
namespace {
SKILL_LEVELS(NeutralRogueAttackLevel, stab, pairFirst);
READS_SKILL_LEVELS("NeutralRogueAttack", NeutralRogueAttackLevel);
}  // namespace

REGISTER_ENEMY(Rogue);

namespace {

// Shares of the attack clip.
constexpr float stabStart = 0.25f, pairStart = 0.4f, secondStabTime = 0.6f;
// In plays of the clip: 1.25 waits a quarter of a play beyond its end, 2 a whole one.
constexpr float recoveryTime = 1.25f, recoveryAfterPair = 2;

}  // namespace

void Rogue::InitAudio() {
    Enemy::InitAudio();
    attackAudioID = "RogueAttack";
    attackAnimAudioPlayTime = 0.25f;
    minPitch = 1;
    maxPitch = 1.1f;
}

void Rogue::InitFSM() {
    attackSkillID = "NeutralRogueAttack";
    AddStandardStates();
    AddState<SurroundState>("Surround");
    AddState<RogueAttackState>("Attack");
    AddState<RogueHurtState>("Hurt");

    stealthState = AddSkill<RogueStealthState>(
        "Stealth", {.priority = 10, .minRadius = 4, .maxRadius = 15, .cooldown = stealthCDTime});

    // Entered by name from other states: the hurt state leads here, and this state leads to
    // "Lunge".
    teleportState = AddSkill<RogueTeleportState>(
        "RandomTeleport",
        {.difficulty = 1, .priority = 10, .minRadius = 4, .maxRadius = 15, .cooldown = 8, .autoRegister = false});
    AddSkill<RogueLungeState>("Lunge", {.priority = 8, .maxRadius = 6, .autoRegister = false});
    AddPitDash();
}

void Rogue::Update() {
    Enemy::Update();
    HandleStealthCooldown();
}

void Rogue::HandleStealthCooldown() {
    // Stores the present state and yields the one of the last frame. Hidden then and visible now
    // means that the stealth has just ended, whatever ended it, so the cooldown starts once.
    const bool wasStealthed = std::exchange(queueStealthCooldown, IsStealthed());
    if (wasStealthed && stealthState && !IsStealthed()) stealthState->StartCooldown(stealthCDTime);
}

// -- Stabbing

Rogue::RogueAttackState::RogueAttackState(std::string stateName, FSM* parentFSM, Rogue* owner)
    : State(std::move(stateName), parentFSM, owner) {
    owner->attack->attackCollisionEventHandlers.Add(this, &RogueAttackState::OnAttackHit);
}

void Rogue::RogueAttackState::OnEnter() {
    // The old flag tells whether this run is the second stab. With alwaysDouble and no stealth,
    // the first run gets doubleAttack false and queues a pair; the second gets true and queues
    // nothing, so the next attack begins a new pair. The order of these two lines matters, since
    // the second overwrites what the first reads.
    doubleAttack = queueDoubleAttack;
    queueDoubleAttack = parent->IsStealthed() || (alwaysDouble && !doubleAttack);
    atkAnimStartTime = queueDoubleAttack ? pairStart : stabStart;
    calcExitTime = recoveryTime;
    AttackStateRotational::OnEnter();
    // Follows the base OnEnter, so that this arming is the last one made for the first stab.
    if (queueDoubleAttack) parent->ArmAttack(parent->attackSkillID, 2);
}

void Rogue::RogueAttackState::Update() {
    PlayAttackAudio();
    // Tested first: a queued pair restarts the state at 0.6 of the clip, long before the exit at
    // 1.25. The target is looked up again so that the second stab can follow one that moved.
    if (queueDoubleAttack && AnimPlayed(parent->anim, secondStabTime)) {
        parent->UpdateTargetInfo();
        fsm->ChangeState(name, true);
    } else if (AnimPlayed(parent->anim, calcExitTime)) {
        ExitTransition();
    }
}

void Rogue::RogueAttackState::OnAttackHit() {
    // A second stab that lands delays the exit from 1.25 plays to 2; a miss keeps the short
    // recovery. OnEnter resets the value, so a hit heard outside a run leaves no trace.
    if (doubleAttack) calcExitTime = recoveryAfterPair;
}

// -- Being hit

void Rogue::RogueHurtState::OnEnter() {
    if (parent->IsStealthed()) parent->stealthState->EndStealth();
    // An escape replaces the hurt altogether: the base OnEnter is skipped.
    CanEscape() ? fsm->ChangeState(parent->teleportState->name) : EnemyHurtState::OnEnter();
}

// For a guest's copy, the host decides.
bool Rogue::RogueHurtState::CanEscape() const {
    // The pointer and target tests stand before the calls that use them. With a least radius of 4,
    // a hit from 6 units away allows the escape, and one from 3 does not.
    const TargetInfo& target = parent->closestTargetInfo();
    SkillState* const teleport = parent->teleportState;
    return !fsm->isNetEnemy && teleport && target && parent->CanUseSkills() && teleport->IsReady() &&
           Distance(parent->Position(), target.position) >= teleport->minActivationRadius;
}

// -- Skills

Rogue::RogueStealthState::RogueStealthState(std::string stateName, FSM* parentFSM, Enemy* owner,
                                            const SkillRules& rules)
    : StealthState(std::move(stateName), parentFSM, owner, rules) {
    requireLineOfSight = false;
    castingAnimName = "Stealth";
    stealthDuration = 60;
    parentSprite = owner->spriteRenderer;
}

void Rogue::RogueStealthState::OnEnter() {
    if (isStealthed) {
        StartCooldown();
        return ExitTransition();
    }
    StealthState::OnEnter();
    Sounds::PlayAudioWithDistance("RogueStealth", parent->Position());
    // Comes after the early return, so an heir's addition is not run for one already hidden.
    OnFade();
}

Rogue::RogueTeleportState::RogueTeleportState(std::string stateName, FSM* parentFSM, Rogue* owner,
                                              const SkillRules& rules)
    : State(std::move(stateName), parentFSM, owner, rules) {
    spawnInitialPortal = false;
}

void Rogue::RogueTeleportState::OnEnter() {
    // Read before the base state runs, so the smoke stays where the rogue stood on entry.
    PlayTeleportSmokeEffect(parent->Position());
    RandomTeleportState::OnEnter();
}

void Rogue::RogueTeleportState::ExitTransition() {
    // The target is looked up anew from the place of arrival; without one the lunge is left out.
    parent->UpdateTargetInfo() ? fsm->ChangeState("Lunge") : RandomTeleportState::ExitTransition();
}

Rogue::RogueLungeState::RogueLungeState(std::string stateName, FSM* parentFSM, Rogue* owner, const SkillRules& rules)
    : State(std::move(stateName), parentFSM, owner, rules) {
    owner->attack->attackCollisionEventHandlers.Add(this, &RogueLungeState::StopLunge);
    castingAnimName = "Charging";
    windupTime = 0.625f;
    attackAnimActiveTime = 0.5f;
    // Unless stopped, 40 units a second for 0.125 seconds carries it about 5 units.
    dashSpeed = 40;
    dashDuration = 0.125f;
    attackSkillID = "NeutralRogueLunge";
    rotationalAttackAnim = true;
}

void Rogue::RogueLungeState::OnLungeComplete() {
    LungeState::OnLungeComplete();
    if (parent->stealthState) parent->stealthState->EndStealth();
}

// Plain stabs come here too, so that any hit ends the stealth.
void Rogue::RogueLungeState::StopLunge() {
    OnLungeComplete();
    parent->movement->EndMovement();
}

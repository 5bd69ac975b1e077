/*
 * Sets up a spear enemy with a thrust and a leap that strikes the ground. The thrust shifts the
 * lance's sort offset on entry and clears it on exit. The leap picks a landing point and shows a
 * circle, strikes once when its carrier starts to fall, and hides the circle. Its exit makes up a
 * strike that the volley count still owes.
 */
#include "enemies/archetypes/lancer.h"

#include "areaeffects/lances/lance_strike.h"
#include "attacks/thrown/thrown_item.h"
#include "core/directions.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/leap_state.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/states/attack_states.h"
#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"
#include "fx/sprites/sorting.h"

class FSM;
struct SkillRules;

REGISTER_ENEMY(Lancer);

void Lancer::InitComponents() {
    Enemy::InitComponents();
    throwScript = Get<ThrownItem>();
    lanceSorter = Find<SortSpriteLayer>("EnemyAttackBox/LanceSprite");
}

void Lancer::InitAudio() {
    Enemy::InitAudio();
    attackAudioID = "KnightAttack";
    attackAnimAudioPlayTime = 0.55f;
    minPitch = 0.85f;
    maxPitch = 0.95f;
}

void Lancer::InitElement() {
    Enemy::InitElement();
    // This calls the base overload that takes a list, which stays visible only through the using
    // declaration in the class.
    InitElement(
        {Find<SpriteRenderer>("EnemyAttackBox/LanceSprite"), Find<SpriteRenderer>("EnemyAttackBox/AttackSprite")});
}

void Lancer::AddLancerStates() {
    AddStandardStates();
    AddState<ThrustState>("Attack").multiAnimAttack = true;
}

void Lancer::InitFSM() {
    attackSkillID = "NeutralLancerAttack";
    AddLancerStates();
    AddPitDash();
    AddSkill<LancerLeapAttackState>(
        "NeutralLancerLeapAttack",
        {.difficulty = 1, .priority = 5, .minRadius = attackRadius - 1, .maxRadius = 10, .cooldown = 8});
    auto& zigzag =
        AddSkill<DiagonalDashState>("DiagonalDash", {.difficulty = 2, .priority = 9, .maxRadius = 10, .cooldown = 6});
    zigzag.castingAnimName = "Dash";
}

// -- Thrust

void ThrustState::OnEnter() {
    AttackStateRotational::OnEnter();
    if (SortSpriteLayer* lance = owner.LanceSorter())
        lance->yValueOffset = parent->facingDirection == FacingDirection::Down ? -1.5f : 0;
}

void ThrustState::OnExit() {
    AttackStateRotational::OnExit();
    // Without this a downward thrust would leave its -1.5 on the lance after the state ends.
    if (SortSpriteLayer* lance = owner.LanceSorter()) lance->yValueOffset = 0;
}

// -- Leap

Lancer::LancerLeapAttackState::LancerLeapAttackState(std::string stateName, FSM* parentFSM, Lancer* owner,
                                                     const SkillRules& rules)
    : State(std::move(stateName), parentFSM, owner, rules) {
    jumpClip = "JumpAlt";
}

void Lancer::LancerLeapAttackState::OnEnter() {
    LeapState::OnEnter();
    const TargetInfo& target = parent->closestTargetInfo();
    // The offset is negative, so it lands short: with the target at (5, 0) and an aim of (1, 0),
    // at (4.75, 0). With no target it starts from its own position instead.
    landing = (target ? target.position : parent->Position()) + targetVector * jumpOffset;
    if (useCastingCircle) {
        castingCircle = CastingCirclePool::Spawn(
            "Spin", parent->Position(),
            {.parentObj = parent->Object(), .unitSizeX = lanceAtkRadius, .color = CastingCircle::enemyColor});
    }
}

void Lancer::LancerLeapAttackState::Airborne() {
    // The carrier goes on falling for many frames, and the flag limits the run to one strike.
    if (parent->throwScript->isFalling && !*struck) StrikeOnce();
}

void Lancer::LancerLeapAttackState::CreateLanceStrike() {
    // Placed ahead of where the body is now, not at the landing point.
    currentLanceStrike = MakeOwnHazard<LanceStrike>(LanceStrike::Template(), parent->Position() + targetVector);
    Arm(currentLanceStrike->attack);
    currentLanceStrike->attackRadius = lanceAtkRadius;
    currentLanceStrike->SetPaletteIndex(parent->paletteIndex);
    HideCircle();
}

void Lancer::LancerLeapAttackState::StrikeOnce() {
    *struck = true;
    CreateLanceStrike();
    CountVolley();
}

void Lancer::LancerLeapAttackState::OnLanding() {
    LeapState::OnLanding();
    DeactivatePowerUpEffect();
}

// A guest's copy, a moment behind, may not yet have come down, or even left the ground, when the host's word moves it
// on: it strikes, and lands where it stands, which is where the host's enemy came down.
void Lancer::LancerLeapAttackState::OnExit() {
    // Read before the strike, because StrikeOnce counts a volley and the landing test below still
    // needs the earlier answer.
    const bool struckOnTheHost = VolleysOwed() > 0;
    if (struckOnTheHost) StrikeOnce();
    if (struckOnTheHost && !flight->jumped) OnLanding();
    LeapState::OnExit();
    // A strike has already hidden the circle; this covers a leap cut short before its fall.
    HideCircle();
}

void Lancer::LancerLeapAttackState::HideCircle() { CastingCirclePool::Release(castingCircle, parent->Object()); }

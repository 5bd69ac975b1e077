#include "enemies/archetypes/lancer.h"

#include "areaeffects/lances/lance_strike.h"
#include "attacks/thrown/thrown_item.h"
#include "enemies/enemies.h"

REGISTER_ENEMY(Lancer);

namespace {

constexpr float dustRadius = 0.25f;

}  // namespace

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
    InitElement(
        {Find<SpriteRenderer>("EnemyAttackBox/LanceSprite"), Find<SpriteRenderer>("EnemyAttackBox/AttackSprite")});
}

void Lancer::AddLancerStates() {
    AddStandardStates();
    AddState<LancerAttackStateRotational>("Attack").multiAnimAttack = true;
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

void Lancer::LancerAttackStateRotational::OnEnter() {
    AttackStateRotational::OnEnter();
    parent->lanceSorter->yValueOffset = parent->facingDirection == FacingDirection::Down ? -1.5f : 0;
}

void Lancer::LancerAttackStateRotational::OnExit() {
    AttackStateRotational::OnExit();
    parent->lanceSorter->yValueOffset = 0;
}

// -- Leap

Lancer::LancerLeapAttackState::LancerLeapAttackState(std::string stateName, FSM* parentFSM, Lancer* owner,
                                                     const SkillRules& rules)
    : State(std::move(stateName), parentFSM, owner, rules) {
    useTargetHurtBox = false;
}

void Lancer::LancerLeapAttackState::OnEnter() {
    SkillState::OnEnter();
    parent->movement->EndMovement();
    PlayDirectional(parent->anim, "JumpWindup");
    const TargetInfo& target = parent->closestTargetInfo();
    jumpLocation = target ? target.position : parent->Position();
    parent->throwScript->onLandingEventHandlers.Add(this, &LancerLeapAttackState::OnLanding);
    if (useCastingCircle) {
        castingCircle = CastingCirclePool::Spawn(
            "Spin", parent->Position(),
            {.parentObj = parent->Object(), .unitSizeX = lanceAtkRadius, .color = CastingCircle::enemyColor});
    }
    BeginWindup(1.25f * StdWindupTime());
    hasJumped = hasLanded = attackCreated = false;
}

void Lancer::LancerLeapAttackState::Update() {
    if (!hasJumped) {
        if (windupTimer.Done()) Jump();
        return;
    }
    if (parent->throwScript->isFalling && !attackCreated) StrikeOnce();
    if (hasLanded && !landingStopwatch.IsRunning()) ExitTransition();
}

void Lancer::LancerLeapAttackState::Jump() {
    hasJumped = true;
    PlayDirectional(parent->anim, useAltJumpAnim ? "JumpAlt" : "Jump");
    parent->spriteRenderer->SetSortingLayer("UI");
    parent->throwScript->ThrowToTargetVector(jumpLocation + targetVector * jumpOffset);
    EmitDustCircle(50, dustRadius, parent->Position());
    SoundManager::PlayWithDistAndSPR("StandardJump", parent->Position());
    ToggleObjects(false);
}

void Lancer::LancerLeapAttackState::ToggleObjects(bool status) {
    parent->airborneStat.Modify(airborneStatMod, !status);
    parent->hurtBoxTransform->SetActive(status);
    parent->floorContact->SetActive(status);
    parent->TogglePreventFallCollider(status);
}

void Lancer::LancerLeapAttackState::CreateLanceStrike() {
    currentLS = ChaosInst<LanceStrike>(LanceStrike::Template(), parent->Position() + targetVector);
    Arm(currentLS->attack);
    currentLS->attackRadius = lanceAtkRadius;
    currentLS->SetPaletteIndex(parent->paletteIndex);
    HideCircle();
}

void Lancer::LancerLeapAttackState::StrikeOnce() {
    attackCreated = true;
    CreateLanceStrike();
    CountVolley();
}

void Lancer::LancerLeapAttackState::OnLanding() {
    hasLanded = true;
    ToggleObjects(true);
    landingStopwatch.SetIsRunning(true);
    PlayDirectional(parent->anim, "CrouchLand");
    parent->spriteRenderer->SetSortingLayer("Actor");
    DeactivatePowerUpEffect();
    jumpLocation = parent->Position();
    if (emitFloorCrater) EmitEffect("FloorCrater", {1, jumpLocation});
    EmitDustCircle(100, dustRadius, jumpLocation);
    SoundManager::PlayWithDistAndSPR("GroundSlam", jumpLocation);
}

// A guest's copy, a moment behind, may not yet have come down when the host's word moves it on: it strikes, and lands
// where it stands, which is where the host's enemy came down.
void Lancer::LancerLeapAttackState::OnExit() {
    const bool struckOnTheHost = VolleysOwed() > 0;
    if (struckOnTheHost) StrikeOnce();
    if (hasJumped && !hasLanded) parent->throwScript->EndThrow(parent->Position());
    if ((hasJumped || struckOnTheHost) && !hasLanded) OnLanding();
    SkillState::OnExit();
    ToggleObjects(true);
    parent->throwScript->onLandingEventHandlers.Remove(this, &LancerLeapAttackState::OnLanding);
    HideCircle();
}

void Lancer::LancerLeapAttackState::HideCircle() { CastingCirclePool::Release(castingCircle, parent->Object()); }

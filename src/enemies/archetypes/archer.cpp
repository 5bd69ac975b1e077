/*
 * Builds an archer that aims and looses arrows, dashes away and can follow its attack with a
 * second shot. Both shots share ArcherAttackSkillState, whose Update nocks an arrow once and then
 * goes through three stages: drawing, while the aim follows the target; holding, with the aim
 * locked; and release, followed by the wait to exit. The neutral states supply the arrow, its
 * flight and their own timing by overriding steps of that sequence. The attack decides on entry
 * whether it will hand over to the double when it ends.
 */
#include "enemies/archetypes/archer.h"

#include "attacks/projectiles/projectile.h"
#include "attacks/target_line.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/drawn_shot_state.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

struct SkillRules;

REGISTER_ENEMY(Archer);

namespace {

constexpr float lineWidth = 0.0625f;

void UsePlainArrow(Archer::ArcherAttackSkillState& shot) {
    shot.projectileTemplate = Template::Find("Projectiles/BaseArrow");
    shot.shootAudioID = "ArcherArrow";
}

// At speed 28 for a time of 0.5, the arrow covers 14 units. The flight time is refreshed after
// flyTime is set, so that the new value is the one used.
void SetPlainFlight(Projectile& arrow) {
    arrow.moveSpeed = 28;
    arrow.flyTime = 0.5f;
    arrow.RefreshFlightTime();
    arrow.goThroughWalls = false;
}

}  // namespace

void Archer::InitComponents() {
    Enemy::InitComponents();
    bowArm = Find("BowArm");
    arrowSpawn = Find("BowArm/ArrowSpawn");
    // Has to be found before InitFSM adds the shots, whose constructor reads its maxRange.
    targetLine = Find<TargetLine>("TargetLine");
}

void Archer::Start() {
    Enemy::Start();
    lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
}

void Archer::InitElement() {
    Enemy::InitElement();
    InitElement(
        {Find<SpriteRenderer>("LeftArm"), Find<SpriteRenderer>("BowArm/Arm"), Find<SpriteRenderer>("BowArm/Bow")});
}

void Archer::InitAudio() {
    minPitch = 1;
    maxPitch = 1.1f;
    Enemy::InitAudio();
}

Enemy::DashState& Archer::AddRetreatDash(float cooldown, int difficulty) {
    auto& dash =
        AddSkill<DashState>("Dash", {.difficulty = difficulty, .priority = 10, .maxRadius = 5, .cooldown = cooldown});
    dash.dashAway = dash.dashOverPits = true;
    dash.randomOffSet = 1;
    dash.castingAnimName = "Dash";
    return dash;
}

void Archer::InitFSM() {
    attackSkillID = "NeutralArcherAttack";
    AddStandardStates();
    AddSkill<NeutralArcherAttackState>("Attack");
    AddRetreatDash();
    // Kept in doubleState so that the attack can ask whether it is ready. The attack's
    // ExitTransition enters it by name.
    doubleState = AddSkill<NeutralArcherDoubleState>(
        "Double", {.difficulty = 2, .priority = 10, .maxRadius = 1.5f * attackRadius, .autoRegister = false});
}

// -- The aimed shot

void Archer::AimBow(Vec2& aim) {
    // Without a live target aim is left as it was, so the arrow keeps its last direction.
    if (!HasLiveTarget()) return;
    FaceCurrentTarget();
    SetXScale();
    aim = (closestTargetInfo().hurtBoxTransform->Position() - bowArm->Position()).Normalized();
    // The arm is drawn pointing right, and is mirrored with the archer.
    bowArm->SetLocalAngle(Vec2(isFacingRight ? aim.x : -aim.x, aim.y).Angle());
}

Archer::ArcherAttackSkillState::ArcherAttackSkillState(std::string stateName, FSM* parentFSM, Archer* owner,
                                                       const SkillRules& rules)
    : State(std::move(stateName), parentFSM, owner, rules), targetLineRange(owner->targetLine->maxRange) {}

void Archer::ArcherAttackSkillState::OnEnter() {
    SkillState::OnEnter();
    // Another skill may cut the draw short.
    parent->enemySkillUseInProgress = false;
    // Both shots use the archer's one target line, so each sets its range and width again on
    // entry.
    parent->targetLine->maxRange = targetLineRange;
    parent->targetLine->line->SetWidth(lineWidth);
    chargeDelay = 0.5f * StdWindupTime();
    attackDelay = 1.5f * StdExitTime();
    StartDeadlines();
    AimTowardsTarget();
    PlayDirectional(parent->anim, "AttackWindup");
}

void Archer::ArcherAttackSkillState::Update() {
    // The exchange returns the old flag, so the arrow is made only in the first update.
    if (!std::exchange(shot->projectileCreated, true)) CreateProjectile();
    // Comes before the check for a target: once the arrow is away, losing the target no longer
    // cuts the exit short.
    if (shot->projectileReleased) return HandleAttackExit();
    // If the target is gone, another one in range may take its place before the shot is given up.
    if (!parent->HasLiveTarget() && !parent->UpdateTargetInfo(parent->attackRadius * attackRangeModifier))
        return ExitTransition();

    parent->targetLine->SetPosition(parent->arrowSpawn->Position());
    if (chargeTimer.Running()) {
        DrawBow();
    } else if (chargeDelayTimer.Running()) {
        // From here on the aim is not updated. The arrow follows the bow's position but keeps the
        // direction of the last draw.
        if (!std::exchange(shot->lineLocked, true)) ShowLine(lineColorRed);
        HoldProjectile();
    } else {
        parent->targetLine->IsVisible(false);
        ReleaseProjectile();
        PlayDirectional(parent->anim, "AttackRelease");
    }
}

void Archer::ArcherAttackSkillState::DrawBow() {
    // If another skill takes over, this state must not go on aiming.
    if (parent->HandleExtraSkills(true, true, true)) return;
    AimTowardsTarget();
    HearDraw();
}

Vec2 Archer::ArcherAttackSkillState::AimTowardsTarget(bool updateAimVector, bool updateTargetLine) {
    if (updateAimVector) owner.AimBow(aimVector);
    if (updateTargetLine) {
        parent->targetLine->aimVector = aimVector;
        FlashTargetLine(chargeTimer.Share());
    }
    HoldProjectile();
    return aimVector;
}

void Archer::ArcherAttackSkillState::FlashTargetLine(float givenValue) { ShowLine(LineColor(givenValue)); }

void Archer::ArcherAttackSkillState::ShowLine(Color color) {
    parent->targetLine->line->SetColor(color);
    parent->targetLine->IsVisible(true);
}

Ref<Projectile> Archer::ArcherAttackSkillState::CreateProjectile() {
    return NockArrow(projectileTemplate, parent->arrowSpawn->Position());
}

void Archer::ArcherAttackSkillState::HoldProjectile() {
    // AimTowardsTarget also runs from OnEnter, before Update has nocked an arrow.
    if (!draw->arrow) return;
    draw->arrow->RefreshFlightTime();
    draw->arrow->SetPosition(parent->arrowSpawn->Position());
    draw->arrow->Object().SetAngle(Geometry::GetRotationAngle(aimVector));
}

void Archer::ArcherAttackSkillState::ReleaseProjectile() {
    // SetReleaseVars may dereference the held arrow, so nothing further happens unless one was
    // loosed.
    if (!LooseArrow()) return;
    SetReleaseVars();
    if (!shootAudioID.empty()) Sounds::PlayAudioWithDistance(shootAudioID, parent->Position());
}

void Archer::ArcherAttackSkillState::OnExit() {
    DrawnShotState::OnExit();
    LooseOwedShot();
    DropHeldArrow();
    // Update hides the line only at release, so a shot that is cut short has to hide it here.
    parent->targetLine->IsVisible(false);
}

// -- The neutral archer's two shots

void Archer::NeutralArcherAttackState::SetVars() { UsePlainArrow(*this); }

void Archer::NeutralArcherAttackState::SetReleaseVars() { SetPlainFlight(*draw->arrow); }

void Archer::NeutralArcherAttackState::OnEnter() {
    ArcherAttackSkillState::OnEnter();
    // Decided afresh on each entry. doubleState is tested first, as it may not be set.
    useDouble = parent->CanUseSkills() && parent->doubleState && parent->doubleState->IsReady();
    // Drops the pause after the shot, so the double can follow at once.
    if (useDouble) attackDelayTimer.Stop();
}

void Archer::NeutralArcherAttackState::ExitTransition() {
    // The target may have been lost since entry. In that case the attack ends in the ordinary way.
    useDouble && parent->UpdateTargetInfo(0, true) ? fsm->ChangeState("Double") : SkillState::ExitTransition();
}

void Archer::NeutralArcherDoubleState::SetVars() {
    UsePlainArrow(*this);
    // With no charge time there is no drawing stage, so the aim taken on entry is the one that is
    // shot.
    flashThreshold = chargeTime = 0;
}

void Archer::NeutralArcherDoubleState::SetReleaseVars() { SetPlainFlight(*draw->arrow); }

void Archer::NeutralArcherDoubleState::OnEnter() {
    ArcherAttackSkillState::OnEnter();
    // Has to follow the base OnEnter, which clears this flag.
    parent->enemySkillUseInProgress = true;
    chargeDelay = 1.25f * StdWindupTime();
    // The base has already started the deadlines with its shorter delay. For a windup time of 0.4
    // that was 0.2, and it is now 0.5.
    StartDeadlines();
}

Ref<Projectile> Archer::NeutralArcherDoubleState::CreateProjectile() {
    const Ref<Projectile> arrow = ArcherAttackSkillState::CreateProjectile();
    arrow->attackBox->SetAttackInfo(parent->skillCategory, parent->doubleSkillID);
    return arrow;
}

void Archer::NeutralArcherDoubleState::HoldProjectile() {
    if (!draw->arrow) return;
    ArcherAttackSkillState::HoldProjectile();
    // Update calls this on each held frame, so the flash replaces the steady red that it sets when
    // the line locks.
    FlashTargetLine(chargeDelayTimer.Share());
}

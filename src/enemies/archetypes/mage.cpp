/*
 * Runs a caster that waits in range for its cooldown and then casts a fan of projectiles. The
 * waiting state hands over to a named shot state, which aims on entry and then goes through
 * beginning, conjuring, holding and loosing, once for each wave. The flags in waves and
 * projectilesCreated tell how far the wave in hand has come. On exit, waves still owed are loosed,
 * and a held wave that was not fired is taken back.
 */
#include "enemies/archetypes/mage.h"

#include "attacks/hazards.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "enemies/skills/utility_skills.h"
#include "enemies/states/travel_states.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

REGISTER_COMPONENT(Mage);
REGISTER_ENEMY_KEY(SkeletonMage);

void Mage::Start() {
    Enemy::Start();
    lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
}

void Mage::InitAudio() {
    Enemy::InitAudio();
    minPitch = 1.1f;
    maxPitch = 1.2f;
}

// Adds only the waiting state, so the caller must also add the state named here, as InitFSM does
// for both of its fans.
Mage::BaseAttackCheckState& Mage::AddCasterStates(std::string_view attackStateName) {
    AddStandardStates();
    AddState<RepositionState>("Reposition");
    auto& check = AddState<BaseAttackCheckState>("Attack");
    check.attackStateName = attackStateName;
    return check;
}

void Mage::InitFSM() {
    AddCasterStates(CurrentDifficulty() > 1 ? "NeutralMageDelayAttack" : "NeutralMageAttack");
    // Fifteen places on the circle lie 24 degrees apart, so five orbs span 96 degrees.
    const auto makeFan = [](BaseSpreadShotState& shot) {
        shot.totalPositionCount = 15;
        shot.projectileCount = 5;
        shot.castingAnimName = "Backhand";
    };
    makeFan(AddSkill<MageSpreadShotState>("NeutralMageAttack"));
    makeFan(AddSkill<MageDelayShotState>("NeutralMageDelayAttack"));

    auto& teleport = AddSkill<RandomTeleportState>(
        "RandomTeleport", {.difficulty = 1, .priority = 5, .maxRadius = attackRadius, .cooldown = 7.5f});
    teleport.exitTime = 1;
    teleport.castingAnimName = "CrossArms";
}

// -- Waiting for the next cast

void Mage::BaseAttackCheckState::OnEnter() {
    PlayDirSimple(parent->anim, "Idle");
    parent->movement->EndMovement();
    // Update sets the flag as it leaves to cast, so the cooldown counts from the return. Coming
    // back from a chase or another skill does not restart it.
    if (std::exchange(queueAttackCD, false)) StartCooldownTimer();
}

void Mage::BaseAttackCheckState::Update() {
    if (!parent->UpdateTargetInfo(0, true)) return fsm->ChangeState(fsm->defaultStateName);
    // Asked before the cooldown, so other skills can be used while the next cast is not yet due.
    if (parent->HandleExtraSkills(true, true, true)) return;
    if (parent->closestTargetInfo().distance > parent->attackRadius) return fsm->ChangeState("Chase");
    if (cooldownTimer.Running()) return;
    queueAttackCD = true;
    fsm->ChangeState(attackStateName);
}

void Mage::BaseAttackCheckState::StartCooldownTimer() {
    // With an attackCD of 4, a difficulty value of 0.5 gives 3.5 seconds and 1 gives 3. The clamp
    // stops higher values from shortening it further.
    cooldownTimer.Begin(attackCD * (1 - 0.25f * Math::Clamp01(parent->DifficultyValue())));
}

// -- The spread shot

const Template* Mage::BaseSpreadShotState::StandardShot() { return Template::Find("Projectiles/EnemyFireball"); }

void Mage::BaseSpreadShotState::OnEnter() {
    // Comes before the aim, since a run that finds no target still reaches the volley count in
    // OnExit.
    BeginVolleys();
    if (!TargetFound()) return;
    SkillState::OnEnter();
    parent->movement->EndMovement();
    PlayCastingAnim();
    // A negative time is filled in once and kept for later casts. The hold gets half the windup:
    // 0.6 gives 0.3.
    if (castTime < 0) castTime = StdWindupTime();
    if (holdTime < 0) holdTime = 0.5f * StdWindupTime();
    waves.Begin();
    waveCountdown = waveCount - 1;
}

// On false the way out has already been taken, so a caller must not begin a wave.
bool Mage::BaseSpreadShotState::TargetFound() {
    if (!parent->UpdateTargetInfo(0, true)) {
        ExitTransition();
        return false;
    }
    parent->FaceCurrentTarget();
    PlayDirSimple(parent->anim, castingAnimName);
    targetVector = parent->AimAtTarget();
    return true;
}

// With a waveCount of 2 the countdown starts at 1. The first wave is loosed, waveTimer runs out,
// and the cleared flag lets the next call aim and begin the second. The last wave ends the skill
// without waiting for that timer.
void Mage::BaseSpreadShotState::ExecuteSkill() {
    if (!waves->attackInitialized) {
        if (trackTarget && !TargetFound()) return SkillState::ExecuteSkill();
        waves->attackInitialized = true;
        InitializeAttack();
    }
    if (!AdvanceWave()) return;
    if (waveCountdown < 1) return SkillState::ExecuteSkill();
    if (waveTimer.Running()) return;
    waves->attackInitialized = false;
    --waveCountdown;
}

bool Mage::BaseSpreadShotState::AdvanceWave() {
    if (waves->projectilesFired) return true;
    if (!projectilesCreated) {
        if (!loopingCastingAnim) PlayCastingAnim();
        projectilesCreated = CreateAllProjectiles();
        // The hold begins only when the whole wave is out, and loosing comes a call later at the
        // earliest.
        if (projectilesCreated) holdTimer.Begin(holdTime);
        return false;
    }
    if (holdTimer.Running()) {
        OnProjectileHold();
        return false;
    }
    LooseWave();
    // Casting clips strike halfway through, and then hold their finish.
    if (!loopingCastingAnim) PlayCastingAnim(0.5f);
    waveTimer.Begin(waveTime);
    return true;
}

// Both the normal path and the catching up loose through here, so each wave is counted once.
void Mage::BaseSpreadShotState::LooseWave() {
    waves->projectilesFired = true;
    FireAllProjectiles();
    CountVolley();
}

void Mage::BaseSpreadShotState::LooseOwedWaves() {
    // Bounds a fan and its rows, should a kind's creation never finish at once.
    constexpr int creationSteps = 16;
    // Never more than the waves this run has left: with 5 owed, a waveCount of 3 and 1 already
    // loosed, it looses 2.
    for (int owed = std::min(VolleysOwed(), waveCount - volleys); owed > 0; --owed) {
        // A wave begun but not yet loosed skips this and keeps the orbs it has.
        if (!waves->attackInitialized || waves->projectilesFired) {
            // Each wave goes where the last went, as the host's did unless its target moved meanwhile.
            if (targetVector == Vec2::Zero && parent->closestTargetInfo()) targetVector = parent->AimAtTarget();
            if (targetVector == Vec2::Zero) targetVector = Vec2(parent->isFacingRight ? 1.0f : -1.0f, 0);
            waves->attackInitialized = true;
            InitializeAttack();
        }
        conjureAtOnce = true;
        // A plain fan is complete in one step. The double fan needs a second, because its first
        // call only begins the extra row and returns false.
        for (int step = 0; !projectilesCreated && step < creationSteps; ++step)
            projectilesCreated = CreateAllProjectiles();
        conjureAtOnce = false;
        projectilesCreated = true;
        LooseWave();
    }
}

void Mage::BaseSpreadShotState::InitializeAttack() {
    projectileList.clear();
    projectilesCreated = waves->projectilesFired = false;
    BeginFan(projectileCount);
}

void Mage::BaseSpreadShotState::BeginFan(int count) {
    castTimer.BeginTicks(count, castTime / static_cast<float>(count));
    // Starts half the fan before place 0, which lies on the aim: 5 of 15 start at 13 and take 13,
    // 14, 0, 1 and 2. Adding the total keeps the remainder from going negative. The count must be
    // at least 1, as it divides the cast time.
    positionCount = totalPositionCount - count / 2;
    fanLeft = count;
}

bool Mage::BaseSpreadShotState::ConjureFan(Vec2 middle) {
    const auto conjure = [&] {
        --fanLeft;
        const int place = positionCount++ % totalPositionCount;
        projectileList.push_back(CreateProjectile(Geometry::GetRotatedCircleVector(totalPositionCount, place, middle)));
    };
    // Only the rest of the fan is made: with three of five already out, two more.
    if (conjureAtOnce) {
        while (fanLeft > 0) conjure();
        return true;
    }
    const StopwatchState tick = castTimer.Tick();
    if (tick == StopwatchState::Ready) conjure();
    return tick == StopwatchState::Done;
}

bool Mage::BaseSpreadShotState::CreateAllProjectiles() { return ConjureFan(targetVector); }

Ref<Projectile> Mage::BaseSpreadShotState::CreateProjectile(Vec2 direction) {
    const auto shot = MakeOwnShot(projectileTemplate, parent->HurtBoxPosition() + direction * spawnRange, direction);
    shot->Aim(direction);
    shot->attackBox->collider->SetEnabled(false);
    // One field holds the speed for the whole wave, so every shot is fired at the speed of the one
    // created last.
    originalMoveSpeed = std::exchange(shot->moveSpeed, 0.0f);
    ExtraCreateSettings(*shot);
    shot->Show();
    return shot;
}

void Mage::BaseSpreadShotState::OnProjectileHold() {
    RefreshAllProjectiles();
    if (!loopingCastingAnim) PlayCastingAnim();
}

void Mage::BaseSpreadShotState::RefreshAllProjectiles() {
    for (Projectile* shot : projectileList) {
        if (shot) shot->RefreshFlightTime();
    }
}

void Mage::BaseSpreadShotState::FireAllProjectiles() {
    // The list is emptied before firing, so nothing later treats a loosed shot as held.
    for (Projectile* shot : std::exchange(projectileList, {})) {
        if (shot) FireProjectile(*shot);
    }
}

void Mage::BaseSpreadShotState::FireProjectile(Projectile& shot) {
    shot.attackBox->collider->SetEnabled(true);
    shot.moveSpeed = originalMoveSpeed;
    ExtraFireSettings(shot);
}

void Mage::BaseSpreadShotState::ExitTransition() {
    fsm->HasState("Reposition") ? fsm->ChangeState("Reposition") : SkillState::ExitTransition();
}

void Mage::BaseSpreadShotState::OnExit() {
    SkillState::OnExit();
    // Must come before the test below, since it can fire the held wave that would otherwise be
    // taken back.
    LooseOwedWaves();
    if (waves->projectilesFired) return;
    for (Projectile* shot : std::exchange(projectileList, {})) {
        if (shot) TakeBackHazard(shot->Object(), parent);
    }
}

void Mage::MageSpreadShotState::ExtraCreateSettings(Projectile& shot) {
    constexpr float orbPaletteIndex = 3;
    shot.projectileSpriteRenderer->GetMaterial().paletteIndex = orbPaletteIndex;
    PlayDirectional(shot.anim, "Spawn");
    Sounds::PlayAudioWithDistance("MageFireballForm", parent->Position());
}

void Mage::MageSpreadShotState::ExtraFireSettings(Projectile&) {
    Sounds::PlayAudioWithDistance("MageFireballRelease", parent->Position());
}

// -- The double fan

void Mage::MageDelayShotState::OnEnter() {
    MageSpreadShotState::OnEnter();
    // Replaces the base's value on each entry, while holdTime stays as the base set it. Each row
    // is paced over this time, so the extra row adds as much again.
    castTime = 0.7f * StdWindupTime();
}

void Mage::MageDelayShotState::InitializeAttack() {
    MageSpreadShotState::InitializeAttack();
    delayProjCount = projectileCount;
    delayVector = targetVector;
    // BeginHalfWave moves this outwards, so without the reset each cast would start farther from
    // the body.
    spawnRange = 1.5f;
}

bool Mage::MageDelayShotState::CreateAllProjectiles() {
    if (!ConjureFan(delayVector)) return false;
    if (run->currentWaveCount >= extraWaveCount || !parent->CanUseSkills()) return true;
    BeginHalfWave();
    return false;
}

void Mage::MageDelayShotState::BeginHalfWave() {
    constexpr float rowSpacing = 0.75f;
    ++run->currentWaveCount;
    // Five orbs give a row of 2, and a single orb still gives 1, never 0.
    delayProjCount = std::max(delayProjCount / 2, 1);
    spawnRange += rowSpacing;
    BeginFan(delayProjCount);
    // An even row has no middle. Counted from behind the caster, an odd circle's places lie in the gaps.
    const bool flip = delayProjCount % 2 == 0;
    delayVector = flip ? -targetVector : targetVector;
    // BeginFan has just set the place, so this must follow it. A row of 2 starts at 14, and adding
    // 8 gives 22 and 23, which are places 7 and 8. Counted from behind, they lie 12 degrees to
    // either side of the aim, between the fan's middle orb and its neighbours.
    if (flip) positionCount += (totalPositionCount + 1) / 2;
}

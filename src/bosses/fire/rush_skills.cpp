/*
 * Four skill states that carry the Fire boss at a player or through the arena. ExecuteSkill is
 * polled and steps through flags and counters in run, while FixedUpdate does the moving for the
 * three that run or dash; the leap is left to the boss's throwScript, which reports back through
 * OnLanding. BossSkillState::ExecuteSkill, or the ultimate's own, is called once a skill is spent.
 * Where a step needs a fresh look at the target, WaitsForHostsLook is asked first and the step is
 * retried on a later call, so nothing may be changed before that test.
 */
#include "areaeffects/fire/flame_swing.h"
#include "areaeffects/fire/meteor_strike.h"
#include "areaeffects/waves/combustion_wave.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/fire/fire_arc.h"
#include "attacks/thrown/thrown_item.h"
#include "bosses/boss.h"
#include "bosses/boss_pools.h"
#include "bosses/boss_skill.h"
#include "bosses/fire/fire_boss.h"
#include "bosses/fire/fire_boss_skills.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/timers/timer_service.h"
#include "core/util/random_vector.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"

// -- Heel drop

void FireBoss::FireBossHeelDropState::SetVars() {
    useTargetHurtBox = false;
    parent->throwScript->isFallingThreshold = 0.75f;
    // The handler stays on the boss's throwScript between runs, which is why OnLanding asks
    // whether this state is current.
    parent->throwScript->onLandingEventHandlers.Add(this, &FireBossHeelDropState::OnLanding);
}

void FireBoss::FireBossHeelDropState::OnEnter() {
    BossUltimateState::OnEnter();
    FaceAlong(targetVector, 2);
    Play("Slide");
    WindUpFor(0.75f * StdWindupTime());
    exitTime = 1.75f * StdExitTime();
    parent->movement->moveVector = targetVector;
    // She cannot be hit through her hurt box from the wind-up until HasLanded turns it on again.
    parent->hurtBoxTransform->SetActive(false);
    PassThroughActors();
}

// Three stages: wait for the host's look and jump, hold the pose in the air, then finish once the
// throw is complete.
void FireBoss::FireBossHeelDropState::ExecuteSkill() {
    if (!run->jumpStarted) {
        if (parent->WaitsForHostsLook()) return;
        run->jumpStarted = true;
        return StartJump();
    }
    if (!parent->throwScript->throwComplete) return Play("Heel");
    Play("Heel", 0.5f);
    BossUltimateState::ExecuteSkill();
}

void FireBoss::FireBossHeelDropState::StartJump() {
    constexpr float shortOfTarget = 2.5f;
    const Vec2 from = parent->Position();
    parent->spriteRenderer->SetSortingLayer("Effect");
    PlayFireEffect(from);
    PlaySound("StandardJump");
    UpdateTargetVector(false, true);

    // She stops 2.5 short of the target. From 6 away she leaps 3.5; from 2 away the difference is
    // -0.5, and the floor of 0 makes her leap on the spot instead of backwards.
    const float reach = std::max(Distance(from, parent->closestTargetInfo().position) - shortOfTarget, 0.0f);
    // The plain leap is checked against walls on its way; the ultimate goes to the stage centre
    // without that check.
    landing = isUltimate
                  ? parent->stageCenter
                  : SpaceQueries::GetSafeLinecastVector(from, targetVector, reach, ChaosCollisions::layerAllWall);
    parent->throwScript->throwHeight = isUltimate ? 5.0f : 2.5f;
    parent->throwScript->baseFlightTime = isUltimate ? 1 : windupTime;
    parent->throwScript->ThrowToTargetVector(landing);
    parent->FaceTarget(landing, 2);
    Play("Heel");
}

// A guest's copy, which glides after the host's boss, lands where the host's leap took her.
void FireBoss::FireBossHeelDropState::OnLanding() {
    if (!IsCurrent()) return;
    parent->PutCopyAt(landing);
    // Read after PutCopyAt, so that on a copy too the effects and waves start from the landing
    // place.
    const Vec2 spot = parent->Position();
    PlayFireEffect(spot);
    parent->PlayWings("Open");
    HasLanded();
    PlaySound("MeteorExplosion");
    Play("Slide");
    if (isUltimate) {
        parent->OverdriveBurst(80);
        // A rain from an earlier run may still be falling on a copy. It has to stop before the
        // key, the draws and the looks it shares with the new one are reset.
        meteorRain.Stop();
        // Only this one number comes from the boss's own draws, however many meteors fall; the
        // rest come from rainDraws, seeded with it.
        rainKey = parent->Draws().Next();
        rainDraws = Rng(rainKey);
        rainLooks = 0;
        meteorRain = StartRoutine(MeteorRain(parent->facingDirection));
        return;
    }
    // A lean of 0.75 turns a side wave about 37 degrees from the aim. Only the middle wave plays
    // the sound, so that it isn't heard three times.
    for (const float lean : {0.0f, 0.75f, -0.75f}) {
        CreateCombustionWave(spot, (targetVector + lean * targetVector.Perpendicular()).Normalized(), lean == 0);
    }
}

// Undoes what the leap changed. OnLanding and OnExit both call it, so a full run goes through it
// twice, and each line must set a fixed value rather than flip one.
void FireBoss::FireBossHeelDropState::HasLanded() {
    parent->spriteRenderer->SetSortingLayer("Actor");
    parent->hurtBoxTransform->SetActive(true);
    parent->ToggleFloorContact(true);
}

void FireBoss::FireBossHeelDropState::CreateCombustionWave(Vec2 position, Vec2 direction, bool playSound) {
    const auto wave = MakeOwnHazard<CombustionWave>(CombustionWave::Template(), position);
    wave->SetSkillData(parent->skillCategory, skillID);
    wave->moveVector = direction;
    wave->SetColumnCount(7);
    wave->spawnRate = 0.075f;
    wave->spacing = 1.25f;
    wave->spawnAtOrigin = true;
    wave->playAudio = playSound;
}

// Drops at most one meteor a frame: continue also passes through the co_await in the loop's head,
// so no path spins without giving up the frame. The facing comes in by value and stays as it was
// at the landing, wherever she turns later.
Routine FireBoss::FireBossHeelDropState::MeteorRain(FacingDirection facing) {
    constexpr int aimedEvery = 6;
    const bool sideways = facing == FacingDirection::Left || facing == FacingDirection::Right;
    const int count = Math::ToInt(Math::Lerp(21, 30, currentDiffValue));
    // The gap shrinks with windupTime but never below 0.05 seconds.
    const int timer = TimerService::Begin(0, true, std::max(0.3f * windupTime, 0.05f), count);
    for (int dropped = 0; dropped < count; co_await NextFrame()) {
        const StopwatchState tick = TimerService::CheckInterval(timer);
        if (tick == StopwatchState::Done) break;
        if (tick == StopwatchState::Running) continue;
        // Tested before the increment, so meteors 0, 6, 12 and 18 are aimed: four out of 21, or
        // five out of 30.
        const bool aimed = dropped++ % aimedEvery == 0;
        while (aimed && parent->WaitsForHostsLook(rainKey, rainLooks)) co_await NextFrame();
        // MeteorSpot raises rainLooks, so the wait above must come first, while the count still
        // names the look it is about to use.
        const Vec2 spot = MeteorSpot(aimed);
        const Ref<MeteorStrike> meteor = PoolManager::GetPoolItem<MeteorStrike>()->Initialize(spot, true, true);
        meteor->attack->SetAttackInfo(parent->skillCategory, "FireBossMeteorStrike");
        meteor->anim->SetSpeed(7);
        meteor->forceAnimDirection = sideways ? "Drop" + EnumName(facing) : "Drop";
    }
}

Vec2 FireBoss::FireBossHeelDropState::MeteorSpot(bool aimed) {
    // The test of aimed comes first, so a meteor that isn't aimed neither draws a target nor
    // counts as a look. An aimed one that finds no target falls around the centre like the others.
    if (aimed && parent->DrawTarget(rainDraws, rainKey, rainLooks++))
        return Randomize(parent->closestTargetInfo().position, 1, 2, 1, rainDraws);
    return Randomize(parent->stageCenter, 1, 10, 1.5f, rainDraws);
}

void FireBoss::FireBossHeelDropState::ExitTransition() {
    // Holds her in this state while the rain lasts. After a plain leap there is no rain to wait
    // for.
    if (!meteorRain) BossUltimateState::ExitTransition();
}

// The host moves on only once its rain is over, and its word reaches a copy a moment behind, while the copy's rain
// still has its last meteors to drop. Those fall on the guest's player too, so the copy drops them all; only her death
// ends them early, as it does the host's.
void FireBoss::FireBossHeelDropState::OnExit() {
    BossUltimateState::OnExit();
    // A leap cut short in the air would otherwise leave her without a hurt box and on the wrong
    // sorting layer.
    HasLanded();
    if (!fsm->isNetEnemy || fsm->NextStateName() == "Dead") meteorRain.Stop();
}

// -- Dragon line

FireBoss::FireBossDragonLineState::FireBossDragonLineState(std::string stateName, FSM* parentFSM, Boss* owner)
    : BossSkillState(std::move(stateName), parentFSM, owner) {}

void FireBoss::FireBossDragonLineState::SetBossPoolVars() {
    // A run fires ten volleys of five, 50 arcs, so 60 cover it even if none has come back.
    constexpr int poolSize = 60;
    parent->CreateBossPool<FireArc>(FireArc::Template(), poolSize);
    for (int i = 0; i < poolSize; ++i) {
        const Ref<FireArc> arc = parent->GetBossPoolItem<FireArc>();
        arc->parentEntity = parent;
        arc->parentObject = parent->Object();
        // Arcs are switched off between shots and must outlast that to be used again.
        arc->destroyOnDisable = false;
        arc->flyTime = 1;
        arc->Object().SetActive(false);
    }
}

void FireBoss::FireBossDragonLineState::OnEnter() {
    BossSkillState::OnEnter();
    // The path is laid through the stage centre towards the target, from 10 units before the
    // centre to 10 beyond it. She is put at its start at once, so the crossing is 20 units long
    // wherever she stood.
    targetVector = (parent->closestTargetInfo().position - parent->stageCenter).Normalized();
    startPosition = parent->stageCenter - travelDistance * targetVector;
    endPosition = parent->stageCenter + travelDistance * targetVector;
    // Must come before SetPosition, as it marks the place she leaves; the next one marks where she
    // appears.
    PlayFireEffect(parent->Position());
    PlayFireEffect(startPosition);
    parent->SetPosition(startPosition);
    parent->movement->moveVector = targetVector;
    parent->FaceTarget(endPosition);
    PlayAnim(0);
    PlaySound("FireWallStart");
    DrawWarningLine();
    WindUpFor(0.75f * StdExitTime());
    exitTime = 2 * StdExitTime();
    PassThroughActors();
}

void FireBoss::FireBossDragonLineState::DrawWarningLine() const {
    for (int i = 0; i < totalIntDistance; ++i) {
        const Vec2 spot = startPosition + static_cast<float>(i) * targetVector;
        EmitFireBurst(1, spot);
        EmitEffect("BurnMarkSmallEmitter", {1, spot, {.startLifetime = 0.5f}});
    }
}

void FireBoss::FireBossDragonLineState::ExecuteSkill() {
    // Only the first call starts the timers. From then on the dash runs on lerpTimer in
    // FixedUpdate and the volleys on shotTimer here, and the end of the volleys ends the skill.
    if (!std::exchange(run->shotStarted, true)) {
        shotTimer.BeginTicks(shotCount, shotInterval, 0);
        lerpTimer.Begin(windupTime);
        run->isLerping = true;
        // Twenty pieces spread over the crossing, one for each unit of the way.
        parent->CreateFireTrail(totalIntDistance, windupTime / totalIntDistance);
        ShakeCamera(0.6f);
    }
    const StopwatchState tick = shotTimer.Tick();
    if (tick == StopwatchState::Done) return BossSkillState::ExecuteSkill();
    if (tick == StopwatchState::Running) return;
    shotArc = !shotArc;
    // Volleys start 12 units before the centre, 2 behind the point where her dash began, and one
    // unit higher.
    CreateFireArcs(parent->stageCenter + Vec2::Up - (travelDistance + 2) * targetVector, targetVector, shotArc);
}

void FireBoss::FireBossDragonLineState::CreateFireArcs(Vec2 position, Vec2 direction, bool side) {
    const float arcSpeed = Math::Lerp(28, 32, currentDiffValue);
    for (int i = 0; i < arcsInVolley; ++i) {
        const Ref<FireArc> arc = parent->GetBossPoolItem<FireArc>();
        // With the pool empty, the rest of the volley is dropped.
        if (!arc) return;
        const auto lane = static_cast<float>(i);
        // Lanes 0 to 4 become offsets of -1.5, -0.75, 0, 0.75 and 1.5 across the flight.
        arc->SetPosition(position + (lane - 2) * arcSpacing * direction.Perpendicular());
        arc->Object().SetRotation(Geometry::GetRotationQuaternion(direction));
        Arm(arc->attackBox);
        // A pooled arc still holds the values of its last shot, so direction, side, range and
        // speed are all written anew.
        arc->attackBox->knockbackOverwriteVector = arc->targetVector = direction;
        arc->positiveApproach = side;
        // The two sides spread differently: lane 4 gets range 4 and 8 extra speed on one, range 6
        // and no extra speed on the other.
        arc->arcRange = 5 + (side ? -0.25f : 0.25f) * lane;
        arc->moveSpeed = arcSpeed + 2 * (side ? lane : arcsInVolley - 1 - lane);
        arc->RecycleProjectile();
    }
}

void FireBoss::FireBossDragonLineState::FixedUpdate() {
    if (!run->isLerping) return;
    // Moves before the timer is checked, so the step that finds it run out still takes her to the
    // end of the line.
    parent->SetPosition(Lerp(startPosition, endPosition, lerpTimer.Share()));
    if (lerpTimer.Running()) return PlayAnim(1);
    run->isLerping = false;
    parent->movement->MoveToMoveVector();
    FaceAlong(targetVector, 2);
    PlayAnim(2);
    ShakeCamera();
}

void FireBoss::FireBossDragonLineState::PlayAnim(int status) {
    // Statuses 0 and 1 are passed on as PlayFacing's number as well, so renumbering them would
    // change how the dash clip plays.
    status == 2 ? Play("Slide") : PlayFacing("Dash", static_cast<float>(status));
}

// -- Fire combo

void FireBoss::FireBossFireComboState::OnEnter() {
    BossSkillState::OnEnter();
    PlayFacing("Dash");
    parent->movement->EndMovement();
    PassThroughActors();
    // EndChase scales the rhythm of the kicks by this.
    windupTime = StdWindupTime();
    chaseTimer.Begin(longestChase);
    // The burst is kept from run to run and made again only if it has gone.
    if (currentFireBurst) return;
    currentFireBurst = MakeOwnHazard<FireBurst>(FireBurst::Template());
    currentFireBurst->SetSortLayer("Effect");
}

void FireBoss::FireBossFireComboState::FixedUpdate() {
    if (run->chasing) Chase();
    // Each kick starts a glide of 0.1 seconds at speed 20, which carries her about 2 units along
    // moveVector.
    if (glideTimer.Running()) parent->movement->MoveToMoveVector(atkMoveSpeed);
}

// A target that is gone, or that she cannot reach, ends the chase where she is.
void FireBoss::FireBossFireComboState::Chase() {
    const Ref<SceneObject> target = parent->closestTargetInfo().gameObject;
    if (!target || chaseTimer.Done()) return EndChase();
    parent->FaceTarget(target->Position());
    PlayFacing("Dash", 0.5f);
    // EndChase may put off the end to wait for the host; chasing then stays true and the next step
    // comes through here again.
    if (parent->movement->MoveToTarget(target.Get(), kickRange, chaseMoveSpeed)) EndChase();

    if (flameTimer.Running()) return;
    flameTimer.Begin(flameGap);
    const Vec2 heading = parent->movement->moveVector;
    PlaySound("FireArcEnd");
    currentFireBurst->EmitSingle({5, AttackOrigin() + 1.5f * heading, {}, Geometry::GetRotationVector(-heading)});
}

void FireBoss::FireBossFireComboState::EndChase() {
    // With no live target there is no look to wait for, and the chase can end at once.
    if (parent->HasLiveTarget() && parent->WaitsForHostsLook()) return;
    run->chasing = false;
    parent->movement->EndMovement();
    // Fixes the line of the kicks. The glides follow moveVector, and the last tick turns it round
    // for the hop back.
    parent->movement->moveVector = UpdateTargetVector(false, true);
    FaceAlong(targetVector, 2);
    Play("Slide");
    // Four ticks for three kicks and the hop: at 0.75, 1.25, 1.75 and 2.25 of windupTime.
    comboTimer.BeginTicks(maxComboCount + 1, 0.5f * windupTime, 0.75f * windupTime);
    PlayFireEffect(parent->Position());
    parent->PlayWings("Open");
}

void FireBoss::FireBossFireComboState::ExecuteSkill() {
    // comboTimer is only begun in EndChase, so it must not be read during the chase.
    if (run->chasing) return;
    const StopwatchState tick = comboTimer.Tick();
    if (tick == StopwatchState::Done) return BossSkillState::ExecuteSkill();
    if (tick == StopwatchState::Running) return;
    if (run->comboCounter < maxComboCount) return Kick();
    // The fourth tick, after the last kick.
    parent->movement->moveVector *= -1;
    parent->movement->MoveToMoveVector(atkMoveSpeed);
}

void FireBoss::FireBossFireComboState::Kick() {
    // Counted first, so the kicks are numbered 1 to 3: 1 and 3 are roundhouse kicks, and 3 also
    // gets the heavier sound and the explosion.
    ++run->comboCounter;
    PlaySound(run->comboCounter == maxComboCount ? "FireBlast" : "FlameStrikeBasic");
    FaceAlong(targetVector, 2);
    Play(run->comboCounter % 2 == 1 ? "RoundhouseKick" : "SpinKick", 0.55f);
    CreateFlameCombo();
    glideTimer.Begin(kickGlide);
    ShakeCamera(0.5f);
}

void FireBoss::FireBossFireComboState::CreateFlameCombo() {
    const auto swing = MakeOwnHazard<FlameSwing>(FlameSwing::Template(), AttackOrigin(),
                                                 Geometry::GetRotationQuaternion(targetVector));
    Arm(swing->attack, run->comboCounter);
    swing->attack->knockbackOverwriteVector = targetVector;
    if (run->comboCounter == maxComboCount) FireExplosion::SpawnExplosion(AttackOrigin() + targetVector, 1, 1, 80, 100);
}

// -- Fire dash

void FireBoss::FireBossFireDashState::OnEnter() {
    BossSkillState::OnEnter();
    PlayFacing("Dash");
    SetDashStats(dashSpeed, dashDuration);
    PassThroughActors();
    WindUpFor(1.25f * StdWindupTime());
}

void FireBoss::FireBossFireDashState::WindupUpdate() {
    PoolManager::GetPoolItem<FireBurst>()->EmitDouble(
        {1, parent->Position(), {}, Geometry::GetRotationVector(-targetVector)});
    FaceAlong(targetVector, 2);
    run->dashCounter > 0 ? Play("Slide") : PlayFacing("Dash");
}

void FireBoss::FireBossFireDashState::ExecuteSkill() {
    // Each dash but the last ends with a look at the target, as does each start.
    const bool looks = !run->dashStarted || run->dashCounter < maxDashCount;
    // After the third dash dashStarted is true and the counter is 3, so EndDash runs without a
    // wait: it has no next dash to aim.
    if (run->isDashing || (looks && parent->WaitsForHostsLook())) return;
    run->dashStarted ? EndDash() : StartDash();
}

void FireBoss::FireBossFireDashState::FixedUpdate() {
    if (run->isDashing) run->isDashing = !parent->movement->DashToTarget();
}

void FireBoss::FireBossFireDashState::StartDash() {
    run->dashStarted = run->isDashing = true;
    // Counted as the dash begins, so EndDash already sees 3 at the end of the last one.
    ++run->dashCounter;
    BeginDash(UpdateTargetVector(true));
    parent->CreateFireTrail(12, 0.025f);
    FaceAlong(targetVector);
    PlayFacing("Dash", 0.5f);
}

void FireBoss::FireBossFireDashState::EndDash() {
    FaceAlong(targetVector, 2);
    Play("Slide");
    parent->movement->MoveToMoveVector(dashSpeed / 2);
    CreateFireBurst(parent->Position());
    if (run->dashCounter >= maxDashCount) return BossSkillState::ExecuteSkill();
    // With this cleared, the call that follows the short wind-up starts the next dash instead of
    // ending this one again.
    run->dashStarted = false;
    UpdateTargetVector(true);
    BeginWindup(0.5f * windupTime);
}

void FireBoss::FireBossFireDashState::CreateFireBurst(Vec2 position) {
    const auto burst = MakeOwnHazard<Attack>(Attack::CircleTemplate(), position);
    burst->Object().SetLocalScale(Vec2::One * 4);
    Arm(burst);
    burst->entityCollisionEventHandlers.Add(this, &FireBossFireDashState::OnTargetHit);
    burst->DestroyObject(0.125f);
    PlayFireEffect(position);
    FireExplosion::SpawnExplosion(position, 2, 1, 40, 50);
    Sounds::PlayAt("BlazingBlitzEnd", position);
    EmitEffect("BurnMarkLargeEmitter", {1, position, {.startLifetime = 2}});
}

void FireBoss::FireBossFireDashState::OnTargetHit(Entity* entity) {
    // Ends the skill early, so the remaining dashes are dropped. The burst can outlast the state,
    // hence the check that it is still current; hits on anything but a player don't count.
    if (IsCurrent() && dynamic_cast<Player*>(entity)) BossSkillState::ExecuteSkill();
}

void FireBoss::FireBossFireDashState::OnExit() {
    BossSkillState::OnExit();
    // A dash may still be under way when the state is left.
    parent->movement->EndMovement();
}

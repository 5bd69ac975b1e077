/*
 * Four attack states that a boss fights alongside a partner: drum beats that send waves at the
 * target, nested boxes that end in her landing, orbs that burst, and a chain dragged around by her
 * dashes. OnEnter sets the timing and starts a windup; ExecuteSkill is then entered repeatedly,
 * and flags in run tell it which step it has reached. The call to BossSkillState::ExecuteSkill
 * marks the end of the attack proper, after which closing animations may play. Three of the states
 * may dash into place first, and OnExit cleans up only for an entry that got past that dash.
 */
#include "areaeffects/lightning/lightning_chain.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/lightning/shock_box.h"
#include "areaeffects/waves/thunder_wave.h"
#include "attacks/attack_tools.h"
#include "bosses/boss_skill.h"
#include "bosses/lightning/lightning_boss.h"
#include "bosses/lightning/lightning_boss_skills.h"
#include "bosses/lightning/lightning_girl.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "enemies/uniques/orb_familiars.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/sorting.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

namespace {
SKILL_LEVELS(ShrinkBoxLevel, box, landing);
READS_SKILL_LEVELS("LightningBossShrinkBox", ShrinkBoxLevel);
SKILL_LEVELS(ShockBlenderLevel, blades, burst);
READS_SKILL_LEVELS("LightningBossShockBlender", ShockBlenderLevel);
// Shared by the drum, the blender and the chain spin. The shrink box has no opening dash and
// starts where he stands.
constexpr float skillDash = LightningBoss::skillDashTime;
}  // namespace

// -- Thunder drum

void LightningBoss::LightningBossThunderDrumState::OnEnter() {
    // A true result ends this entry before the base OnEnter has run or anything has been set up.
    // dashToPosCompleted stays unset in that case, and OnExit reads it to know there is nothing to
    // undo.
    if (parent->DashToPosition(name, DrumGuyPos, skillDash)) return;
    run->dashToPosCompleted = true;
    BossSkillState::OnEnter();
    parent->SetColliderStatus(false, true);
    parent->FaceTarget(parent->Position() + Vec2::Right);
    LightningGirl& partner = parent->Partner();
    partner.QueueMode("Drum", partner.Position(), -1, "", 1);
    windupTime = StdWindupTime();
    BeginWindup(windupTime * 1.5f);
    exitTime = StdExitTime() * 2;
    Play("Drum");
}

// Entered again and again while the beats run. The first call starts atkCount ticks of windupTime
// each, and every later call polls the timer: Running prepares the next hit, Ready strikes, Done
// closes the skill.
void LightningBoss::LightningBossThunderDrumState::ExecuteSkill() {
    if (!std::exchange(run->atkStarted, true)) beatTimer.BeginTicks(atkCount, windupTime);
    // Each wave goes at a fresh look at the target, which a guest's copy takes from the host.
    if (TimerService::GetRemainingCharges(beatTimer.Id()) > 0 && parent->WaitsForHostsLook()) return;
    // The wait above comes before Tick, so a beat is not used up while the target is still
    // unknown. It applies only while charges remain, which lets the ending go ahead without a
    // look.
    LightningGirl& partner = parent->Partner();
    switch (beatTimer.Tick()) {
        case StopwatchState::Running:
            // Between beats she raises her stick for the other side.
            if (!std::exchange(run->frameSkipped, true) || run->windupPlayed) return;
            if (run->waitForHitAnim && !partner.AnimPlayed(0.8f)) return;
            // isRight still holds the side just struck, so its negation is the side of the coming
            // beat. After a right hit this raises for the left, and the next Ready flips isRight
            // to false and strikes there.
            if (partner.drumState) partner.drumState->HitDrum(!isRight, true, false);
            run->windupPlayed = true;
            run->waitForHitAnim = false;
            return;
        case StopwatchState::Ready: {
            run->windupPlayed = run->frameSkipped = false;
            run->waitForHitAnim = true;
            isRight = !isRight;
            Play(isRight ? "DrumHit" : "DrumHitFlipped");
            if (partner.drumState) partner.drumState->HitDrum(isRight, false, false);
            // The wave starts 1.5 units to the side of the struck drum, and the aim is taken from
            // that point instead of from his centre.
            currentPosition = parent->Position() + Vec2(isRight ? 1.5f : -1.5f, 0);
            // Without a target the beat still plays its animation and echo, but no wave is made.
            if (const TargetInfo& target = parent->UpdateTargetInfo()) {
                const Vec2 line = target.position - currentPosition;
                // A target standing on the origin has no direction, so a near-zero line becomes a
                // zero vector instead of being normalized.
                targetVector = line.Length() < 0.00001f ? Vec2{} : line.Normalized();
                CreateThunderWave(currentPosition, targetVector);
            }
            Sounds::PlayAudioWithDistance("DrumEcho", currentPosition, nullptr, Sounds::standardMaxDistance);
            return;
        }
        case StopwatchState::Done:
            // Done is met on each call until his last hit animation has finished. Only then do
            // both of them leave the drum, so the final strike is not cut short.
            if (!AnimPlayed(parent->anim)) return;
            if (partner.drumState) partner.drumState->EndDrum();
            Play("DrumEnd");
            BossSkillState::ExecuteSkill();
            return;
    }
}

// MakeOwnHazard may give nothing, in which case wavesSent is not raised; the count covers waves
// that were really made.
void LightningBoss::LightningBossThunderDrumState::CreateThunderWave(Vec2 origin, Vec2 direction) {
    currentThunderWave = MakeOwnHazard<ThunderWave>(ThunderWave::Template(), origin);
    if (!currentThunderWave) return;
    currentThunderWave->SetSkillData(parent->skillCategory, skillID, -1, false, false);
    currentThunderWave->moveVector = direction;
    currentThunderWave->SetColumnCount(16);
    currentThunderWave->burstScale = 2;
    currentThunderWave->spacing = 1.75f;
    currentThunderWave->spawnRate = windupTime * 0.25f;
    ++run->wavesSent;
}

void LightningBoss::LightningBossThunderDrumState::OnExit() {
    if (!run->dashToPosCompleted) return;
    BossSkillState::OnExit();
    if (parent->HasPartner()) parent->SetColliderStatus(true, true);
}

// -- Shrink box

void LightningBoss::LightningBossShrinkBoxState::OnEnter() {
    BossSkillState::OnEnter();
    parent->SetColliderStatus(true, false);
    // This windup is spent twice at three quarters, once here and once after the slam. With a
    // standard time of 1, windupTime is 2.5, each part is 1.875, and the landing is ordered 3.75
    // after entry.
    windupTime = StdWindupTime() * 2.5f;
    BeginWindup(windupTime * 0.75f);
    exitTime = StdExitTime() * 2;
    Play("GroundSlam");
    LightningGirl& partner = parent->Partner();
    partner.SpawnTeleportEffect({partner.Position(), 0}, true, true, false);
    // jumpTime has to be written before Takeoff is queued, so that the mode starts with this
    // skill's timing.
    if (partner.takeoffState) partner.takeoffState->jumpTime = windupTime;
    partner.QueueMode("Takeoff", {}, -1, "", 1);
    const TargetInfo& target = parent->closestTargetInfo();
    // Fixed once at entry. The boxes, the landing and the final burst all use this point, so the
    // target can walk away from it. With no target his own position serves.
    targetPosition = target ? target.hurtBoxPosition : parent->Position();
    Sounds::PlayAudioWithDistance("ElectricSwoop", targetPosition, nullptr, Sounds::standardMaxDistance);
    for (int ring = 1; ring <= boxCount; ++ring) CreateShockBox(targetPosition, ring);
}

// From the outermost to the innermost, each strikes a little later than the one outside it.
void LightningBoss::LightningBossShrinkBoxState::CreateShockBox(Vec2 center, int ringIndex) {
    currentShockBox = MakeOwnHazard<ShockBox>(ShockBox::Template(), center);
    if (!currentShockBox) return;
    const float ring = static_cast<float>(ringIndex);
    // Size grows with the ring while the last value shrinks. With windupTime 3, ring 1 gets 3 * 2
    // / 3 = 2, ring 2 gets 1.5 and ring 3 gets 1.2; the fourth argument falls 8, 7, 6.
    currentShockBox->Initialize(parent, skillID, rangeSpread * ring, 9 - ringIndex, windupTime * 0.5f,
                                windupTime * 2 / (ring + 2));
}

void LightningBoss::LightningBossShrinkBoxState::WindupUpdate() {
    // Stops asking for the animation once slamPlayed is set, so it does not override the
    // GroundSlam that ExecuteSkill starts with 0.5f.
    if (!run->slamPlayed) Play("GroundSlam");
}

void LightningBoss::LightningBossShrinkBoxState::ExecuteSkill() {
    // Two steps in one method. The first call slams and begins a second windup; the next call
    // finds slamPlayed set and brings the partner down.
    if (!std::exchange(run->slamPlayed, true)) {
        BeginWindup(windupTime * 0.75f);
        Play("GroundSlam", 0.5f);
        EmitDustCircle(40, 0.5f, parent->Position());
        EmitEffect("FloorCrater", {1, parent->Position()});
        ShakeCamera(0.25f);
        return;
    }
    BossSkillState::ExecuteSkill();
    parent->Partner().QueueMode("Land", targetPosition + Vec2::Down, 1, skillID, ShrinkBoxLevel::landing);
    parent->SetColliderStatus(true, true);
    LightningBurst::CreateBurst(targetPosition, "", "", 1, 1.5f);
}

void LightningBoss::LightningBossShrinkBoxState::Update() {
    BossSkillState::Update();
    // The state is checked after the base update, so no closing animation plays once this state is
    // no longer current or before the exit has been queued.
    if (!IsCurrent() || !progress->exitQueued) return;
    if (!run->standPlayed && exitTimer.Share() > 0.25f) {
        run->standPlayed = true;
        Play("Stand");
    } else if (run->standPlayed && !run->crossArmPlayed && AnimPlayed(parent->anim)) {
        // Being the else branch, this cannot run in the same call that started Stand, so
        // AnimPlayed is not asked about a clip requested a moment earlier.
        run->crossArmPlayed = true;
        Play("CrossArms");
    }
}

void LightningBoss::LightningBossShrinkBoxState::OnExit() {
    BossSkillState::OnExit();
    if (parent->HasPartner()) parent->SetColliderStatus(true, true);
}

// -- Shock blender

void LightningBoss::LightningBossShockBlenderState::OnEnter() {
    if (parent->DashToPosition(name, BlenderGuyPos, skillDash)) return;
    run->dashToPosCompleted = true;
    BossSkillState::OnEnter();
    parent->SetColliderStatus(true, true);
    parent->Partner().MoveAndAnimate(BlenderGirlPos.XY(), "FistPump", true, 0, false, false, false);
    windupTime = StdWindupTime() * 0.75f;
    BeginWindup(windupTime);
    exitTime = StdExitTime() * 3;
    CleanOrbList();
    // Orbs left from an earlier cast are told to burst after two windups, the moment the new ones
    // go off: with windupTime 1.5, new orbs appear at 1.5 and all burst at 3. Self-destructing
    // orbs also leave orbList, so the later burst does not reach them again.
    if (!orbList.empty()) BurstAllOrbs(true, windupTime * 2, false);
    Play("GroundSlam");
}

void LightningBoss::LightningBossShockBlenderState::WindupUpdate() {
    if (!run->orbsSpawned) Play("GroundSlam");
}

void LightningBoss::LightningBossShockBlenderState::ExecuteSkill() {
    // The first call summons the orbs and starts another windup, which is the time they have
    // before the second call bursts them.
    if (!std::exchange(run->orbsSpawned, true)) {
        SummonAllOrbs();
        CountVolley();
        Play("GroundSlam", 0.5f);
        EmitDustCircle(40, 0.5f, parent->Position());
        EmitEffect("FloorCrater", {1, parent->Position()});
        ShakeCamera(0.25f);
        BeginWindup(windupTime);
        return;
    }
    BossSkillState::ExecuteSkill();
    parent->Partner().PlayAnim("FistPump", 1);
    BurstAllOrbs(false, 0, true);
}

void LightningBoss::LightningBossShockBlenderState::CleanOrbList() {
    std::erase_if(orbList, [](const Ref<OrbMetalFamiliar>& orb) { return !orb; });
}

void LightningBoss::LightningBossShockBlenderState::BurstAllOrbs(bool selfDestruct, float delay, bool hitEffect) {
    // Walks backwards because erasing entry i shifts only those after it, which have already been
    // visited. Empty references are skipped for the burst but still erased when selfDestruct is
    // set.
    for (int i = static_cast<int>(orbList.size()) - 1; i >= 0; --i) {
        if (const Ref<OrbMetalFamiliar>& orb = orbList[static_cast<size_t>(i)])
            orb->QueueBurst(2.5f, delay, selfDestruct, hitEffect);
        if (selfDestruct) orbList.erase(orbList.begin() + i);
    }
}

// Three, a third of a turn apart, the first to his right.
void LightningBoss::LightningBossShockBlenderState::SummonAllOrbs() {
    currentPosition = parent->Position();
    for (int i = 0; i < spawnCount; ++i)
        SummonMetalOrb(currentPosition + spawnRange * Geometry::GetRotatedCircleVector(spawnCount, -i, Vec2::Right));
}

void LightningBoss::LightningBossShockBlenderState::SummonMetalOrb(Vec2 point) {
    currentOrbMetalFamiliar = Enemy::Spawn("OrbMetalFamiliar", point,
                                           {.parent = parent->Object().Parent().Get(),
                                            .dropLoot = false,
                                            .alerted = true,
                                            .spawnCard = false,
                                            .survivalMode = false,
                                            .overrideCountDeath = true})
                                  .As<OrbMetalFamiliar>();
    // A failed spawn leaves here, before orbList or KeepMade is touched.
    if (!currentOrbMetalFamiliar) return;
    currentOrbMetalFamiliar->parentSummoner = parent->Object();
    currentOrbMetalFamiliar->summoned = true;
    currentOrbMetalFamiliar->health->healthStat.AddMod(healthMod);
    if (currentOrbMetalFamiliar->attack)
        currentOrbMetalFamiliar->attack->SetAttackInfo(parent->skillCategory, skillID, ShockBlenderLevel::blades,
                                                       false);
    currentOrbMetalFamiliar->skillCategory = parent->skillCategory;
    currentOrbMetalFamiliar->attackSkillID = skillID;
    KeepMade(currentOrbMetalFamiliar->Object());
    orbList.push_back(currentOrbMetalFamiliar);
}

// Kills through both health and state: health goes below zero and the state machine is sent to
// Dead directly. The list keeps its entries; CleanOrbList drops the empty ones at the next cast.
void LightningBoss::LightningBossShockBlenderState::ResetAllMinions() {
    for (const Ref<OrbMetalFamiliar>& orb : orbList) {
        if (!orb) continue;
        orb->health->SetCurrentHealthValue(-1);
        orb->fsm->ChangeState("Dead");
    }
}

void LightningBoss::LightningBossShockBlenderState::Update() {
    BossSkillState::Update();
    if (!IsCurrent() || !progress->exitQueued) return;
    const float share = exitTimer.Share();
    // The share is tested before the exchange, so short-circuiting keeps the flag unset until the
    // time has come. CrossArms goes by exit time alone and does not wait for Stand to finish.
    if (share > 0.3f && !std::exchange(run->standPlayed, true)) Play("Stand");
    if (share > 0.6f && !std::exchange(run->crossArmPlayed, true)) Play("CrossArms");
}

void LightningBoss::LightningBossShockBlenderState::OnExit() {
    // OnEnter already set both collider flags to true, so there is no collider change to reverse
    // here.
    if (!run->dashToPosCompleted) return;
    BossSkillState::OnExit();
}

// -- Chain spin

void LightningBoss::LightningBossChainSpinState::OnEnter() {
    if (parent->DashToPosition(name, parent->StageCenter3(), skillDash)) return;
    run->dashToPosCompleted = true;
    BossSkillState::OnEnter();
    parent->SetColliderStatus(false, true);
    LightningGirl& partner = parent->Partner();
    partner.MoveAndAnimate(ChainGirlPos.XY(), std::nullopt, false, 0, false, false, false);
    partner.ResetScale();
    windupTime = StdWindupTime() * 1.375f;
    BeginWindup(windupTime);
    exitTime = -1;
    moveInterval = 0.5f - 0.125f * currentDiffValue;
    // Her dash must end before the next tick orders another, hence the 0.05 margin. At
    // currentDiffValue 2 the interval is 0.25 and the dash 0.2.
    partner.dashTime = moveInterval - 0.05f;
    moveClockwise = parent->Draws().Range(0, 2) == 1;
    // Only a starting value: ExecuteSkill turns it by a quarter before the first dash uses it.
    moveVec = moveClockwise ? Vec2::Left : Vec2::Right;
    Play("PillarMorph");
    if (parent->jumpSpriteSorter) parent->jumpSpriteSorter->yValueOffset = -2;
    ShakeCamera(0.25f);
}

void LightningBoss::LightningBossChainSpinState::WindupUpdate() {
    if (run->pullPlayed || !AnimPlayed(parent->anim, 0.85f)) return;
    parent->Partner().PlayAnim("PullHoldRight", 0);
    run->pullPlayed = true;
}

void LightningBoss::LightningBossChainSpinState::ExecuteSkill() {
    if (!std::exchange(run->moveStarted, true)) {
        moveTimer.BeginTicks(moveCount, moveInterval);
        // Set here too, in case the windup ended before the morph reached 85 percent; Update holds
        // back the sparks until this flag is set.
        run->pullPlayed = true;
        CreateLine();
    }
    LightningGirl& partner = parent->Partner();
    // Checked before the timer is polled, so the call after Done goes straight to the ending. The
    // extra windup of one moveInterval gives the last dash time to finish.
    if (run->moveCompleted) {
        BossSkillState::ExecuteSkill();
        EndLine();
        Play("PillarEnd");
        EmitStatueMetalBreak(parent->Position());
        Sounds::PlayAt("MetalBreak", parent->Position());
        partner.Object().SetLocalScale({1, 1, 1});
        partner.PlayAnim("Slide", 0);
        ShakeCamera(0.2f);
        return;
    }
    switch (moveTimer.Tick()) {
        case StopwatchState::Running: return;
        case StopwatchState::Done:
            run->moveCompleted = true;
            BeginWindup(moveInterval);
            return;
        case StopwatchState::Ready: break;
    }
    // The first tick marks the dash as a pull and goes on to dash; the second arms the chain and
    // returns without dashing. With both flags set at the start, 6 ticks give 5 dashes.
    if (std::exchange(run->isFirstDash, false)) {
        if (partner.dashState) partner.dashState->isPull = true;
    } else if (std::exchange(run->isSecondDash, false)) {
        EmpowerLine();
        return;
    }
    // Each run turns a quarter from the last, along the walls.
    moveVec = Geometry::GetPerpendicular(moveVec, moveClockwise);
    dashDirections->push_back(moveVec);
    if (partner.dashState) {
        partner.dashState->startsLeft = !moveClockwise;
        partner.dashState->showChainHandle = true;
    }
    currentPosition = partner.Position();
    // The dash runs to the nearest wall within 99 units. The warning follows the same line, raised
    // by one unit, and lasts one interval.
    nextPosition = SpaceQueries::GetSafeLinecastVector(currentPosition, moveVec, 99, ChaosCollisions::layerAllWall);
    parent->CreateWarning(currentPosition + Vec2::Up, nextPosition + Vec2::Up, moveInterval);
    partner.QueueMode("Dash", nextPosition, 2, skillID, 1);
}

void LightningBoss::LightningBossChainSpinState::CreateLine() {
    currentLightningChain = MakeOwnHazard<LightningChain>(LightningChain::Template(), parent->Position());
    // The chain is given no attack info at this point; EmpowerLine supplies it on the second tick.
    if (!currentLightningChain) return;
    currentLightningChain->followTrans = parent->Object();
    currentLightningChain->targetTrans = parent->Partner().leftHandTrans;
}

void LightningBoss::LightningBossChainSpinState::EmpowerLine() {
    if (!currentLightningChain) return;
    if (currentLightningChain->attack)
        currentLightningChain->attack->SetAttackInfo(parent->skillCategory, skillID, 1, false);
    currentLightningChain->EmitLineBurst(8);
}

void LightningBoss::LightningBossChainSpinState::EndLine() {
    // The exchange clears the member before Reset, so the normal ending and OnExit can both call
    // this and the chain is reset only once.
    if (const Ref<LightningChain> chain = std::exchange(currentLightningChain, nullptr)) chain->Reset();
}

// Sparks leave the pillar along the chain.
void LightningBoss::LightningBossChainSpinState::Update() {
    BossSkillState::Update();
    if (!IsCurrent() || !run->pullPlayed || !run->moveStarted || sparkTimer.Running() || !currentLightningChain) return;
    // Started before the remaining checks, so a missing hand or a steep chain also uses up a full
    // gap before the next try.
    sparkTimer.Begin(sparkGap);
    const Ref<SceneObject> hand = parent->Partner().leftHandTrans;
    if (!hand) return;
    nextPosition = hand->Position();
    currentPosition = parent->Position();
    // No spark is made when her hand is more than 6 units above him.
    if (nextPosition.y - currentPosition.y > 6) return;
    const Vec2 line = nextPosition - currentPosition;
    partnerVec = line.Length() < 0.00001f ? Vec2{} : line.Normalized();
    EmitEffect("LightningStart", {1, currentPosition + Vec2(partnerVec.x, partnerVec.y * 0.5f),
                                  ParticleEffectOverrides::StartLifeTime0p25, Geometry::GetRotationVector(partnerVec)});
}

void LightningBoss::LightningBossChainSpinState::OnExit() {
    if (!run->dashToPosCompleted) return;
    BossSkillState::OnExit();
    if (parent->HasPartner()) parent->SetColliderStatus(true, true);
    // Covers a state left before its ending was reached; after a normal ending the chain is
    // already gone and this does nothing.
    EndLine();
}

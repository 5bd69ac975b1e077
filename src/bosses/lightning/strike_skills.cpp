/*
 * Runs three boss attacks as states: a volley of orbs that his partner dashes through, a ring of
 * metal orbs joined into a net, and thrown discs followed by javelins. ExecuteSkill is entered
 * repeatedly in each, and flags and counters in run record how far the attack has come, so a step
 * isn't repeated. The base class's ExecuteSkill is called once the state's own sequence is over.
 * The partner is steered by queueing her modes and clips, and she sets off the orbs that the
 * tele-strike hands her.
 */
#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/lightning/metal_orb.h"
#include "areaeffects/lightning/shock_burst_orb.h"
#include "attacks/attack_tools.h"
#include "attacks/thrown/thunder_javelin.h"
#include "bosses/boss_pools.h"
#include "bosses/boss_skill.h"
#include "bosses/lightning/lightning_boss.h"
#include "bosses/lightning/lightning_boss_skills.h"
#include "bosses/lightning/lightning_girl.h"
#include "core/animation/animation_tools.h"
#include "core/entity/target_info.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "core/timers/timer_service.h"
#include "core/util/particle_settings.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

// The levels of the skill rows that these read; the partner's landing, the javelin's second burst and the minions'
// bursts come one level above the skill's first.
namespace {
SKILL_LEVELS(TeleStrikeLevel, orb, ultimate, swing);
READS_SKILL_LEVELS("LightningBossTeleStrike", TeleStrikeLevel);
SKILL_LEVELS(ShockNetLevel, net, landing);
READS_SKILL_LEVELS("LightningBossShockNet", ShockNetLevel);
SKILL_LEVELS(SkyJavelinLevel, landing, secondBurst);
READS_SKILL_LEVELS("LightningBossSkyJavelin", SkyJavelinLevel);
constexpr float skillDash = LightningBoss::skillDashTime;
}  // namespace

// -- Tele-strike

int LightningBoss::LightningBossTeleStrikeState::GetPingPong(int value, int max) {
    if (max < 1) return 0;
    const int m = value % max;
    return (value / max) % 2 == 1 ? max - m : m;
}

void LightningBoss::LightningBossTeleStrikeState::OnEnter() {
    // When this returns true, none of the setup below takes place, and dashToPosCompleted stays
    // false so that OnExit skips its effects as well.
    if (parent->DashToPosition(name, TeleStrikeGuyPos, skillDash)) return;
    run->dashToPosCompleted = true;
    BossUltimateState::OnEnter();
    parent->SetColliderStatus(true, true);
    LightningGirl& partner = parent->Partner();
    partner.MoveAndAnimate(TeleStrikeGirlPos.XY(), "Lookout", false, 0, false, false, false);
    partner.dashTime = 0.05f;
    const float w = StdWindupTime();
    windupTime = w;
    BeginWindup(w * 1.25f);
    exitTime = StdExitTime() * 1.75f;
    // How many steps ahead of the current orb the later warnings look. The cast cuts off the
    // fraction: a difficulty of 0 gives 2, 0.5 gives 1, and 0.75 gives 0.
    warningCount = static_cast<int>(2 - 2 * currentDiffValue);
    if (isUltimate) {
        atkCount = UltAtkCount;
        atkInterval = 0.125f;
        // The order matters: atkCount limits the path, and QueueWarning reads both the count and
        // the finished path.
        DeterminePath();
        QueueWarning(0, 1);
    } else {
        atkCount = 7;
        atkInterval = w * 0.9f;
    }
    // The first plain orb is aimed along the line from him; later ones take the line from the orb
    // before.
    prevOrbLocation = parent->Position();
    if (isUltimate) {
        Play("HammerSummon");
        Instantiate<LightningStrike>(LightningStrike::Template(), {.position = parent->Position()});
        const Vec2 head = parent->Position() + Vec2(0.5f, 2.5f);
        EmitEffect("LightningHitEffect", {2, head});
        EmitEffect("LightningAuraEffect", {2, head});
    } else {
        Play("BatSpawn");
    }
}

// The path runs over the grid's columns, back and forth, from the second or the third.
void LightningBoss::LightningBossTeleStrikeState::DeterminePath() {
    const bool fromSecond = parent->Draws().Range(0, 2) == 1;
    for (int i = 0; i < atkCount && i < UltAtkCount; ++i) {
        // The offset sets both the starting column and the direction. From 2 the column indexes
        // run 2, 3, 2, 1, 0, 1; from 5 they run 1, 0, 1, 2, 3, 2. Neighbouring steps are thus
        // always one column apart. The grid needs at least four columns, as index 3 is reached.
        const int columnIndex = GetPingPong(i + (fromSecond ? 2 : 5), 3);
        const std::vector<Vec2>* column =
            parent->gridArray ? &(*parent->gridArray)[static_cast<size_t>(columnIndex)] : nullptr;
        // A random cell of the column; the stage's centre stands in when there is no grid or the
        // column is empty.
        ultPathArr[static_cast<size_t>(i)] =
            column && !column->empty()
                ? (*column)[static_cast<size_t>(parent->Draws().Range(0, static_cast<int>(column->size())))]
                : parent->stageCenter;
    }
}

void LightningBoss::LightningBossTeleStrikeState::QueueWarning(int first, int count) {
    // Warning i joins point i to point i + 1, so first + count must still be a valid index. With
    // ten points, a warning from 8 reaches 9 and is shown, while one from 9 is dropped. A batch
    // that runs over is dropped whole.
    if (first + count >= atkCount) return;
    for (int i = first; i < first + count; ++i)
        parent->CreateWarning(ultPathArr[static_cast<size_t>(i)] + Vec2::Up,
                              ultPathArr[static_cast<size_t>(i + 1)] + Vec2::Up, 0.5f);
}

// Aims past the target, on the line from the given point through it, so that a dash to the result
// cuts across where the target stands. From (0, 0) with the target at (4, 0), the result is (4 +
// overShootValue, 0), give or take the jitter of up to half a unit.
Vec2 LightningBoss::LightningBossTeleStrikeState::GetOverShootPosition(Vec3 from) {
    // Drawn before the target is looked up, so the call uses up the same random draw whether or
    // not there is a target.
    const Vec2 jitter = 0.5f * parent->Draws().InsideUnitCircle();
    const TargetInfo& target = parent->UpdateTargetInfo();
    if (!target) return parent->Position() + jitter;
    const Vec2 line = target.position - from.XY();
    // A target exactly at the starting point gives no direction, so the overshoot falls away and
    // only the jitter is left.
    const Vec2 along = line.Length() < 0.00001f ? Vec2{} : line.Normalized();
    return target.position + overShootValue * along + jitter;
}

// Along the arena's border: a warning, or the strike.
void LightningBoss::LightningBossTeleStrikeState::CreateLightningCorners(bool strike) {
    const std::vector<Vec2>& c = parent->cornerList;
    if (c.size() < 4) return;
    // Corners 0, 1, 3, 2 in turn make the closed border; taking them in index order would draw the
    // diagonals instead.
    const std::array<std::pair<Vec2, Vec2>, 4> edges{{{c[0], c[1]}, {c[1], c[3]}, {c[3], c[2]}, {c[2], c[0]}}};
    for (const auto& [from, to] : edges) {
        if (strike) {
            parent->CreateStream(skillID, from, to, 1, 0.1f, 1.5f, 1);
        } else {
            parent->CreateWarning(from, to, 0.25f);
        }
    }
}

void LightningBoss::LightningBossTeleStrikeState::CreateBurstOrb(Vec2 point) {
    currentShockBurstOrb = parent->GetBossPoolItem<ShockBurstOrb>();
    // If the pool has nothing to give, no orb joins the list, and a dash that later finds the list
    // empty is skipped.
    if (!currentShockBurstOrb) return;
    currentShockBurstOrb->SetPosition(parent->Position() + Vec2::Down);
    currentShockBurstOrb->Init(parent->skillCategory, skillID,
                               isUltimate ? TeleStrikeLevel::ultimate : TeleStrikeLevel::orb, point, 0.275f,
                               ShockBurstOrbMode::Default);
    currentShockBurstOrb->useInitBurst = !isUltimate;
    // The list is a queue: orbs join at the back, and the dashes take them from the front, oldest
    // first.
    orbList->push_back(currentShockBurstOrb);
}

void LightningBoss::LightningBossTeleStrikeState::Update() {
    // The throw waits until the BatThrow clip, started when the dashes end, is about a third
    // through, so that the bat leaves with his swing. The ultimate ends with the hammer and throws
    // no bat.
    if (!isUltimate && !run->batThrown && run->dashCompleted && AnimPlayed(parent->anim, 0.34f) && parent->bossBat) {
        run->batThrown = true;
        parent->bossBat->Throw(parent->Position(), !parent->isFacingRight);
    }
    BossUltimateState::Update();
}

// Two timers with the same count and interval run side by side: one sends out orbs, the other
// sends the partner dashing to them. They meet only in orbList, which the first fills and the
// second empties. The skill moves on when the dash timer is done, not the orb timer.
void LightningBoss::LightningBossTeleStrikeState::ExecuteSkill() {
    if (!std::exchange(run->timersStarted, true)) {
        orbTimer.BeginTicks(atkCount, atkInterval);
        dashTimer.BeginTicks(atkCount, atkInterval, 0.5f);
    }
    // Each plain orb is aimed at a fresh look at the target, which a guest's copy takes from the host.
    const bool awaitsLook =
        !isUltimate && TimerService::GetRemainingCharges(orbTimer.Id()) > 0 && parent->WaitsForHostsLook();
    if (!run->orbCompleted && !awaitsLook) {
        switch (orbTimer.Tick()) {
            case StopwatchState::Done: run->orbCompleted = true; break;
            case StopwatchState::Running: break;
            case StopwatchState::Ready:
                if (isUltimate) {
                    if (!std::exchange(run->ultAnimPlayed, true)) Play("BatSpin");
                    currOrbLocation = ultPathArr[static_cast<size_t>(run->ultSpawnCounter)];
                    QueueWarning(run->ultSpawnCounter + warningCount, 1);
                    // Counted from zero, orbs 2 and 7 warn along the border and orbs 4 and 9
                    // strike there, so the strike follows its warning by two ticks.
                    if (run->ultSpawnCounter % 5 == 2) CreateLightningCorners(false);
                    if (run->ultSpawnCounter % 5 == 4) CreateLightningCorners(true);
                    // The counter moves on inside this test, so it must come after the lines above
                    // that use the current index. The swing and its burst fall on every second
                    // orb, beginning with the second.
                    if (++run->ultSpawnCounter % 2 == 0) {
                        Sounds::PlayAudioWithDistance("StandardHeavySwing", parent->Position(), nullptr,
                                                      Sounds::standardMaxDistance, 0.35f);
                        LightningBurst::CreateBurst(parent->Position() + Vec2::Up, parent->skillCategory, skillID,
                                                    TeleStrikeLevel::swing, 2);
                    }
                } else {
                    currOrbLocation = GetOverShootPosition({prevOrbLocation, 0});
                    parent->FaceTarget(currOrbLocation);
                    Play("BatSwing");
                }
                CreateBurstOrb(currOrbLocation);
                // Moves the start of the next aim to this orb, so that successive lines join up.
                prevOrbLocation = currOrbLocation;
                break;
        }
    }
    if (run->dashCompleted) return;
    switch (dashTimer.Tick()) {
        case StopwatchState::Running: return;
        case StopwatchState::Done: {
            run->dashCompleted = true;
            // Reached once, because dashCompleted makes later calls return before the dash timer
            // is ticked.
            BossUltimateState::ExecuteSkill();
            if (isUltimate) {
                Play("HammerEnd");
                const float s = parent->isFacingRight ? 1.0f : -1.0f;
                EmitEffect("LightningAuraEffect", {3, parent->Position() + Vec2(-0.5f * s, 2)});
            } else {
                Play("BatThrow");
            }
            return;
        }
        // Orbs that are already gone are dropped from the front first, so that she isn't sent to
        // one that no longer exists.
        case StopwatchState::Ready: {
            while (!orbList->empty() && !orbList->front()) orbList->erase(orbList->begin());
            if (orbList->empty()) return;
            const Ref<ShockBurstOrb> oldest = orbList->front();
            if (isUltimate) {
                // The dashes have their own counter into the path, since the orbs run ahead of
                // them. It is held at the last index, and a dash skipped for want of an orb
                // doesn't advance it.
                currOrbLocation = ultPathArr[static_cast<size_t>(std::min(run->ultDashCounter++, UltAtkCount - 1))];
            } else {
                currOrbLocation = oldest->throwPosition;
            }
            LightningGirl& partner = parent->Partner();
            // Handed over before the dash is queued. Mode 2 adds a stream along her way, and when
            // the dash ends HandleAttacks fires that and bursts this orb.
            partner.currentShockBurstOrb = oldest;
            partner.QueueMode("Dash", currOrbLocation, 2, skillID,
                              isUltimate ? TeleStrikeLevel::ultimate : TeleStrikeLevel::orb);
            orbList->erase(orbList->begin());
            return;
        }
    }
}

// He plants his hammer with a crack of brass.
void LightningBoss::LightningBossTeleStrikeState::OnExit() {
    // An entry that was put off by the dash into position has set nothing up, so its exit leaves
    // no hammer blow either.
    if (!run->dashToPosCompleted) return;
    BossUltimateState::OnExit();
    const float s = parent->isFacingRight ? 1.0f : -1.0f;
    const Vec2 h = parent->Position() + Vec2(0.875f * s, 0);
    EmitEffect("MetalDebrisEmitter", {5, h, ParticleEffectOverrides::StartSpeed1});
    EmitEffect("MetalSparkEmitter", {6, h});
    MakeOwnHazard<LightningStrike>(LightningStrike::Template(), h);
    LightningBurst::CreateBurst(h, "", "", 1, 1);
    Sounds::PlayAt("ShatterStone", h);
}

// -- Shock net

void LightningBoss::LightningBossShockNetState::OnEnter() {
    BossSkillState::OnEnter();
    windupTime = StdWindupTime() * 0.75f;
    BeginWindup(windupTime);
    exitTime = StdExitTime() * 3;
    // The target's place is taken once, here. The field, the ring of orbs and the partner's
    // landing all use it, so the net doesn't follow a target that moves away.
    spawnPosition = parent->GetTrackingPosition();
    parent->SetColliderStatus(true, false);
    Play("GroundSlam");
    parent->Partner().PlayAnim("Takeoff", 0);
    ShakeCamera(0.25f);
    EmitEffect("LightningAuraEffect", {2, spawnPosition});
    EmitEffect("LightningAuraEffect", {.particleCount = 1, .position = spawnPosition + Vec2(0, 1), .delayTime = 0.1f});
    EmitEffect("LightningAuraEffect",
               {.particleCount = 1, .position = spawnPosition + Vec2(0, 1.5f), .delayTime = 0.2f});
}

Vec2 LightningBoss::LightningBossShockNetState::GetCalculatedPosition(int index, Vec2 center) const {
    // The circle is cut into five slots per orb, and neighbouring orbs lie five slots apart. With
    // five orbs there are 25 slots, and a seed of 2 puts them at 2, 7, 12, 17 and 22. The seed
    // therefore turns the whole ring without changing its spacing.
    return center + 5 * Geometry::GetCirclePositionVector(orbCount * 5, randomSeed + 5 * index);
}

void LightningBoss::LightningBossShockNetState::CreateAllOrbs() {
    Play("GroundSlam", 0.5f);
    EmitDustCircle(40, 0.5f, parent->Position());
    EmitEffect("FloorCrater", {1, parent->Position()});
    ShakeCamera(0.25f);
    targetPosition = spawnPosition + Vec2::Up;
    // Drawn before the loop, because the orbs' places and the links between them are worked out
    // from the same seed; a change halfway would point links at empty ground.
    randomSeed = parent->Draws().Range(0, orbCount);
    // The field lasts as long as the second windup, which ExecuteSkill begins right after this.
    lfOverride.startLifetime = windupTime;
    EmitEffect("LightningField", {25, spawnPosition, lfOverride});
    for (int k = 0; k < orbCount; ++k) {
        const Ref<MetalOrb> orb = CreateMetalOrb(GetCalculatedPosition(k, spawnPosition), skillID, 5);
        // A failed orb leaves a gap, but the others keep their links, which are points and not
        // references to orbs.
        if (!orb) continue;
        moList.push_back(orb);
        // To the middle, to the spire two back and to the one ahead, at the height of their tips.
        orb->lsList = {targetPosition, GetCalculatedPosition((k + 3) % orbCount, targetPosition),
                       GetCalculatedPosition((k + 1) % orbCount, targetPosition)};
    }
}

Ref<MetalOrb> LightningBoss::LightningBossShockNetState::CreateMetalOrb(Vec2 point, std::string_view id, int count) {
    currentMetalOrb = MakeOwnHazard<MetalOrb>(MetalOrb::Template(), point);
    if (!currentMetalOrb) return nullptr;
    currentMetalOrb->SetSkillInfo(parent->skillCategory, id, ShockNetLevel::net);
    currentMetalOrb->hitCount = count;
    return currentMetalOrb;
}

// Works in three steps over several calls. The first raises the orbs, begins another windup and
// returns; the next brings the partner down and waits out landTimer; the last switches on the
// nets.
void LightningBoss::LightningBossShockNetState::ExecuteSkill() {
    if (!std::exchange(run->slamPlayed, true)) {
        CreateAllOrbs();
        BeginWindup(windupTime);
        return;
    }
    LightningGirl& partner = parent->Partner();
    if (!run->landCompleted) {
        if (!std::exchange(run->landStarted, true)) {
            landTimer.Begin(landTime);
            // Mode 1 queues a burst that goes off as she lands. The windup clip comes after it,
            // because entering Land plays a clip of its own, which would otherwise replace it.
            partner.QueueMode("Land", spawnPosition, 1, skillID, ShockNetLevel::landing);
            partner.PlayAnim("PBAoEWindup", 0);
            if (partner.lightningAuraEmitter)
                partner.lightningAuraEmitter->Play(
                    {.emissionRate = 14, .position = partner.Position() + Vec2::Up, .loop = true});
            parent->SetColliderStatus(true, true);
        }
        if (landTimer.Running()) return;
        run->landCompleted = true;
    }
    BossSkillState::ExecuteSkill();
    for (auto it = moList.rbegin(); it != moList.rend(); ++it)
        if (*it) (*it)->ActivateNet({}, 0.25f, 0);
    // Emptied once the nets are live, so that OnExit resets only orbs that were never activated.
    moList.clear();
    partner.PlayAnim("PBAoELoop", 0);
    if (partner.lightningAuraEmitter)
        partner.lightningAuraEmitter->Play(
            {.emissionRate = 20, .position = partner.Position() + Vec2::Up, .loop = true});
    EmitEffect("LightningHitEffect", {8, partner.Position() + Vec2::Up});
}

void LightningBoss::LightningBossShockNetState::Update() {
    BossSkillState::Update();
    // The base Update may have left this state, so that is checked before its progress is read.
    // The closing clips belong to the exit phase.
    if (!IsCurrent() || !progress->exitQueued) return;
    if (!run->standPlayed && exitTimer.Share() > 0.25f) {
        run->standPlayed = true;
        // He stands up once a quarter of the exit time has passed, and crosses his arms on a later
        // frame, when the standing clip has played out.
        Play("Stand");
    } else if (run->standPlayed && !run->crossArmPlayed && AnimPlayed(parent->anim)) {
        run->crossArmPlayed = true;
        Play("CrossArms");
    }
}

void LightningBoss::LightningBossShockNetState::OnExit() {
    BossSkillState::OnExit();
    // Orbs still in the list were raised but not activated, as when the skill is cut short; they
    // are reset rather than left standing.
    for (const Ref<MetalOrb>& orb : moList)
        if (orb) orb->Reset();
    moList.clear();
    // Checked before Partner is called, as she may be gone by the time this state ends.
    if (!parent->HasPartner()) return;
    LightningGirl& partner = parent->Partner();
    // The aura was started as a loop, so it has to be stopped here.
    if (partner.lightningAuraEmitter) partner.lightningAuraEmitter->Stop();
    partner.PlayAnim("Idle", 0);
    parent->SetColliderStatus(true, true);
}

// -- Sky javelin

void LightningBoss::LightningBossSkyJavelinState::OnEnter() {
    BossSkillState::OnEnter();
    parent->SetColliderStatus(true, false);
    windupTime = StdWindupTime() * 1.25f;
    BeginWindup(windupTime);
    exitTime = StdExitTime() * 1.75f;
    parent->Partner().MoveAndAnimate(parent->Position() + Vec2::Up, "Jump", false, 0, false, false, true);
    Sounds::PlayAt("BallLightningEnd", parent->Position(), 1.1f);
    // Set before SpawnOrbs, which gives half of it to each disc. At a difficulty of 0.5 the beat
    // is 0.3 and a disc gets 0.15.
    atkInterval = Math::Lerp(0.35f, 0.25f, currentDiffValue);
    Play("OrbSummon");
    SpawnOrbs();
}

// A ring of five discs about him, the first below him.
void LightningBoss::LightningBossSkyJavelinState::SpawnOrbs() {
    if (run->orbsSpawned) return;
    for (int i = 0; i < atkCount; ++i) {
        const Ref<ShockBurstOrb> orb = parent->GetBossPoolItem<ShockBurstOrb>();
        // The list can come out shorter than atkCount, which is why later code checks the index
        // against its size.
        if (!orb) continue;
        orbList->push_back(orb);
        orb->SetPosition(parent->Position() + 1.325f * Geometry::GetRotatedCircleVector(atkCount, i, Vec2::Down));
        orb->Init("", "", 0, parent->Position(), atkInterval * 0.5f, ShockBurstOrbMode::Frisbee);
    }
    // Where the first disc starts its flight to his hand; ExecuteSkill records the same for each
    // later one as its turn comes.
    orbStartPos = orbList->empty() ? Vec3(parent->Position(), 0) : Vec3(orbList->front()->Position(), 0);
    run->orbsSpawned = true;
}

Vec2 LightningBoss::LightningBossSkyJavelinState::HandPoint() const {
    const Vec2 arm = parent->leftArmTrans ? parent->leftArmTrans->Position() : AttackOrigin();
    return arm - Vec2(0, 0.625f);
}

void LightningBoss::LightningBossSkyJavelinState::ExecuteSkill() {
    if (!std::exchange(run->atkStarted, true)) {
        // One beat more than there are discs, because each javelin follows its disc a beat later.
        // With five discs, beat one has a disc alone, beats two to five a disc and a javelin, and
        // beat six the last javelin.
        atkTimer.BeginTicks(atkCount + 1, atkInterval, atkInterval);
        Play("FrisbeeThrowWindup");
    }
    // Each throw aims at a fresh look at the target, which a guest's copy takes from the host.
    const bool throwsNow = !run->throwStarted && run->curOrbIndex < atkCount;
    if (throwsNow && TimerService::GetRemainingCharges(atkTimer.Id()) > 0 && parent->WaitsForHostsLook()) return;
    LightningGirl& partner = parent->Partner();
    switch (atkTimer.Tick()) {
        case StopwatchState::Done:
            // Tells her Float state that no more throws are coming, so that she goes over to
            // hovering once the current clip has ended.
            if (partner.floatState) partner.floatState->run->lastJavelinThrown = true;
            BossSkillState::ExecuteSkill();
            return;
        case StopwatchState::Ready:
            run->windupPlayed = false;
            // Normally the throw happened in the second half of the beat. If a long frame skipped
            // over that half, it is made up here, before the javelin needs its target.
            if (!run->throwStarted) ThrowOrb();
            run->throwStarted = false;
            if (run->curOrbIndex > 0) {
                // While discs remain, the newest target belongs to the disc just thrown, so the
                // javelin goes for the one before. On the last beat there is no new disc, and the
                // newest target is the one still owed a javelin.
                CreateThunderJavelin(partner.Position(), run->curOrbIndex < atkCount ? prevTargetPos : curTargetPos);
                if (partner.floatState) partner.floatState->PlayThrow();
            }
            // The index moves on after the javelin, which uses it to find its disc. The first test
            // stops it at atkCount, and the rest make sure that the next disc exists before its
            // position is read.
            if (run->curOrbIndex < atkCount && ++run->curOrbIndex < atkCount &&
                run->curOrbIndex < static_cast<int>(orbList->size()) &&
                (*orbList)[static_cast<size_t>(run->curOrbIndex)])
                orbStartPos = Vec3((*orbList)[static_cast<size_t>(run->curOrbIndex)]->Position(), 0);
            return;
        case StopwatchState::Running:
            atkTimePercent = atkTimer.Share();
            if (atkTimePercent >= 0.5f) {
                // In the second half of the beat the disc leaves his hand. ThrowOrb raises
                // throwStarted, so the frames that follow don't throw again.
                if (!run->throwStarted && !(throwsNow && parent->WaitsForHostsLook())) ThrowOrb();
                return;
            }
            // The next disc flies to his hand in the first third of the beat.
            if (run->curOrbIndex < atkCount && run->curOrbIndex < static_cast<int>(orbList->size())) {
                if (const Ref<ShockBurstOrb>& orb = (*orbList)[static_cast<size_t>(run->curOrbIndex)])
                    orb->SetPosition(
                        Lerp(Vec2(orbStartPos.x, orbStartPos.y), HandPoint(), Math::Clamp01(atkTimePercent / 0.33f)));
                if (!std::exchange(run->windupPlayed, true)) Play("FrisbeeThrowWindup");
            }
            return;
    }
}

void LightningBoss::LightningBossSkyJavelinState::UpdateTargetPosition() {
    // The old target is kept when a new one is chosen, because the javelin now due is meant for
    // the disc thrown a beat earlier.
    prevTargetPos = curTargetPos;
    curTargetPos = parent->GetTrackingPosition() + parent->Draws().InsideUnitCircle();
}

// Throws the current disc at a new target and sends the partner to hover near the previous one,
// ready for her javelin. Past the last disc it throws nothing and only moves her to the final
// target.
void LightningBoss::LightningBossSkyJavelinState::ThrowOrb() {
    if (run->curOrbIndex < atkCount) {
        const Ref<ShockBurstOrb> orb = run->curOrbIndex < static_cast<int>(orbList->size())
                                           ? (*orbList)[static_cast<size_t>(run->curOrbIndex)]
                                           : nullptr;
        if (!orb) return;
        const Vec2 hand = HandPoint();
        orb->SetPosition(hand);
        UpdateTargetPosition();
        orb->throwPosition = curTargetPos;
        orb->FrisbeeThrow();
        EmitEffect("LightningHitEffect", {2, hand});
        Play("FrisbeeThrow");
        Sounds::PlayAt("StandardThrow", parent->Position());
        Sounds::PlayAt("MetalSlash", parent->Position(), 1.2f);
        // The first disc has no earlier one for her to follow, so she isn't sent anywhere yet.
        if (run->curOrbIndex == 0) {
            run->throwStarted = true;
            return;
        }
    } else {
        // Equal targets mean that she has already been sent to the last one; queueing Float again
        // would restart her move.
        if (prevTargetPos == curTargetPos) {
            run->throwStarted = true;
            return;
        }
        prevTargetPos = curTargetPos;
    }
    // She floats to the place first, and her throw comes at the end of the beat. The -1 queues
    // neither a burst nor a stream.
    parent->Partner().QueueMode("Float", GetMovePosition(prevTargetPos), -1, "", 1);
    run->throwStarted = true;
}

Vec2 LightningBoss::LightningBossSkyJavelinState::GetMovePosition(Vec2 point) {
    Rng& draws = parent->Draws();
    // Drawn on a line of its own to fix the order of the two draws, as C++ doesn't say which
    // constructor argument is evaluated first. The result lies up to two units to either side of
    // the point and up to two above it.
    const float x = draws.Range(-2.0f, 2.0f);
    return point + Vec2(x, draws.Range(0.0f, 2.0f));
}

// Sends a javelin to the given point and ties its landing to the disc thrown there, so that both
// go off together. The disc is the one before curOrbIndex: at index 1 the javelin falls on disc 0.
// This only holds while the index has not yet been moved on for the beat.
void LightningBoss::LightningBossSkyJavelinState::CreateThunderJavelin(Vec2 start, Vec2 end) {
    currentThunderJavelin = MakeOwnHazard<ThunderJavelin>(ThunderJavelin::Template(), start);
    if (!currentThunderJavelin) return;
    currentThunderJavelin->InitJavelin(parent->skillCategory, skillID, SkyJavelinLevel::landing, false, 4.75f, 0, end);
    ++run->javelinsThrown;
    // With no matching disc in the list the javelin still flies; its landing just has no disc to
    // burst.
    if (run->curOrbIndex < 1 || run->curOrbIndex > atkCount || run->curOrbIndex > static_cast<int>(orbList->size()))
        return;
    if (const Ref<ShockBurstOrb> orb = (*orbList)[static_cast<size_t>(run->curOrbIndex - 1)])
        currentThunderJavelin->onLandingEventHandlers.Add(orb.Get(), &ShockBurstOrb::Burst);
}

void LightningBoss::LightningBossSkyJavelinState::CreateMetalTarget(Vec2 point) const {
    static const ::Template* marker = ::Template::Find("Environment/MetalFloorTarget");
    if (const auto target = MakeOwnHazard(marker, point)) target->Destroy(atkInterval + 0.125f);
}

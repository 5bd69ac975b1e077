// The chaos form's skills: the barrier, the pause behind it, and five chaos skills, whose greater forms end the element
// form's cycles.

#include "areaeffects/chaos/chaos_beam.h"
#include "areaeffects/chaos/chaos_storms.h"
#include "areaeffects/chaos/chaos_summons.h"
#include "areaeffects/chaos/mortal_coil.h"
#include "areaeffects/waves/chaos_wave.h"
#include "attacks/attack_tools.h"
#include "attacks/hazards.h"
#include "attacks/projectiles/chaos/chaos_ball.h"
#include "bosses/boss_skill.h"
#include "bosses/final/final_boss.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/random_vector.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_kind.h"
#include "enemies/objects/shields.h"
#include "enemies/skills/skill_state.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"

namespace {
// The grab's coils seize and drag in; its storm strikes, the last time harder.
SKILL_LEVELS(ChaosGrabLevel, coil, pull, storm, lastStorm);
// The string is the name under which AddChaosSkills adds the grab, so the two must change
// together.
READS_SKILL_LEVELS("FinalBossChaosGrab", ChaosGrabLevel);
// What the summons call up.
ENEMY_KIND(LaserOrb);
}  // namespace

// A chaos skill: posed through the barrier in the chaos form, by the boss's own hands as a finisher.
class FinalBoss::FinalBossChaosSkill : public TimedState<BossUltimateState> {
public:
    // The barrier's clips, and the boss's own pose in the greater form.
    struct Poses {
        // The first two are played on the barrier's animator, the third on the boss. Skills that
        // swing either arm override PlayBossPose and choose the clip there.
        std::string_view windupClip, releaseClip, bossPose;
    };

    FinalBossChaosSkill(std::string stateName, FSM* parentFSM, FinalBoss* owner, Poses poses)
        : TimedState(std::move(stateName), parentFSM, owner), poses(poses) {}

    void OnEnter() override {
        // Set before the base OnEnter runs, and anew at each entry, because the same state serves
        // both the chaos form and the finisher.
        disablePowerUpEffect = parent->chaosMode;
        BossUltimateState::OnEnter();
    }
    // Refreshes only the boss's pose. The barrier's clip is started once by each skill's OnEnter,
    // and playing it here would set it back to its start at every update.
    void WindupUpdate() override { PlayAnim(true, true); }

protected:
    // Plays the barrier's clip unless told to skip it or there is no barrier, then the boss's pose
    // in the greater form. Wind-up poses start at 0 and release poses at 0.5, so a release goes
    // straight to the second half.
    virtual void PlayAnim(bool windup, bool skipBarrierAnim) {
        const float time = windup ? 0 : 0.5f;
        if (!skipBarrierAnim && parent->chaosBarrier) {
            if (const Ref<Animator> barrier = parent->chaosBarrier->Get<Animator>())
                barrier->Play(windup ? poses.windupClip : poses.releaseClip, time);
        }
        if (isUltimate) PlayBossPose(windup);
    }
    virtual void PlayBossPose(bool windup) { Play(poses.bossPose, windup ? 0 : 0.5f); }

    // Its chaos objects share the boss's timing.
    static constexpr float atkDuration = chaosAtkDuration, atkInterval = chaosAtkInterval;
    // One above the shared hit count: a count of 5 would allow 6. Wave, beam and grab storm pass
    // it on as maxHitCount.
    static constexpr int atkHitLimit = chaosAtkHitCount + 1;

private:
    Poses poses;
};

// -- The pause behind the barrier, three exit times long as the boss was made

class FinalBoss::FinalBossIdleShieldState : public TimedState<BossSkillState> {
public:
    FinalBossIdleShieldState(std::string stateName, FSM* parentFSM, FinalBoss* owner)
        : TimedState(std::move(stateName), parentFSM, owner) {
        usePowerUpEffect = false;
        exitTime = 3 * owner->SpellExitTime();
    }

    void OnEnter() override {
        BossSkillState::OnEnter();
        Play("IdleArmsCrossedHoodless");
    }
    // Goes on only when there is a target. Without one the exit timer starts over, so the boss
    // stays in this pause and looks again each time it runs out.
    void ExitTransition() override {
        if (parent->UpdateTargetInfo(-1).gameObject) return parent->TransitionToNextState();
        exitTimer.Begin(exitTime);
    }
};

// -- The barrier: a shield on its health that a chaos wall shows, and that staggers it as it breaks

class FinalBoss::FinalBossChaosShieldState : public TimedState<BossSkillState> {
public:
    FinalBossChaosShieldState(std::string stateName, FSM* parentFSM, FinalBoss* owner)
        : TimedState(std::move(stateName), parentFSM, owner) {
        usePowerUpEffect = false;
        // Has to be set before the call below, which builds the default shield from it. Co-op is
        // read here once, at construction.
        shieldValue = Roster::coopOn ? 600 : 300;
        SetShieldMod(nullptr);
    }

    // Chooses the shield for the next entry: a copy of the given mod, or the default when passed
    // null. It does not touch the health itself; OnEnter adds the mod, so a change made while the
    // barrier stands waits for the next one.
    void SetShieldMod(const NumVarStatMod* mod) {
        if (mod) {
            shieldMod = *mod;
            return;
        }
        // Built on the first null call, which the constructor makes, and kept from then on.
        // Changing shieldValue later therefore does not alter the default.
        if (!defaultShieldMod)
            defaultShieldMod =
                NumVarStatMod("FinalBossShield", static_cast<float>(shieldValue), 10, VarStatModType::Additive, true);
        shieldMod = *defaultShieldMod;
    }

    void OnEnter() override {
        BossSkillState::OnEnter();
        Play("ShieldHoodless");
        exitTime = StdExitTime();
        WindUpFor(StdWindupTime());
        parent->AllowKnockback(false);
        // Added again at each entry: the same id takes its own place and, filling to the new maximum, fills the shield.
        parent->health->shieldStat.AddMod(shieldMod);
    }
    // Holds the shield pose at its start for the first 85 percent of the wind-up, then lets it run
    // on from 0.3625. With a wind-up of 1 the motion begins at 0.85, shortly before the barrier
    // appears.
    void WindupUpdate() override {
        // Once the motion has begun no further Play may follow, or each update would throw it
        // back.
        if (run->shieldAnimPlayed) return;
        if (windupTimer.Share() > 0.85f) {
            Play("ShieldHoodless", 0.3625f);
            run->shieldAnimPlayed = true;
            return;
        }
        Play("ShieldHoodless");
    }
    void ExecuteSkill() override {
        BossSkillState::ExecuteSkill();
        const auto barrier = MakeOwnHazard<ChaosBarrier>(ChaosBarrier::Template(), parent->Position());
        // The boss keeps the barrier because the other chaos skills play their clips on it. It is
        // stored before the check, so a failed creation leaves the boss with none rather than an
        // old one.
        parent->chaosBarrier = barrier;
        if (barrier) barrier->Initialize(&parent->Object(), parent->health, parent);
        parent->ToggleShieldHurtBox(true);
    }

    int shieldValue = 300;

private:
    std::optional<NumVarStatMod> defaultShieldMod;
    NumVarStatMod shieldMod;
    // What each run of it begins without.
    struct Run {
        bool shieldAnimPlayed = false;
    };
    Fresh<Run> run{*this};
};

// -- Wave: a pillar wall of chaos along the aim, or three from the arena's far side

class FinalBoss::FinalBossChaosWaveState : public FinalBossChaosSkill {
public:
    FinalBossChaosWaveState(std::string stateName, FSM* parentFSM, FinalBoss* owner)
        : FinalBossChaosSkill(std::move(stateName), parentFSM, owner, {"PillarWindup", "Pillar", "GroundSlamDown"}) {
        useTargetHurtBox = false;
    }

    // The range is how far behind the stage centre the first wave starts, the offset how far to
    // each side the other two stand.
    static constexpr float ultSpawnRange = 12, ultOffsetValue = 2.75f;

    void OnEnter() override {
        FinalBossChaosSkill::OnEnter();
        PlayAnim(true, false);
        WindUpFor(StdWindupTime());
        // Only the wait after the skill differs here; both forms wind up for the same time.
        exitTime = isUltimate ? 3.75f * StdExitTime() : StdExitTime();
    }
    void ExecuteSkill() override {
        BossSkillState::ExecuteSkill();
        PlayAnim(false, false);
        ShakeCamera(1);
        EmitDustCircle(60, 1, parent->Position());
        if (!isUltimate) {
            CreateChaosWave(parent->Position());
        } else if (const TargetInfo& target = parent->closestTargetInfo(); target.gameObject) {
            // The greater form aims from the stage centre, not from the boss, so that its lines
            // cross the arena towards the target. With no target it lays no wave.
            const Vec2 d = (target.gameObject->Position() - parent->stageCenter).Normalized();
            // CreateChaosWave reads its direction from targetVector, so this has to be set before
            // the first wave is made.
            targetVector = d;
            const Vec2 across = ultOffsetValue * Geometry::GetPerpendicular(d, true);
            // The start lies across the centre from the target. With the centre at (0, 0) and the
            // target to the right, the first wave starts at (-12, 0) and the others at (-13.625,
            // 2.75) and (-13.625, -2.75), forming a wedge with the middle in front.
            Vec2 spawn = parent->stageCenter - ultSpawnRange * d;
            CreateChaosWave(spawn);
            spawn -= 1.625f * d;
            CreateChaosWave(spawn + across);
            CreateChaosWave(spawn - across);
        }
        CountVolley();
    }

private:
    // Its pillars rise one after another along the aim, ready after one and a half wind-ups; the finisher's lines are
    // laid twice as fast.
    void CreateChaosWave(Vec2 position) {
        // Each call replaces the reference, so after the greater form it holds only the last of
        // the three waves.
        currentChaosWave = MakeOwnHazard<ChaosWave>(ChaosWave::Template(), position);
        if (!currentChaosWave) return;
        currentChaosWave->SetSkillData(parent->skillCategory, skillID, -1, false, false);
        currentChaosWave->moveVector = targetVector;
        currentChaosWave->readyTime = 1.5f * windupTime;
        currentChaosWave->attackDuration = atkDuration;
        currentChaosWave->hitInterval = atkInterval;
        currentChaosWave->maxHitCount = atkHitLimit;
        if (isUltimate) currentChaosWave->spawnRate *= 0.5f;
    }

    Ref<ChaosWave> currentChaosWave;
};

// -- Beam: three beams re-aimed at each tick, or eight from the arena's middle

class FinalBoss::FinalBossChaosBeamState : public FinalBossChaosSkill {
public:
    FinalBossChaosBeamState(std::string stateName, FSM* parentFSM, FinalBoss* owner)
        : FinalBossChaosSkill(std::move(stateName), parentFSM, owner, {"BeamWindup", "Beam", "GroundSlamDown"}) {}

    static constexpr int shotCount = 3, ultShotCount = 8;

    void OnEnter() override {
        // Taken once on entry and kept for the whole run: the common beams turn with the target
        // but start around this one point.
        currentPosition = parent->attackOriginTrans->Position();
        FinalBossChaosSkill::OnEnter();
        WindUpFor(StdWindupTime());
        exitTime = (isUltimate ? 3.5f : 1.75f) * StdExitTime();
        // The timer runs from entry, so the first beam falls due as the wind-up ends and the
        // others a wind-up apart: with a windupTime of 1, at 1, 2 and 3. The greater form does not
        // ask this timer.
        shotTimer.BeginTicks(shotCount, windupTime, windupTime);
        PlayAnim(true, false);
    }
    // The greater form fires its eight beams in one call and passes to the base class. The common
    // form comes back here for each tick and passes on once the ticks are spent or a beam has hit.
    void ExecuteSkill() override {
        PlayAnim(false, false);
        if (isUltimate) {
            BossSkillState::ExecuteSkill();
            if (const TargetInfo& target = parent->closestTargetInfo(); target.hurtBoxTransform) {
                // The beams start one unit above the centre, while their direction is measured
                // from the centre itself.
                const Vec2 origin = parent->stageCenter + Vec2(0, 1);
                const Vec2 d = (target.hurtBoxTransform->Position() - parent->stageCenter).Normalized();
                // Eight steps of 45 degrees close the circle; the first beam points at the target.
                for (int k = 0; k < ultShotCount; ++k)
                    CreateChaosBeamOrb(origin, d.Rotated(45.0f * static_cast<float>(k)));
                CountVolley();
            }
            return;
        }
        if (!parent->chaosBarrier) return;
        const StopwatchState tick = shotTimer.Tick();
        if (tick == StopwatchState::Done || run->beamStopped) return BossSkillState::ExecuteSkill();
        // Between ticks there is nothing to do; only a ready tick aims and fires.
        if (tick != StopwatchState::Ready) return;
        UpdateTargetVector(true);
        // The beam starts one unit out from the point saved on entry, along the aim just taken.
        CreateChaosBeamOrb(currentPosition + targetVector, targetVector);
        CountVolley();
    }

private:
    // Its aim is held for a wind-up and a quarter; the first player that any beam strikes stops them all.
    void CreateChaosBeamOrb(Vec2 position, Vec2 direction) {
        const auto orb = MakeOwnHazard<ChaosBeamOrb>(ChaosBeamOrb::Template(), position);
        if (!orb) return;
        orb->SetSkillInfo(parent->skillCategory, skillID, 1, false);
        orb->targetVector = direction;
        orb->targetTime = 1.25f * windupTime;
        orb->BeamHitHandler.Remove(this, &FinalBossChaosBeamState::OnTargetHit);
        orb->BeamHitHandler.Add(this, &FinalBossChaosBeamState::OnTargetHit);
        orb->attackDuration = isUltimate ? 1.0f : atkDuration;
        orb->hitInterval = atkInterval;
        orb->maxHitCount = atkHitLimit;
        // Kept so that StopBeams can reach each beam of this run. The list starts empty with every
        // run.
        cbList->push_back(orb);
    }

    // Attached to every beam in both forms. Hits on anything but a player do not stop them, nor
    // does a call without an entity.
    void OnTargetHit(Entity* entity) {
        if (run->beamStopped || !entity || !dynamic_cast<Player*>(entity)) return;
        StopBeams();
    }

    void StopBeams() {
        // The flag is raised before any beam is stopped, so a hit reported meanwhile returns at
        // once. It also tells ExecuteSkill that no more beams are to come.
        if (std::exchange(run->beamStopped, true)) return;
        shotTimer.Stop();
        for (const Ref<ChaosBeamOrb>& orb : *cbList) {
            if (orb) orb->StopBeam();
        }
    }

    StateTimer shotTimer{*this};
    Vec2 currentPosition;
    Fresh<std::vector<Ref<ChaosBeamOrb>>> cbList{*this};
    // What each run of it begins without.
    struct Run {
        bool beamStopped = false;
    };
    Fresh<Run> run{*this};
};

// -- Grab: eight coils of chaos about it that seize and drag in, then a storm; or fans of three, five times

class FinalBoss::FinalBossChaosGrabState : public FinalBossChaosSkill {
public:
    FinalBossChaosGrabState(std::string stateName, FSM* parentFSM, FinalBoss* owner)
        : FinalBossChaosSkill(std::move(stateName), parentFSM, owner, {"CoilWindup", "Coil", "Backhand"}) {}

    static constexpr int totalPositions = 8, ultShotCount = 5;
    static constexpr float ultInterval = 0.25f, ultSpreadVal = 0.25f;

    void OnEnter() override {
        FinalBossChaosSkill::OnEnter();
        windupTime = StdWindupTime();
        // The wind-up lasts a quarter longer than windupTime, which keeps its plain value for the
        // first fan's delay and the orbs' aiming time.
        BeginWindup(1.25f * windupTime);
        exitTime = isUltimate ? StdExitTime() : 0.1f;
        if (isUltimate) ultTimer.BeginTicks(ultShotCount, ultInterval, windupTime);
        PlayAnim(true, false);
    }
    // Runs in three stages held apart by flags: coils, then the storm once stormTimer has run out,
    // then a wait until the storm is over. The common form makes its coils in one call; the
    // greater one spends its timer's ticks on fans first.
    void ExecuteSkill() override {
        if (!run->coilCreated) {
            if (!isUltimate) {
                run->coilCreated = true;
                // Leaves the coils 1.3 before the storm starts. The greater form waits only 0.25,
                // counted from the end of its last tick.
                stormTimer.Begin(1.3f);
                for (int k = 0; k < totalPositions; ++k)
                    CreateChaosCoilOrb(targetVector.Rotated(45.0f * static_cast<float>(k)));
                CountVolley();
                PlayAnim(false, false);
                return;
            }
            const StopwatchState tick = ultTimer.Tick();
            if (tick == StopwatchState::Done) {
                run->coilCreated = true;
                stormTimer.Begin(0.25f);
            } else if (tick == StopwatchState::Ready) {
                UpdateTargetVector(true);
                // A tick that finds no target is used up without a fan, so fewer than five may
                // appear.
                if (parent->closestTargetInfo().gameObject) {
                    parent->FaceCurrentTarget();
                    // A quarter step sideways turns the outer coils by about 14 degrees. For an
                    // aim of (1, 0) they point along roughly (0.97, 0.24) and (0.97, -0.24);
                    // normalizing keeps them at the same distance from the origin as the middle
                    // one.
                    const Vec2 side = ultSpreadVal * Geometry::GetPerpendicular(targetVector, true);
                    CreateChaosCoilOrb(targetVector);
                    CreateChaosCoilOrb((targetVector + side).Normalized());
                    CreateChaosCoilOrb((targetVector - side).Normalized());
                    CountVolley();
                    PlayAnim(false, false);
                    // Changed after the release pose, so the next wind-up and fan use the other
                    // arm.
                    run->forehandAnim = !run->forehandAnim;
                }
            } else if (ultTimer.Remaining() > 0.5f) {
                PlayAnim(true, true);
            }
            return;
        }
        // Replays the release clip once, as the first orb's coil begins its attack; that orb
        // stands for all eight. The empty check must come first, since front() on an empty list is
        // not allowed.
        if (!isUltimate && !run->coilAnimPlayed && !coList->empty() && coList->front() &&
            coList->front()->currentMortalCoil && coList->front()->currentMortalCoil->attackStarted) {
            run->coilAnimPlayed = true;
            PlayAnim(false, false);
        }
        if (!run->stormCreated) {
            if (stormTimer.Running()) return;
            run->stormCreated = true;
            CreateChaosStorm();
            return;
        }
        if (StormOver()) BossSkillState::ExecuteSkill();
    }

protected:
    void PlayBossPose(bool windup) override {
        // The release enters the swing at 0.3, earlier than the 0.5 other skills use.
        const float time = windup ? 0 : 0.3f;
        run->forehandAnim ? Play("Forehand", time) : PlayFacing("Backhand", time);
    }

public:
    // Stops whatever the grab still has in play. Orbs and storm are hazards with a life of their
    // own, so leaving the state early would not end them by itself.
    void OnExit() override {
        FinalBossChaosSkill::OnExit();
        for (const Ref<ChaosCoilOrb>& orb : *coList) {
            if (!orb) continue;
            orb->chaosCoilHitHandlers.Remove(this, &FinalBossChaosGrabState::OnChaosCoilHit);
            orb->StopCoil();
        }
        coList->clear();
        // The reference is emptied as the storm is stopped, so nothing here can stop it a second
        // time.
        if (const Ref<ChaosCircle> storm = std::exchange(run->currentChaosCircle, nullptr)) storm->StopStorm();
    }

private:
    // Each orb looses a coil along its vector that seizes whom it strikes and drags them in.
    void CreateChaosCoilOrb(Vec2 direction) {
        // The orb stands one unit from the attack origin along its direction, which is why the
        // callers pass unit vectors.
        const auto orb = MakeOwnHazard<ChaosCoilOrb>(ChaosCoilOrb::Template(), AttackOrigin() + direction);
        if (!orb) return;
        orb->skillID = skillID;
        orb->skillCategory = parent->skillCategory;
        orb->parentObject = parent->attackOriginTrans;
        orb->targetVector = direction;
        orb->targetTime = 1.25f * windupTime;
        if (isUltimate) orb->chaosCoilHitHandlers.Add(this, &FinalBossChaosGrabState::OnChaosCoilHit);
        coList->push_back(orb);
    }
    void OnChaosCoilHit(Entity* /*entity*/) {}
    // A storm about it into which the coils drag their catch.
    void CreateChaosStorm() {
        run->currentChaosCircle = MakeOwnHazard<ChaosCircle>(ChaosCircle::Template(), AttackOrigin());
        if (!run->currentChaosCircle) return;
        Arm(run->currentChaosCircle->attack, ChaosGrabLevel::storm);
        // Arm sets the level for the ordinary hits; the storm gets the level for its last blow
        // separately.
        run->currentChaosCircle->finalAttackLevel = ChaosGrabLevel::lastStorm;
        run->currentChaosCircle->attackDuration = isUltimate ? 2.25f : atkDuration + 0.25f;
        run->currentChaosCircle->hitInterval = atkInterval;
        run->currentChaosCircle->maxHitCount = atkHitLimit;
        CountVolley();
    }
    // A storm that could not be made counts as over, so the skill ends instead of waiting for it.
    bool StormOver() const { return !run->currentChaosCircle || run->currentChaosCircle->attackComplete; }

    StateTimer stormTimer{*this}, ultTimer{*this};
    Fresh<std::vector<Ref<ChaosCoilOrb>>> coList{*this};
    struct Run {
        Ref<ChaosCircle> currentChaosCircle;
        bool coilCreated = false, stormCreated = false, forehandAnim = false, coilAnimPlayed = false;
    };
    Fresh<Run> run{*this};
};

// -- Summon: five laser orbs about it, or seven along the walls

class FinalBoss::FinalBossChaosSummonState : public FinalBossChaosSkill {
public:
    FinalBossChaosSummonState(std::string stateName, FSM* parentFSM, FinalBoss* owner)
        : FinalBossChaosSkill(std::move(stateName), parentFSM, owner, {"OrbWindup", "Orb", "GroundSlamDown"}) {}

    static constexpr int minionCount = 5, ultMinionCount = 7;
    static constexpr float spawnRange = 5;

    void OnEnter() override {
        FinalBossChaosSkill::OnEnter();
        WindUpFor(StdWindupTime());
        exitTime = (isUltimate ? 4.0f : 2.5f) * StdExitTime();
        // Orbs of the last summon are put to death before new ones come, so the two groups never
        // stand together.
        CleanMinionList();
        PlayAnim(true, false);
    }
    void ExecuteSkill() override {
        PlayAnim(false, false);
        ShakeCamera(1);
        const int spawnCount = isUltimate ? ultMinionCount : minionCount;
        const Vec2 center = parent->stageCenter, position = parent->Position();
        for (int k = 0; k < spawnCount; ++k) {
            // The orbs are spread evenly, starting on the aim: five stand 72 degrees apart, seven
            // about 51.4.
            const Vec2 offset = targetVector.Rotated(360.0f * static_cast<float>(k) / static_cast<float>(spawnCount));
            Vec2 spot = position + spawnRange * offset;
            if (isUltimate) {
                // The greater form looks from the stage centre towards the wall, up to 20 units
                // out, and steps back 2.5 from the point found. A wall 9 units away puts the orb
                // 6.5 from the centre.
                const Vec2 wall =
                    SpaceQueries::GetLinecastVector(center, center + 20 * offset, ChaosCollisions::layerAllWall);
                spot = wall - 2.5f * offset;
            }
            SpawnLaserOrb(spot);
        }
        CountVolley();
        BossSkillState::ExecuteSkill();
    }

    // Sends each living orb into its own "Dead" state rather than removing it, and skips those
    // already there. Besides OnEnter, the boss calls it through CleanChaosMinions.
    void CleanMinionList() {
        for (const Ref<Enemy>& orb : orbList) {
            if (orb && orb->fsm && !orb->IsInState("Dead")) orb->fsm->ChangeState("Dead");
        }
        orbList.clear();
    }

private:
    void SpawnLaserOrb(Vec2 position) {
        const Ref<Enemy> orb = Enemy::Spawn(LaserOrb, position,
                                            {.parent = parent->Object().Parent().Get(),
                                             .dropLoot = false,
                                             .alerted = true,
                                             .spawnCard = true,
                                             .overrideCountDeath = true});
        if (!orb) return;
        // An override of 1 replaces the health of the orb's kind instead of adding to it.
        orb->health->healthStat.AddMod(healthMod);
        // The orb is spawned beside the boss in the scene and moved under bossObjects only where
        // there is such an object.
        if (parent->bossObjects) orb->Object().SetParent(parent->bossObjects);
        orbList.push_back(orb);
    }

    // Uses the state's name as the mod's id. That works because base classes are constructed
    // before members, so the name is already set.
    NumVarStatMod healthMod{name, 1, 10, VarStatModType::Override, true};
    // Not renewed with each run: the orbs outlive the state that called them, and the list must
    // still know them when they are cleaned up.
    std::vector<Ref<Enemy>> orbList;
};

// -- Ball: a fan of five chaos balls, or five volleys of two at great speed

class FinalBoss::FinalBossChaosBallState : public FinalBossChaosSkill {
public:
    FinalBossChaosBallState(std::string stateName, FSM* parentFSM, FinalBoss* owner)
        : FinalBossChaosSkill(std::move(stateName), parentFSM, owner, {"BallWindup", "Ball", "Backhand"}) {}

    static constexpr float shotInterval = 0.25f, projectileSpeed = 12, ultProjectileSpeed = 30;

    void OnEnter() override {
        FinalBossChaosSkill::OnEnter();
        PlayAnim(true, false);
        // The common form is a single volley, the greater one five. The count has to stand before
        // the timer below takes it.
        shotCount = isUltimate ? 5 : 1;
        WindUpFor((isUltimate ? 1.25f : 1.5f) * StdWindupTime());
        exitTime = StdExitTime();
        shotTimer.BeginTicks(shotCount, shotInterval, windupTime);
        // The first balls are made on entry and float without speed through the wind-up, until the
        // first tick lets them go.
        CreateAllChaos(targetVector);
    }
    // Each ready tick lets the held balls go and makes the next ones, which then float until the
    // following tick. The base class ends the skill when the ticks are spent.
    void ExecuteSkill() override {
        const StopwatchState tick = shotTimer.Tick();
        if (tick == StopwatchState::Done) return BossSkillState::ExecuteSkill();
        if (tick != StopwatchState::Ready) return;
        PlayAnim(false, false);
        ShakeCamera(0.75f);
        // Balls keep the direction they were made with, so this aim serves the pair made below. In
        // the greater form the second volley therefore flies along the aim taken as the first one
        // left, a shotInterval of 0.25 before.
        UpdateTargetVector(true);
        ReleaseAllChaos(isUltimate ? ultProjectileSpeed : projectileSpeed);
        CountVolley();
        // After the last tick the timer no longer runs, so no balls are made that nothing would
        // release.
        if (shotTimer.Running()) CreateAllChaos(targetVector);
    }
    // Balls still held when it is left early go back to their pool.
    void OnExit() override {
        FinalBossChaosSkill::OnExit();
        if (!progress->windupComplete) ResetAllChaos();
        cbList->clear();
    }

protected:
    void PlayBossPose(bool windup) override {
        // The wind-up always shows the backhand; only releases change arms, beginning with the
        // backhand in each run.
        if (windup) return PlayFacing("Backhand");
        parent->FaceCurrentTarget();
        PlayFacing(run->forehandAnim ? "Forehand" : "Backhand", 0.5f);
        run->forehandAnim = !run->forehandAnim;
    }

private:
    // Here totalSpread divides the circle: 360 / 16 makes steps of 22.5 degrees, so a larger value
    // narrows the fan.
    static constexpr float spawnRange = 1.5f, totalSpread = 16;
    static constexpr int totalCount = 5;

    // A fan of five, each a step from its hand; in the greater form two side by side.
    void CreateAllChaos(Vec2 direction) {
        Vec2 position = parent->attackOriginTrans->Position();
        if (isUltimate) {
            // The pair stands 1.5 apart, one unit ahead of the hand, and flies in parallel.
            const Vec2 offset = 0.75f * Geometry::GetPerpendicular(direction, true);
            position += direction;
            CreateChaosBall(position + offset, direction);
            CreateChaosBall(position - offset, direction);
            return;
        }
        // Integer division gives 2, so p runs from -2 to 2 and the fan spans -45 to 45 degrees.
        // The count should stay odd: 4 would still make five balls.
        const int halfCount = totalCount / 2;
        for (int p = -halfCount; p <= halfCount; ++p) {
            const Vec2 along = direction.Rotated(360.0f / totalSpread * static_cast<float>(p));
            // Only the starting place is scattered; the angles stay exact. The draw comes from the
            // boss's own source of random numbers.
            CreateChaosBall(Randomize(position, 1, 1, 1, parent->Draws()), along);
        }
    }

    void CreateChaosBall(Vec2 position, Vec2 direction) {
        const auto ball = MakeOwnShot(ChaosBall::Template(), position, direction).As<ChaosBall>();
        if (!ball) return;
        ball->attackBox->knockbackOverwriteVector = ball->moveVector = direction;
        // With no speed and its colliders off, the ball is harmless until ReleaseAllChaos gives it
        // both.
        ball->moveSpeed = 0;
        ball->subProjCount = chaosAtkHitCount;
        if (isUltimate)
            ball->attackBox->entityCollisionEventHandlers.Add(this, &FinalBossChaosBallState::OnProjectileHit);
        ball->EnableColliders(false);
        ball->Show();
        cbList->push_back(ball);
    }

    void ReleaseAllChaos(float speed) {
        Sounds::PlayAudioWithDistance("ChaosBall", parent->Position(), nullptr, 24, 0.5f, 1);
        for (const Ref<ChaosBall>& ball : *cbList) {
            if (!ball) continue;
            // Renews the flight time as the flight really starts, since the ball has already been
            // floating since it was made.
            ball->RefreshFlightTime(false);
            ball->moveSpeed = speed;
            ball->EnableColliders(true);
        }
        // The list holds only balls not yet let go. Emptying it here means that ResetAllChaos
        // cannot take back those in flight.
        cbList->clear();
    }

    void ResetAllChaos() {
        for (const Ref<ChaosBall>& ball : *cbList) {
            if (ball) TakeBackHazard(ball->Object(), parent);
        }
        cbList->clear();
    }

    // The first player struck ends the volleys.
    void OnProjectileHit(Entity* entity) {
        // Attached only in the greater form. It takes back the pair still held, while balls
        // already flying go on.
        if (!entity || !dynamic_cast<Player*>(entity)) return;
        shotTimer.Stop();
        ResetAllChaos();
    }

    StateTimer shotTimer{*this};
    int shotCount = 1;
    Fresh<std::vector<Ref<ChaosBall>>> cbList{*this};
    // What each run of it begins without.
    struct Run {
        bool forehandAnim = false;
    };
    Fresh<Run> run{*this};
};

// Adds the states and keeps those the boss must reach by name later. The pause and the barrier
// stay out of chaosPatternList, which holds the five attacks in an order of its own, not the order
// they are added in.
void FinalBoss::AddChaosSkills() {
    idleShieldState = AddState<FinalBossIdleShieldState>("FinalBossIdleShield");
    chaosShieldState = AddState<FinalBossChaosShieldState>("FinalBossChaosShield");
    const Ref<BossUltimateState> wave = AddState<FinalBossChaosWaveState>("FinalBossChaosWave");
    const Ref<BossUltimateState> beam = AddState<FinalBossChaosBeamState>("FinalBossChaosBeam");
    const Ref<BossUltimateState> grab = AddState<FinalBossChaosGrabState>("FinalBossChaosGrab");
    chaosSummonState = AddState<FinalBossChaosSummonState>("FinalBossChaosSummon");
    const Ref<BossUltimateState> ball = AddState<FinalBossChaosBallState>("FinalBossChaosBall");
    chaosPatternList = {grab, ball, wave, beam, chaosSummonState};
}

void FinalBoss::CleanChaosMinions() {
    // The state is stored under its base type, hence the cast. Before the chaos skills are added
    // it yields nothing, and the call does nothing.
    if (const auto summon = chaosSummonState.As<FinalBossChaosSummonState>()) summon->CleanMinionList();
}

// Passing null brings back the default shield. The mod is copied by SetShieldMod, so the caller
// need not keep it alive.
void FinalBoss::SetChaosShieldMod(const NumVarStatMod* mod) {
    if (const auto shield = chaosShieldState.As<FinalBossChaosShieldState>()) shield->SetShieldMod(mod);
}

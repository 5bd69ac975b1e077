/*
 * Runs an elite that fights mostly through the orbs it summons. The summoning state fills a list
 * of charging orbs that it shares with the elite, and the spread shot and the blast read that list
 * to send the orbs out. Every orb also goes into the elite's list of summons; its death reports
 * back to the summoning state, which puts the elite into its hurt state once that list is empty.
 * Each attack ends in a short spell in which the elite can be staggered, and its own death takes
 * the remaining orbs with it.
 */
#include "bosses/boss.h"
#include "bosses/mini_boss.h"
#include "bosses/stagger_combo.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/archetypes/mage.h"
#include "enemies/archetypes/summoner.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "enemies/skills/utility_skills.h"
#include "enemies/states/travel_states.h"
#include "enemies/uniques/orb_familiars.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_behaviour.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/emitters.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "net/battle_server_manager.h"
#include "net/enemy_proxy.h"

struct SkillRules;

// The elite summoner: it fights through its orbs. Its spread shot sends every charging orb at once, and its blast
// lines them up across its aim and fires them in waves. It stands open after each, and falls when its last orb does.
class SuperSummoner : public MiniBoss {
public:
    class SuperSummonerAttackState;
    class SuperSummonerSummonState;
    class SuperSummonerBlastState;
    class SuperSummonerHurtState;
    class SuperSummonerDeadState;

    using Minions = SummonState::Minions;

    void Awake() override;
    void Start() override;

    // The charging orbs: those that the spread shot and the blast order about.
    std::vector<Ref<OrbChargeFamiliar>> ChargeOrbs() const;

    // Set in InitFSM and started from the summoning state's Update, which takes it in place of a
    // summon when it is ready.
    Ref<SkillState> regenState;
    // One list with two holders: the summoning state's minions refers to it, so orbs added or
    // removed there are at once seen by the two attacks.
    Shared<Minions> orbChList = Shared<Minions>::Make();

private:
    void InitFSM() override;
    void InitAudio() override;
};

REGISTER_ENEMY(SuperSummoner);

namespace {

// Gone at one place and back at another, in a puff of chaos.
void CreatePortalEffect(const Enemy& orb) {
    ChaosBurst::Spawn(orb.spriteRenderer ? orb.spriteRenderer->Position() : orb.Position(), 10);
}

// Out of its station, through a portal, to a new one.
void MoveOrb(OrbChargeFamiliar& orb, Vec2 from, Vec2 wanted) {
    CreatePortalEffect(orb);
    // The forced change stops whatever the orb was doing, even a charge under way, before it is
    // moved; EndMovement then keeps it from sliding on from its new place.
    orb.fsm->ChangeState(orb.fsm->defaultStateName, true);
    // The place is found along a line from a point that the caller knows to be open, so that a
    // wall between the two does not leave the orb beyond it.
    orb.SetPosition(SpaceQueries::GetLinecastVector(from, wanted, ChaosCollisions::layerAllWall));
    orb.movement->EndMovement();
    CreatePortalEffect(orb);
}

}  // namespace

std::vector<Ref<OrbChargeFamiliar>> SuperSummoner::ChargeOrbs() const {
    std::vector<Ref<OrbChargeFamiliar>> orbs;
    for (Entity* entry : *orbChList) {
        // The cast gives null both for other kinds of summon and for empty entries, so callers
        // need not test the result again.
        if (const auto orb = dynamic_cast<OrbChargeFamiliar*>(entry)) orbs.push_back(orb);
    }
    return orbs;
}

// The summoner's shot of three fireballs; as it casts, every charging orb charges too.
class SuperSummoner::SuperSummonerAttackState : public State<SuperSummoner, Summoner::SummonerSpreadShotState> {
public:
    using State::State;

    void SetVars() override {
        usePowerUpEffect = false;
        totalPositionCount = 12;
        projectileCount = 3;
        waveCount = 1;
    }
    void OnEnter() override {
        parent->AllowHurtState(false);
        exitTime = 0;
        SummonerSpreadShotState::OnEnter();
        for (const Ref<OrbChargeFamiliar>& orb : parent->ChargeOrbs()) orb->QueueAttackState();
        Sounds::PlayAudioWithDistance("EnemyCast", parent->Position());
    }
    void Update() override {
        SummonerSpreadShotState::Update();
        // The base update may have left this state, so that is checked first. The latch comes last
        // in the chain, because an earlier place would spend it before the shot had been fired.
        if (!IsCurrent() || !waves->projectilesFired || std::exchange(run->fireEffectPlayed, true)) return;
        PoolManager::GetPoolItem<DustEmitter>()->EmitDirBurst(30, Geometry::GetRotationAngle(-targetVector), -1, -1, -1,
                                                              parent->Position());
        ShakeCamera(0.3f);
    }
    // It stands open for a moment after the shot.
    void ExitTransition() override {
        // Called again and again once the cast is over. The first call opens the elite and starts
        // the timer, the following ones wait for it, and the last closes it again before the real
        // exit. With exitTime at 0 no other recovery comes before this one.
        if (!std::exchange(run->vulQueued, true)) {
            parent->AllowHurtState(true);
            openTimer.Begin(vulDuration);
            return;
        }
        if (openTimer.Running()) return;
        parent->AllowHurtState(false);
        SummonerSpreadShotState::ExitTransition();
    }

private:
    static constexpr float vulDuration = 1;
    StateTimer openTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool fireEffectPlayed = false;
        bool vulQueued = false;
    };
    Fresh<Run> run{*this};
};

// A ring of charging orbs, and from the higher difficulties three revolving and three shooting ones.
class SuperSummoner::SuperSummonerSummonState : public State<SuperSummoner, SummonState> {
public:
    using State::State;

    void SetVars() override {
        usePowerUpEffect = useCDResetTime = false;
        maxMinionCount = 12;
        healthValue = 25;
        spawnRange = 6;
        castingAnimName = "Charging";
        // Shares the elite's list and does not copy it; with a list of its own here, ChargeOrbs
        // would find nothing.
        minions = parent->orbChList;
        // Orb health rises with difficulty: 25, 50, 75, then 100 at 3. The cap holds it there,
        // where 4 would give 125.
        healthMod->modValue = std::min(25.0f + 25.0f * static_cast<float>(CurrentDifficulty()), 100.0f);
    }
    void Update() override {
        if (parent->regenState && parent->regenState->IsReady()) return fsm->ChangeState(parent->regenState->name);
        SummonState::Update();
    }
    // Orbs that the other device's copy has not seen would be orphans there. Held back on the host, they are no volley,
    // and a copy that summoned them takes them back as the host's word moves it on.
    bool MaySummon() const override {
        return !BattleServerManager::IsNetworked() || (parent->netController && parent->netController->isP2Connect);
    }
    void SummonEnemies() override {
        const Vec2 center = parent->Position();
        SummonChargeOrbs(center);
        if (CurrentDifficulty() >= 1) {
            // Only the shortfall is replaced, and it is spaced as a ring of its own. With one
            // revolving orb left, two are made, placed as a pair and not in the gaps of the old
            // three.
            const int count = maxSideOrbs - static_cast<int>(rvList.size());
            for (int i = 0; i < count; ++i) {
                const Vec2 direction = Geometry::GetRotatedCircleVector(count, i, {0, -1});
                SummonOrbFamiliar("OrbRevolveFamiliar", Clamped(center, direction * 3), rvList);
            }
        }
        if (CurrentDifficulty() >= 2) {
            const int count = maxSideOrbs - static_cast<int>(shList.size());
            for (int i = 0; i < count; ++i) {
                const Vec2 direction = Geometry::GetCirclePositionVector(count, i);
                SummonOrbFamiliar("OrbShootFamiliar", Clamped(center, direction * 3.75f), shList);
            }
        }
        Sounds::PlayAudioWithDistance("EnemyCast", center);
    }
    // Runs as the death handler of each orb. The base call comes first, then the two side lists
    // and the elite's full list are cleared of dead entries, since the counts for the next cast
    // and the test below rest on them.
    void RemoveMinion(Entity* minion) override {
        SummonState::RemoveMinion(minion);
        const auto isGone = [=](const Ref<Entity>& entry) { return !entry || entry == minion; };
        std::erase_if(rvList, isGone);
        std::erase_if(shList, isGone);
        RemoveNullValues(*parent->summonedEnemies);
        // The elite's own death kills its orbs, which come back through here; the health test
        // keeps those deaths from pulling it out of dying and into a stagger.
        if (!parent->summonedEnemies->empty() || parent->health->CurrentHealthValue() <= 0) return;
        // Its last summon is gone: it reels.
        parent->health->lastAttack = nullptr;
        // Opened just before the change is queued, since this can happen during a cast, when
        // staggers are shut off. The attack cleared above would otherwise stand as the cause of
        // this one.
        parent->AllowHurtState(true);
        fsm->QueueChangeState("Hurt", true);
    }

private:
    static constexpr int maxMinionPerCast = 7, maxSideOrbs = 3;

    static Vec2 Clamped(Vec2 center, Vec2 offset) {
        return SpaceQueries::GetLinecastVector(center, center + offset, ChaosCollisions::layerAllWallAndObst);
    }
    // Odd counts fill the ring from its top; others leave the top free, and so do later odd ones.
    void SummonChargeOrbs(Vec2 center) {
        // At most 7 orbs a cast and 12 in all: from none the first cast asks for 7, and the next,
        // with all of those alive, for 5.
        const int count = std::min(maxMinionCount - curMinionCount, maxMinionPerCast);
        int slots = count, first = currentSpawnIndex;
        // A count of 4 makes 5 places and fills 1 to 4; a single orb takes place 1 of 2. A count
        // of 0 gives one place and starts past it, so nothing is made. The index then stays at 1,
        // so a later count of 5 fills places 1 to 4 as well.
        if (count == 1 || count % 2 == 0) {
            slots = count + 1;
            first = currentSpawnIndex = 1;
        }
        for (int i = first; i < slots; ++i) {
            const Vec2 direction = Geometry::GetCirclePositionVector(slots, i);
            SummonOrbFamiliar("OrbChargeFamiliar", Clamped(center, direction * spawnRange), *minions);
        }
    }
    void SummonOrbFamiliar(std::string_view name, Vec2 position, Minions& list) {
        const Ref<Enemy> orb = Spawn(name, position,
                                     {.parent = parent->Object().Parent(),
                                      .dropLoot = false,
                                      .alerted = true,
                                      .spawnCard = true,
                                      .overrideCountDeath = true});
        if (!orb) return;
        KeepMade(orb->Object());
        // Removed before it is added, so that one death runs RemoveMinion once even if the orb
        // already had the handler.
        orb->health->deathEventHandlers.Remove(this, &SuperSummonerSummonState::RemoveMinion);
        orb->health->deathEventHandlers.Add(this, &SuperSummonerSummonState::RemoveMinion);
        orb->health->healthStat.AddMod(healthMod);
        orb->parentSummoner = parent->Object();
        orb->summoned = true;
        if (orb->attack) orb->attack->SetAttackInfo(parent->skillCategory, skillID);
        parent->AddNearbyEnemy(orb);
        // Each orb goes into two lists: that of its kind, which sets how many to replace, and the
        // elite's full one, which decides when it reels and whom it takes along in death.
        list.push_back(orb);
        parent->summonedEnemies->push_back(orb);
    }

    int currentSpawnIndex = 0;
    Minions rvList, shList;
};

// The charging orbs, lined up across its aim and fired in three waves, then called back around it.
class SuperSummoner::SuperSummonerBlastState : public State<SuperSummoner, SkillState> {
public:
    using State::State;

    void SetVars() override {
        usePowerUpEffect = false;
        exitTime = waveDelay;
    }
    // Counts charging orbs alone, so the revolving and shooting ones do not make the blast
    // available.
    bool IsReady() override { return SkillState::IsReady() && std::ssize(parent->ChargeOrbs()) >= minimumMinionCount; }
    void OnEnter() override {
        SkillState::OnEnter();
        waveTimer.BeginTicks(waveCount, waveDelay);
        Sounds::PlayAudioWithDistance("EnemyCast", parent->Position());
        PlayDirectional(parent->anim, "Charging");
    }
    // Each call asks the wave timer whether a wave is due. A due wave fires the orbs and sets the
    // cast gesture for 0.7 seconds later, which leaves 0.3 before the next wave. If there is no
    // orb or no target left, the skill ends early.
    void ExecuteSkill() override {
        if (run->firstWaveSpawned) Gesture();
        const StopwatchState wave = waveTimer.Tick();
        if (wave == StopwatchState::Ready) {
            if (!FireMinions()) return SkillState::ExecuteSkill();
            run->firstWaveSpawned = true;
            castAnimTimer.Begin(0.7f);
            run->castAnimPlayed = false;
            return;
        }
        wavesDone = wave == StopwatchState::Done;
        // Three things must hold: no wave is left, the last cast has begun, and its clip has
        // played out. Without the second, the clip measured could still be the held charge.
        if (wavesDone && run->castAnimPlayed && GetAnimTime(parent->anim) >= 1) SkillState::ExecuteSkill();
    }
    // It stands open while the orbs come home.
    void ExitTransition() override {
        if (!std::exchange(run->vulQueued, true)) {
            parent->AllowHurtState(true);
            openTimer.Begin(vulDuration);
            // Called once, as the elite opens, so the orbs go home while it can be struck.
            RecallMinions();
            return;
        }
        if (openTimer.Running()) return;
        parent->AllowHurtState(false);
        parent->HandleExitTransitions();
    }

private:
    static constexpr int minimumMinionCount = 3, waveCount = 3;
    static constexpr float waveDelay = 1, vulDuration = 1.5f;

    // A cast for each wave, and the charge held between them.
    void Gesture() {
        if (run->castAnimPlayed) {
            // Between waves the charge pose returns once the cast is 0.4 through. After the last
            // wave it does not, so the cast can run to its end, which ExecuteSkill waits for.
            if (!wavesDone && AnimPlayed(parent->anim, 0.4f)) PlayDirectional(parent->anim, "Charging", 0);
            return;
        }
        if (castAnimTimer.Running()) return;
        PlayDirectional(parent->anim, "Cast", 0);
        run->castAnimPlayed = true;
        ShakeCamera(0.3f);
        PoolManager::GetPoolItem<DustEmitter>()->EmitDirBurst(20, Geometry::GetRotationAngle(-targetVector), -1, -1, -1,
                                                              parent->Position());
    }
    bool FireMinions() {
        const auto orbs = parent->ChargeOrbs();
        if (parent->orbChList->empty() || !parent->UpdateTargetInfo()) return false;
        // Rounded down: with 7 orbs it is 3 and the line runs from -3 to +3 steps about the
        // middle; with 4 it is 2 and runs from -2 to +1, half a step off centre.
        const int halfCount = static_cast<int>(static_cast<float>(parent->orbChList->size()) * 0.5f);
        UpdateTargetVector();
        // The middle of the line lies one targetVector ahead of the elite, and is also where the
        // wall checks below start, so an orb stops at a wall between it and the middle.
        const Vec2 middlePosition = parent->Position() + targetVector;
        const Vec2 perpendVec = Vec2(-targetVector.y, targetVector.x) * 1.25f;
        const Vec2 linePosition = middlePosition - perpendVec * static_cast<float>(halfCount);
        for (size_t i = 0; i < parent->orbChList->size(); ++i) {
            const auto orb = dynamic_cast<OrbChargeFamiliar*>((*parent->orbChList)[i].Get());
            // A skipped entry still uses up its index, so its place in the line stays empty and
            // the others keep theirs.
            if (!orb) continue;
            CreatePortalEffect(*orb);
            orb->fsm->ChangeState(orb->fsm->defaultStateName, true);
            // Queued after the forced return to the default state, so that the reset belongs to
            // the old action and the charge to the new one.
            orb->QueueAttackState(targetVector, true);
            orb->SetPosition(SpaceQueries::GetLinecastVector(
                middlePosition, linePosition + perpendVec * static_cast<float>(i), ChaosCollisions::layerAllWall));
            orb->movement->EndMovement();
            CreatePortalEffect(*orb);
        }
        Sounds::PlayAt("ChaosFormLong", parent->Position());
        return true;
    }
    void RecallMinions() const {
        const Vec2 center = parent->Position();
        const int count = static_cast<int>(parent->orbChList->size());
        // Puts the orbs back at the 6 units at which they were summoned, spaced by how many are
        // left: six stand at sixths of the circle, three at thirds.
        for (int i = 0; i < count; ++i) {
            const auto orb = dynamic_cast<OrbChargeFamiliar*>((*parent->orbChList)[static_cast<size_t>(i)].Get());
            if (orb) MoveOrb(*orb, center, center + Geometry::GetCirclePositionVector(count, i) * 6);
        }
        Sounds::PlayAt("ChaosFormLong", center);
    }

    StateTimer castAnimTimer{*this};
    StateTimer waveTimer{*this};
    StateTimer openTimer{*this};
    // Not part of Run, but ExecuteSkill sets it anew on each call that fires no wave.
    bool wavesDone = false;
    // What each run of it begins without.
    struct Run {
        bool castAnimPlayed = false;
        bool firstWaveSpawned = false;
        bool vulQueued = false;
    };
    Fresh<Run> run{*this};
};

// A stagger that begins long, and breaks any shield it is healing behind.
class SuperSummoner::SuperSummonerHurtState : public State<SuperSummoner, MiniBossHurtState> {
public:
    using State::State;

    void OnEnter() override {
        MiniBossHurtState::OnEnter();
        // Emptied after the base entry, so that a stagger during the healing state ends the
        // protection too.
        parent->health->shieldStat.SetCurrentValue(0);
    }

protected:
    void SetHurtVars() override {
        MiniBossHurtState::SetHurtVars();
        // Shorter at higher difficulty: with a multiplier of 1 it is 1 second at 0, 0.8125 at 0.5
        // and 0.625 at 1.
        baseHurtDuration =
            Math::Lerp(1.0f, 0.625f, parent->DifficultyValue()) * Boss::BaseHurtDurationMultiplier().CurrentValue();
    }
    void HandleDurationIncrease(bool first) override {
        MiniBossHurtState::HandleDurationIncrease(first);
        // The first stagger of a combo lasts three times the base, from 3 seconds down to 1.875
        // with a multiplier of 1. It overwrites the stopwatch, so it must follow the base call,
        // and SetHurtVars must have run before it.
        if (first) combo.stopwatchID = TimerService::Begin(3 * baseHurtDuration);
    }

private:
    float baseHurtDuration = 1;
};

// Takes the whole of the elite's summons along, whatever their kind. The isDead test makes a
// repeated entry do nothing, so the orbs are not killed twice.
class SuperSummoner::SuperSummonerDeadState : public State<SuperSummoner, MiniBossDeadState> {
public:
    using State::State;

    void OnEnter() override {
        if (isDead) return;
        MiniBossDeadState::OnEnter();
        for (const Ref<Entity>& summon : *parent->summonedEnemies) {
            if (!summon) continue;
            summon->health->SetCurrentHealthValue(-1);
            summon->fsm->QueueChangeState("Dead");
        }
    }
};

void SuperSummoner::Awake() {
    bossDisplayName = TextManager::GetUIText("enemyName-minibossSummoner");
    MiniBoss::Awake();
}

void SuperSummoner::InitAudio() {
    Enemy::InitAudio();
    minPitch = 0.85f;
    maxPitch = 0.95f;
}

void SuperSummoner::InitFSM() {
    AddState<IdleState>("Idle");
    AddState<GoBackState>("GoBack");
    AddState<ChaseState>("Chase");
    const EliteFrame frame{.laserSummonAnim = "Charging", .readyAnim = "Cast"};
    AddClosingStates(frame);
    // This state only paces the attack: it leads to the spread shot by name, with a cooldown of 4.
    // The name given here must match the one that the skill is added under below, which is not
    // registered for choice on its own.
    auto& attack = AddState<Mage::BaseAttackCheckState>("Attack");
    attack.attackCD = 4;
    attack.attackStateName = "NeutralMageAttack";
    AddSkill<SuperSummonerAttackState>("NeutralMageAttack", {.autoRegister = false});
    // Given the elite's own list of summons, the same one that RemoveMinion tests for the last
    // death.
    AddSkill<SuperSummonerSummonState>("SuperSummonerOrbMinion", {.priority = 5, .maxRadius = 12, .cooldown = 12})
        .parentSummonsList = summonedEnemies;
    AddSkill<SuperSummonerBlastState>(
        "SuperSummonerOrbBlast",
        {.difficulty = 1, .priority = 3, .minRadius = 2, .maxRadius = attackRadius, .cooldown = 10});
    // Left out of the ordinary choice of skills, because the summoning state starts it. The
    // reference kept in regenState is what makes that possible.
    auto& regen = AddSkill<MiniBossRegenState>(
        "Regen", {.difficulty = 2, .priority = 9, .maxRadius = 30, .cooldown = 20, .autoRegister = false});
    regen.castingAnimName = "Charging";
    regenState = regen;
    AddSummonStates(frame);
    AddState<SuperSummonerHurtState>("Hurt");
    AddState<SuperSummonerDeadState>("Dead");
}

void SuperSummoner::Start() {
    MiniBoss::Start();
    // Set after the base call so that it stands. Walls alone block its sight; obstacles, which the
    // placing of its orbs does respect, do not.
    lineOfSightLayerMask = ChaosCollisions::layerAllWall;
}

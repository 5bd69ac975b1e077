// The chaos arcana with timing of their own: the rain of swords and the seven weapons.

#include <map>

#include "attacks/projectiles/chaos/chaos_weapon.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack_generic.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/scene/routine.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/buff_skill.h"
#include "player/skills/skill_state.h"

class BoolVarStatMod;
class FSM;

// A rain of chaos swords: seven rows fall ahead of the caster, one after another, while swords fall at random over
// the same ground; each strikes 0.3 s after it shows. The ultimate's rows are wider and its swords three times as
// many.
class UseChaosSwordStorm : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseChaosSwordStorm";
    static constexpr std::array<std::string_view, 3> emitterNames{"ChaosSwordStraight", "ChaosSwordRight",
                                                                  "ChaosSwordLeft"};
    // Bounds both kinds of fall: the number of row ticks, and the range from which a random sword
    // draws its distance ahead.
    static constexpr int waveMaxCount = 7;

    UseChaosSwordStorm(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        empoweredStat.Initialize(true);
        SetAnimTimes(0, 0.2f, 0, 0.55f, 0.75f, 1);
    }

    // Left empty on purpose: the constructor sets empoweredStat to true, and calls made here leave
    // it alone.
    void SetEmpowered(bool, const BoolVarStatMod&) override {}
    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        initDelay = isUltimate ? 0 : 0.25f;
        randDelay = isUltimate ? 0.02f : 0.04f;
        waveDelay = isUltimate ? 0 : 0.03f;
        // A side count, not a width: SpawnSwords runs from -waveSideCount to waveSideCount, so 2
        // gives rows of 5 swords and 3 gives rows of 7.
        waveSideCount = isUltimate ? 3 : 2;
        randSwordCount = isUltimate ? 100 : 35;
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        // The step from one row to the next. With an aim of length 1, row 0 lies 1.125 ahead of
        // the caster and row 6 lies 7 * 1.125 = 7.875 ahead, since startPos already holds one
        // step.
        waveVec = inputVector * 1.125f;
        startPos = parent->Position() + waveVec;
        perpVec = Geometry::GetPerpendicular(inputVector, true);
        // The flag is handed over by value, so swords that strike after the cast keep the kind of
        // cast they came from even if isUltimate has changed by then.
        StartRoutine(SpawnSwords(isUltimate));
    }

    // Outlives the cast, until every sword has struck.
    Routine SpawnSwords(bool isUlt) {
        Sounds::PlayAudioWithDistance("ChaosOpen", startPos);
        const int waveStopwatchID = BeginTicks(waveMaxCount, waveDelay);
        const int randStopwatchID = BeginTicks(randSwordCount, randDelay, initDelay);
        int waveCounter = 0;
        bool waveCompleted = false, randCompleted = false;
        timeIDList.clear();
        timePosDict.clear();
        // Its own draws, as a cast of the storm begun before it ends would seed the cast's afresh.
        Rng rng(CastDraws().Next());
        while (true) {
            // Rows and random swords run side by side on their own stopwatches, and each is left
            // alone once it has reported Done. A pass asks each one once, so even the ultimate's
            // row delay of 0 drops at most one row a frame.
            if (!waveCompleted) {
                const StopwatchState row = TimerService::CheckInterval(waveStopwatchID);
                if (row == StopwatchState::Ready) {
                    for (int i = -waveSideCount; i <= waveSideCount; i++)
                        QueueSword(TimerService::Begin(dropDelay),
                                   waveVec * static_cast<float>(waveCounter) + perpVec * static_cast<float>(i));
                    // Raised only after the row is queued, so the first row falls at startPos
                    // itself and the fourth, with the counter at 3, falls three steps further on.
                    waveCounter++;
                }
                waveCompleted = row == StopwatchState::Done;
            }
            if (!randCompleted) {
                const StopwatchState drop = TimerService::CheckInterval(randStopwatchID);
                if (drop == StopwatchState::Ready)
                    QueueSword(TimerService::Begin(dropDelay),
                               waveVec * static_cast<float>(rng.Range(0, waveMaxCount)) +
                                   perpVec * static_cast<float>(rng.Range(-waveSideCount, waveSideCount)));
                randCompleted = drop == StopwatchState::Done;
            }
            // Limits the pop to one for each run of the stopwatch, however many swords fall
            // meanwhile. It sits in the main loop, so the pops go on until the last sword has
            // struck.
            if (!audioStopwatch.IsRunning()) {
                audioStopwatch.SetIsRunning(true);
                Sounds::PlayAudioWithDistance("ChaosPop", startPos);
            }
            // Runs backwards because entries are erased on the way: removing index 1 of 3 shifts
            // index 2 down, and that one has already been looked at.
            for (int i = static_cast<int>(timeIDList.size()) - 1; i >= 0; i--) {
                const int id = timeIDList[i];
                if (!TimerService::Check(id)) continue;
                // If the pool gives nothing, this sword deals no strike, but its entries are still
                // erased below, so the loop can end.
                if (const auto strike = PoolManager::GetPoolItem<AttackGeneric>())
                    strike->CircleAttack(timePosDict[id], parent->skillCategory, skillID, 1, isUlt, 1.25f);
                // The list and the map must lose the timer together, and only after the strike has
                // read its position from the map.
                timeIDList.erase(timeIDList.begin() + i);
                timePosDict.erase(id);
            }
            // An empty list isn't enough by itself, as it can also be empty before the first sword
            // or between two drops; both stopwatches must be done as well.
            if (randCompleted && waveCompleted && timeIDList.empty()) break;
            co_await NextFrame();
        }
        Sounds::PlayAudioWithDistance("ChaosClose", startPos);
    }

    // The sword shows at once and strikes when its timer ends.
    void QueueSword(int timerID, Vec2 offset) {
        const Vec2 point = startPos + offset;
        // The look is drawn from a separate source, so the choice of emitter doesn't shift the
        // routine's own sequence of landing points.
        EmitEffect(Random::Looks().Pick(emitterNames), {1, point});
        timeIDList.push_back(timerID);
        timePosDict[timerID] = point;
    }

private:
    int waveSideCount = 2, randSwordCount = 35;
    Vec2 waveVec, startPos, perpVec;
    // OnEnter sets the first three again for each cast; dropDelay stays at 0.3 for both kinds.
    float waveDelay = 0.03f, randDelay = 0.04f, initDelay = 0.25f, dropDelay = 0.3f;
    Stopwatch audioStopwatch{0.1f};
    std::vector<int> timeIDList;
    std::map<int, Vec2> timePosDict;
};

REGISTER_ARCANA(UseChaosSwordStorm);

// Summons seven weapons of every element round the caster for the buff's length. Each later arcana looses one,
// which swings in past the hand and flies along the aim; an ultimate looses all that are left, and the last one
// ends the buff.
class UseChaosWeapons : public Player::UseBuffSkill {
public:
    static constexpr std::string_view staticID = "UseChaosWeapons";
    static constexpr int MaxCount = 7;
    // Gives each weapon a second number beside its index: index 1 gets 6, index 2 gets 1, index 6
    // gets 3. It must hold each of 0 to 6 once; a missing entry would be filled with 0 and repeat
    // the first.
    static constexpr std::array<int, MaxCount> arrangeArray{0, 6, 1, 5, 2, 4, 3};
    SKILL_LEVELS(Level, weapon, shardBurst, bladeBurst);

    UseChaosWeapons(std::string id, FSM* fsm, Player* player) : UseBuffSkill(std::move(id), fsm, player) {
        isProjectileSkill = true;
        empoweredStat.Initialize(true);
        whileStopwatch.SetDelay(0.125f);
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}

    // The first arcana still holding its weapon, or -1.
    int ActiveIndex() const {
        // The lowest index wins, so weapons leave in the order they were made. One whose release
        // is already queued is passed over even if its slot is still filled.
        for (int i = 0; i < MaxCount; i++)
            if (cwArray[i] && !cwArray[i]->releaseQueued) return i;
        return -1;
    }

    void ExecuteSkill() override {
        UseBuffSkill::ExecuteSkill();
        const Vec2 point = parent->AttackOrigin() - inputVector;
        ChaosBurst::Spawn(point, 3);
        PlayAnimEffect("ChaosPortal", point, {.animName = "Depart", .normalizedTime = 0.2f});
        Sounds::PlayAt("Teleport", point);
        Sounds::PlayAt("ChaosSummon", point);
        Sounds::PlayAt("SlashIntro", point, 1.2f);
        parent->movement->moveVector = Entity::GetFacingDirectionVector(parent->facingDirection);
        // A weapon that couldn't be created leaves a null slot, which the other methods skip.
        for (int i = 0; i < MaxCount; i++) cwArray[i] = CreateChaosWeapon(point, i);
        ShakeCamera(0.3f);
    }

    Ref<ChaosWeapon> CreateChaosWeapon(Vec2 position, int index) {
        currentChaosWeapon = Projectile::CreateProjectile<ChaosWeapon>(parent, ChaosWeapon::Template(), position);
        if (!currentChaosWeapon) return nullptr;
        currentChaosWeapon->SetVars(parent->skillCategory, skillID, parent->attackOriginTrans.Get(), buffDuration,
                                    index, arrangeArray[index]);
        currentChaosWeapon->UpdateOffset(inputVector);
        return currentChaosWeapon;
    }

    void SetBuffStatus(bool status) override {
        UseBuffSkill::SetBuffStatus(status);
        // Removed first whatever the status, so switching the buff on twice in a row doesn't
        // register the handlers twice and loose two weapons for one arcana.
        parent->skillEnterEventHandlers.Remove(this, &UseChaosWeapons::OnSkillEnter);
        parent->skillExecEventHandlers.Remove(this, &UseChaosWeapons::OnSkillExec);
        if (!status) return;
        parent->skillEnterEventHandlers.Add(this, &UseChaosWeapons::OnSkillEnter);
        parent->skillExecEventHandlers.Add(this, &UseChaosWeapons::OnSkillExec);
    }

    // The ring of weapons turns with the caster's way.
    void WhileBuffActive() override {
        const Vec2 velocity = parent->rigidbody2D ? parent->rigidbody2D->Velocity() : Vec2{};
        // Below a speed of 0.01 (0.0001 squared) the direction comes from the way the caster
        // faces, which avoids normalising a vector near zero. A caster without a body takes the
        // same path.
        curDirVec = velocity.LengthSquared() > 0.0001f ? velocity.Normalized()
                                                       : Entity::GetFacingDirectionVector(parent->facingDirection);
        for (const Ref<ChaosWeapon>& weapon : cwArray)
            if (weapon) weapon->UpdateOffset(curDirVec);
    }

    void OnSkillExec(SkillState* skill) {
        // Ultimates are left to OnSkillEnter, which looses the whole ring at once, and dashes
        // spend no weapon.
        if (!skill || skill->isUltimate || skill->isDash) return;
        curDirVec = GetInputVector(false, true, true);
        ReleaseChaosWeapon(parent->AttackOrigin(), curDirVec);
    }

    void OnSkillEnter(SkillState* skill) {
        if (skill && skill->isUltimate) ReleaseAllWeapons(parent->AttackOrigin(), GetInputVector(false, true, true));
    }

    void ReleaseChaosWeapon(Vec2 position, Vec2 vector) {
        const int index = ActiveIndex();
        if (index >= 0) {
            cwArray[index]->FireWeapon(position, vector);
            // Emptying the slot ends this class's hold on the weapon: WhileBuffActive no longer
            // moves it, and ActiveIndex goes on to the next.
            cwArray[index] = nullptr;
        }
        // Searched again after the release: when the seventh weapon goes, the result is -1 and the
        // duration stops early. The same happens if there was nothing to loose.
        if (ActiveIndex() < 0) durationStopwatch.SetIsRunning(false);
    }

    void ReleaseAllWeapons(Vec2 position, Vec2 vector) {
        // Taken by reference, so that the null below is written into the array and not into a
        // copy.
        for (Ref<ChaosWeapon>& weapon : cwArray) {
            if (!weapon || weapon->releaseQueued) continue;
            weapon->FireWeapon(position, vector);
            weapon = nullptr;
        }
        durationStopwatch.SetIsRunning(false);
    }

private:
    // Indexed by the same number that CreateChaosWeapon receives; null means loosed or never
    // created.
    std::array<Ref<ChaosWeapon>, MaxCount> cwArray;
    Ref<ChaosWeapon> currentChaosWeapon;
    Vec2 curDirVec;
};

REGISTER_ARCANA(UseChaosWeapons);

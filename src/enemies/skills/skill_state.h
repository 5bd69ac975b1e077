#pragma once

#include "attacks/hazards.h"
#include "core/entity/lines_by_turn.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"

class Attack;
class Cooldown;
class FSM;
class NumVarStatMod;
class PowerUpEffect;
class Projectile;
struct SkillRules;
class SyncedNumVarStat;
class Template;

// The base of every skill of an enemy or boss: a state whose name is the skill's id. It winds up, executes, waits a
// moment and hands the choice back to its owner. A skill that starts no wind-up executes in its first frame.
//
//     class Brute::StompState : public SkillState {
//     public:
//         using SkillState::SkillState;
//         void OnEnter() override { SkillState::OnEnter(); BeginWindup(); }
//         void ExecuteSkill() override {
//             SkillState::ExecuteSkill();
//             EarthBurst::CreateBurst(parent->Position(), parent->skillCategory, skillID, 1, 2.5f);
//         }
//     };
class Enemy::SkillState : public State<Enemy> {
public:
    static constexpr float minCooldown = 2;

    // Factors on all enemies' skills. A cooldown takes its factor when the skill is made.
    static SyncedNumVarStat& WindupMultiStat();
    static SyncedNumVarStat& ExitMultiStat();
    static SyncedNumVarStat& CooldownMultiStat();
    static void ApplyGlobalMods(const NumVarStatMod& cooldownMod, const NumVarStatMod& windupMod,
                                const NumVarStatMod& exitMod, bool status);

    SkillState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules);
    // Run by AddSkill once the skill is whole, so that a kind can change inherited fields without a constructor.
    virtual void SetVars() {}

    // -- Being chosen

    // Offers it to its owner's choice or withdraws it, and gives it a fresh cooldown.
    void RegisterSkill(bool makeAvailableToAI = true, bool addToCooldowns = true);
    // Makes it store several uses, which come back one at a time.
    void InitChargeSkillSettings(int maxCharges, float rechargeTime);
    // By the difficulty, and by where the target is.
    bool Suits(float targetDistance, bool lineOfSight) const;
    // Asks for what Suits reads, ahead of a walk over an enemy's skills.
    void AskAheadForRules() const {
        __builtin_prefetch(&requiredDifficultyLevel);
        __builtin_prefetch(&requireLineOfSight);
    }
    // Notes them for the actor before its owner to ask for at the next frame.
    void NoteRules(ActorTurns& turns, size_t turn) const {
        turns.Note(turn, &requiredDifficultyLevel);
        turns.Note(turn, &requireLineOfSight);
    }
    bool BaseSkillIsReady() const;
    virtual bool IsReady() { return BaseSkillIsReady(); }
    // An override above 0 replaces its length this once.
    void StartCooldown(float overrideValue = -1);
    // Enters it, unless it is running, and says whether it did.
    bool Transition(bool checkIsReady = true);

    // -- Running

    // Starts the cooldown, aims, faces the target and glows.
    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    // Both shorten with the difficulty, as it was at the latest entry.
    virtual float StdWindupTime() const;
    virtual float StdExitTime() const;
    // For `windupTime` or, if that is not set, the standard time.
    void BeginWindup() { BeginWindup(windupTime >= 0 ? windupTime : StdWindupTime()); }
    void BeginWindup(float seconds) { windupTimer.Begin(seconds); }
    virtual bool WindupCheck() const { return progress->windupComplete; }
    virtual void WindupUpdate() {}
    // Called every frame from the end of the wind-up until this class's version has run, which starts the exit delay.
    virtual void ExecuteSkill();
    virtual void ExitTransition() { parent->HandleExitTransitions(); }

    virtual void ActivatePowerUpEffect(Color color, std::optional<Color> secondColor = {}, bool skipOutline = false);
    virtual void DeactivatePowerUpEffect(bool skipBreakEffect = false);
    // Aims `targetVector`: after a new search if asked, and at where the target now is rather than where it was found.
    virtual Vec2 UpdateTargetVector(bool updateInfo = false, bool useTransform = false);

    // -- Volleys
    //
    // A skill that looses shots, zones or summons counts each volley as it goes, and the host's word to move on tells
    // the guest's copy how many the host's enemy loosed. The copy runs a moment behind: as it leaves, it looses those
    // that it has not yet, or the guest's player would be struck by what it never saw, and it takes back those that the
    // host's enemy never loosed, where a blow, a fall, the frost or a lost target cut the skill short there first.

    // Counts a volley as gone: on a copy, with what the skill has made through `MakeOwnHazard`, `MakeOwnShot` and
    // its ledger since the last, to take back.
    void CountVolley();
    // How many more volleys the host's enemy loosed in this run of the skill than the copy; below 0, fewer. 0 on the
    // host, and where the host's word gave no count.
    int VolleysOwed() const;
    // For a copy that leaves with its shot still held: whether the host's has gone.
    bool ShotWentOnTheHost() const { return VolleysOwed() > 0; }

    // -- Tools

    // A hazard of this skill's, copied from a template beside its owner: at the owner's place and under the owner's
    // parent, unless told. A copy keeps it with the volley in progress.
    template <class T = SceneObject, class Source>
    Ref<T> MakeOwnHazard(const Source& source, std::optional<Vec2> position = {}, Quat rotation = {},
                         SceneObject* parentObject = nullptr) const {
        return MakeHazard<T>(source, parentObject ? parentObject : parent->Object().Parent().Get(),
                             position.value_or(parent->Position()), rotation, &made);
    }
    // The owner's projectile, turned that way and armed with this skill, but not yet aimed.
    Ref<Projectile> MakeOwnShot(const Template* source, Vec2 position, Vec2 direction) const;
    // Gives a hit box this skill's row.
    void Arm(Attack* hitBox, int level = 1) const;
    // From that point of the clip, if there is one.
    void PlayCastingAnim(float normalizedTime = 0) const;

    std::string skillID = name;
    int requiredDifficultyLevel;
    int priorityLevel;
    float minActivationRadius, maxActivationRadius;
    bool requireLineOfSight = true;
    float cooldownTime;
    Shared<Cooldown> cooldownRef;
    bool registered = false;
    bool isChargeSkill = false;

    std::string castingAnimName;
    // Below 0, the standard ones.
    float windupTime = -1;
    float exitTime = -1;
    bool useTargetHurtBox = true;  // Aims from body to body, not from feet to feet.

    Color spellCastColor = defaultCastColor;
    bool usePowerUpEffect = true;       // It glows from entry to exit.
    bool disablePowerUpEffect = false;  // It never glows, even when told to.
    bool playPowerUpAudio = true;
    Ref<SceneObject> powerUpTrans;  // Where an owner without a sprite glows.
    Ref<PowerUpEffect> powerUpEffect;

    // As of the latest entry.
    Vec2 targetVector;
    bool isLegendary = false;
    float currentDiffValue = 0;

    // The wind-up, and the delay from the skill's execution to its exit: both of this run of the skill.
    StateTimer windupTimer{*this}, exitTimer{*this};
    struct Progress {
        bool windupComplete = false;
        bool exitQueued = false;  // The exit delay has begun.
    };
    Fresh<Progress> progress{*this};

    // In this run of the skill.
    int volleys = 0;

protected:
    // For a skill that leaves before its own entry has run.
    void BeginVolleys();
    // For the next volley, on a copy: what the skill makes other than through `MakeOwnHazard` and `MakeOwnShot`.
    void KeepMade(SceneObject& made) const { this->made.Keep(made); }

private:
    // What this run of the skill made, kept on a copy.
    mutable HazardLedger made;
};

#pragma once

#include <optional>

#include "core/element_type.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "net/records.h"
#include "player/player.h"

class Attack;
class BoolVarStatMod;
class Cooldown;
class FSM;
class StatData;
class Template;

// The base of every arcana: one state of the player's machine, named by its skill id. A cast follows the player's clip:
// it enters, may hold while its button is down, executes, and then may be left ever more easily until the clip ends.
//
//     class ShootSpark : public Player::SkillState {
//     public:
//         static constexpr std::string_view staticID = "ShootSpark";
//
//         ShootSpark(std::string id, FSM* fsm, Player* parent) : SkillState(std::move(id), fsm, parent) {
//             SetAnimTimes(0, 0.1f, 0.25f, 0.5f, 0.7f, 1);
//         }
//         void ExecuteSkill() override {
//             SkillState::ExecuteSkill();
//             MakeCopy<Spark>("Projectiles/Spark")->Shoot(inputVector);
//         }
//     };
//
//     REGISTER_ARCANA(ShootSpark);
class Player::SkillState : public State<Player> {
public:
    using SocketSkillInfo = ::SocketSkillInfo;

    static constexpr std::string_view staticID = "";
    static constexpr int MaxSkillFlags = 8;

    // Finds its row of the skill table, and enters itself and its cooldown in the player's lists.
    SkillState(std::string newName, FSM* newFSM, Player* newEnt);

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    // -- What an arcana may override

    virtual bool IsEmpowered() const { return empoweredStat.CurrentValue(); }
    // The clip that is played on entry, and the one that is held while the button is down.
    virtual std::string OnEnterAnimStr() { return parent->NextHandAnimStr(); }
    virtual std::string OnHoldAnimStr() { return parent->LastHandAnimStr(); }
    virtual void SetAnimTimes(float newStart, float newHold, float newExecute, float newCancel, float newRun,
                              float newExit);
    virtual void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod);
    virtual bool IsReady();
    virtual bool IsOverdriveReady() { return true; }
    // An override above 0 is the length in seconds or, for a charge arcana, the number of charges to spend.
    virtual void StartCooldownTimer(float overrideValue = -1, bool expendCharge = true);
    // One frame of holding.
    virtual void HandleHoldButton();
    // An override must call this one, or it is called again in every frame.
    virtual void ExecuteSkill();
    virtual void AnnounceSkillExecuteEvent() { parent->skillExecEventHandlers(this); }
    // Every frame after the execution.
    virtual void ConcludeSkill() { ExitToSkillOrRunOrIdle(); }
    // Leaves as far as the three thresholds allow, and says whether it did.
    virtual bool ExitToSkillOrRunOrIdle();

    // -- Casting

    // Enters this arcana if it is ready, and tells the other device.
    bool Transition();
    // The part of OnEnter that an arcana with an entry of its own must still run.
    void BaseOnEnter();
    // Leaves for the dash if its button went down, or is held if that is allowed.
    bool CancelToDash(bool enableButtonHeld = false);
    bool CancelToSkills(bool overrideThresholdReq = false);
    void SetRepeatLock(bool setLock) { repeatLock = setLock; }
    void UpdateRepeatLock(std::string_view buttonName = {});
    // Takes over the slot, the position and the draws with which the other device cast it.
    void ReceiveSocketSkill(const SocketSkillInfo& socketSkillInfo);
    // What a cast draws that both devices must see alike, as which knight of a ring takes which level: on two
    // devices a generator seeded for this cast by the caster's device, which sends the seed with its cast; alone, the
    // given one.
    Rng& CastDraws(Rng& alone = Random::Of(Purpose::Casts));
    // On two devices, what the caster's device drew for the cast that begins; alone, nothing.
    void SeedCastDraws(std::optional<uint32_t> seed);
    uint32_t CastSeed() const { return castSeed; }

    // -- Tools

    // Makes it an arcana with several stored uses; call it from the constructor.
    void InitChargeSkillSettings(int maxCharges, float delayBetweenCharges);
    // Looks its slot up afresh; -1 when it has none.
    int SetSkillSlot();
    void SetSkillLevel(int skillLevel);
    // "Skill0" to "Skill5", and whether that button is down.
    std::string ButtonName() const;
    bool IsButtonHeld() const;
    Vec2 GetInputVector(bool faceInputVector = true, bool useAimVector = true, bool ignoreZero = true) const {
        return parent->GetInputVector(faceInputVector, useAimVector, ignoreZero);
    }
    // The player's clip: how far it has played, and starting another.
    float AnimTime() const;
    void PlayAnim(std::string_view animName, float normalizedTime = 0) const;
    // Cures the player of the status effect that this arcana's element stops.
    void ApplyStopElement() const;
    void SetTargetLineVars(bool groundBased, bool stopOnDestructible, bool stopOnEnemy) const;
    // Arms a hit box with this arcana at its current level.
    void SetAttackInfo(Attack* givenAtk) const;
    // The same at any level, pushing along the aim.
    void Arm(Attack* givenAtk, int level, bool ultimate = false) const;
    // Turns to the aim between two shots, if there is any.
    void ReAim();
    Quat AimRotation() const;
    // Sets the player sliding that way; a speed of 0 is its move speed.
    void Surge(Vec2 direction, float speed = 0) const;
    // Shows a timer over the player's head, filling or draining.
    void StartCastBar(int stopwatchID, bool filling) const;
    void EndCastBar() const;
    // The value for this kind of cast.
    template <class T>
    T ByCast(T plain, T empowered, T ultimate) const {
        return isUltimate ? ultimate : IsEmpowered() ? empowered : plain;
    }
    // A new attack object or area effect of a class that names its template.
    template <class Kind>
    Ref<Kind> Place(Vec2 position, Quat rotation = {}) const {
        return MakeCopy<Kind>(Kind::Template(), position, rotation);
    }
    // A copy of a template, from a Template* or an id. By default it appears at the player's attack origin.
    template <class T = SceneObject, class Source>
    Ref<T> MakeCopy(const Source& source, std::optional<Vec2> position = {}, Quat rotation = {},
                    SceneObject* parentTransform = nullptr) const {
        const Ref<SceneObject> object = Spawn(source, position, rotation, parentTransform);
        if constexpr (std::is_same_v<T, SceneObject>) {
            return object;
        } else {
            return object->template Get<T>();
        }
    }

    // Neither basic, dash nor signature.
    bool IsStandard() const { return !isBasic && !isDash && !isSignature; }
    // In the order in which the spell book lists them.
    std::array<bool, MaxSkillFlags> SkillFlags() const {
        return {isBasic,           isDash,      isMovementSkill, isJumpSkill, isMeleeSkill,
                isProjectileSkill, isBuffSkill, isSummonSkill};
    }

    // -- What it is

    std::string skillID;
    Shared<StatData> skillData;  // Without a row in the table it is never ready.
    ElementType element = ElementType::Neutral;
    bool isBasic = false, isDash = false, isMovementSkill = false, isJumpSkill = false;
    bool isMeleeSkill = false, isProjectileSkill = false, isBuffSkill = false, isSummonSkill = false;
    bool hasSignatureVariant = false;
    bool isExternal = false;  // A variant of another arcana.

    // -- What the player has made of it

    bool isUnlocked = false, signatureUnlocked = false;
    bool isSignature = false;
    int skillSlot = -1;
    // An arcana that is always empowered gives this a true base value and overrides SetEmpowered to do nothing.
    BoolVarStat empoweredStat;
    int currentLevel = 0;  // The column of its row that hits read; 1 from the player's first frame on.
    Shared<Cooldown> cooldownRef;

    // -- How it is cast. Times are shares of the player's clip.

    float animStartTime = 0, animHoldTime = 0, animExecTime = 0;
    // From these on, another arcana may cut it short, then so may running, and then it is over.
    float cancelThreshold = 1, runThreshold = 1, exitThreshold = 1;
    bool isHoldSkill = false;  // It executes when its button is released.
    bool updateHoldAnim = true;
    bool isChargeSkill = false;
    bool applyStopElementStatus = false;  // On entry.
    bool startCooldownOnEnter = true;     // Otherwise on exit.
    bool disableStartCooldown = false;    // The arcana starts it itself.
    bool useSmartCD = false;              // At most once a cast, whoever asks.
    bool allowSelfTransition = false;     // It may cut itself short, after a fresh press.
    bool allowRepeating = false;          // Or by just holding the button.

    // -- This cast

    bool isUltimate = false;
    Vec2 inputVector;
    float currentAnimTime = 0;
    // Where the cast has got to, put back as each begins: the hold reached, the button let go, the execution done.
    struct Cast {
        bool holdStarted = false, holdReleased = false, skillExecuted = false;
    };
    Fresh<Cast> cast{*this};
    bool cdStarted = false, repeatLock = false;
    Ref<SkillState> prevSkillState, cancelToDashSkill;

private:
    std::optional<Rng> castDraws;
    uint32_t castSeed = 0;

    void SetSkillData();
    void RegisterSkill();
    void AnnounceCancel();
    void SpendCharges(int count);
    void SendSocketSkill() const;
    Ref<SceneObject> Spawn(const Template* source, std::optional<Vec2> position, Quat rotation,
                           SceneObject* under) const;
    Ref<SceneObject> Spawn(std::string_view path, std::optional<Vec2> position, Quat rotation,
                           SceneObject* under) const;
};

// The arcana that are built. Every player makes one state of each, in the spell book's order, which
// "Data/Player/SpellBook.yaml" gives; `bake --check` fails on an arcana that it lacks, on an id in it that nothing
// registers, and on an arcana without a row, a price, an icon or texts.
class ArcanaRegistry {
public:
    using Factory = std::function<std::unique_ptr<Player::SkillState>(std::string id, FSM*, Player*)>;

    // For a family that differs only in numbers; a class uses REGISTER_ARCANA. A later call replaces an earlier one.
    static bool Add(std::string_view id, Factory factory);
    template <class Skill>
    static bool Add(std::string_view id = Skill::staticID) {
        return Add(id, [](std::string name, FSM* fsm, Player* player) {
            return std::make_unique<Skill>(std::move(name), fsm, player);
        });
    }

    static bool IsBuilt(std::string_view id);
    // By id; these need no assets.
    static std::vector<std::string> RegisteredIDs();
    // In the spell book's order, then any that it lacks.
    static std::vector<std::string> BuiltIDs();
    // Every page of the spell book, built or not.
    static const std::vector<std::string>& SpellBookOrder();
    static void AddStatesTo(Player& player);
};

// Write it beside the definition of an arcana's class. It also declares the levels that the class names for its row.
#define REGISTER_ARCANA(Class)                                                      \
    [[maybe_unused]] static const bool JOIN_TOKENS(arcanaRegistered, __COUNTER__) = \
        ArcanaRegistry::Add<Class>() && (SkillLevels::DeclareFor<Class>(Class::staticID), true)

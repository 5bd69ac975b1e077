#pragma once

#include "core/entity/component_base.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/keeper_flag.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"

struct AttackInfo;
class Collider;
class Entity;
class Fields;
class Health;
class Routine;
class StatData;
class SyncedNumVarStat;
class Template;

// A hit box. Once armed with a hit record, it turns each trigger contact with a collider that the record names into a
// hit on the Health of that collider's object or its parent. It strikes a collider once per contact: switch `collider`
// off and on to strike again.
class Attack : public ComponentBase {
public:
    // A bare hit box with a CircleCollider, or with a BoxCollider.
    static const Template* CircleTemplate();
    static const Template* BoxTemplate();
    // How hard each point of damage shakes the camera.
    static SyncedNumVarStat& CamShakeMultiplier();

    void Bind(Fields& f) override;
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;

    // Arms it from the skill tables. If they lack the skill it is left unarmed, and the result is empty.
    Shared<AttackInfo> SetAttackInfo(std::string_view newSkillCat, std::string_view newSkillID, int newSkillLevel = 1,
                                     bool newIsUltimate = false);
    // Arms it with a copy of the record or, given a level, afresh from the tables with the record's skill.
    Shared<AttackInfo> SetAttackInfo(const AttackInfo& givenInfo, int level = -1);
    Shared<AttackInfo> ChangeAttackInfoLevel(int level);
    // These two build a record for this attack without arming it.
    Shared<AttackInfo> GetAtkInfoAtLevel(int givenLevel);
    Shared<AttackInfo> GenerateAttackInfo(const Shared<StatData>& curStatData, int skillLevel, bool isUltimate);

    // Switches the collider on just long enough to strike what it overlaps.
    void EnableForOneFrame(bool destroyOnDisable = false, bool enableComponent = false);
    // Waits until a collider that has just been switched on has had its contacts.
    static Routine WaitForContacts();

    // Whether a contact with that collider would count, and the contact itself.
    bool CheckCollision(const Collider& target, int targetID);
    void ExecuteAttack(Collider& target);
    // False while an immunity window of the armed record protects that target.
    bool CheckAttackHistory(int targetID);
    static void UpdateAttackHistory(const std::string& key, const AttackInfo& hit);
    // Outside versus mode, players do not strike allies.
    static bool IsAllyCheck(std::string_view attackName, std::string_view targetName);
    // Whether the object's parent launched this attack, or has the attack's category in its name.
    bool IsSkillOriginator(const SceneObject& target) const;
    Vec2 GetKnockbackVector(Vec2 targetPosition, Vec2 attackPosition, float strength, bool overwrite,
                            Vec2 offset = {}) const;
    void AnnounceCollisionEvent(Collider& target, Entity* targetEntity) const;
    // How an evaded blow shows, where it is evaded and on the guest at the host's word: the word over the target (in
    // the players' colour for a player's blow), the target's evade event and the sound.
    static void ShowEvasion(Health& target, SceneObject& over, bool playersBlow, Vec2 soundAt);

    // Under which its hits are recorded: its object's instance number, unless set. Attacks may share one.
    int AttackerObjID() const { return attackerObjID != 0 ? attackerObjID : Object().InstanceId(); }
    void SetAttackerObjID(int value) { attackerObjID = value; }

    // The record that an attack holds. One that keeps what the record said, as a flying shot keeps its side, is told
    // when another record takes its place, and so need not look at the attack to learn that it has not.
    class HeldRecord : public Shared<AttackInfo> {
    public:
        HeldRecord() = default;
        HeldRecord(Shared<AttackInfo> record) : Shared<AttackInfo>(std::move(record)) {}
        // A copy keeps nothing for the one that noted the original.
        HeldRecord(const HeldRecord& other) = default;
        HeldRecord& operator=(const HeldRecord& other) { return *this = static_cast<const Shared<AttackInfo>&>(other); }
        HeldRecord& operator=(Shared<AttackInfo> other) {
            if (other.get() != get()) keeper.Clear();
            Shared<AttackInfo>::operator=(std::move(other));
            return *this;
        }
        // It changes only by being given another record.
        void reset() = delete;
        void swap() = delete;

        // The flag stands until another record takes this one's place.
        void Hold(const Referable& keeperOf, bool& stands) { keeper.Hold(keeperOf, stands); }

    private:
        KeeperFlag keeper;
    };

    // The collider and the record side by side, as a projectile reads both once its side may have changed.
    Ref<Collider> collider;
    HeldRecord atkInfo;
    Shared<StatData> statData;
    std::string attackerName;
    // The instance numbers of collider objects that it passes over, made as the first is added or the list is shared:
    // attacks may share one list.
    std::vector<int>& IgnoredTargets() { return *SharedIgnoredTargets(); }
    const Shared<std::vector<int>>& SharedIgnoredTargets();
    Shared<std::vector<int>> ignoreTargetsList;

    // The direction of the push for records with `knockbackOverwrite`.
    Vec2 knockbackOverwriteVector;
    bool disableKnockbackOverwrite = false;
    // Added to the line from attack to target, along which other records push.
    Vec2 attackerPosOffset;
    // From 0 up, these replace the record's values. No damage also means no stun, number or impact.
    float knockbackMultiplierOverride = -1;
    int damageOverride = -1;
    // A factor on the first hit that it lands, and on no other.
    float damageModifier = 1;
    bool damageModifierApplied = false;

    // Raised in this order for each hit that is not evaded, before the damage. The entity may be missing.
    Event<Collider&> attackCollisionEventHandlers;
    Event<Entity*> entityCollisionEventHandlers;
    // (hit, attacker, hurt entity), before a critical hit's damage is multiplied.
    static inline Event<AttackInfo&, Entity*, Entity*> globalCritEventHandlers;

private:
    Entity* ChooseOwner(std::string_view category);
    void AdjustDamage(AttackInfo& hit);
    void EvadeAttack(const AttackInfo& hit, Collider& target, Health& targetHealth) const;
    Routine RunOneStep(bool destroyOnDisable);

    int attackerObjID = 0;
    Ref<Entity> generatedEntity;
};

#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/element_type.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider_kinds.h"

class Entity;
class SceneObject;
class StatData;

// The hit record: all that a hit carries from an attack to a Health. An attack holds one; each contact works on a copy
// of it, and each TakeDamage on a copy of that, which is the one that event handlers see and may change.
struct AttackInfo {
    // The names of the colliders that a record strikes, with the kinds of collider that they name: a shot's hit box
    // seeks those kinds at every step, and reads them as one value rather than name by name. Every change to the names
    // goes through here, so the kinds follow them.
    class TargetNames {
    public:
        TargetNames() = default;
        explicit TargetNames(std::vector<std::string> given) : names(std::move(given)) {}
        // A copy is a list of its own, which no shot has noted yet.
        TargetNames(const TargetNames& other) : names(other.names), kinds(other.kinds), kindsNamed(other.kindsNamed) {}
        TargetNames& operator=(const TargetNames& other);
        TargetNames& operator=(std::vector<std::string> given);

        const std::vector<std::string>& Names() const { return names; }
        auto begin() const { return names.begin(); }
        auto end() const { return names.end(); }
        size_t size() const { return names.size(); }
        bool empty() const { return names.empty(); }

        void Add(std::string_view name);
        // Appends the name unless it is there already, and says whether it did.
        bool AddUnique(std::string_view name);
        // Removes the first of that name, and says whether there was one.
        bool RemoveFirst(std::string_view name);

        // The kinds of the names, and plain's. Worked out again after a change, or once more names have kinds.
        ColliderKinds::Mask Kinds() const { return kindsNamed == ColliderKinds::Count() ? kinds : WorkOutKinds(); }
        // From now on a change to the names moves SideChanges.
        void Note() const { noted = true; }
        bool IsNoted() const { return noted; }

    private:
        static constexpr uint32_t stale = ~uint32_t{0};

        ColliderKinds::Mask WorkOutKinds() const;
        void Changed();

        std::vector<std::string> names;
        mutable ColliderKinds::Mask kinds = ColliderKinds::plain;
        mutable uint32_t kindsNamed = stale;  // How many names had kinds when `kinds` was worked out.
        mutable bool noted = false;
    };

    // A record's list of targets, which copies of the record share. Giving the record another list in place of one
    // that a shot has noted moves SideChanges.
    class TargetList : public Shared<TargetNames> {
    public:
        TargetList(Shared<TargetNames> list) : Shared<TargetNames>(std::move(list)) {}
        TargetList(const TargetList&) = default;
        TargetList& operator=(const TargetList& other) {
            return *this = static_cast<const Shared<TargetNames>&>(other);
        }
        TargetList& operator=(Shared<TargetNames> other) {
            if (get() != other.get() && get() && get()->IsNoted()) ++sideChanges;
            Shared<TargetNames>::operator=(std::move(other));
            return *this;
        }
    };

    // Text that a shot may note, as it notes its record's category to learn its side's group: once noted, a new value
    // moves SideChanges. It reads as the string that it is, and changes only by being given a whole new value.
    class NotedText : public std::string {
    public:
        NotedText() = default;
        template <class T>
            requires std::constructible_from<std::string, T>
        NotedText(T&& value) : std::string(std::forward<T>(value)) {}
        // A copy has not been noted.
        NotedText(const NotedText& other) : std::string(other) {}
        NotedText& operator=(const NotedText& other) { return Assign(other); }
        template <class T>
            requires std::assignable_from<std::string&, T>
        NotedText& operator=(T&& value) {
            return Assign(std::forward<T>(value));
        }

        void Note() const { noted = true; }

        // It changes only as a whole.
        void clear() = delete;
        void append() = delete;
        void push_back() = delete;
        void insert() = delete;
        void erase() = delete;
        void replace() = delete;
        void resize() = delete;
        void assign() = delete;
        void swap() = delete;
        void operator+=(auto) = delete;

    private:
        template <class T>
        NotedText& Assign(T&& value) {
            if (!noted) {
                std::string::operator=(std::forward<T>(value));
                return *this;
            }
            const std::string before = *this;
            std::string::operator=(std::forward<T>(value));
            if (before != *this) ++sideChanges;
            return *this;
        }

        mutable bool noted = false;
    };

    // A count that moves whenever a record or a list of targets that a shot has noted changes its category or its
    // names, or a record is given another list in place of a noted one. A shot keeps what its record said of its side
    // for as long as the record is the same one and this stands, and so reads none of it at its steps.
    static uint64_t SideChanges() { return sideChanges; }

    // A skill's record at a level; empty when the tables lack the skill.
    static Shared<AttackInfo> GetInfo(Entity* owner, std::string_view category, std::string_view id, int level = 1,
                                      bool ultimate = false);
    static Shared<AttackInfo> GetInfoFromData(Entity* owner, const Shared<StatData>& data, int level = 1,
                                              bool ultimate = false);

    // Aim a list of target names at bodies, or at feet.
    static void SetHurtTargets(TargetNames& names);
    static void SetFloorTargets(TargetNames& names);

    // A copy with its key worked out afresh. It shares `targetNames` with this one.
    Shared<AttackInfo> Copy() const;

    // -- Whose hit it is
    Ref<Entity> entity;
    Ref<SceneObject> gameObject;
    NotedText skillCategory;
    std::string skillID;
    int skillLevel = 0;
    bool isUltimate = false;
    std::string attackInfoKey;  // Category, id and level run together; hits with one key share a history.
    int atkObjID = 0;
    std::string attacker;

    // -- What it may strike
    TargetList targetNames = Shared<TargetNames>::Make();
    float sameTargetImmunityTime = 0;  // No hit with this key strikes a target again within these seconds.
    float sameAttackImmunityTime = 0;  // The same, for this attack object alone.

    // -- Filled in at contact
    Vec2 attackerPosition;
    Vec2 targetPosition;
    int targetObjID = -1;
    float time = 0;
    Vec2 attackingVector;
    Vec2 knockbackVector;

    // -- Damage
    int damage = 0;                                     // Rewritten at each stage, and in the end the health taken.
    ElementType elementType = ElementType::Neutral;     // For the element wheel and status effects.
    ElementType subElementType = ElementType::Neutral;  // For the impact's look and sound.
    bool isCritical = false;
    float critHitChance = 0;
    float critDmgModifier = 0;
    bool isDamageOverride = false;  // Nothing but a shield or the global factor changes the damage.
    bool isStatusEffect = false;    // Passes armour and the damage-taken factor.

    // -- Stun and push
    bool canHitStun = true;
    float hitStunDurationModifier = 1;
    float knockbackMultiplier = 0;
    bool knockbackOverwrite = false;  // Pushes along the attack's fixed direction, not away from it.

    // -- What is shown
    bool showDamageNumber = true;
    bool showDamageEffect = true;
    bool shakeCamera = true;

    // -- Status effects; a chance runs from 0 to 1
    float rootChance = 0;
    float rootDuration = 1;
    float chaosChance = 0;
    int chaosLevel = 0;
    float burnChance = 0;
    int burnLevel = 0;
    float slowChance = 0;
    int slowLevel = 0;
    float poisonChance = 0;
    int poisonLevel = 0;
    float shockChance = 0;
    int shockLevel = 0;
    float freezeChance = 0;
    float freezeDuration = 1;

    // -- Overdrive
    float odDmgModifier = 1;  // On the damage of an ultimate.
    float odProgMultiplier = 1;
    bool odSingleIncrease = false;  // The attack object earns overdrive only once.

private:
    static inline uint64_t sideChanges = 0;
};

#pragma once

#include "core/combat/attack_info.h"
#include "core/combat/effect_kinds.h"
#include "core/device_role.h"
#include "core/element_type.h"
#include "core/entity/component_base.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Entity;
class Fields;
class Routine;
class SpriteRenderer;
struct Vec2;

// Makes an actor damageable. TakeDamage is the one place where a hit becomes damage.
//
// The events of one hit come in this order: the three "enter" events, critical, pre-shield, take-damage, and then
// guard, or shield, or take-damage-actual, overdrive and death or status. An invulnerable target stops after
// take-damage. Handlers may change the record, and may deal further hits.
class Health : public ComponentBase {
public:
    // What a host tells its guest about one hit; see damage_info.h.
    struct DamageInfo;

    using ElementStats = OrderedMap<ElementType, SyncedNumVarStat>;
    using HitEvent = Event<AttackInfo&, Entity*>;                     // hit, attacker
    using HitEventWithTarget = Event<AttackInfo&, Entity*, Entity*>;  // hit, attacker, hurt entity

    // Its update only tells the guest of the health, and so does nothing off a networked host.
    using updateGate = UpdateGate<Health, &DeviceRole::IsHost>;

    Health();
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // -- Damage

    // Works on a copy of the record. True only if this hit sent the owner to "Dead". Unless the critical roll has been
    // made already, it is made here. On a guest's device it does nothing.
    virtual bool TakeDamage(AttackInfo& givenAttackInfo, Entity* attackEntity = nullptr, bool critPreCalculated = true);
    // The element wheel: 1.2 for the element that beats the owner's, 0.9 for the one that it beats, 0.8 for its own.
    virtual float GetElementalDamageModifier(ElementType damageElement) const;
    // Sets (not lowers) the health past every rule, and sends the owner to "Dead" if that leaves none.
    void TakeDamage(int newHealth);
    void TakeDie() { TakeDamage(0); }
    // Reports a death through the older room code's sockets.
    void SendDie(std::function<void()> callback = {}) const;
    // Marks the hit as critical against this target, and multiplies its damage.
    void MakeCritical(AttackInfo& hit) const;
    void SetHurtDirection(const AttackInfo& hit) const;
    Routine FlashRed();
    // Red on a player.
    void ShowHitSpark(HitSparkType type, Vec2 from, Vec2 at) const;
    // Fills the attacking player's overdrive meter for a hit that has been taken.
    void HandleOverdriveProgress(AttackInfo& hit);
    // An attack object that is gone no longer needs its overdrive reward remembered.
    static void ForgetAttackObject(int atkObjID);

    // -- Values

    int CurrentHealthValue() const { return Math::ToInt(healthStat.CurrentValue()); }
    void SetCurrentHealthValue(int value) { healthStat.SetCurrentValue(static_cast<float>(value)); }
    float HealthPercentage() const { return healthStat.CurrentValue() / healthStat.ModifiedValue(); }
    int CurrentShieldValue() const { return Math::ToInt(shieldStat.CurrentValue()); }
    // Any value from 1 up sounds, and is announced as a gain.
    void SetCurrentShieldValue(int value);
    float ShieldPercentage() const { return shieldStat.CurrentValue() / std::max(shieldStat.ModifiedValue(), 1.0f); }
    bool IgnoreHurtState() const { return ignoreHurtVarStat.CurrentValue(); }
    bool IgnoreKnockback() const { return ignoreKnockbackVarStat.CurrentValue(); }
    // An actor that ignores hit-stun does not turn to its attacker either.
    void ToggleIgnoreHurt(const BoolVarStatMod& mod, bool status);

    // -- Healing and invulnerability

    void RestoreHealth(int restoredHealth, bool showDisplayText = true, bool playSound = true,
                       bool fullyRestoreHealth = false, bool useHealEnterEvent = true);
    // Heals `total` at `rate` a second, after an initial heal that does not count towards it. It ends at full health.
    Routine RegenHealth(float total, float rate, float secondsPerTick, float initialAmount = 0);
    // No hit harms it for that long, whatever `invulnerable` is set to meanwhile; a second call while it lasts makes it
    // last until the later of the two ends, and keeps the first call's message.
    void SetInvulnerabilityDuration(float duration, bool showMsg = true);
    void StopInvulnerabilityRoutine() const;
    bool IsInvulnerable() const { return invulnerable || timedInvulnerable; }
    // Whether a hit that it shrugs off shows so: the timed invulnerability's say while it lasts.
    bool ShowsInvulnerableMsg() const { return timedInvulnerable ? timedShowsMsg : showInvulnerableMsg; }

    // -- For code that replays or fakes a hit

    void AnnounceEvadeEvent() const { evadeEventHandlers(); }
    void AnnounceGuardEvent(AttackInfo& hit) const { guardEventHandlers(hit); }
    void AnnouncePreShieldEvent(AttackInfo& hit, Entity* attacker) const { preShieldEventHandlers(hit, attacker); }
    void AnnounceShieldEvent(AttackInfo& hit) const { shieldEventHandlers(hit, hit.damage); }
    void AnnounceTakeDamageEnter(AttackInfo& hit, Entity* attacker) const;
    void AnnounceTakeDamageEvent(AttackInfo& hit, Entity* attacker) const { takeDamageEventHandlers(hit, attacker); }
    void AnnounceTakeDamageActual(AttackInfo& hit, Entity* attacker) const;
    void AnnounceDeathEvent(Entity* entity) const { deathEventHandlers(entity); }

    // -- Stats. Templates set the first three, and the immunities.

    NumVarStat healthStat{100};  // Its modified value is the maximum.
    SyncedNumVarStat armorStat;  // The share of damage that is held off.
    SyncedNumVarStat evadeStat;
    NumVarStat shieldStat{100};           // Starts empty.
    SyncedNumVarStat damageTakenStat{1};  // A factor; an Override on it is the damage of every hit instead.
    SyncedNumVarStat damageCapStat;       // Above 0, the most that one hit deals.
    SyncedNumVarStat hitStunModifierStat{1};
    SyncedNumVarStat knockbackModifierStat{1};
    SyncedNumVarStat healModifierStat{1};
    SyncedNumVarStat critHealModStat{0.01f};  // The chance that a heal is doubled.
    // Factors on the damage, and on the status chances, of each of the six arcana elements.
    ElementStats elemModDict;
    ElementStats statusResDict;

    BoolVarStat deathProof;     // A killing hit leaves 1.
    BoolVarStat allowOverheal;  // Health pickups are taken even at full health.
    BoolVarStat ignoreHurtVarStat;
    BoolVarStat ignoreKnockbackVarStat;
    BoolVarStat ignoreBurn, ignoreSlow, ignorePoison, ignoreShock, ignoreFreeze;

    // Shared modifiers for those flags: one for skills while they run, one for an actor's own nature.
    static inline const BoolVarStatMod skillIgnoreMod{"skillIgnoreMod", true, 10};
    static inline const BoolVarStatMod baseIgnoreMod{"baseIgnoreMod", true, 0};
    static inline float globalDamageTakenModifier = 1;
    static inline float baseEleBoostValue = 0.1f;

    // -- Switches

    bool applyIgnoreHurtMod = false;  // These two add `baseIgnoreMod` when it wakes.
    bool applyIgnoreKnockbackMod = false;
    // The lasting invulnerability, which its owner sets and clears (a boss's phase, the end of a round). A timed one
    // lies beside it, so that neither undoes the other: ask IsInvulnerable() whether a hit harms it.
    bool invulnerable = false;
    bool showInvulnerableMsg = true;
    bool guardNextAtk = false;       // Blocks one hit whole.
    bool passThroughAttack = false;  // Hit boxes deal their bare damage: no evasion, push, history or impact.
    bool evadeCrit = false;
    bool ignoreGrab = false;  // Also makes it immune to roots.
    bool ignoreHitStunDurationModifier = false;
    bool ignorePlayerEndStats = false;
    bool ignoreOverdriveProgress = false;
    bool forceOverdriveGain = false;  // One exception to the line above.
    bool faceHurtDirection = true;
    bool flashRedOnHit = true;
    bool showHitSpark = true;
    bool showDamageNumbers = true;
    bool useHurtBoxTransform = true;  // Where numbers and impacts show; otherwise at this object.

    // -- What it knows

    // The owner, if it is of one of the kinds that the rules of a hit tell apart (EntityKind).
    Ref<Entity> playerEntity;
    Ref<Entity> enemyEntity;
    Ref<Entity> destructibleEntity;
    ElementType entityElement = ElementType::Neutral;
    std::vector<Ref<SpriteRenderer>> entitySprites;

    Shared<AttackInfo> currentAtkInfo;  // The hit that arrived last.
    Shared<AttackInfo> lastAttack;      // The last one to get as far as the take-damage event.
    bool attackShielded = false;        // The shield took all of the last hit that was not guarded.
    // Of the last heal.
    int healRestoreAmount = 0;
    int calcOverHeal = 0;
    bool isCriticalHeal = false;

    // -- Events

    HitEvent takeDamageEnterHandlers;
    HitEventWithTarget takeDamageEnterHandlersWithHurtEntity;
    static inline HitEventWithTarget globalTakeDamageEnterHandlers;
    HitEvent preShieldEventHandlers;
    HitEvent takeDamageEventHandlers;  // Also for hits that then take no health.
    Event<AttackInfo&> guardEventHandlers;
    Event<AttackInfo&, int> shieldEventHandlers;  // hit, shield spent; only for hits that can stun
    Event<int> shieldGainEventHandlers;
    HitEvent takeDamageActualHandlers;
    static inline HitEventWithTarget globalTakeDamageActualHandlers;
    static inline Event<Health&, AttackInfo&> handleOverdriveEvent;
    // hit, the status effect's element, attacker, hurt entity
    static inline Event<AttackInfo&, ElementType, Entity*, Entity*> globalDoTEventHandlers;
    Event<Entity*> deathEventHandlers;
    Event<> evadeEventHandlers;
    Event<int&> healEnterEventHandlers;  // May change the amount.
    Event<int, int> healEventHandlers;   // amount, how much of it was beyond the maximum

protected:
    static float WheelFactor(ElementType damageElement, ElementType targetElement);

private:
    // One hit on its way through TakeDamage, and its status rolls.
    class Hit;
    class StatusRolls;

    Routine SetInvulnerable(float duration, bool showMsg);
    void EndInvulnerability();
    void ShowHeal(int amount, bool critical) const;
    void PlayHealSounds(int amount, int overheal, bool critical) const;

    Shared<AttackInfo> lastAttackEnd;  // The last hit to get through the status rolls.
    int invulnerabilityStopwatchID = noTimer;
    bool timedInvulnerable = false, timedShowsMsg = true;  // While that routine runs.
};

// A Health on a part of a larger actor: it shows a hit itself, and passes the bare damage on.
class HealthProxy : public Health {
public:
    using Health::TakeDamage;

    void Bind(Fields& f) override;
    void Start() override;
    // Strips the given record of its looks, stun and status chances.
    bool TakeDamage(AttackInfo& givenAttackInfo, Entity* attackEntity = nullptr,
                    bool critPreCalculated = true) override;
    // By its own `entityElement`.
    float GetElementalDamageModifier(ElementType damageElement) const override;

    Ref<Health> parentHealth;
};

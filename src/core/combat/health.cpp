/*
 * Keeps an actor's health and shield, and changes them outside the rules of a hit: heals,
 * regeneration, health set outright and timed invulnerability. Awake and Start prepare the
 * sprites, the modifiers and the owner's kind, which later methods read. Regeneration, timed
 * invulnerability and the red flash run as routines over several frames. The heals here pass
 * through RestoreHealth, so an effect hooked to its events also meets each tick of regeneration.
 */
#include "core/combat/health.h"
#include "core/combat/combat_hooks.h"
#include "core/combat/effect_kinds.h"
#include "core/device_role.h"
#include "core/element_type.h"
#include "core/entity/component_base.h"
#include "core/entity/entity.h"
#include "core/feedback.h"
#include "core/fsm/fsm.h"
#include "core/globals.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(Health);

namespace {

constexpr float flashTime = 0.1f;
constexpr Color playerFlashColor{0.6f, 0.1f, 0.1f, 1};
constexpr float criticalHealVolume = 1.25f;

}  // namespace

Health::Health() {
    healthStat.minMaxVal = 1;
    shieldStat.SetCurrentValue(0);
    // An element outside this list has no entry, which ApplyDefences takes as no factor.
    for (const ElementType element : arcanaElements) {
        elemModDict.emplace(element, 1.0f);
        statusResDict.emplace(element, 1.0f);
    }
}

void Health::Bind(Fields& f) {
    f("healthStat", healthStat)("armorStat", armorStat)("evadeStat", evadeStat)("entityElement", entityElement);
    f("ignoreBurn", ignoreBurn)("ignoreSlow", ignoreSlow)("ignorePoison", ignorePoison)("ignoreShock", ignoreShock);
    f("ignoreFreeze", ignoreFreeze)("ignoreGrab", ignoreGrab)("deathProof", deathProof)("evadeCrit", evadeCrit);
    f("applyIgnoreHurtMod", applyIgnoreHurtMod)("applyIgnoreKnockbackMod", applyIgnoreKnockbackMod);
    f("invulnerable", invulnerable)("showInvulnerableMsg", showInvulnerableMsg)("passThroughAttack", passThroughAttack);
    f("ignoreHitStunDurationModifier", ignoreHitStunDurationModifier)("faceHurtDirection", faceHurtDirection);
    f("ignorePlayerEndStats", ignorePlayerEndStats)("ignoreOverdriveProgress", ignoreOverdriveProgress);
    f("flashRedOnHit", flashRedOnHit)("showHitSpark", showHitSpark)("showDamageNumbers", showDamageNumbers);
    f("useHurtBoxTransform", useHurtBoxTransform);
}

void Health::Awake() {
    // Only the first renderer with "Sprite" in its name goes into the list that FlashRed lights
    // up.
    for (const Ref<SpriteRenderer>& renderer : GetAllInChildren<SpriteRenderer>()) {
        if (!Contains(renderer->Name(), "Sprite")) continue;
        entitySprites = {renderer};
        break;
    }
    if (applyIgnoreHurtMod) ignoreHurtVarStat.AddMod(baseIgnoreMod);
    if (applyIgnoreKnockbackMod) ignoreKnockbackVarStat.AddMod(baseIgnoreMod);
}

void Health::Start() {
    ComponentBase::Start();
    // The owner has one kind, so at most one of the three references is set and the others are
    // null.
    const auto ofKind = [&](EntityKind kind) {
        return entityScript && entityScript->entityKind == kind ? entityScript : nullptr;
    };
    playerEntity = ofKind(EntityKind::Player);
    enemyEntity = ofKind(EntityKind::Enemy);
    destructibleEntity = ofKind(EntityKind::Destructible);
    // The modifier holds the difference from 1: a factor of 0.75 is added as -0.25.
    const float factor = enemyEntity && CombatHooks::enemyHealthFactor ? CombatHooks::enemyHealthFactor() : 1;
    // A modifier of its own, applied after the additions, so that those added later, as the difficulty's, keep it.
    if (factor != 1)
        healthStat.AddMod({"EasyMode", factor - 1, varStatDefaultPriority, VarStatModType::LateMultiplicative, true});
}

// The host keeps its guest up to date.
void Health::Update() {
    if (DeviceRole::IsHost() && (playerEntity || enemyEntity) && CombatHooks::sendHealth)
        CombatHooks::sendHealth(*this);
}

// Deactivating the object ends its routines, which would leave it invulnerable for good.
void Health::OnDisable() {
    // If the object is still active, only the component was switched off, and the timed
    // invulnerability is left as it is.
    if (!Object().IsActive()) EndInvulnerability();
}

void Health::TakeDamage(int newHealth) {
    SetCurrentHealthValue(newHealth);
    const Ref<FSM> fsm = ParentFSM();
    // An owner with no "Dead" state just keeps the new value, without a death event.
    if (CurrentHealthValue() >= 1 || !fsm || !fsm->HasState("Dead")) return;
    fsm->QueueChangeState("Dead");
    AnnounceDeathEvent(entityScript);
}

void Health::SendDie([[maybe_unused]] std::function<void()> callback) const {
    if (CombatHooks::sendDeathToRoom) CombatHooks::sendDeathToRoom(Object().Name());
}

void Health::SetCurrentShieldValue(int value) {
    shieldStat.SetCurrentValue(static_cast<float>(value));
    // Breaking or emptying a shield ends here, in silence.
    if (value < 1) return;
    Feedback::PlaySound("FullShield");
    shieldGainEventHandlers(value);
}

void Health::ToggleIgnoreHurt(const BoolVarStatMod& mod, bool status) {
    ignoreHurtVarStat.Modify(mod, status);
    // This follows the flag as a whole, not `status`: with one modifier removed and another still
    // in force, the owner goes on ignoring stun and does not turn.
    faceHurtDirection = !IgnoreHurtState();
}

void Health::RestoreHealth(int restoredHealth, bool showDisplayText, bool playSound, bool fullyRestoreHealth,
                           bool useHealEnterEvent) {
    const float missing = healthStat.ModifiedValue() - healthStat.CurrentValue();
    // The host's heal is the one that counts, so a guest rolls for no doubling, which would move its game numbers.
    const bool critical = !fullyRestoreHealth && !DeviceRole::IsClient() &&
                          Globals::Roll(critHealModStat.CurrentValue(), Random::Of(Purpose::Combat));
    // With a modifier of 1.25, a heal of 10 is 12.5, rounded up to 13, and 26 if critical. On 80
    // of 100 health that makes 106, so 6 of it is overheal. A full restore takes just the missing
    // health, without modifier or roll.
    int amount = Math::CeilToInt(
        fullyRestoreHealth ? missing : healModifierStat.CurrentValue() * static_cast<float>(restoredHealth));
    if (critical) amount *= 2;
    isCriticalHeal = critical;
    // Set before the handlers so that they can read it, and again below because they may change
    // the amount.
    healRestoreAmount = amount;
    if (useHealEnterEvent) healEnterEventHandlers(amount);

    const float healed = healthStat.CurrentValue() + static_cast<float>(amount);
    const int overheal = std::max(Math::CeilToInt(healed - healthStat.ModifiedValue()), 0);
    healRestoreAmount = amount;
    calcOverHeal = overheal;
    healthStat.SetCurrentValue(healed);
    healEventHandlers(amount, overheal);

    // A heal of nothing has still reached healEventHandlers, but it shows no number and plays no
    // sound.
    if (amount < 1) return;
    if (showDisplayText && entityScript) ShowHeal(amount, critical);
    if (playSound) PlayHealSounds(amount, overheal, critical);
}

void Health::ShowHeal(int amount, bool critical) const {
    constexpr Color healColor{0, 0.8f, 0, 1};
    const Vec2 position = entityScript->HurtBoxPosition();
    Feedback::ShowNumber({.text = std::to_string(amount),
                          .from = position,
                          .color = healColor,
                          .at = position,
                          .over = entityScript->hurtBoxTransform,
                          .size = critical ? 2.0f : 1.0f,
                          .critical = critical,
                          .critType = critical ? CritType::Heal : CritType::Default});
}

void Health::PlayHealSounds(int amount, int overheal, bool critical) const {
    if (CombatHooks::loading && CombatHooks::loading()) return;
    Feedback::PlaySound("Heal", 1, critical ? criticalHealVolume : 1);
    // From 95 of 100, a heal of 10 has an overheal of 5 and sounds as filling up. At 100 already,
    // all 10 are overheal, so this sound is left out.
    if (overheal < amount && HealthPercentage() >= 1) Feedback::PlaySound("FullHealth");
}

Routine Health::RegenHealth(float total, float rate, float secondsPerTick, float initialAmount) {
    int tickTimer = noTimer;
    if (initialAmount > 0) {
        RestoreHealth(Math::ToInt(initialAmount));
        tickTimer = TimerService::Begin(secondsPerTick);
    }
    // Health is whole, so a fractional tick is rounded up and down in turn.
    const float perTick = rate * secondsPerTick;
    // At 5 a second and half-second ticks, a tick is 2.5, healed as 3, 2, 3, 2. With a total of 9,
    // the fourth is cut to 1.
    const bool isWhole = perTick == std::ceil(perTick);
    bool roundUp = true;
    for (float remaining = total; remaining > 0; co_await NextFrame()) {
        // Full health ends the routine for good rather than pausing it, and an owner that has died
        // is not healed back to life.
        if (HealthPercentage() >= 1 || CurrentHealthValue() < 1) break;
        if (!TimerService::Check(tickTimer)) continue;
        tickTimer = TimerService::Begin(secondsPerTick);
        const float heal = isWhole ? perTick : std::min(roundUp ? std::ceil(perTick) : std::floor(perTick), remaining);
        roundUp = !roundUp;
        RestoreHealth(Math::ToInt(heal));
        remaining -= heal;
    }
}

// Acts on the stopwatch alone; the flag is cleared by the SetInvulnerable routine or by OnDisable.
void Health::StopInvulnerabilityRoutine() const { TimerService::Stop(invulnerabilityStopwatchID); }

// With 3 seconds left, a call for 2 changes nothing and one for 5 sets the stopwatch to 5. No
// second routine is started, as both would share the one stopwatch ID and flag.
void Health::SetInvulnerabilityDuration(float duration, bool showMsg) {
    if (!timedInvulnerable) {
        StartRoutine(SetInvulnerable(duration, showMsg));
    } else if (duration > TimerService::GetRemainingTime(invulnerabilityStopwatchID)) {
        TimerService::Refresh(invulnerabilityStopwatchID, duration);
    }
}

Routine Health::SetInvulnerable(float duration, bool showMsg) {
    timedInvulnerable = true;
    timedShowsMsg = showMsg;
    invulnerabilityStopwatchID = TimerService::Begin(duration);
    while (!TimerService::Check(invulnerabilityStopwatchID)) co_await NextFrame();
    EndInvulnerability();
}

void Health::EndInvulnerability() { timedInvulnerable = false; }

Routine Health::FlashRed() {
    RemoveNullValues(entitySprites);
    if (entitySprites.empty()) co_return;
    for (const Ref<SpriteRenderer>& sprite : entitySprites) {
        // Other sprites flash in whatever colour their material already has.
        if (Contains(sprite->Name(), "Player")) sprite->GetMaterial().flashColor = playerFlashColor;
        sprite->GetMaterial().flashAmount = 1;
    }
    co_await Seconds(flashTime);
    // Sprites may have been destroyed during the wait, so the list is cleared of them again before
    // use.
    RemoveNullValues(entitySprites);
    for (const Ref<SpriteRenderer>& sprite : entitySprites) sprite->GetMaterial().flashAmount = 0;
}

// The handlers share one record by reference, so each sees what earlier ones changed: first the
// owner's own, last the global ones.
void Health::AnnounceTakeDamageEnter(AttackInfo& hit, Entity* attacker) const {
    takeDamageEnterHandlers(hit, attacker);
    takeDamageEnterHandlersWithHurtEntity(hit, attacker, entityScript);
    globalTakeDamageEnterHandlers(hit, attacker, entityScript);
}

void Health::AnnounceTakeDamageActual(AttackInfo& hit, Entity* attacker) const {
    takeDamageActualHandlers(hit, attacker);
    globalTakeDamageActualHandlers(hit, attacker, entityScript);
}

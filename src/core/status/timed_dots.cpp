/*
 * Puts timed changes on an entity and takes them off again. Init applies a change and CleanUp
 * reverses it with the same modifier, while the base class counts the time, which damageInterval
 * holds. Slows also follow the entity's state in Update, and mind control checks its end only now
 * and then. Movement, health and animation speed handlers may be absent, so they are tested before
 * use. CombatHooks lets the game supply the charm and the marking of scales.
 */
#include "core/status/timed_dots.h"

#include "core/animation/anim_speed_handler.h"
#include "core/animation/animation_tools.h"
#include "core/combat/combat_hooks.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/motion/movement.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/status/dot_effect.h"
#include "core/status/status_look.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/named_enum.h"

using enum VarStatModType;

namespace {

struct SlowLevel {
    float duration, share;
};

// The level is clamped before it picks a row: level 0 reads the first, and level 2 gives a
// duration of 2 and a share of 0.5. The table needs a row for each level up to maxSkillLevel. It
// is static, so the reference stays valid.
const SlowLevel& SlowOf(int level) {
    static constexpr SlowLevel levels[] = {
        {1.75f, 0.375f}, {2, 0.5f}, {2.25f, 0.625f}, {2.5f, 0.6875f}, {2.75f, 0.75f}};
    return levels[std::clamp(level, 1, SkillStats::maxSkillLevel) - 1];
}

// In other states the animation gets its own speed back, while the movement modifiers stay on.
bool IsOnTheMove(const Entity& actor) {
    return actor.IsInState("Run") || actor.IsInState("Chase") || actor.IsInState("GoBack") ||
           actor.IsInState("Surround");
}

constexpr int rootPriority = 7;
constexpr float versusRootShare = 0.4f;

}  // namespace

SlowDotEffect::SlowDotEffect(std::string_view newCat, int newLvl, Entity* newEnt, Entity* atkEnt)
    : TimedDotEffect(slowStatusStr, newEnt, SlowOf(newLvl).duration, newCat, newLvl, atkEnt) {
    dotElement = ElementType::Air;
    SlowDotEffect::SetSlowValues(newLvl);
}

// Takes a finished modifier and leaves out SetSlowValues, so the level table has no say in it.
SlowDotEffect::SlowDotEffect(Entity* target, float duration, NumVarStatMod mod)
    : TimedDotEffect(slowStatusStr, target, duration), slowMod(std::move(mod)) {
    dotElement = ElementType::Air;
}

// Level 2 gives an interval of 2 and a modifier of -0.5; level 0 is raised to 1 and gives 1.75 and
// -0.375. On a held slow this only stores the values: the Refresh that follows in
// DoTManager::AddDot puts the modifier on the speeds.
void SlowDotEffect::SetSlowValues(int givenLevel) {
    skillLevel = std::max(givenLevel, 1);
    damageInterval = SlowOf(skillLevel).duration;
    slowMod = {"SlowDot", -SlowOf(skillLevel).share, modPriority, Multiplicative};
}

void SlowDotEffect::Init() {
    if (!parentEntity) return;
    CreateEffectObject();
    PlayAudio();
    ToggleMovementMods(true);
    SlowAnimation(true);
}

bool SlowDotEffect::Update() {
    if (TimedDotEffect::Update()) return true;
    // Asked at each step, as nothing tells the effect of a change of state. It comes after the
    // base's Update, so a finished effect does not touch the entity here.
    SlowAnimation(IsOnTheMove(*parentEntity));
    return false;
}

void SlowDotEffect::Refresh(int hits, float time) {
    TimedDotEffect::Refresh(hits, time);
    PlayAudio();
    ToggleMovementMods(true);
}

void SlowDotEffect::CleanUp() {
    SlowAnimation(false);
    ToggleMovementMods(false);
    TimedDotEffect::CleanUp();
}

void SlowDotEffect::SlowAnimation(bool status) {
    // Only a change of status gets past this line: on, on, off calls Modify twice, once to add and
    // once to remove.
    if (std::exchange(animationIsSlowed, status) == status) return;
    if (parentEntity && parentEntity->animSpeedHandler) parentEntity->animSpeedHandler->Modify(slowMod, status);
}

void SlowDotEffect::ToggleMovementMods(bool status) {
    if (!parentEntity || !parentEntity->movement) return;
    parentEntity->movement->moveSpeedStat.Modify(slowMod, status);
    // isBuff must be the same when the modifier goes on and when it comes off, or the dash speed
    // would keep it.
    if (!isBuff) parentEntity->movement->dashSpeedStat.Modify(slowMod, status);
}

void SlowDotEffect::CreateEffectObject() { visual = SpawnVisual("Effects/SlowEffect", Anchor::HurtBox); }

// A value of 0.3 becomes +0.3 for a buff and -0.3 for a slow. Because SetSlowValues is empty in
// this class, scales that are refreshed by an ordinary slow keep their own modifier.
BabylonScalesDotEffect::BabylonScalesDotEffect(Entity* newEnt, float newDuration, float newValue, bool newIsBuff)
    : SlowDotEffect(newEnt, newDuration,
                    {"UseBabylonScales", newIsBuff ? newValue : -newValue, modPriority, LateMultiplicative}) {
    // Set here, before Init, which reads it to choose the stats, the look and the sound.
    isBuff = newIsBuff;
}

void BabylonScalesDotEffect::CreateEffectObject() {
    visual = SpawnVisual("Effects/BabylonScalesEffect", Anchor::HurtBox);
    if (visual && CombatHooks::markScales) CombatHooks::markScales(*visual, isBuff);
}

void BabylonScalesDotEffect::PlayAudio() const { isBuff ? PlayAtTarget("WindArrowEnd") : SlowDotEffect::PlayAudio(); }

RootDotEffect::RootDotEffect(std::string_view skillCat, std::string_view skillID, int newSkillLevel,
                             Entity* parentEntity, Entity* attackEntity, float duration)
    : TimedDotEffect(skillID, parentEntity, duration, skillCat, newSkillLevel, attackEntity) {
    if (!IsVersusAgainstPlayer()) return;
    // In versus the default duration of 2 becomes 0.8. The base was built with the full duration,
    // hence the Refresh after the cut.
    damageInterval *= versusRootShare;
    Refresh();
}

void RootDotEffect::Init() {
    visual = SpawnVisual("Effects/RootEffect", Anchor::HurtBox);
    rootApplied = true;
    ToggleMovementMods(parentEntity, true);
}

// The roots wither by themselves: their last clip destroys them.
void RootDotEffect::CleanUp() {
    // Undoes only what Init did. A CleanUp before Init, or a second one, as may follow
    // DoTManager::RemoveAll, ends here.
    if (!std::exchange(rootApplied, false)) return;
    ToggleMovementMods(parentEntity, false);
    if (visual) PlayDirSimple(visual->Get<Animator>(), "Destroy");
}

// Switch off with the same modID and flags as were used to switch on, or a part of the hold stays.
void RootDotEffect::ToggleMovementMods(Entity* givenEntity, bool status, bool setMovement, bool setKnockback,
                                       std::string_view modID) {
    if (!givenEntity) return;
    if (setMovement && givenEntity->movement) {
        // Override with 0 replaces the speed instead of scaling it, so the target stands still
        // whatever its speed was.
        const NumVarStatMod standStill{modID, 0, rootPriority, Override};
        givenEntity->movement->moveSpeedStat.Modify(standStill, status);
        givenEntity->movement->dashSpeedStat.Modify(standStill, status);
    }
    if (setKnockback && givenEntity->health)
        givenEntity->health->ignoreKnockbackVarStat.Modify({modID, Health::skillIgnoreMod}, status);
}

// ID belongs to the base, which is built before damageMod, so it can be used here. The multiplier
// is fixed from then on: a second such effect can refresh the first but not change its strength.
DamageTakenDotEffect::DamageTakenDotEffect(Entity* givenEntity, float givenMultiplier, float givenDuration)
    : TimedDotEffect("damageTakenDotEffect", givenEntity, givenDuration),
      damageMod(ID, givenMultiplier, varStatDefaultPriority, Multiplicative) {}

void DamageTakenDotEffect::ToggleMod(bool status) {
    if (parentEntity && parentEntity->health) parentEntity->health->damageTakenStat.Modify(damageMod, status);
}

ElementalWeaknessDotEffect::ElementalWeaknessDotEffect(Entity* givenEntity, ElementType givenElement,
                                                       float givenMultiplier, float givenDuration)
    : TimedDotEffect(EnumName(givenElement) + "WeakDotMod", givenEntity, givenDuration),
      element(givenElement),
      elementMod(ID, givenMultiplier, varStatDefaultPriority, Multiplicative) {}

void ElementalWeaknessDotEffect::ToggleMod(bool status) {
    if (!parentEntity || !parentEntity->health) return;
    // An element without an entry in elemModDict gives null, and the weakness then changes
    // nothing.
    if (SyncedNumVarStat* factor = parentEntity->health->elemModDict.Find(element)) factor->Modify(elementMod, status);
}

void SkillLockDotEffect::Init() { visual = SpawnVisual("Effects/SkillLockEffect", Anchor::HurtBox); }

MindControlCloudDotEffect::MindControlCloudDotEffect(Entity* givenEnt, float givenDuration, bool useBuffs)
    : TimedDotEffect(mindControlStr, givenEnt, givenDuration), applyBuffs(useBuffs) {}

void MindControlCloudDotEffect::Init() {
    SetControlled(true);
    visual = SpawnVisual("Effects/MindControlCloudEffect", Anchor::HurtBox);
    if (applyBuffs) buffVisual = SpawnVisual("Effects/BabylonScalesEffect", Anchor::HurtBox);
}

bool MindControlCloudDotEffect::Update() {
    // The base is asked only every half second, and false in between means the effect goes on.
    // With a duration of 3.2 it ends at about 3.5, and a Stop can wait as long. The first call
    // passes, as the stopwatch has not been started.
    if (checkStopwatch.IsRunning()) return false;
    checkStopwatch.SetIsRunning(true);
    return TimedDotEffect::Update();
}

void MindControlCloudDotEffect::Refresh(int, float) { TimedDotEffect::Refresh(); }

void MindControlCloudDotEffect::CleanUp() {
    SetControlled(false);
    // The base does not know of this second look, so it is ended here.
    EndVisual(buffVisual);
    TimedDotEffect::CleanUp();
}

void MindControlCloudDotEffect::SetControlled(bool status) {
    // Without a charm hook, or when it returns false, the speeds are left alone. The last argument
    // is true only when control begins with buffs.
    if (!parentEntity || !CombatHooks::charm || !CombatHooks::charm(*parentEntity, status, applyBuffs && status))
        return;
    if (!applyBuffs) return;
    if (parentEntity->animSpeedHandler) parentEntity->animSpeedHandler->Modify(speedMod, status);
    if (parentEntity->movement) parentEntity->movement->moveSpeedStat.Modify(speedMod, status);
}

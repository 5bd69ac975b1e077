/*
 * Defines the damaging status effects as variations on DoTEffect's tick loop. The constructors
 * pick the skill entry and the element; Init calls InitDotVars to load the level's numbers and
 * start the ticks, and adds the visual after that. InitDotVars also runs when an effect is applied
 * again, so what sits there is repeated, while the rest of Init is not. Effects with a rhythm of
 * their own call BeginTicks once more afterwards, which replaces the timer that the base has just
 * started.
 */
#include "core/status/damage_dots.h"

#include "core/combat/combat_hooks.h"
#include "core/combat/effect_kinds.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/feedback.h"
#include "core/game_numbers.h"
#include "core/motion/follow_transform.h"
#include "core/skills/skill_levels.h"
#include "core/spawning.h"
#include "core/status/dot_effect.h"
#include "core/status/status_look.h"
#include "core/status/timed_dots.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"

// A status effect's row has a level for each of its strengths.
namespace {
SKILL_LEVELS(StatusLevel, level1, level2, level3, level4, level5);
READS_SKILL_LEVELS(BurnDoTEffect::burnStatusStr, StatusLevel);
READS_SKILL_LEVELS(PoisonDotEffect::poisonStatusStr, StatusLevel);
READS_SKILL_LEVELS(ShockDotEffect::shockStatusStr, StatusLevel);
READS_SKILL_LEVELS(ChaosDotEffect::chaosStatusStr, StatusLevel);
READS_SKILL_LEVELS(RootDotEffect::dotStr, StatusLevel);
}  // namespace

BurnDoTEffect::BurnDoTEffect(std::string_view newCat, int newLvl, Entity* newEnt, Entity* atkEnt)
    : DoTEffect(newCat, burnStatusStr, newLvl, newEnt, atkEnt) {
    dotElement = ElementType::Fire;
}

void BurnDoTEffect::Init() {
    InitDotVars();
    visual = SpawnVisual("Effects/BurnEffect", Anchor::Feet);
    PlayAtTarget("FlameLight");
}

PoisonDotEffect::PoisonDotEffect(std::string_view newCat, int newLvl, Entity* newEnt, Entity* atkEnt)
    : DoTEffect(newCat, poisonStatusStr, newLvl, newEnt, atkEnt) {
    dotElement = ElementType::Earth;
    randomFacingDir = true;
    sfxName = "PoisonEffect";
}

void PoisonDotEffect::Init() {
    InitDotVars();
    visual = SpawnVisual("Effects/PoisonEffect", Anchor::Feet);
    // The colour goes by a part of the category's name, so "EnemyScaled" and "EnemyAsAlly" both
    // give purple, and "Player0" gives green.
    if (visual && CombatHooks::tintPoison)
        CombatHooks::tintPoison(*visual, Contains(category, "Enemy") ? PoisonType::Purple : PoisonType::Green);
}

void PoisonDotEffect::InitDotVars() {
    DoTEffect::InitDotVars();
    // Sits here rather than in Init so that a repeated application is heard too; sfxName adds a
    // sound at each tick.
    PlayAtTarget("ImpactPoison", true);
}

ShockDotEffect::ShockDotEffect(std::string_view newCat, int newLvl, Entity* newEnt, Entity* atkEnt)
    : DoTEffect(newCat, shockStatusStr, newLvl, newEnt, atkEnt) {
    dotElement = ElementType::Lightning;
}

void ShockDotEffect::Init() {
    // Has to come before InitDotVars, which reads the numbers of this level: level 3 ticks as
    // level 2, and level 1 stays 1.
    if (IsVersusAgainstPlayer()) skillLevel = std::max(skillLevel - 1, 1);
    InitDotVars();
    visual = SpawnVisual("Effects/ShockEffect", Anchor::Feet);
}

ChaosDotEffect::ChaosDotEffect(std::string_view newCat, int newLvl, Entity* newEnt, Entity* atkEnt)
    : DoTEffect(newCat, chaosStatusStr, newLvl, newEnt, atkEnt, false) {
    dotElement = ElementType::Chaos;
    randomFacingDir = true;
}

void ChaosDotEffect::Init() {
    InitDotVars();
    if (!parentEntity) return;
    visual = SpawnVisual("Effects/ChaosEffect", Anchor::Feet);
    currentTrans = parentEntity->hurtBoxTransform;
    marker = Spawning::MakeCopy("Effects/ChaosLungeMarker", nullptr, parentEntity->Position());
    // The marker's template must carry a FollowTransform, as it is used here unchecked.
    marker->Get<FollowTransform>()->followTransform = currentTrans;
}

void ChaosDotEffect::InitDotVars() {
    DoTEffect::InitDotVars();
    // Follows the base call, which works out hitCount, and swaps its first delay of one whole
    // interval for the fuse.
    BeginTicks(initDelay, hitCount);
    // While Init makes its first call currentTrans is still empty, so the crackle is heard only on
    // a repeated application.
    if (currentTrans) Feedback::PlaySoundAt("ChaosLightningCrackle", currentTrans->Position());
}

void ChaosDotEffect::OnDamageTick() {
    if (!currentTrans) return;
    const Vec2 offset = Random::Looks().InsideUnitCircle() * 0.5f;
    // The marker takes the same offset as the burst, so that both show at one point.
    if (marker) marker->Get<FollowTransform>()->followOffset = offset;
    Feedback::Emit("ChaosLightningBurst", 2, currentTrans->Position() + offset);
}

void ChaosDotEffect::CleanUp() {
    DoTEffect::CleanUp();
    if (marker) marker->Destroy();
}

CreepingTendrilDotEffect::CreepingTendrilDotEffect(std::string_view skillCat, std::string_view skillID,
                                                   int newSkillLevel, Entity* parentEntity, Entity* attackEntity)
    : DoTEffect(skillCat, skillID, newSkillLevel, parentEntity, attackEntity, false) {
    dotElement = ElementType::Water;
}

void CreepingTendrilDotEffect::Init() {
    InitDotVars();
    // Restarts the ticks with half their number, rounded up: 5 become 3, and 4 become 2.
    if (IsVersusAgainstPlayer()) BeginTicks(damageInterval, (hitCount + 1) / 2);
    visual = SpawnVisual("Effects/CreepingTendrilEffect", Anchor::HurtBox);
    if (visual && Random::Looks().Value() < 0.5f) {
        visual->Object().SetLocalScale(GameNumbers::ScaleVecFlipX);
    }
}

void CreepingTendrilDotEffect::CleanUp() {
    // The visual doubles as the sign that cleanup is still due: the base call empties it, so a
    // second call makes no second splash. The splash comes before that call because it needs the
    // visual's position.
    if (!visual) return;
    if (CombatHooks::splashDrops) CombatHooks::splashDrops(visual->Position());
    DoTEffect::CleanUp();
}

// Every registered relic is held through a short fight and then taken away, and must leave nothing behind.

#include <map>
#include <regex>
#include <set>

#include "arcana/bases/dash_states.h"
#include "arcana/bases/melee_states.h"
#include "arcana/bases/summon_states.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "attacks/projectiles/projectile.h"
#include "bosses/boss.h"
#include "bosses/mini_boss.h"
#include "core/animation/anim_speed_handler.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/target_info.h"
#include "core/language.h"
#include "core/motion/fall.h"
#include "core/motion/movement.h"
#include "core/skills/cooldown.h"
#include "core/skills/cooldown_manager.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/sprites/elemental_variants.h"
#include "game/game_screens.h"
#include "game/level_route.h"
#include "game/records/game_data.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "level/level.h"
#include "level/level_generator.h"
#include "level/minimap/minimap.h"
#include "level/minimap/minimap_section.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/headgear.h"
#include "relics/bases/resurrect_item.h"
#include "relics/catalogue/random_disasters.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/item_spawner.h"
#include "relics/relic_registry.h"
#include "relics/stores/arcana_stand.h"
#include "relics/stores/heal_stand.h"
#include "relics/stores/relic_stand.h"
#include "relics/stores/store_item.h"
#include "relics/wallet.h"
#include "rooms/boss/boss_room.h"
#include "services/start/loading_screen.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

// The ids of each stat's modifiers and the length of each list of handlers, by name.
using Snapshot = std::map<std::string, std::string>;

// By relic, the entries of a snapshot that it is meant to change for good.
const std::multimap<std::string, std::string> lastingChanges = {};

// Relics that change nothing while they are held: they only keep count of something for later.
const std::set<std::string> changesNothingWhileHeld = {"PlayerStart", "PortableTreasure", "RandomArcanaChest",
                                                       "RandomRelicChest"};

// An event is known only by its number of handlers, so one handler left behind shows, but one
// swapped for another does not.
std::string Describe(const EventBase& event) { return std::to_string(event.Count()); }

// Limited to numbers and bools, so that stats, events and strings go to their own overloads.
// std::to_string writes six decimals, and a smaller difference in a float does not show.
template <class T>
std::string Describe(const T& value)
    requires std::is_arithmetic_v<T>
{
    return std::to_string(value);
}
std::string Describe(const std::string& text) { return text; }

// Tells the base, the modifier IDs in their order and the number of change handlers, for example
// "base 100, [HealthUp], 0 handlers". The amounts of the modifiers are not told, so a changed
// amount under the same ID goes unnoticed.
template <class T>
std::string Describe(const VarStat<T>& stat) {
    std::vector<std::string> ids;
    for (const auto& mod : stat.Modifiers()) ids.push_back(mod->ID);
    return Format("base {}, [{}], {} handlers", stat.BaseValue(), Join(ids, " "),
                  Describe(stat.statChangedEventHandlers));
}

// Notes each of the listed stats and events under the words that name it.
void Note(Snapshot& snapshot, std::string_view names, const auto&... things) {
    // Names and values are paired by position alone. An argument with a comma of its own would be
    // split into two names and shift all that follow it, so such values need an entry written out
    // by hand.
    const std::vector<std::string> keys = Split(names, ",");
    size_t index = 0;
    ((snapshot[std::string(Trim(keys[index++]))] = Describe(things)), ...);
}
// Passes the text of the arguments as names along with their values. It expects a variable called
// snapshot where it is used.
#define NOTE(...) Note(snapshot, #__VA_ARGS__, __VA_ARGS__)

// Adds one dot for each skill that carries a modifier, so a modifier on three skills reads "...".
// A stat without modifiers makes no entry at all, so a leftover shows as a new name or a longer
// row of dots.
void NoteSkillTables(Snapshot& snapshot, const std::string& category) {
    for (const auto& data : StatManager::GetAllStatData(StatManager::statFieldStr, category)) {
        // Generic because it serves both the table of numbers and the table of bools, whose stats
        // have different types.
        const auto note = [&](const auto& stats) {
            for (const auto& [field, stat] : stats) {
                for (const auto& mod : stat.Modifiers()) snapshot[Format("{} {} {}", category, field, mod->ID)] += ".";
            }
        };
        note(data->numVarStatDict);
        note(data->boolVarStatDict);
    }
}

// Turns everything that a relic may touch into text under a name, so that two moments can be
// compared with ==. A stat or event not listed here is not checked: when a relic begins to use a
// new one, add it, or what the relic leaves there goes unseen.
Snapshot TakeSnapshot(Player& p) {
    Snapshot snapshot;
    Health& h = *p.health;
    // The names in the snapshot are these expressions as written, such as "h.armorStat", and that
    // is what a failure prints.
    NOTE(h.healthStat, h.armorStat, h.evadeStat, h.shieldStat, h.damageTakenStat, h.damageCapStat,
         h.hitStunModifierStat, h.knockbackModifierStat, h.healModifierStat, h.critHealModStat, h.deathProof,
         h.allowOverheal, h.ignoreHurtVarStat, h.ignoreKnockbackVarStat, h.ignoreBurn, h.ignoreSlow, h.ignorePoison,
         h.ignoreShock, h.ignoreFreeze, h.evadeCrit);
    // The handlers of one player stand beside static ones such as
    // Health::globalTakeDamageEnterHandlers, which outlive the player and would carry a leftover
    // into later tests.
    NOTE(h.takeDamageEnterHandlers, h.takeDamageEnterHandlersWithHurtEntity, h.preShieldEventHandlers,
         h.takeDamageEventHandlers, h.takeDamageActualHandlers, h.guardEventHandlers, h.shieldEventHandlers,
         h.deathEventHandlers, h.evadeEventHandlers, h.healEnterEventHandlers, h.healEventHandlers,
         Health::globalTakeDamageEnterHandlers, Health::globalTakeDamageActualHandlers, Health::globalDoTEventHandlers,
         Attack::globalCritEventHandlers);
    NOTE(p.movement->moveSpeedStat, p.movement->dashSpeedStat, p.movement->dashDurationStat, p.runSpeedupStat,
         p.airborneStat, p.overdriveBuildDecayRate, p.overdriveActiveDecayRate, p.overdriveRaffleStat, p.ignoreODValMod,
         p.healthRegenStat, p.degenHealth, p.ignoreDashSlide, p.parryAvailStat, p.outfitColorStat);
    NOTE(p.odPauseValStat, p.overdriveDoubleStat, p.overdriveMultiStat, p.overdriveForceInstead,
         p.overdriveHealsInstead, p.overdriveResetsCD);
    NOTE(p.skillPickUpEventHandlers, p.skillDropEventHandlers, p.skillRemoveEventHandlers, p.skillChangedEventHandlers,
         p.assignSkillSlotEventHandlers, p.skillEnterEventHandlers, p.skillExecEventHandlers, p.skillExitEventHandlers,
         p.skillEmpowerEventHandlers, p.cancelFromBasicEventHandlers, p.cancelToBasicEventHandlers,
         p.cancelToDashEventHandlers, p.overdriveEventHandlers, p.parryEventHandlers, p.enemyKillEventHandlers,
         p.absEnemyKillEventHandlers, p.inventory->inventoryChangeEventHandler, p.inventory->itemAddEventHandler,
         p.cooldownManager->startCDEventHandlers);
    NOTE(p.goldWallet->preDepositEventHandlers, p.goldWallet->depositEventHandlers, p.goldWallet->withdrawEventHandlers,
         p.platWallet->preDepositEventHandlers, p.platWallet->depositEventHandlers, p.platWallet->withdrawEventHandlers,
         p.goldDebtWallet->withdrawEventHandlers, Scenes::Loaded());
    NOTE(LootManager::globalGoldModifier, LootManager::globalPlatModifier, LootManager::itemDropModifier,
         LootManager::maxHealthDropStat, HealStoreItem::healDecreaseStat, Enemy::enemySpawnEventHandlers,
         LevelRoute::levelLoadEventHandlers, StoreItem::globalBalanceCheckEventHandlers,
         StoreItem::globalPreBuyEventHandlers, StoreItem::globalBuyEventHandlers, ItemStoreItem::spawnEventHandlers,
         SkillStoreItem::spawnEventHandlers, HealStoreItem::spawnEventHandlers);
    // Not all of these are stats or events: the number of summons and the token's ID are plain
    // values, described by the overloads for numbers and strings.
    NOTE(HealStoreItem::buyEventHandlers, MinimapSection::minimapRevealEventHandlers, Level::removeAllPits,
         p.fall->ignoreFall, p.fall->hasIgnorePitsItem, p.playerSummonsList.size(), p.inventory->GetNpcTokenItemID(),
         Projectile::projectileShootEvent, p.statusApplyEventHandlers, p.statusRemoveEventHandlers);
    NOTE(Player::playerHideEventHandlers, Player::playerShowEventHandlers, Projectile::globalProjectileCollisionEvents,
         Projectile::globalProjectileWallCollisionEvents, NegateProjectiles::globalNegateEventHandlers,
         NegateProjectiles::globalReflectEventHandlers);
    // Noted only where it exists, so a handler that appeared or vanished between two snapshots
    // would count as a difference in itself.
    if (p.animSpeedHandler) snapshot["animation speed"] = Describe(p.animSpeedHandler->animSpeedStat);
    if (const Ref<LoadingScreen> screen = GameScreens::loadingScreen)
        snapshot["loadCompleteEventHandlers"] = Describe(screen->loadCompleteEventHandlers);
    const ResurrectItem* resurrect = p.inventory->GetResurrectItem();
    snapshot["resurrect"] = resurrect ? resurrect->ID : "";
    // The running disasters belong to the relic itself, so this entry exists only while such a
    // relic is held.
    for (const auto& [id, relic] : p.inventory->itemDict) {
        if (const auto* disasters = dynamic_cast<const RandomDisasters*>(&*relic))
            snapshot["disasters"] = Describe(disasters->disasterRunning);
    }
    // The skill's ID begins each name, so the entries of different skills do not overwrite each
    // other. The casts pick out the kinds of skill that have stats of their own.
    for (const auto& [id, skill] : p.skillsDict) {
        if (skill->cooldownRef) snapshot[id + " charges"] = Describe(skill->cooldownRef->maxChargeStat);
        if (const auto combo = skill.As<Player::MeleeAttackState>()) {
            // These two are plain fields without modifiers, so their values are noted; a relic
            // that changes them has to put them back itself.
            snapshot[id + " combo"] = Format("{} {}", combo->maxComboCount, combo->repeatFinalHit);
            snapshot[id + " holds"] = Describe(combo->autoHoldStat) + Describe(combo->fullAutoStat);
        }
        if (const auto charged = skill.As<Player::NegMeleeState>())
            snapshot[id + " charge"] = Describe(charged->chargeTimeStat);
        if (const auto dash = skill.As<Player::BaseDashState>())
            snapshot[id + " evades"] = Describe(dash->forceEvadeStat);
        if (const auto minions = skill.As<Player::UseBaseMinion>())
            snapshot[id + " minions"] = Describe(minions->maxSummonStat);
    }
    for (const auto& [element, stat] : h.elemModDict) snapshot[Format("{} damage", element)] = Describe(stat);
    for (const auto& [element, stat] : h.statusResDict) snapshot[Format("{} status", element)] = Describe(stat);
    for (const auto& [id, skill] : p.skillsDict) snapshot[id + " empowered"] = Describe(skill->empoweredStat);
    // Objects attached to the player are only counted. That is enough to catch a hat, a follower
    // or an effect that stays after its relic has gone.
    snapshot["hats"] = std::to_string(p.GetAllInChildren<Headgear>().size());
    if (p.playerObjTrans) snapshot["followers"] = std::to_string(p.playerObjTrans->ChildCount());
    snapshot["carried"] = std::to_string(p.Object().ChildCount());
    NOTE(Boss::BaseHurtDurationMultiplier(), Boss::globalBossSpawnEventHandlers,
         MiniBoss::globalMiniBossSpawnEventHandlers, Health::handleOverdriveEvent, Boss::bossDeadEventHandlers,
         Boss::bossComboEventHandlers, MiniBoss::miniBossComboEventHandlers,
         LevelGenerator::levelGeneratedEventHandlers);
    // Relics can change the skills of enemies as well as the player's, so both tables are searched
    // for modifiers.
    NoteSkillTables(snapshot, p.skillCategory);
    NoteSkillTables(snapshot, "EnemyScaled");
    return snapshot;
}

// The numbers of a text, in the order that it tells them.
std::vector<float> FiguresIn(const std::string& text) {
    // Signs, percent marks and words are passed over: "5% to your next arcana, up to 15%" gives 5
    // and 15, and "-5%" gives 5. The pattern is static, so it is compiled only once.
    static const std::regex number(R"(\d+(?:\.\d+)?)");
    std::vector<float> found;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), number); match != std::sregex_iterator(); ++match)
        found.push_back(std::stof(match->str()));
    return found;
}

// The parameter is the ID of the relic under test. The helpers and the player are public because
// the functions in the table of running values are not members and could not reach them otherwise.
class EveryRelic : public EnemyTest, public testing::WithParamInterface<std::string> {
public:
    using EnemyTest::player;

    // What a relic whose info line tells a running value, such as a count or a chance that changes, is put through:
    // it is taken, its count is driven, and at each step the line must show what the figures of the description, in
    // the order that they are told, make of that count.
    using Told = std::vector<float>;
    using RunningValue = std::function<void(EveryRelic&, const Told&)>;

    // Only for a relic that is held, as the result of GetItem is dereferenced without a check.
    Item& Relic() const { return *player->inventory->GetItem(GetParam()); }
    void Take() const { ASSERT_TRUE(player->inventory->AddItem(GetParam())); }
    void Give(std::string_view id) const { ASSERT_TRUE(player->inventory->AddItem(id)) << id; }
    // The figures of the line, in any order, each to a hundredth of a percent.
    void Shows(std::vector<float> expected, std::source_location where = std::source_location::current()) const {
        // The default argument is filled in at the call, so a failure points to the line of the
        // table that called this and also prints the relic's text.
        const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), Relic().ExtraInfo());
        std::vector<float> shown = FiguresIn(Relic().ExtraInfo());
        // Both lists are sorted, so the line may tell its figures in another order than the
        // description does.
        std::ranges::sort(shown);
        std::ranges::sort(expected);
        // The sizes must agree before the loop, which reads both lists by the same index.
        ASSERT_EQ(shown.size(), expected.size());
        // A little over 0.01, so that a figure cut or rounded to two decimals still passes.
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], expected[i], 0.011f);
    }
    // A player of its own in another scene, for the relics that count only on the floors and in the boss fights.
    void PlayIn(const std::string& scene) {
        // Replaces the fixture's player, so it has to come before the relic is taken and before
        // any skill of the player is looked up.
        EnterScene(scene);
        player = SpawnPlayer();
    }
    // The first figure of the line.
    float Shown() const {
        const std::vector<float> shown = FiguresIn(Relic().ExtraInfo());
        // A line without figures counts as 0, so a relic that shows nothing at first can still be
        // used as a starting value.
        return shown.empty() ? 0 : shown.front();
    }
    void Kill(int times) {
        // One enemy is spawned and used again as long as it exists. It is not really killed; the
        // kill event is raised for it the given number of times.
        if (!victim) victim = SpawnEnemy("Knight", player->Position() + Vec2(0, -5));
        AttackInfo hit;
        for (int i = 0; i < times; ++i) player->absEnemyKillEventHandlers(&*victim, hit);
    }
    // Goes through TakeDamage, so the relics hear of the blow as they would in a fight, though
    // without an attacker.
    void Hurt(int damage, ElementType element = ElementType::Neutral) const {
        AttackInfo hit;
        hit.damage = damage;
        hit.elementType = element;
        player->health->TakeDamage(hit);
    }
    // Counted a second later, as the coins of a shower come in.
    void HoldGold(int gold) {
        // Emptied first, so that the amount is the total and not an addition: 250 and then 1000
        // leaves 1000. The deposit is what tells the relics of the gold.
        Player::goldWallet->balance = 0;
        Player::goldWallet->Deposit(gold);
        RunSeconds(1.2f);
    }
    void HoldPlatinum(int platinum) const {
        // Ends at exactly the given amount but by way of Withdraw, so that the withdraw handlers
        // run with the final balance.
        Player::platWallet->balance = platinum + 1;
        Player::platWallet->Withdraw(1);
    }
    // Two curses that change neither the numbers of the counters nor what they count.
    void GiveTwoCurses() const {
        Give("DamageUpVsBoss");
        Give("ArmorUpDamageDown");
    }
    // Empty slots are left out, so callers may dereference every entry. The reserve, if there is
    // one, comes last.
    std::vector<Ref<Player::SkillState>> SlotsAndReserve() const {
        std::vector<Ref<Player::SkillState>> arcana;
        for (const Ref<Player::SkillState>& skill : player->assignedSkills) {
            if (skill) arcana.push_back(skill);
        }
        if (player->stockSkill) arcana.push_back(player->stockSkill);
        return arcana;
    }
    float CountSlotted(const std::function<bool(Player::SkillState&)>& test, bool withReserve = false) const {
        int count = 0;
        // An empty slot stops at the && before the test is called and adds 0.
        for (const Ref<Player::SkillState>& skill : player->assignedSkills) count += skill && test(*skill);
        // Left out unless asked for, as some relics count the slots alone.
        if (withReserve && player->stockSkill) count += test(*player->stockSkill);
        return static_cast<float>(count);
    }
    // Looks through every arcana that the player has a state for, slotted or not.
    float CountUnlocked(ElementType element) const {
        return static_cast<float>(std::ranges::count_if(player->skillStates, [&](const Player::SkillState* skill) {
            return skill->isUnlocked && skill->element == element;
        }));
    }
    // Puts an arcana that meets the test into the reserve, so that the counts take in the reserve too.
    void ReserveOne(const std::function<bool(Player::SkillState&)>& test) const {
        // Takes the first arcana that fits and is not slotted already, as one in both places would
        // be counted twice. What was in reserve before is replaced.
        for (Player::SkillState* skill : player->skillStates) {
            const auto slotted = [&](const Ref<Player::SkillState>& slot) { return slot.Get() == skill; };
            if (test(*skill) && std::ranges::none_of(player->assignedSkills, slotted)) {
                player->stockSkill = skill;
                return;
            }
        }
        // Reached only if nothing fitted. Without this failure the relic would pass without its
        // count of the reserve being tried.
        ADD_FAILURE() << "no arcana to put in reserve";
    }
    void EmpowerTwo() const {
        int empowered = 0;
        // Signatures and arcana already empowered are passed over. With few slots filled there may
        // be fewer than two left to empower, so callers count the result instead of taking it for
        // two.
        for (const Ref<Player::SkillState>& skill : player->assignedSkills) {
            if (skill && !skill->isSignature && !skill->IsEmpowered() && empowered < 2) {
                skill->SetEmpowered(true, EmpowerStatMods::DefaultEmpowerMod());
                ++empowered;
            }
        }
    }

protected:
    Ref<Enemy> victim;

    // Casts every arcana, is hurt almost to death and healed, kills, and picks up the loot.
    void Fight() {
        // Close enough to the player for the fight to reach both.
        const Ref<Enemy> enemy = SpawnEnemy("Knight", player->Position() + Vec2(0, -1.5f));
        // Copied: a relic may change what the slots hold while the arcana are cast.
        const auto skills = player->assignedSkills;
        for (const Ref<Player::SkillState>& skill : skills) {
            // The player is checked on each pass as well, since a relic may be the end of it
            // during the casts.
            if (skill && player) skill->Transition();
            RunSeconds(0.5f);
        }
        AttackInfo hit;
        // Integer arithmetic: from 100 health the blow is 90, which is near death but not meant to
        // kill.
        hit.damage = player->health->CurrentHealthValue() * 9 / 10;
        player->health->TakeDamage(hit, enemy);
        RunSeconds(0.5f);
        player->health->RestoreHealth(playerHealth);
        // The arcana may have finished the enemy already, and then there is nothing left to
        // strike.
        if (enemy) Strike(*enemy, PlayerHit(9999));
        // Dropped where the player stands, so that it is picked up within the two seconds that
        // follow and the handlers for loot run too.
        LootManager::DropGold(player->Position(), 6);
        LootManager::DropPlat(player->Position(), 1);
        RunSeconds(2);
    }

    // What the fight left that the relic did not make: an enemy that outlived it, loot not yet picked up.
    static void CleanUp() {
        for (const Ref<Enemy>& enemy : Scenes::FindComponents<Enemy>()) enemy->Object().Destroy();
        // There may be no spawner in the scene, in which case there is nothing to reset.
        if (const Ref<ItemSpawner> spawner = ItemSpawner::Instance()) spawner->Reset();
    }
};

// Compares a snapshot from before the relic with those after its removal. In between the relic is
// held through a whole fight, so that handlers it adds only when something happens are tried as
// well.
TEST_P(EveryRelic, LeavesNothingBehind) {
    const std::string& id = GetParam();
    // The first snapshot must show a player without relics, because that is what the end of the
    // test is compared with.
    player->inventory->ClearInventory();
    Snapshot before = TakeSnapshot(*player);

    ASSERT_TRUE(player->inventory->AddItem(id, true));
    // Taken before the fight, as some relics change something only at the moment they are taken
    // and the fight may use it up.
    const Snapshot held = TakeSnapshot(*player);
    Fight();
    // A change at once is enough, and the second snapshot is then not taken. A relic that shows
    // nothing even after the fight is either listed as a mere counter or has stats that
    // TakeSnapshot does not note.
    if (!changesNothingWhileHeld.contains(id))
        EXPECT_TRUE(held != before || TakeSnapshot(*player) != before) << "held, it changes nothing that shows";
    // The result is not used. The call is there to build the line once with whatever state the
    // fight has left in the relic.
    Inventory::GetExtraInfo(player->playerID, id);
    // Stops the test here, since the lines that follow dereference the player.
    ASSERT_TRUE(player) << "the player outlives every relic";
    player->inventory->RemoveItem(id, true, true);
    // The relic is removed by its ID first, so that its own removal is tried; the rest goes after
    // it, as the fight may have brought in others.
    player->inventory->ClearInventory();
    CleanUp();

    Snapshot after;
    // Lets a second pass and compares again. Entries listed as lasting changes are blanked on both
    // sides, in before as well as in after, so they cannot make a difference.
    const auto isAsBefore = [&] {
        RunSeconds(1);  // A timed effect may still be running out.
        after = TakeSnapshot(*player);
        const auto [first, last] = lastingChanges.equal_range(id);
        for (auto change = first; change != last; ++change) before[change->second] = after[change->second] = {};
        return after == before;
    };
    // Waits up to 20 seconds and stops at the first match. The work is done in the condition, so
    // the body is empty.
    for (int second = 0; second < 20 && !isAsBefore(); ++second) {
    }
    // Compared one by one so that a failure names the stat. For a name that was not there before,
    // before[name] adds an empty entry, and the leftover then differs from it.
    for (const auto& [name, value] : after) EXPECT_EQ(value, before[name]) << name;
    // The loop sees only names that are in the second snapshot. One that has vanished leaves
    // before with more entries than after, and that shows here.
    EXPECT_EQ(after.size(), before.size());
}

using Told = EveryRelic::Told;
using Arcana = Player::SkillState;

// The chance of an element's relic of the collection: a base and a step for each unlocked arcana of the element.
EveryRelic::RunningValue UnlockedChance(ElementType element) {
    // The element is captured by value, as the function is called long after this one has
    // returned.
    return [element](EveryRelic& t, const Told& f) {
        t.Take();
        // The expected figure comes from the description: a base of 5 and a step of 2 with three
        // arcana unlocked would make 11. If the text tells too few figures, at() throws and the
        // test fails instead of reading past the end.
        t.Shows({f.at(0) + f.at(1) * t.CountUnlocked(element)});
    };
}

// By relic whose info line tells a running value, how it is driven and what its description makes of it.
const std::map<std::string, EveryRelic::RunningValue>& RunningValues() {
    // The key is the relic's ID, and f holds the figures of its description in the order they are
    // told, so rewording a description in another order changes what f.at(0) means here. Relics
    // without an entry are only checked for showing figures that the text contains.
    static const std::map<std::string, EveryRelic::RunningValue> table = {
        {"AirArcanaCountItem",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             // This relic tells two chances, each with a base and a step of its own, so the
             // description gives four figures.
             const float air = t.CountUnlocked(ElementType::Air);
             t.Shows({f.at(0) + f.at(1) * air, f.at(2) + f.at(3) * air});
         }},
        {"EarthArcanaCountItem", UnlockedChance(ElementType::Earth)},
        {"FireArcanaCountItem", UnlockedChance(ElementType::Fire)},
        {"LightningArcanaCountItem", UnlockedChance(ElementType::Lightning)},
        {"WaterArcanaCountItem", UnlockedChance(ElementType::Water)},
        {"ArcanaBalancer",
         [](EveryRelic& t, const Told& f) {
             // Before the relic is taken, so that it finds both kinds of arcana at its first
             // count.
             t.EmpowerTwo();
             float empowered = 0, plain = 0;
             for (const Ref<Arcana>& skill : t.SlotsAndReserve()) {
                 // Signatures belong to neither count. The choice yields one of the two counters
                 // itself, which is then raised by 1.
                 if (!skill->isSignature) (skill->IsEmpowered() ? empowered : plain) += 1;
             }
             t.Take();
             t.Shows({f.at(0) * empowered, f.at(1) * plain});
         }},
        {"ArmorHPUpWithCursedRelics",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             // The curses come after the relic, so its line has to follow what is added later. It
             // counts the two curses and not itself.
             t.GiveTwoCurses();
             t.Shows({f.at(0) * 2, f.at(1) * 2});
         }},
        {"DamageCritUpWithCursedRelics",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             t.GiveTwoCurses();
             t.Shows({f.at(0) * 2, f.at(1) * 2});
         }},
        {"ReduceCDWithCursedRelics",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             t.GiveTwoCurses();
             t.Shows({f.at(0) * 2, f.at(1) * 2});
         }},
        // "1% for every 25 gold, up to 20%"
        {"ArmorUpWithGold",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             // 250 gold at 1% for every 25 makes 10%.
             t.HoldGold(250);
             t.Shows({f.at(0) * 250 / f.at(1)});
             // By the same rule 1000 gold would make 40%, so the line must stop at the cap of 20%.
             t.HoldGold(1000);
             t.Shows({f.at(2)});
         }},
        {"DamageUpWithGold",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             t.HoldGold(250);
             t.Shows({f.at(0) * 250 / f.at(1)});
             t.HoldGold(1000);
             t.Shows({f.at(2)});
         }},
        // "2%, and 1% more for every 100 platinum"
        {"ArmorUpWithPlatCount",
         [](EveryRelic& t, const Told& f) {
             // The platinum is there before the relic, so the relic has to read the balance as it
             // is taken: 2 + 1 * 300 / 100 makes 5%.
             t.HoldPlatinum(300);
             t.Take();
             t.Shows({f.at(0) + f.at(1) * 300 / f.at(2)});
         }},
        {"DamageUpWithPlatCount",
         [](EveryRelic& t, const Told& f) {
             t.HoldPlatinum(300);
             t.Take();
             t.Shows({f.at(0) + f.at(1) * 300 / f.at(2)});
         }},
        // "250 gold at once, and a debt of as much that grows by 10% on every floor"
        {"BankLoan",
         [](EveryRelic& t, const Told& f) {
             Player::goldDebtWallet->balance = 0;
             t.Take();
             // The debt is entered with the first floor, so the line shows nothing to check before
             // this event: 250 * (1 + 10 / 100) is 275.
             Scenes::Loaded()("Fire");
             t.Shows({f.at(0) * (1 + f.at(1) / 100)});
         }},
        // "15% more than the one before": the second leap of a chain.
        {"BaseJumpSkillDamageUp",
         [](EveryRelic& t, const Told& f) {
             // Any arcana that leaps will do, so the first one found is used for both leaps.
             Player::SkillState* leap = nullptr;
             for (Player::SkillState* skill : t.player->skillStates) {
                 if (skill->isJumpSkill && !leap) leap = skill;
             }
             ASSERT_TRUE(leap);
             t.Take();
             // Enter, exit and enter again: the line is read during the second leap, when two
             // steps of 15% have added up to 30%.
             t.player->skillEnterEventHandlers(leap);
             t.player->skillExitEventHandlers(leap);
             t.player->skillEnterEventHandlers(leap);
             t.Shows({f.at(0) * 2});
             // Ends the second leap too, so that the test does not leave it open.
             t.player->skillExitEventHandlers(leap);
         }},
        // "5% more for each, and 5% more besides"
        {"DamageUpClearInventory",
         [](EveryRelic& t, const Told& f) {
             for (const char* id : {"DamageUp", "ArmorUp", "EvadeUp"}) t.Give(id);
             t.Take();
             // Three relics given up at 5% each and 5% besides make 20%.
             t.Shows({f.at(0) * 3 + f.at(1)});
         }},
        {"DamageUpWithBossPerfect",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             // The event is raised directly in place of two boss fights without a scratch.
             BossRoomEventHandler::bossPerfectEventHandlers();
             BossRoomEventHandler::bossPerfectEventHandlers();
             t.Shows({f.at(0) * 2});
         }},
        // "5% to your next arcana, up to 15%"
        {"DamageUpWithDash",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             // Only the end of a dash is raised, twice, for 10%. Three more would make 25%, so the
             // second check is on the cap of 15%.
             for (int i = 0; i < 2; ++i) t.player->skillExitEventHandlers(t.player->GetDashSkill());
             t.Shows({f.at(0) * 2});
             for (int i = 0; i < 3; ++i) t.player->skillExitEventHandlers(t.player->GetDashSkill());
             t.Shows({f.at(1)});
         }},
        {"DamageUpWithDiffElement",
         [](EveryRelic& t, const Told& f) {
             std::set<ElementType> elements;
             for (const Ref<Arcana>& skill : t.player->assignedSkills) {
                 if (skill) elements.insert(skill->element);
             }
             // With a single element the expected figure would be 0 and would prove little, so the
             // starting arcana must have at least two.
             ASSERT_GT(elements.size(), 1u);
             t.Take();
             // The first element does not count: arcana of three elements make two steps.
             t.Shows({f.at(0) * static_cast<float>(elements.size() - 1)});
         }},
        {"DamageUpWithSameElement",
         [](EveryRelic& t, const Told& f) {
             std::map<ElementType, int> byElement;
             for (const Ref<Arcana>& skill : t.player->assignedSkills) {
                 if (skill) ++byElement[skill->element];
             }
             // Only the largest group of one element counts, less its first arcana, so three of a
             // kind make two steps.
             int most = 0;
             for (const auto& [element, count] : byElement) most = std::max(most, count);
             ASSERT_GT(most, 1);
             t.Take();
             t.Shows({f.at(0) * static_cast<float>(most - 1)});
         }},
        // "for every relic you hold, this one too"
        {"DamageUpWithInventoryCount",
         [](EveryRelic& t, const Told& f) {
             t.Give("DamageUp");
             t.Give("ArmorUp");
             t.Take();
             t.Shows({f.at(0) * 3});
         }},
        // "Each kill adds 1%, up to 20%. Each blow you take removes 5%."
        {"DamageUpWithKills",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             // Three kills make 3%. Thirty more would make 33%, which is cut to 20%.
             t.Kill(3);
             t.Shows({f.at(0) * 3});
             t.Kill(30);
             t.Shows({f.at(1)});
             // The 5% comes off the capped 20% and leaves 15%; kills beyond the cap are not kept
             // in store against blows.
             t.Hurt(1);
             t.Shows({f.at(1) - f.at(2)});
         }},
        // "0.25% a kill, up to 50% at 200 kills, and cooldowns by half as much"
        {"HalfHammer",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             // 100 kills at 0.25% make 25%, and the cooldowns get half of that, 12.5%.
             t.Kill(100);
             t.Shows({f.at(0) * 100, f.at(0) * 100 / 2});
             // 250 kills in all, past the 200 at which the cap of 50% is reached.
             t.Kill(150);
             t.Shows({f.at(1), f.at(1) / 2});
             EXPECT_NEAR(f.at(0) * f.at(2), f.at(1), 0.01f) << "the cap is reached at the kill that it names";
         }},
        // "0.04% for each percent of a floor's minimap you uncover, kept for the whole run: up to 4% a floor"
        {"DamageUpWithMapReveal",
         [](EveryRelic& t, const Told& f) {
             // The relic counts on the floors alone, so the active scene is listed as one until
             // the end of the entry.
             LevelRoute::levelNameList.push_back(Scenes::Active());
             // 50 of 200 sections are a quarter of the map: 25 percent at 0.04% each make 1%.
             Minimap::sectionCount = 200;
             Minimap::revealedSectionCount = 50;
             t.Take();
             t.Shows({f.at(0) * 25});
             // The floor is left here, and its 1% must be kept. The next floor, fully uncovered,
             // adds its own 4% to make 5%.
             LevelRoute::levelLoadEventHandlers(Scenes::Active(), Scenes::Active());
             // The next floor uncovered whole, counted a moment after it shows.
             Minimap::revealedSectionCount = 200;
             MinimapSection::minimapRevealEventHandlers(true);
             RunSeconds(2.2f);
             t.Shows({f.at(0) * 25 + f.at(1)});
             // These counts are static and would otherwise tell later tests of a map that is not
             // there.
             Minimap::sectionCount = Minimap::revealedSectionCount = 0;
             LevelRoute::levelNameList.pop_back();
         }},
        {"ElementalResistanceUpOnHurt",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             // The figure grows with the damage taken and not with the number of blows; the second
             // blow, of another element, goes past the cap.
             t.Hurt(100, ElementType::Fire);
             t.Shows({f.at(0) * 100});
             t.Hurt(1000, ElementType::Ice);
             t.Shows({f.at(1)});
         }},
        {"HealthUpWithDefRelics",
         [](EveryRelic& t, const Told& f) {
             for (const char* id : {"ArmorUp", "EvadeUp", "DamageUp"}) t.Give(id);
             t.Take();
             // Counted from the inventory and not written as 2, so that the relic itself is
             // included if it belongs to that category.
             float defence = 0;
             for (const auto& [id, relic] : t.player->inventory->itemDict)
                 defence += relic->category == ItemCategory::Defense;
             t.Shows({f.at(0) * defence});
         }},
        {"HealthUpWithEmpowered",
         [](EveryRelic& t, const Told& f) {
             t.EmpowerTwo();
             // An empowered arcana in reserve, so that a relic which counted only the slots would
             // show too little.
             t.ReserveOne([](Arcana& skill) { return skill.IsStandard() && skill.IsEmpowered(); });
             t.Take();
             t.Shows({f.at(0) * t.CountSlotted([](Arcana& skill) { return skill.IsEmpowered(); }, true)});
         }},
        {"HealthUpWithMoveArcana",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             // The reserve is not counted for this relic, unlike for the summons and the empowered
             // arcana.
             t.Shows({f.at(0) * t.CountSlotted([](Arcana& skill) { return skill.isMovementSkill; })});
         }},
        {"SummonArmorItem",
         [](EveryRelic& t, const Told& f) {
             // The reserve is filled before the relic is taken, so that it is part of the relic's
             // first count.
             t.ReserveOne([](Arcana& skill) { return skill.isSummonSkill; });
             t.Take();
             t.Shows({f.at(0) * t.CountSlotted([](Arcana& skill) { return skill.isSummonSkill; }, true)});
         }},
        {"PlayerWin",
         [](EveryRelic& t, const Told& f) {
             t.ReserveOne([](Arcana& skill) { return skill.element == ElementType::Chaos; });
             t.Take();
             t.Shows(
                 {f.at(0) * t.CountSlotted([](Arcana& skill) { return skill.element == ElementType::Chaos; }, true)});
         }},
        // "The chance starts certain and halves each time it works."
        {"IgnoreDeathChance",
         [](EveryRelic& t, const Told&) {
             t.Take();
             // The description gives this chance in words, so the figures are written here: 100 at
             // first and half of that after one use.
             t.Shows({100});
             // Deadly by 10 points. The chance is certain the first time, so the player lives and
             // the line can be read again.
             t.Hurt(t.player->health->CurrentHealthValue() + 10);
             t.Shows({50});
         }},
        // "40% lower ... up to 50% more at 50 health or less"
        {"MaxHPDownDamageUpPercent",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             // Puts health at the very point where the bonus is full. The blow of 0 then lets the
             // relic work out its figure without moving the health.
             t.player->health->SetCurrentHealthValue(Math::ToInt(f.at(2)));
             t.Hurt(0);
             t.Shows({f.at(1)});
         }},
        // "raises your maximum health by 3, up to 75 in a run"
        {"MaxHealthUpOnHeal",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             // The line may already show a figure when the relic is new, so the gain is measured
             // from there.
             const float before = t.Shown();
             for (int i = 0; i < 2; ++i) {
                 // The blow comes first, so that there is a wound and the 5 points really heal.
                 t.Hurt(10);
                 t.player->health->RestoreHealth(5);
             }
             t.Shows({before + f.at(0) * 2});
             // With the first two this makes 32 heals, or 96 at 3 each, well past the cap of 75.
             for (int i = 0; i < 30; ++i) t.player->health->RestoreHealth(5);
             t.Shows({f.at(1)});
         }},
        {"MaxHealthUpOnTakeDamage",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             const float before = t.Shown();
             for (int i = 0; i < 3; ++i) t.Hurt(10);
             t.Shows({before + f.at(0) * 3});
             // Many more blows than the first three, to bring the total to its cap.
             for (int i = 0; i < 40; ++i) t.Hurt(10);
             t.Shows({f.at(1)});
         }},
        {"MaxHealthUpRegen",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             const float before = t.Shown();
             for (int i = 0; i < 3; ++i) t.Hurt(10);
             t.Shows({before + f.at(0) * 3});
             // The same course as for the relic above: a few blows to measure the step, then many
             // to reach the cap.
             for (int i = 0; i < 40; ++i) t.Hurt(10);
             t.Shows({f.at(1)});
         }},
        // "each piece 0.1% more damage, up to 20%"
        {"NoPlatinumDamageUp",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             // 30 pieces at 0.1% make 3%. With 300 more it would be 33%, so the cap of 20% holds.
             Player::platWallet->Deposit(30);
             t.Shows({f.at(0) * 30});
             Player::platWallet->Deposit(300);
             t.Shows({f.at(1)});
         }},
        // "Each ultimate of the run strikes 1% harder than the last, up to 50% more."
        {"ODIncreaseOnUse",
         [](EveryRelic& t, const Told& f) {
             // Comes first, as it brings a new player whose signature arcana is the one used
             // below.
             t.PlayIn("FireBossLevel");
             const Ref<Arcana> signature = t.player->GetSignatureSkill();
             ASSERT_TRUE(signature);
             t.Take();
             // The relic counts ultimates, so the flag is set for the events raised here and put
             // back at the end.
             signature->isUltimate = true;
             for (int i = 0; i < 3; ++i) t.player->skillEnterEventHandlers(&*signature);
             t.Shows({f.at(0) * 3});
             // 63 uses in all at 1% each, past the cap of 50%.
             for (int i = 0; i < 60; ++i) t.player->skillEnterEventHandlers(&*signature);
             t.Shows({f.at(1)});
             signature->isUltimate = false;
         }},
        // "half of any healing beyond your maximum becomes shield"
        {"OverhealGrantsShield",
         [](EveryRelic& t, const Told&) {
             t.Take();
             // Starts the shield from nothing, so that the line shows only what this heal adds.
             // Health is full, so all 40 points are beyond the maximum and half of them, 20,
             // become shield.
             t.player->health->SetCurrentShieldValue(0);
             t.player->health->RestoreHealth(40);
             t.Shows({40.0f / 2});
         }},
        {"PlayerStart",
         [](EveryRelic& t, const Told&) {
             // The wins are written into the records before the relic is taken, as the relic reads
             // how many there are.
             for (int i = 0; i < 3; ++i) GameDataManager::gameData.gameStats.EnemyDefeated("FinalBoss");
             t.Take();
             t.Shows({3});
         }},
        // "Worth more for each floor you carry it, up to 20."
        {"PortableTreasure",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             RunCounters::stageCount += 2;
             t.Shows({2});
             // The two floors make 2, and five loops then go past the cap told in the description.
             // The counters are stepped back afterwards, as they are static.
             RunCounters::loopCount += 5;
             t.Shows({f.at(0)});
             RunCounters::loopCount -= 5;
             RunCounters::stageCount -= 2;
         }},
        // "1 to 5 relics, more the further the run has gone"
        {"RandomRelicChest",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             t.Shows({f.at(0)});
             // The first check is the least that the chest can hold; four tiers on, it must hold
             // the most.
             RunCounters::tierCount += 4;
             t.Shows({f.at(1)});
             RunCounters::tierCount -= 4;
         }},
        {"RandomArcanaChest",
         [](EveryRelic& t, const Told& f) {
             t.Take();
             t.Shows({f.at(0)});
             // Follows the same rule as the chest of relics, with the tiers stepped back at the
             // end.
             RunCounters::tierCount += 4;
             t.Shows({f.at(1)});
             RunCounters::tierCount -= 4;
         }},
    };
    return table;
}

// The figures of its info line are read from its modifiers, so its description must tell the same ones; where the
// line tells a running value, the description's figures must make that value.
TEST_P(EveryRelic, ItsDescriptionTellsTheFiguresThatItWorksWith) {
    const std::string& id = GetParam();
    player->inventory->ClearInventory();
    // The table reads the figures by their order in the English text, which another language might
    // tell differently.
    TextManager::SetLanguage(Language::English);
    const std::string description = TextManager::GetItemDescription(id);
    // A relic with an entry in the table is driven by it and the test ends there, since its line
    // shows results that the description need not contain.
    if (const auto running = RunningValues().find(id); running != RunningValues().end()) {
        running->second(*this, FiguresIn(description));
        player->inventory->ClearInventory();
        return;
    }
    ASSERT_TRUE(player->inventory->AddItem(id));
    const auto figures = [](const std::string& text) {
        // A set, so a figure told twice counts once and the order does not matter.
        std::set<float> found;
        for (const float figure : FiguresIn(text)) found.insert(figure);
        return found;
    };
    const std::set<float> told = figures(description);
    // Checked in one direction only: the description may tell more than the line, such as a
    // duration. Exact comparison works here because both sides are read from text, and the same
    // digits give the same float.
    for (const float shown : figures(player->inventory->GetItem(id)->ExtraInfo()))
        EXPECT_TRUE(told.contains(shown)) << shown << " is not in: " << description;
    player->inventory->ClearInventory();
}

// Runs both tests for every registered ID, so a new relic is covered without a change here. The ID
// becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Relics, EveryRelic, testing::ValuesIn(RelicRegistry::RegisteredIDs()),
                         [](const auto& test) { return test.param; });

}  // namespace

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
#include "core/motion/fall.h"
#include "game/text/text_manager.h"
#include "level/level.h"
#include "level/level_generator.h"
#include "level/minimap/minimap_section.h"
#include "relics/bases/resurrect_item.h"
#include "relics/catalogue/random_disasters.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/item_spawner.h"
#include "relics/relic.h"
#include "relics/stores/arcana_stand.h"
#include "relics/stores/heal_stand.h"
#include "relics/stores/relic_stand.h"
#include "services/start/loading_screen.h"
#include "support/enemy_fixture.h"

namespace {

// The ids of each stat's modifiers and the length of each list of handlers, by name.
using Snapshot = std::map<std::string, std::string>;

// By relic, the entries of a snapshot that it is meant to change for good.
const std::multimap<std::string, std::string> lastingChanges = {};

// Relics that change nothing while they are held: they only keep count of something for later.
const std::set<std::string> changesNothingWhileHeld = {"PlayerStart", "PortableTreasure", "RandomArcanaChest",
                                                       "RandomRelicChest"};

// Relics whose info line tells a running value, such as a count or a chance that changes, rather than a fixed figure
// of the description; their catalogue tests hold the value to the rule.
const std::set<std::string> showsARunningValue = {"AirArcanaCountItem",
                                                  "ArcanaBalancer",
                                                  "ArmorHPUpWithCursedRelics",
                                                  "ArmorUpWithGold",
                                                  "ArmorUpWithPlatCount",
                                                  "BankLoan",
                                                  "BaseJumpSkillDamageUp",
                                                  "DamageCritUpWithCursedRelics",
                                                  "DamageUpClearInventory",
                                                  "DamageUpWithBossPerfect",
                                                  "DamageUpWithDash",
                                                  "DamageUpWithDiffElement",
                                                  "DamageUpWithGold",
                                                  "DamageUpWithInventoryCount",
                                                  "DamageUpWithKills",
                                                  "DamageUpWithMapReveal",
                                                  "DamageUpWithPlatCount",
                                                  "DamageUpWithSameElement",
                                                  "EarthArcanaCountItem",
                                                  "ExitRoomLocatorItem",
                                                  "ElementalResistanceUpOnHurt",
                                                  "FireArcanaCountItem",
                                                  "HalfHammer",
                                                  "HealthUpWithDefRelics",
                                                  "HealthUpWithEmpowered",
                                                  "HealthUpWithMoveArcana",
                                                  "IgnoreDeathChance",
                                                  "LightningArcanaCountItem",
                                                  "MaxHPDownDamageUpPercent",
                                                  "MaxHealthUpOnHeal",
                                                  "MaxHealthUpOnTakeDamage",
                                                  "MaxHealthUpRegen",
                                                  "NoPlatinumDamageUp",
                                                  "ODIncreaseOnUse",
                                                  "OverhealGrantsShield",
                                                  "PlayerStart",
                                                  "PortableTreasure",
                                                  "RandomArcanaChest",
                                                  "RandomRelicChest",
                                                  "PlayerWin",
                                                  "ReduceCDWithCursedRelics",
                                                  "SummonArmorItem",
                                                  "WaterArcanaCountItem"};

std::string Describe(const EventBase& event) { return std::to_string(event.Count()); }

template <class T>
std::string Describe(const T& value)
    requires std::is_arithmetic_v<T>
{
    return std::to_string(value);
}
std::string Describe(const std::string& text) { return text; }

template <class T>
std::string Describe(const VarStat<T>& stat) {
    std::vector<std::string> ids;
    for (const auto& mod : stat.Modifiers()) ids.push_back(mod->ID);
    return Format("base {}, [{}], {} handlers", stat.BaseValue(), Join(ids, " "),
                  Describe(stat.statChangedEventHandlers));
}

// Notes each of the listed stats and events under the words that name it.
void Note(Snapshot& snapshot, std::string_view names, const auto&... things) {
    const std::vector<std::string> keys = Split(names, ",");
    size_t index = 0;
    ((snapshot[std::string(Trim(keys[index++]))] = Describe(things)), ...);
}
#define NOTE(...) Note(snapshot, #__VA_ARGS__, __VA_ARGS__)

void NoteSkillTables(Snapshot& snapshot, const std::string& category) {
    for (const auto& data : StatManager::GetAllStatData(StatManager::statFieldStr, category)) {
        const auto note = [&](const auto& stats) {
            for (const auto& [field, stat] : stats) {
                for (const auto& mod : stat.Modifiers()) snapshot[Format("{} {} {}", category, field, mod->ID)] += ".";
            }
        };
        note(data->numVarStatDict);
        note(data->boolVarStatDict);
    }
}

Snapshot TakeSnapshot(Player& p) {
    Snapshot snapshot;
    Health& h = *p.health;
    NOTE(h.healthStat, h.armorStat, h.evadeStat, h.shieldStat, h.damageTakenStat, h.damageCapStat,
         h.hitStunModifierStat, h.knockbackModifierStat, h.healModifierStat, h.critHealModStat, h.deathProof,
         h.allowOverheal, h.ignoreHurtVarStat, h.ignoreKnockbackVarStat, h.ignoreBurn, h.ignoreSlow, h.ignorePoison,
         h.ignoreShock, h.ignoreFreeze, h.evadeCrit);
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
         GameController::levelLoadEventHandlers, StoreItem::globalBalanceCheckEventHandlers,
         StoreItem::globalPreBuyEventHandlers, StoreItem::globalBuyEventHandlers, ItemStoreItem::spawnEventHandlers,
         SkillStoreItem::spawnEventHandlers, HealStoreItem::spawnEventHandlers);
    NOTE(HealStoreItem::buyEventHandlers, MinimapSection::minimapRevealEventHandlers, Level::removeAllPits,
         p.fall->ignoreFall, p.fall->hasIgnorePitsItem, p.playerSummonsList.size(), p.inventory->GetNpcTokenItemID(),
         Projectile::projectileShootEvent, p.statusApplyEventHandlers, p.statusRemoveEventHandlers);
    NOTE(Player::playerHideEventHandlers, Player::playerShowEventHandlers, Projectile::globalProjectileCollisionEvents,
         Projectile::globalProjectileWallCollisionEvents, NegateProjectiles::globalNegateEventHandlers,
         NegateProjectiles::globalReflectEventHandlers);
    if (p.animSpeedHandler) snapshot["animation speed"] = Describe(p.animSpeedHandler->animSpeedStat);
    if (const Ref<LoadingScreen> screen = GameController::loadingScreen)
        snapshot["loadCompleteEventHandlers"] = Describe(screen->loadCompleteEventHandlers);
    const ResurrectItem* resurrect = p.inventory->GetResurrectItem();
    snapshot["resurrect"] = resurrect ? resurrect->ID : "";
    for (const auto& [id, relic] : p.inventory->itemDict) {
        if (const auto* disasters = dynamic_cast<const RandomDisasters*>(&*relic))
            snapshot["disasters"] = Describe(disasters->disasterRunning);
    }
    for (const auto& [id, skill] : p.skillsDict) {
        if (skill->cooldownRef) snapshot[id + " charges"] = Describe(skill->cooldownRef->maxChargeStat);
        if (const auto combo = skill.As<Player::MeleeAttackState>()) {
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
    snapshot["hats"] = std::to_string(p.GetAllInChildren<Headgear>().size());
    if (p.playerObjTrans) snapshot["followers"] = std::to_string(p.playerObjTrans->ChildCount());
    snapshot["carried"] = std::to_string(p.Object().ChildCount());
    NOTE(Boss::BaseHurtDurationMultiplier(), Boss::globalBossSpawnEventHandlers,
         MiniBoss::globalMiniBossSpawnEventHandlers, Health::handleOverdriveEvent, Boss::bossDeadEventHandlers,
         Boss::bossComboEventHandlers, MiniBoss::miniBossComboEventHandlers,
         LevelGenerator::levelGeneratedEventHandlers);
    NoteSkillTables(snapshot, p.skillCategory);
    NoteSkillTables(snapshot, "EnemyScaled");
    return snapshot;
}

class EveryRelic : public EnemyTest, public testing::WithParamInterface<std::string> {
protected:
    // Casts every arcana, is hurt almost to death and healed, kills, and picks up the loot.
    void Fight() {
        const Ref<Enemy> enemy = SpawnEnemy("Knight", player->Position() + Vec2(0, -1.5f));
        // Copied: a relic may change what the slots hold while the arcana are cast.
        const auto skills = player->assignedSkills;
        for (const Ref<Player::SkillState>& skill : skills) {
            if (skill && player) skill->Transition();
            RunSeconds(0.5f);
        }
        AttackInfo hit;
        hit.damage = player->health->CurrentHealthValue() * 9 / 10;
        player->health->TakeDamage(hit, enemy);
        RunSeconds(0.5f);
        player->health->RestoreHealth(playerHealth);
        if (enemy) Strike(*enemy, PlayerHit(9999));
        LootManager::DropGold(player->Position(), 6);
        LootManager::DropPlat(player->Position(), 1);
        RunSeconds(2);
    }

    // What the fight left that the relic did not make: an enemy that outlived it, loot not yet picked up.
    static void CleanUp() {
        for (const Ref<Enemy>& enemy : Scenes::FindComponents<Enemy>()) enemy->Object().Destroy();
        if (const Ref<ItemSpawner> spawner = ItemSpawner::Instance()) spawner->Reset();
    }
};

TEST_P(EveryRelic, LeavesNothingBehind) {
    const std::string& id = GetParam();
    player->inventory->ClearInventory();
    Snapshot before = TakeSnapshot(*player);

    ASSERT_TRUE(player->inventory->AddItem(id, true));
    const Snapshot held = TakeSnapshot(*player);
    Fight();
    if (!changesNothingWhileHeld.contains(id))
        EXPECT_TRUE(held != before || TakeSnapshot(*player) != before) << "held, it changes nothing that shows";
    Inventory::GetExtraInfo(player->playerID, id);
    ASSERT_TRUE(player) << "the player outlives every relic";
    player->inventory->RemoveItem(id, true, true);
    player->inventory->ClearInventory();
    CleanUp();

    Snapshot after;
    const auto isAsBefore = [&] {
        RunSeconds(1);  // A timed effect may still be running out.
        after = TakeSnapshot(*player);
        const auto [first, last] = lastingChanges.equal_range(id);
        for (auto change = first; change != last; ++change) before[change->second] = after[change->second] = {};
        return after == before;
    };
    for (int second = 0; second < 20 && !isAsBefore(); ++second) {
    }
    for (const auto& [name, value] : after) EXPECT_EQ(value, before[name]) << name;
    EXPECT_EQ(after.size(), before.size());
}

// The figures of its info line are read from its modifiers, so its description must tell the same ones.
TEST_P(EveryRelic, ItsDescriptionTellsTheFiguresThatItWorksWith) {
    const std::string& id = GetParam();
    if (showsARunningValue.contains(id)) GTEST_SKIP() << "its line tells a running value";
    player->inventory->ClearInventory();
    ASSERT_TRUE(player->inventory->AddItem(id));
    const auto figures = [](const std::string& text) {
        static const std::regex number(R"(\d+(?:\.\d+)?)");
        std::set<std::string> found;
        for (auto match = std::sregex_iterator(text.begin(), text.end(), number); match != std::sregex_iterator();
             ++match)
            found.insert(match->str());
        return found;
    };
    TextManager::SetLanguage(RavudUvez::English);
    const std::string description = TextManager::GetItemDescription(id);
    const std::set<std::string> told = figures(description);
    for (const std::string& shown : figures(player->inventory->GetItem(id)->ExtraInfo()))
        EXPECT_TRUE(told.contains(shown)) << shown << " is not in: " << description;
    player->inventory->ClearInventory();
}

INSTANTIATE_TEST_SUITE_P(Relics, EveryRelic, testing::ValuesIn(RelicRegistry::RegisteredIDs()),
                         [](const auto& test) { return test.param; });

}  // namespace

// The relics whose rules go beyond a fixed modifier.

#include "decoration/catalogue/catalogue.h"
#include "allies/familiars/charge_familiar.h"
#include "allies/familiars/item_familiar.h"
#include "bosses/final/final_boss.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/motion/fall.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "decoration/decoration.h"
#include "decoration/decorator.h"
#include "enemies/enemy.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/resurrect_item.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/stores/heal_stand.h"
#include "relics/wallet.h"
#include "rooms/destructibles/wooden.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

// Starts each test with an empty inventory, 500 maximum health and fresh loot lists. The lists are
// static, so what one test takes out of them would otherwise be missing in the next.
class Catalogue : public EnemyTest {
protected:
    Catalogue() {
        Held().ClearInventory();
        player->health->healthStat.Initialize(500);
        LootManager::Reset();
    }

    Inventory& Held() const { return *player->inventory; }
    void Give(std::string_view id) const { ASSERT_TRUE(Held().AddItem(id)) << id; }
    // Asks the basic arcana's data what it makes of a value under the modifiers in force. No blow
    // is needed, so a relic's effect can be read at once.
    float Modified(std::string_view field, float value) const {
        return player->GetBasicSkill()->skillData->ApplyVarStatMod(field, value);
    }
    // With 100 put in, the result reads as a percentage: a bonus of 15 % gives 115. It is rounded
    // because the factors are floats and may land just beside the whole number.
    int DamagePercent() const { return Math::RoundToInt(Modified(StatData::damageStr, 100)); }
    void Hurt(int damage) const {
        AttackInfo hit;
        hit.damage = damage;
        player->health->TakeDamage(hit);
    }
    int DamageTo(Enemy& enemy, int damage) const {
        const int before = enemy.health->CurrentHealthValue();
        Strike(enemy, PlayerHit(damage));
        return before - enemy.health->CurrentHealthValue();
    }
    // The round 1000 leaves room for several blows in a test, so that the health lost is the
    // damage dealt and not what was left.
    Ref<Enemy> SpawnKnight() {
        const Ref<Enemy> knight = SpawnEnemy("Knight", player->Position() + Vec2(0, -5));
        knight->health->healthStat.Initialize(1000);
        return knight;
    }
};

TEST_F(Catalogue, HealthThresholdsIncludeTheirBounds) {
    // 150 is exactly 30 % of 500 and still counts as low; one point more does not.
    player->health->SetCurrentHealthValue(150);
    Give("DamageUpAtLowHealth");
    EXPECT_EQ(DamagePercent(), 115);
    player->health->SetCurrentHealthValue(151);
    EXPECT_EQ(DamagePercent(), 100);
    Give("DamageUpAtMaxHealth");
    EXPECT_EQ(DamagePercent(), 120);
    // One point lost is enough to end the bonus for full health.
    Hurt(1);
    EXPECT_EQ(DamagePercent(), 100);
}

TEST_F(Catalogue, ASecondHitProlongsTheBuff) {
    Give("DamageUpWhenHurt");
    Hurt(1);
    // The second hit comes at 4 s, and the checks at 8 s and 9.2 s. The buff therefore lasts more
    // than 4 s and at most 5.2 s from the latest hit. It is renewed, not stacked: 120 stays 120.
    RunSeconds(4);
    Hurt(1);
    RunSeconds(4);
    EXPECT_EQ(DamagePercent(), 120);
    RunSeconds(1.2f);
    EXPECT_EQ(DamagePercent(), 100);
}

TEST_F(Catalogue, DashesStoreDamageUpToACapUntilAnotherArcanaEnds) {
    Give("DamageUpWithDash");
    // The exit handlers are called directly, so no dash has to be played out. Four ends of a dash
    // leave 15 %, where the store is full, and the end of the basic arcana spends it.
    for (int i = 0; i < 4; ++i) player->skillExitEventHandlers(player->GetDashSkill());
    EXPECT_EQ(DamagePercent(), 115);
    player->skillExitEventHandlers(player->GetBasicSkill());
    EXPECT_EQ(DamagePercent(), 100);
}

TEST_F(Catalogue, OnlyTheFirstHitIsRaised) {
    Give("FirstHitDamageUp");
    const Ref<Enemy> knight = SpawnKnight();
    // The first blow gains 40 %, from 10 to 14; the same foe takes the next one plain.
    EXPECT_EQ(DamageTo(*knight, 10), 14);
    EXPECT_EQ(DamageTo(*knight, 10), 10);
}

TEST_F(Catalogue, FlatDamageFixesEveryHitAt99UntilItGoes) {
    Give("FlatDamage");
    const Ref<Enemy> knight = SpawnKnight();
    EXPECT_EQ(DamageTo(*knight, 3), 99);
    // The rule holds for blows against the holder as well: a hit of 3 takes 99 from 500.
    Hurt(3);
    EXPECT_EQ(player->health->CurrentHealthValue(), 401);
    Held().RemoveItem("FlatDamage", true);
    EXPECT_EQ(DamageTo(*knight, 3), 3);
}

TEST_F(Catalogue, GroupedRelicsKeepWorkingAndCountOneByOne) {
    const float burnChance = Modified(StatData::burnChStr, 0);
    for (const char* id : {"ArmorUpWithInventoryCount", "BurnChanceUp", "SlowChanceUp", "ShockChanceUp"}) Give(id);
    // The three chance relics join into one group, so four relics make two entries. The group's
    // parts must go on working, and the armour of 0.04 goes by the four relics, a hundredth each,
    // where two entries would give 0.02.
    EXPECT_EQ(Held().Count(), 2);
    EXPECT_FLOAT_EQ(Modified(StatData::burnChStr, 0), burnChance + 0.0625f);
    EXPECT_FLOAT_EQ(player->health->armorStat.CurrentValue(), 0.04f);
}

TEST_F(Catalogue, ArmourFollowsGoldUpToItsCap) {
    // The wallet is static and outlives a test, so gold left in it would count towards the armour.
    Player::goldWallet->balance = 0;
    Give("ArmorUpWithGold");
    Give("GoldUp");
    Player::goldWallet->Deposit(250);
    // The armour need not follow a deposit at once; 1.2 s gives the relic time to take in the new
    // balance.
    RunSeconds(1.2f);
    EXPECT_FLOAT_EQ(player->health->armorStat.CurrentValue(), 0.1f);
    Player::goldWallet->Deposit(2000);
    // Eight times the first deposit only doubles the armour, since 0.2 is the cap.
    RunSeconds(1.2f);
    EXPECT_FLOAT_EQ(player->health->armorStat.CurrentValue(), 0.2f);
}

TEST_F(Catalogue, EveryOrdinaryRelicIsReplacedByACurse) {
    // The curses that change maximum health would hide the 10 that each curse gives.
    for (const char* id : {"Vampiricism", "GlassCannon", "HalfGlass", "MaxHPDownDamageUpPercent"})
        LootManager::RemoveIDFromAvailableList(id);
    for (const char* id : {"BurnChanceUp", "SlowChanceUp", "ReplaceNonCursedRelics"}) Give(id);
    // Two ordinary relics have been replaced, and the relic that does it is itself a curse, which
    // makes three. It also works on what is picked up later, so EvadeUp becomes the fourth.
    EXPECT_EQ(Held().CursedCount(), 3);
    Held().AddItem("EvadeUp");
    EXPECT_EQ(Held().CursedCount(), 4);
    EXPECT_EQ(Held().Count(), 4);
    // Four curses at 10 each on top of 500. A curse with a health change of its own would spoil
    // this sum, hence the removals above.
    EXPECT_EQ(player->health->healthStat.ModifiedValue(), 540);
}

// Both devices carry out the relic for the same player, each after draws of its own, and only the host has drawn the
// curses of the floor's chests and stands. (One inventory that is emptied and filled again holds the group in another
// place, so the relics are compared as a set.)
TEST_F(Catalogue, TwoDevicesReplaceOrdinaryRelicsByTheSameCurses) {
    // Plays one device from a clean start: drops every relic, resets the loot lists, then moves
    // the relics' random stream on by `ownDraws` and takes `cursesOffered` curses out of the lists
    // before the relics are given. The result is sorted for the comparison.
    const auto cursesAfter = [&](int ownDraws, int cursesOffered) {
        for (const std::string& id : Held().GetItemIDList()) Held().RemoveItem(id, true);
        LootManager::Reset();
        for (int i = 0; i < ownDraws; ++i) Random::Of(Purpose::Relics).Value();
        for (int i = 0; i < cursesOffered; ++i) LootManager::GetAvailableItemID(1);
        for (const char* id : {"BurnChanceUp", "SlowChanceUp", "EvadeUp", "ReplaceNonCursedRelics"}) Give(id);
        std::vector<std::string> held = Held().GetItemIDList();
        std::ranges::sort(held);
        return held;
    };
    BattleServerManager::State = NETWORKSTATE::HOST;
    // The two differ in both respects: the host has made no draws but has offered three curses,
    // the guest has drawn seven times and offered none. Equal results mean that the choice rests
    // on neither.
    const std::vector<std::string> host = cursesAfter(0, 3), guest = cursesAfter(7, 0);
    // The state is static, so it has to be put back or later tests would run as a host.
    BattleServerManager::State = NETWORKSTATE::NONE;
    EXPECT_EQ(host.size(), 4u);
    EXPECT_EQ(host, guest);
}

TEST_F(Catalogue, FamiliarsDashThroughEnemiesAndLeaveWithTheirRelics) {
    Give("WaterChargeFamiliarItem");
    RunSeconds(0.1f);
    const Ref<Enemy> knight = SpawnKnight();
    // The player strikes no blow here, so any health that the knight loses in these 5 s is the
    // familiar's doing.
    RunSeconds(5);
    EXPECT_LT(knight->health->CurrentHealthValue(), 1000);

    Give("AirChargeFamiliarItem");
    RunSeconds(1);
    EXPECT_EQ(Scenes::FindComponents<ChargeFamiliar>().size(), 2u);
    Held().ClearInventory();
    // Losing the relic must take its familiar along, and a second is allowed for it to go.
    RunSeconds(1);
    EXPECT_TRUE(Scenes::FindComponents<ChargeFamiliar>().empty());
}

// Both devices summon the holder's familiar, and each drew from its own game numbers where the familiar keeps by its
// owner: the two went their own ways, and moved the game's numbers apart. (With no foe about, as every hit draws.)
TEST_F(Catalogue, TwoDevicesFamiliarsGoOneWayAndDrawNothingOfTheGames) {
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    // Follows one familiar for 6 s from the same starting place, under a random seed that stands
    // for the device. Rounding to sixteenths keeps tiny float differences from counting.
    const auto path = [&](uint64_t deviceSeed) {
        player->SetPosition({});
        Random::Seed(deviceSeed);
        // Taken after seeding but before the relic is given, so that a draw made during the
        // summoning would show as well as one made in flight.
        const uint64_t game = Random::RulesDigest();
        Give("FireChargeFamiliarItem");
        std::vector<std::pair<long, long>> places;  // each quarter of a second, in sixteenths of a unit
        for (int quarter = 0; quarter < 24; ++quarter) {
            RunSeconds(0.25f);
            for (const Ref<ChargeFamiliar>& familiar : Scenes::FindComponents<ChargeFamiliar>())
                places.emplace_back(std::lround(familiar->Position().x * 16), std::lround(familiar->Position().y * 16));
        }
        EXPECT_EQ(Random::RulesDigest(), game) << "the familiar drew from the game's numbers";
        Held().ClearInventory();
        // The old familiar needs time to leave; still about, it would add its places to the next
        // path.
        RunSeconds(1);
        return places;
    };
    const auto first = path(1);
    // One place for each of the 24 quarter seconds: a familiar was there throughout, and there was
    // no second one.
    EXPECT_EQ(first.size(), 24u);
    EXPECT_EQ(path(2), first);
    BattleServerManager::State = NETWORKSTATE::NONE;
}

}  // namespace

namespace {

TEST_F(Catalogue, TheTwoVampireHalvesBecomeTheSetWhichHealsKillsAndKeepsFullHealth) {
    const float palette = player->outfitColorStat.CurrentValue();
    Give("HealOnCrit");
    Give("Vampiricism");
    // The halves are used up: the set is the only entry left, and the maximum is back at 500.
    EXPECT_EQ(Held().GetItemIDList(), std::vector<std::string>{"VampireSet"});
    EXPECT_EQ(player->health->healthStat.ModifiedValue(), 500) << "the cursed half's malus stayed";
    EXPECT_EQ(player->outfitColorStat.CurrentValue(), 22);

    const Ref<Enemy> knight = SpawnKnight();
    // Below the maximum, so that the 5 healed for the kill have room to show.
    player->health->SetCurrentHealthValue(400);
    Strike(*knight, PlayerHit(5000));
    RunFrames(2);
    EXPECT_EQ(player->health->CurrentHealthValue(), 405);

    Held().RemoveItem("VampireSet", true);
    EXPECT_EQ(player->outfitColorStat.CurrentValue(), palette);
}

TEST_F(Catalogue, ABorrowedSoulHealsATenthOfEachBlowAndSharpensArcanaAtLowHealth) {
    Give("VampireSoul");
    EXPECT_TRUE(player->degenHealth.CurrentValue());
    const Ref<Enemy> knight = SpawnKnight();
    player->health->SetCurrentHealthValue(300);
    // A tenth is cut down to a whole number: 19 heals 1, 9 heals nothing, 40 heals 4.
    for (const auto& [damage, healed] : {std::pair(19, 1), {9, 0}, {40, 4}}) {
        const int before = player->health->CurrentHealthValue();
        Strike(*knight, PlayerHit(damage));
        EXPECT_EQ(player->health->CurrentHealthValue() - before, healed) << damage;
    }

    // A quarter of 500. The bonus is put on as an arcana begins and taken off as it ends, so both
    // handlers have to be called, in that order.
    player->health->SetCurrentHealthValue(125);
    Player::SkillState& basic = *player->GetBasicSkill();
    player->skillEnterEventHandlers(&basic);
    EXPECT_EQ(DamagePercent(), 175);
    player->skillExitEventHandlers(&basic);
    EXPECT_EQ(DamagePercent(), 100);

    Held().RemoveItem("VampireSoul", true);
    EXPECT_FALSE(player->degenHealth.CurrentValue());
}

}  // namespace

namespace {

TEST_F(Catalogue, TheCrownSurvivesOneKillingBlowAFloorAndThenHeals) {
    Give("DeathProofCrown");
    // Leaves one point without the crown's help. Only the next hit would kill, so the crown is
    // still unspent when it comes.
    Hurt(499);
    EXPECT_EQ(player->health->CurrentHealthValue(), 1) << "one below the health is no killing blow";
    Hurt(1);
    EXPECT_EQ(player->health->CurrentHealthValue(), 1);
    EXPECT_GE(player->OverdriveProgress(), Player::overdriveMaxValue);
    RunSeconds(3.7f);
    // The saved point and 25 healed, 5 % of 500. The next hit takes exactly those 26, and with the
    // crown spent on this floor it kills.
    EXPECT_EQ(player->health->CurrentHealthValue(), 26);
    Hurt(26);
    EXPECT_EQ(player->health->CurrentHealthValue(), 0) << "a second save on one floor";
}

TEST_F(Catalogue, TheGamblersCoinSavesForCertainAtFirstAndHalvesItsChance) {
    Give("IgnoreDeathChance");
    Hurt(500);
    EXPECT_EQ(player->health->CurrentHealthValue(), 1);
    // The first save was certain; the relic's text must now name 50 for the next chance.
    EXPECT_NE(Held().GetItem("IgnoreDeathChance")->ExtraInfo().find("50"), std::string::npos);
}

TEST_F(Catalogue, TheRingHalvesHealthAndComesBeforeTheBookOfForfeits) {
    Give("ResurrectArcanaLoss");
    // The basic and the dash do not count as something to give up, so with slots 2 and 3 empty the
    // relic offers no return. One arcana in slot 3 is enough to bring the offer back.
    player->AssignSkillSlot(3, "");
    player->AssignSkillSlot(2, "");
    EXPECT_FALSE(Held().GetResurrectItem()) << "only a basic and a dash to give";
    player->AssignSkillSlot(3, "UseFlameSlash");
    ASSERT_TRUE(Held().GetResurrectItem());
    EXPECT_EQ(Held().GetResurrectItem()->ID, "ResurrectArcanaLoss");
    EXPECT_FLOAT_EQ(Held().GetResurrectItem()->resHealthValue, 0.1f);

    player->health->SetCurrentHealthValue(7);
    Give("ResurrectRing");
    // Half of 7 is 3.5, which goes up to 4. Rounding up also means that a last point would not be
    // halved away.
    EXPECT_EQ(player->health->CurrentHealthValue(), 4);
    // The ring was picked up later but is used first, so the order of pickup does not decide.
    EXPECT_EQ(Held().GetResurrectItem()->ID, "ResurrectRing");
}

}  // namespace

namespace {

TEST_F(Catalogue, ARunModifierReachesEveryoneAndTheFoesStillToCome) {
    // One foe stands there before the relics are taken and another comes while they are held: the
    // modifiers must reach both, and leave both again.
    const Ref<Enemy> early = SpawnKnight();
    const float knightHealth = early->health->healthStat.ModifiedValue();
    Give("EnemyHealthDownPlayerHealthDown");
    Give("PlayerEnemyStatusImmune");
    const Ref<Enemy> late = SpawnEnemy("Knight", player->Position() + Vec2(5, 0));
    // This knight keeps its own base health, not the 1000 of SpawnKnight, so it is measured
    // against that.
    const float lateHealth = late->health->healthStat.BaseValue();
    EXPECT_FLOAT_EQ(early->health->healthStat.ModifiedValue(), knightHealth * 0.6f);
    EXPECT_FLOAT_EQ(late->health->healthStat.ModifiedValue(), lateHealth * 0.6f);
    // The player's share is the same as the foes': 0.6 of 500.
    EXPECT_EQ(player->health->healthStat.ModifiedValue(), 300);
    for (const Health* health : {player->health.Get(), early->health.Get(), late->health.Get()})
        EXPECT_TRUE(health->ignoreBurn.CurrentValue() && health->ignoreFreeze.CurrentValue());
    EXPECT_EQ(DamagePercent(), 120);

    Held().RemoveItem("EnemyHealthDownPlayerHealthDown", true);
    Held().RemoveItem("PlayerEnemyStatusImmune", true);
    EXPECT_FLOAT_EQ(late->health->healthStat.ModifiedValue(), lateHealth);
    EXPECT_EQ(player->health->healthStat.ModifiedValue(), 500);
    EXPECT_FALSE(late->health->ignoreBurn.CurrentValue());
    EXPECT_EQ(DamagePercent(), 100);
}

}  // namespace

namespace {

TEST_F(Catalogue, AnItemFamiliarDriftsAfterItsHolderAndRestsNearby) {
    const auto orphan = Spawning::MakeCopy<ItemFamiliar>(ItemFamiliar::Template(), nullptr, {3, 0});
    // Without a holder a familiar removes itself within two frames. The one made below gets its
    // holder before any frame has run.
    RunFrames(2);
    EXPECT_FALSE(orphan) << "with nothing to follow it stays";

    const auto familiar = Spawning::MakeCopy<ItemFamiliar>(ItemFamiliar::Template(), nullptr, player->Position());
    familiar->parentTransform = &player->Object();
    RunFrames(2);
    const Vec2 rest = familiar->Position();
    // A move of 2.5 is within its idle distance, so it must not stir at all. The further 6 put the
    // holder out of reach and set it off.
    player->SetPosition(player->Position() + Vec2(2.5f, 0));
    RunSeconds(1);
    EXPECT_EQ(familiar->Position(), rest) << "it set off within its idle distance";
    player->SetPosition(player->Position() + Vec2(6, 0));
    RunSeconds(4);
    EXPECT_FALSE(familiar->isTracking);
    const float left = Distance(familiar->Position(), player->Position());
    EXPECT_LE(left, familiar->followDistance);
    // It stops short of its holder: more than 1 away, but no farther than the distance it follows
    // at.
    EXPECT_GT(left, 1);
}

}  // namespace

namespace {

TEST_F(Catalogue, OneHealthOneDamageOutweighsWhatOtherRelicsAddAndReachesSummons) {
    const Ref<Enemy> early = SpawnKnight();
    Give("ReduceCDPlayerEnemy");  // Its extra damage taken must not count.
    Give("OneHPOneDamage");
    const Ref<Enemy> late = SpawnEnemy("Knight", player->Position() + Vec2(5, 0));
    for (const Health* health : {player->health.Get(), early->health.Get(), late->health.Get()}) {
        EXPECT_EQ(health->healthStat.ModifiedValue(), 1);
        EXPECT_EQ(health->damageTakenStat.CurrentValue(), 1);
        // At most one, because a fighter without a barrier stays at none.
        EXPECT_LE(health->shieldStat.ModifiedValue(), 1);
    }
    EXPECT_TRUE(SummonedEntity::useHealthOverride);
    // The last boss's barrier is raised afresh each time, at one and full.
    const auto boss = Instantiate<FinalBoss>("Bosses/FinalBoss", {.position = player->Position() + Vec2(0, 8)});
    RunFrames(1);
    ASSERT_TRUE(boss);
    // Forced into the state that raises the barrier, with a second to finish doing so.
    boss->fsm->ChangeState("FinalBossChaosShield");
    RunSeconds(1);
    EXPECT_EQ(boss->health->shieldStat.ModifiedValue(), 1);
    EXPECT_EQ(boss->health->CurrentShieldValue(), 1);

    Held().RemoveItem("OneHPOneDamage", true);
    EXPECT_EQ(player->health->healthStat.ModifiedValue(), 500);
    // The 1.25 of the other relic shows again: its modifier was outweighed while the two were held
    // together, not thrown away.
    EXPECT_FLOAT_EQ(player->health->damageTakenStat.CurrentValue(), 1.25f);
    EXPECT_EQ(early->health->healthStat.ModifiedValue(), 1000);
    EXPECT_FALSE(SummonedEntity::useHealthOverride);
}

TEST_F(Catalogue, KnockbackTriplesOnlyForArcanaThatPushModerately) {
    const auto entries = StatManager::GetAllStatData(StatManager::statFieldStr, player->skillCategory);
    std::vector<float> before;
    for (const Shared<StatData>& data : entries) before.push_back(data->GetValue<float>(StatData::kbMultiStr));
    // The check further down proves something only if the data holds arcana of both sorts, some
    // that push moderately and some that do not push at all.
    ASSERT_TRUE(std::ranges::any_of(before, [](float kb) { return kb > 0 && kb <= 40; }));
    ASSERT_TRUE(std::ranges::any_of(before, [](float kb) { return kb == 0; }));

    Give("KnockbackUpForAll");
    for (size_t i = 0; i < entries.size(); ++i) {
        // Zero is left out and 40 is still in: a push of 20 becomes 60 and 40 becomes 120, while
        // 50 stays as it is.
        const bool qualifies = before[i] > 0 && before[i] <= 40;
        EXPECT_FLOAT_EQ(entries[i]->GetValue<float>(StatData::kbMultiStr), qualifies ? before[i] * 3 : before[i]) << i;
    }
    Held().RemoveItem("KnockbackUpForAll", true);
    // Giving the push back cannot go by the same range: 20 tripled to 60 now lies outside it, yet
    // has to return to 20.
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_FLOAT_EQ(entries[i]->GetValue<float>(StatData::kbMultiStr), before[i]) << i;
}

// What the next floor will be made of, and what the owner gets for it.
struct WorldState {
    bool pitsRemoved, elementalFoes, barrelsSparePlayers;
    int barrelLists;  // Decorators that place barrels.
    float pitChance, healDecrease, hitStun, fireTaken, fireAilments;
    bool ignoresPits;

    static WorldState Of(const Player& player) {
        // Fills the first three members by their order in the struct, so moving those declarations
        // would mix up the values. The others are set one by one below.
        WorldState state{Level::removeAllPits, Level::useRandomElementalEnemies,
                         ExplosiveBarrel::ignorePlayerStat().CurrentValue()};
        // Barrels are told by their template, taken from a decoration made afresh, since the lists
        // hold entries of many kinds.
        const std::string barrel = DecorationCatalogue::Make("ExplosiveBarrelDeco")->templateObject;
        state.barrelLists = 0;
        // Stays at -1 if no list has a pit decoration, which cannot be mistaken for a chance of 0.
        // If several have one, the last one read counts.
        state.pitChance = -1;
        for (const auto& [name, decorator] : Decorator::TileSetDecorators()) {
            for (const auto& deco : decorator->globalDecorations0) {
                if (deco->templateObject == barrel) ++state.barrelLists;
                if (dynamic_cast<PitDecoration*>(deco.get())) state.pitChance = deco->spawnChance;
            }
        }
        const Health& health = *player.health;
        state.healDecrease = HealStoreItem::healDecreaseStat.CurrentValue();
        state.hitStun = health.hitStunModifierStat.CurrentValue();
        state.fireTaken = health.elemModDict.Find(ElementType::Fire)->CurrentValue();
        state.fireAilments = health.statusResDict.Find(ElementType::Fire)->CurrentValue();
        // Three things have to agree: the stat, the mark that a relic is behind it, and the
        // collider that keeps the player from the edge, which must be switched off.
        state.ignoresPits = player.fall->ignoreFall.CurrentValue() && player.fall->hasIgnorePitsItem &&
                            !player.preventFallCollider->Object().IsActiveSelf();
        return state;
    }
};

TEST_F(Catalogue, WorldModifiersChangeTheFloorsToComeAndGiveThemBack) {
    const WorldState plain = WorldState::Of(*player);
    // The plain world is checked first; a value already changed before the relics came would make
    // the later checks meaningless.
    ASSERT_FALSE(plain.pitsRemoved || plain.elementalFoes || plain.barrelsSparePlayers || plain.ignoresPits);
    ASSERT_EQ(plain.barrelLists, 0);
    ASSERT_FLOAT_EQ(plain.pitChance, 0.24f);
    const std::vector<std::string_view> relics = {"NoRandomPits", "RandomExplosiveBarrels", "PreventHealDecrease",
                                                  "IgnorePits", "RandomElementalEnemies"};
    for (std::string_view id : relics) Give(id);
    const WorldState held = WorldState::Of(*player);
    EXPECT_TRUE(held.pitsRemoved && held.elementalFoes && held.barrelsSparePlayers && held.ignoresPits);
    // As many barrel entries as there are decorators: the relic adds to every tile set, not just
    // to the current floor's.
    EXPECT_EQ(held.barrelLists, static_cast<int>(Decorator::TileSetDecorators().size()));
    EXPECT_EQ(held.pitChance, 0);
    EXPECT_EQ(held.healDecrease, 0);
    EXPECT_FLOAT_EQ(held.hitStun, 1.75f);
    EXPECT_FLOAT_EQ(held.fireTaken, 0.75f);
    EXPECT_FLOAT_EQ(held.fireAilments, 0.75f);

    for (std::string_view id : relics) Held().RemoveItem(id, true);
    const WorldState after = WorldState::Of(*player);
    EXPECT_FALSE(after.pitsRemoved || after.elementalFoes || after.barrelsSparePlayers || after.ignoresPits);
    EXPECT_EQ(after.barrelLists, 0);
    EXPECT_FLOAT_EQ(after.pitChance, 0.24f);
    // Heal decrease and hit stun have no fixed plain value here, so they are compared with what
    // was read before the relics.
    EXPECT_FLOAT_EQ(after.healDecrease, plain.healDecrease);
    EXPECT_FLOAT_EQ(after.hitStun, plain.hitStun);
    EXPECT_FLOAT_EQ(after.fireTaken, 1);
}

// What a relic changes for everyone stays while either player holds one, whichever of them lets go first, and goes
// with the last; a foe that came while both held it takes plain blows again afterwards.
TEST_F(Catalogue, ASharedChangeStaysUntilTheLastHolderLetsGo) {
    const Ref<Player> partner = SpawnPlayer(Vec2(2, 0));
    // Emptied, so that the relic under test is the only one the partner brings.
    partner->inventory->ClearInventory();
    // Declared before the cases because the last of them reads it by reference; each round puts a
    // fresh knight in it.
    Ref<Enemy> knight;
    struct Case {
        std::string_view id;
        std::function<bool()> inEffect;
    };
    const Case cases[] = {
        {"NoRandomPits", [] { return Level::removeAllPits; }},
        {"RandomExplosiveBarrels",
         [&] {
             const WorldState world = WorldState::Of(*partner);
             // Read from the partner, also in the round in which the partner lets go first. The
             // longer stun must therefore reach a player who no longer holds the relic, as long as
             // the other does.
             return world.barrelsSparePlayers && world.barrelLists > 0 && world.hitStun > 1;
         }},
        {"PreventHealDecrease", [] { return HealStoreItem::healDecreaseStat.CurrentValue() == 0; }},
        {"EnemyCountUp", [] { return Level::doubleEnemies; }},
        {"FlatDamage", [&] { return DamageTo(*knight, 3) != 3; }},
    };
    for (const Case& relic : cases) {
        for (const bool ownerFirst : {true, false}) {
            SCOPED_TRACE(Format("{}, {} letting go first", relic.id, ownerFirst ? "the owner" : "the partner"));
            Give(relic.id);
            ASSERT_TRUE(partner->inventory->AddItem(relic.id));
            knight = SpawnKnight();
            (ownerFirst ? Held() : *partner->inventory).RemoveItem(relic.id, true);
            EXPECT_TRUE(relic.inEffect()) << "gone while the other still holds it";
            (ownerFirst ? *partner->inventory : Held()).RemoveItem(relic.id, true);
            EXPECT_FALSE(relic.inEffect()) << "still there once neither holds it";
            knight->Object().DestroyNow();
        }
    }
}

// A partner who lets go of a relic that both hold, or leaves the game with it, takes away only its own share: the
// barrels that it brought, not the platinum or the skill lock that the one who stays still holds. Once the one who
// stays lets go too, nothing of it is left.
TEST_F(Catalogue, APartnerLettingGoOrLeavingTakesOnlyItsOwnShare) {
    const Ref<Enemy> knight = SpawnKnight();
    const int decorators = static_cast<int>(Decorator::TileSetDecorators().size());
    struct Case {
        std::string_view id;
        int once;  // What one holder's relic puts in place.
        std::function<int()> inPlace;
    };
    const Case cases[] = {
        {"RandomExplosiveBarrels", decorators, [&] { return WorldState::Of(*player).barrelLists; }},
        {"GradCap", 1, [] { return LootManager::globalPlatModifier.GetModIndex("GradSetModID") >= 0 ? 1 : 0; }},
        {"PlateEnemyPreventSkills", 1, [&] { return knight->CanUseSkills() ? 0 : 1; }},
    };
    for (const Case& relic : cases) {
        for (const bool leaves : {false, true}) {
            SCOPED_TRACE(Format("{}, the partner {}", relic.id, leaves ? "leaving" : "letting go"));
            // Spawned anew in each round, because the round in which the partner leaves destroys
            // it.
            const Ref<Player> partner = SpawnPlayer(Vec2(2, 0));
            partner->inventory->ClearInventory();
            Give(relic.id);
            ASSERT_TRUE(partner->inventory->AddItem(relic.id));
            if (leaves) {
                // No relic is removed by hand here: the destruction itself has to give back the
                // partner's share, and only that.
                partner->Object().DestroyNow();
            } else {
                partner->inventory->RemoveItem(relic.id, true);
            }
            EXPECT_EQ(relic.inPlace(), relic.once) << "the share of the one who stays";
            Held().RemoveItem(relic.id, true);
            EXPECT_EQ(relic.inPlace(), 0) << "left behind once neither holds it";
            // After leaving, the reference is already empty; only a partner that merely let go is
            // still there to be cleared away before the next round.
            if (partner) partner->Object().DestroyNow();
        }
    }
}

}  // namespace

namespace {

TEST_F(Catalogue, ASkillLockBarsItsFamilyOfEveryElementAndNoOther) {
    const Ref<Enemy> knight = SpawnEnemy("Knight", player->Position() + Vec2(5, 0));
    const Ref<Enemy> flameKnight = SpawnEnemy("FlameKnight", player->Position() + Vec2(0, -5));
    const Ref<Enemy> archer = SpawnEnemy("Archer", player->Position() + Vec2(8, 0));
    Give("PlateEnemyPreventSkills");
    EXPECT_FALSE(knight->CanUseSkills());
    EXPECT_FALSE(flameKnight->CanUseSkills());
    EXPECT_TRUE(archer->CanUseSkills());

    // Lifted before the second lock is given, so that the archer's lock is tested alone and the
    // knights show that it leaves them free.
    Held().RemoveItem("PlateEnemyPreventSkills", true);
    EXPECT_TRUE(knight->CanUseSkills() && flameKnight->CanUseSkills());
    Give("LeatherEnemyPreventSkills");
    EXPECT_FALSE(archer->CanUseSkills());
    EXPECT_TRUE(knight->CanUseSkills());
    Held().RemoveItem("LeatherEnemyPreventSkills", true);
}

}  // namespace

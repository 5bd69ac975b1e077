// Relics that bring arcana back sooner: they shorten running cooldowns, reset them, or change the charges of charge
// arcana. And a curse that swaps an arcana once it has been used often enough.

#include "arcana/bases/melee_states.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/skills/cooldown.h"
#include "core/skills/cooldown_manager.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/routine.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/elemental_variants.h"
#include "fx/status/auras.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "player/player_hud.h"
#include "player/skills/skill_equip_type.h"
#include "player/skills/skill_state.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"
#include "relics/stores/arcana_stand.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/item_notice.h"

// Ties relics to events of skills, kills, damage, inventory and stores, and answers them by
// resetting or shortening cooldowns, or by changing modifiers on cooldown and charge stats. A
// relic subscribes with Set(true, this, method) when switched on, and the same call with false
// takes the handler away. Modifiers are attached once and then have their modValue changed in
// place, so a handler need not attach them again. Longer effects run as routines that watch a
// stopwatch frame by frame. The lucky dash boost is decided by the host and repeated on the guest
// through a remote call.
struct AttackInfo;

NET_SENDS(TransportObject, SetDashChargesFreed, (int playerID));

namespace {

// Tolerates a missing player or a player without a HUD, so the relics below can call it without
// checks of their own.
void PingHourglass(Player* player) {
    if (player && player->hud) player->hud->MiscPing("HourglassUI");
}

}  // namespace

// Cooldowns shrink with each cursed relic held, and the signature meter fills faster.
class ReduceCDWithCursedRelics : public Item {
public:
    static constexpr std::string_view staticID = "ReduceCDWithCursedRelics";
    // Both are per cursed relic and scale without a cap here: three of them give -0.12 on
    // cooldowns and 0.15 on the meter.
    static constexpr float cdInc = -0.04f, odInc = 0.05f;

    ReduceCDWithCursedRelics() : Item(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(cdMod, "-") + " | " + PercentToStr(odMod, "+"); }
    void Activate() override {
        // When a group item takes over, this relic attaches no modifiers and listens to nothing
        // itself.
        if (GroupItemCreated("WithCursedRelicsGroupItem")) return;
        SetModStatus(true);
    }
    void Deactivate() override { SetModStatus(false); }

private:
    void SetModStatus(bool status) {
        if (!parentEntity || !parentEntity->inventory) return;
        StatManager::ModifyAllStatData(modDict, parentSkillCategory, IgnoreStatusConditional, status);
        parentEntity->inventory->inventoryChangeEventHandler.Set(status, this, &ReduceCDWithCursedRelics::Count);
        // Relics already held have to be counted now, or both modifiers would stay at zero until
        // the next inventory change.
        if (status) Count();
    }
    void Count() {
        if (!parentEntity || !parentEntity->inventory) return;
        cursedCount = parentEntity->inventory->CursedCount();
        cdMod->modValue = cdInc * static_cast<float>(cursedCount);
        odMod->modValue = odInc * static_cast<float>(cursedCount);
    }

    int cursedCount = 0;
    NumVarStatMod cdMod = Multiplicative(0), odMod = Multiplicative(0);
    // Must stay declared below cdMod and odMod: members are initialised in order of declaration,
    // and this map is built from those two.
    StatManager::FieldMods modDict{{std::string(StatData::cdStr), cdMod}, {std::string(StatData::odProgStr), odMod}};
};

REGISTER_RELIC(ReduceCDWithCursedRelics);

// The final blow of a basic combo takes a tenth off every slot's cooldown.
class ReduceCDWithBasicFinalHit : public PlayerItem {
public:
    static constexpr std::string_view staticID = "ReduceCDWithBasicFinalHit";
    static constexpr float reductionAmount = 0.1f;

    ReduceCDWithBasicFinalHit() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(reductionAmount, "-"); }

private:
    void SetModStatus(bool status) override {
        parentPlayer->skillExitEventHandlers.Set(status, this, &ReduceCDWithBasicFinalHit::OnSkillExit);
    }
    void OnSkillExit(Player::SkillState* skill) {
        // Exits of another player's skills and of anything that is not a basic are ignored.
        if (!parentPlayer || !skill || skill->parent != parentPlayer || !skill->isBasic) return;
        const auto* combo = dynamic_cast<Player::MeleeAttackState*>(skill);
        // A counter of zero marks the final blow. Leaving the combo at any other count earns
        // nothing, and neither does a basic that is not a melee attack state.
        if (!combo || combo->calcComboCounter != 0) return;
        for (auto slot = parentPlayer->assignedSkills.rbegin(); slot != parentPlayer->assignedSkills.rend(); ++slot) {
            // Empty slots and arcana without a cooldown are passed over; the basic and the dash
            // are not singled out.
            if (*slot && (*slot)->cooldownRef) (*slot)->cooldownRef->ReduceTimePercentage(reductionAmount);
        }
        PingHourglass(parentPlayer);
    }
};

REGISTER_RELIC(ReduceCDWithBasicFinalHit);

// Casting an arcana of another element soon after one takes two seconds off the first one's cooldown.
class AltElementLowersCD : public PlayerItem {
public:
    static constexpr std::string_view staticID = "AltElementLowersCD";
    static constexpr float reduction = 2;

    AltElementLowersCD() : PlayerItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        parentPlayer->skillEnterEventHandlers.Set(status, this, &AltElementLowersCD::OnSkillEnter);
        // Forgets the last cast, so that a relic taken up again cannot reward a pair that began
        // before it was put away.
        if (!status) prevSkill = nullptr;
    }
    void OnSkillEnter(Player::SkillState* skill) {
        if (!skill || !parentPlayer) return;
        // The reward needs all of these: the window still open, an earlier cast with a cooldown, a
        // different element, and time left to cut. If a fire arcana has 5 seconds left when an ice
        // one follows within the window, it drops to 3.
        if (waitStopwatch.IsRunning() && prevSkill && prevSkill->cooldownRef && prevSkill->element != skill->element &&
            prevSkill->cooldownRef->RemainingTime() > 0) {
            PingHourglass(parentPlayer);
            prevSkill->cooldownRef->ReduceRemainingTime(reduction);
        }
        waitStopwatch.SetIsRunning(true);
        // Runs for matched and unmatched casts alike, after the comparison, so in a chain of three
        // the third is measured against the second and not the first.
        prevSkill = skill;
    }

    // The time, in seconds, within which the second cast has to follow.
    Stopwatch waitStopwatch{1.5f};
    Ref<Player::SkillState> prevSkill;
};

REGISTER_RELIC(AltElementLowersCD);

// Each kill takes a second and a half off every running cooldown.
class KillsLowerCDs : public ModWithKills {
public:
    static constexpr std::string_view staticID = "KillsLowerCDs";
    static constexpr float decreaseAmount = 1.5f;

    KillsLowerCDs() : ModWithKills(staticID) {}
    void SetExtraMods(bool status) override {
        // A null manager is the switched-off state: it is set when the relic goes off or its
        // holder is not a player, and HandleKillEvent then does nothing.
        cdManager = status && SetParentAsPlayer() ? parentPlayer->cooldownManager : nullptr;
    }
    void HandleKillEvent(Entity*, AttackInfo&) override {
        if (cdManager) cdManager->LowerAllCoolDownTimers(decreaseAmount, parentEntity, true, false);
    }

private:
    Shared<CooldownManager> cdManager;
};

REGISTER_RELIC(KillsLowerCDs);

// A cooldown that starts may be over at once.
class ResetCDChance : public PlayerItem {
public:
    static constexpr std::string_view staticID = "ResetCDChance";
    static constexpr float resetChance = 0.2f;

    ResetCDChance() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(resetChance); }

private:
    void SetModStatus(bool status) override {
        cdManager = parentPlayer->cooldownManager;
        cdManager->startCDEventHandlers.Set(status, this, &ResetCDChance::ResetCD);
    }
    // Called with the ID of a cooldown that has just started. IDs that the player's skills do not
    // know are dropped, as are basics and dashes, which this relic never resets.
    void ResetCD(const std::string& id) {
        if (!parentPlayer || !cdManager) return;
        const auto skill = parentPlayer->skillsDict.Find(id);
        if (!skill || !*skill || (*skill)->isBasic || (*skill)->isDash) return;
        // The roll comes from the skill's own cast draws, not from the relics' random stream. A
        // draw of 0.15 goes on to the reset, one of 0.35 stops here.
        if ((*skill)->CastDraws().Value() > resetChance) return;
        cdManager->ResetCooldown(id);
        PingHourglass(parentPlayer);
        // The lookup may find nothing, so the result is tested before the ping is queued on it.
        if (const Shared<Cooldown> cooldown = cdManager->Find(id)) cooldown->queueCDPing = true;
    }

    Shared<CooldownManager> cdManager;
};

REGISTER_RELIC(ResetCDChance);

// A wound makes every arcana ready, at most once in thirty seconds.
class ResetCooldownsOnHurt : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "ResetCooldownsOnHurt";
    static constexpr float cdTime = 30;

    ResetCooldownsOnHurt() : OnTakeDamageItem(staticID) { activateOnActual = true; }
    void Activate() override {
        OnTakeDamageItem::Activate();
        // The stopwatch belongs to the relic and is not cleared by Deactivate, so a relic taken up
        // again during its wait has to show as Disabled.
        if (SetParentAsPlayer()) UpdateItemBar(cdTimer.IsRunning() ? ItemState::Disabled : ItemState::Ready);
    }
    void Deactivate() override {
        OnTakeDamageItem::Deactivate();
        RemoveFromItemBar();
    }
    void OnTakeDamageActual(AttackInfo&, Entity*) override {
        // Wounds during the wait are ignored and do not prolong it.
        if (!SetParentAsPlayer() || cdTimer.IsRunning()) return;
        parentPlayer->cooldownManager->ResetCooldowns();
        PingHourglass(parentPlayer);
        // Has to run before the routine starts: HandleCooldown loops only while the stopwatch
        // runs, and would otherwise report Ready straight away.
        cdTimer.SetIsRunning(true);
        StartRoutine(HandleCooldown());
        UpdateItemBar(ItemState::Disabled);
    }

private:
    // Waits out the stopwatch a frame at a time; its only task is to turn the bar back to Ready.
    // Whether the relic may fire is decided by the stopwatch itself.
    Routine HandleCooldown() {
        while (cdTimer.IsRunning()) co_await NextFrame();
        UpdateItemBar(ItemState::Ready);
    }

    Stopwatch cdTimer{cdTime};
};

REGISTER_RELIC(ResetCooldownsOnHurt);

// A hit that leaves health low makes every arcana ready, and cooldowns nearly nothing for five seconds; once in ten
// seconds for each player, whichever instance is held.
class FreeCooldownsAtLowHealth : public PlayerItem {
public:
    static constexpr std::string_view staticID = "FreeCooldownsAtLowHealth";
    static constexpr float cdTime = 10, healthThreshold = ModWithHP::lowHealthThreshold;

    FreeCooldownsAtLowHealth() : PlayerItem(staticID) {}

private:
    // Maps a player's ID to the timer of their last activation, with noTimer for a player who has
    // had none. Being static, it is shared by all instances, so swapping one copy of the relic for
    // another does not win a fresh use.
    static std::map<int, int>& idCDDict() {
        static std::map<int, int> dict;
        return dict;
    }
    // A player without an entry is not ready. SetModStatus adds the entry, so it must have run for
    // this player first.
    bool CDReady() const {
        const auto entry = idCDDict().find(parentID);
        return entry != idCDDict().end() && (entry->second == noTimer || TimerService::Check(entry->second));
    }
    bool HealthLow() const { return parentPlayer && parentPlayer->health->HealthPercentage() <= healthThreshold; }
    void SetModStatus(bool status) override {
        parentID = parentPlayer->playerID;
        // An existing entry is left as it is, which keeps a wait that is still running from being
        // wiped when the relic is taken up again.
        idCDDict().try_emplace(parentID, noTimer);
        ModifySkillStat(cdMod, StatData::cdStr, status);
        parentPlayer->health->takeDamageEventHandlers.Set(status, this, &FreeCooldownsAtLowHealth::OnTakeDamage);
        parentPlayer->health->healthStat.statChangedEventHandlers.Set(status, this,
                                                                      &FreeCooldownsAtLowHealth::OnHealthChange);
        status ? RefreshBar() : RemoveFromItemBar();
    }
    // Only leaves a mark; the decision waits for OnHealthChange, where the health percentage can
    // be read after the change.
    void OnTakeDamage(AttackInfo&, Entity*) { damageTakenOnFrame = true; }
    void OnHealthChange() {
        // Reads and clears the mark in one step, whatever the later checks decide. A heal from 5
        // to 10 percent finds no mark and returns, though health is still low.
        if (!std::exchange(damageTakenOnFrame, false)) return;
        if (!CDReady() || !SetParentAsPlayer() || !HealthLow()) return;
        parentPlayer->ResetPlayerCooldowns(true);
        if (parentPlayer->overdriveEffects) parentPlayer->overdriveEffects->Burst(40, false, true, true);
        // The ID is handed over as an argument, so the routine keeps to the player it began with
        // even if parentID changes.
        StartRoutine(StartTimer(parentID));
    }
    // Runs both clocks of one activation. At 0 seconds the wait of ten and the effect of five
    // begin together; at 5 the modifier returns to zero and the bar goes dark; at 10 the bar is
    // worked out anew. So the relic rests for five seconds after its effect ends, not ten.
    Routine StartTimer(int playerID) {
        // Stored before the first wait, so that CDReady refuses a second activation from the next
        // hit on.
        idCDDict()[playerID] = TimerService::Begin(cdTime);
        durationStopwatch.SetIsRunning(true);
        UpdateItemBar(ItemState::Active);
        // Leaves a hundredth of a cooldown: 8 seconds become 0.08 if nothing else modifies it.
        cdMod->modValue = -0.99f;
        while (durationStopwatch.IsRunning()) co_await NextFrame();
        UpdateItemBar(ItemState::Disabled);
        // The modifier stays attached while the relic is held, so the effect is ended by zeroing
        // its value and not by detaching it.
        cdMod->modValue = 0;
        while (!TimerService::Check(idCDDict()[playerID])) co_await NextFrame();
        RefreshBar();
    }
    void RefreshBar() { UpdateItemBar(CDReady() && HealthLow() ? ItemState::Ready : ItemState::Disabled); }

    int parentID = -1;
    bool damageTakenOnFrame = false;
    Stopwatch durationStopwatch{5};
    NumVarStatMod cdMod = Multiplicative(0);
};

REGISTER_RELIC(FreeCooldownsAtLowHealth);

// A lucky kill gives the dash all the charges it could want for six seconds.
class FreeDashChargesOnKillChance : public ModWithKills {
public:
    static constexpr std::string_view staticID = "FreeDashChargesOnKillChance";
    // The chance is rolled per kill; chargeIncrease is the maximum itself while the boost lasts,
    // not an amount added to it.
    static constexpr float activationChance = 0.2f, chargeIncrease = 99;

    FreeDashChargesOnKillChance() : ModWithKills(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(activationChance); }
    void SetExtraMods(bool status) override {
        // Only the bar depends on this. A boost under way is not cut short here; its routine takes
        // the charges back when the stopwatch ends.
        itemHeld = status;
        UpdateBar();
    }
    // On two devices the host rolls, for either player, and tells the guest, whose own draws are not the host's.
    void HandleKillEvent(Entity*, AttackInfo&) override {
        // The order of the tests matters. A side that does not judge makes no roll, and Boost
        // comes last because it acts as well as answers: a kill during a running boost returns
        // false there, and so nothing is sent.
        if (!Inventory::JudgesSpending() || Random::Of(Purpose::Relics).Value() >= activationChance || !Boost()) return;
        const Ref<TransportObject> self = BattleServerManager::Self();
        // Reached only after Boost succeeded, which also means that parentPlayer has been set.
        if (self && BattleServerManager::IsHost()) Net::SetDashChargesFreed(self, parentPlayer->playerID);
    }
    // False while a boost still runs.
    bool Boost() {
        // A second lucky kill neither extends nor stacks the boost.
        if (durationStopwatch.IsRunning() || !SetParentAsPlayer()) return false;
        StartRoutine(BoostDashCharges(parentPlayer));
        return true;
    }

private:
    // Holds its own reference to the player, so the boost is taken off the same player who
    // received it, even if the relic changes hands meanwhile.
    Routine BoostDashCharges(Ref<Player> player) {
        const Vec2 origin = player->AttackOrigin();
        EmitEffect("SparkleAura", {.particleCount = 7, .position = origin});
        Sounds::PlayAudioWithDistance("MagicianSparkle", origin, nullptr, 24);
        // Started ahead of the bar update and the loop, since both read it: the bar would show
        // Disabled and the boost would end at once.
        durationStopwatch.SetIsRunning(true);
        ModifyDashSkills(player, true);
        UpdateBar();
        while (durationStopwatch.IsRunning()) co_await NextFrame();
        // The player may have gone during the six seconds, hence the test before the charges are
        // taken back.
        if (player) ModifyDashSkills(player, false);
        UpdateBar();
    }
    // A dash that does not work with charges has no maximum to raise and is left alone.
    static bool IsChargeDashConditional(Player::SkillState* skill) {
        return skill && skill->isChargeSkill && skill->isDash;
    }
    void ModifyDashSkills(Player* player, bool status) {
        Player::ModifySkills(
            player, IsChargeDashConditional, [this](Player::SkillState* skill, bool on) { ApplyChargeMod(skill, on); },
            status);
    }
    void ApplyChargeMod(Player::SkillState* skill, bool status) const {
        if (!skill->cooldownRef) return;
        // The maximum changes before the reset below, so the reset works with the raised one. A
        // dash with 2 charges has 99 for the length of the boost and 2 again afterwards.
        skill->cooldownRef->maxChargeStat.Modify(chargeMod, status);
        if (status) {
            skill->cooldownRef->Reset();
        } else {
            skill->StartCooldownTimer(chargeIncrease, true);
        }
    }
    void UpdateBar() {
        // The routine calls this too when a boost ends, and a relic put away in the meantime must
        // not reappear on the bar.
        if (!itemHeld) {
            RemoveFromItemBar();
            return;
        }
        UpdateItemBar(durationStopwatch.IsRunning() ? ItemState::Active : ItemState::Disabled);
    }

    // Override replaces the maximum instead of adding to it, so the result is 99 whatever the dash
    // had before.
    NumVarStatMod chargeMod{ID, chargeIncrease, varStatDefaultPriority, VarStatModType::Override};
    Stopwatch durationStopwatch{6};
    bool itemHeld = false;
};

REGISTER_RELIC(FreeDashChargesOnKillChance);

// The host's word that a kill freed either player's dash charges.
NET_REMOTE_CALL(TransportObject, SetDashChargesFreed, (int playerID)) {
    // Only the guest obeys; the host has already started its own boost.
    if (!BattleServerManager::IsClient()) return;
    // The number comes from the network, so it is checked before it is used to look up a player.
    if (playerID != 0 && playerID != 1) throw WireError("it names no player");
    Player* player = Roster::ActivePlayer(playerID);
    // The player or the relic may be gone when the message arrives, and the call then ends
    // quietly.
    if (!player || !player->inventory) return;
    const Shared<Item> relic = player->inventory->GetItem(FreeDashChargesOnKillChance::staticID);
    // No roll here, as the host has made it. The cast of a null relic gives null, which covers a
    // player who does not hold it.
    if (auto* dash = dynamic_cast<FreeDashChargesOnKillChance*>(relic.get())) dash->Boost();
}

// A curse of the hub: arcana are cheap in the stores, but one used often enough turns into another.
class RandomSkillAfterUse : public Item {
public:
    static constexpr std::string_view staticID = "RandomSkillAfterUse";
    static constexpr int maxBasicSkillUse = 15, maxDashSkillUse = 12, maxSkillUse = 5;

    RandomSkillAfterUse() : Item(staticID) {}
    void Activate() override { SetStatus(true); }
    void Deactivate() override { SetStatus(false); }

private:
    void SetStatus(bool status) {
        // On the way out, stands keep their discount if the partner still holds the curse.
        if (status || !PartnerHolds(*this)) {
            for (const Ref<SkillStoreItem>& stand : SkillStoreItem::currentSkills) Discount(stand, status);
        }
        SkillStoreItem::spawnEventHandlers.Set(status, this, &RandomSkillAfterUse::OnItemSpawn);
        // Both players are watched, not just the holder, so the curse also swaps the partner's
        // arcana.
        for (const Ref<Player>& player : Roster::activePlayers) {
            if (!player) continue;
            player->skillExitEventHandlers.Set(status, this, &RandomSkillAfterUse::HandleSkillUse);
            // Keeps the counts from an earlier holding, so putting the curse down and taking it up
            // again does not start them afresh.
            playerSkillUseDict.try_emplace(player->playerID);
        }
    }
    void Discount(SkillStoreItem* stand, bool status) {
        // Stands priced in platinum keep their full price.
        if (!stand || stand->usePlatinumCost) return;
        stand->costStat.Modify(discountMod, status);
        stand->UpdatePrice();
    }
    void OnItemSpawn(SkillStoreItem* stand) { Discount(stand, true); }

    // Counts a use when an arcana is left and swaps it at the limit of its kind. An optional
    // arcana is replaced as its fifth use ends, unless the pool is empty or it no longer sits in
    // its slot.
    void HandleSkillUse(Player::SkillState* skill) {
        if (!skill || !skill->parent) return;
        Player& player = *skill->parent;
        const std::string id = skill->skillID;
        if (player.fsm->NextStateName() == id) return;  // A chained cast of the same arcana.
        // A reference into the map, which creates a zero on first use. It stays valid to the end
        // of the method, because inserting into a std::map does not move its elements.
        int& uses = playerSkillUseDict[player.playerID][id];
        ++uses;
        const int needed = skill->isBasic ? maxBasicSkillUse : skill->isDash ? maxDashSkillUse : maxSkillUse;
        // An arcana outside the slots keeps its count, so once slotted it may be swapped at its
        // next use.
        if (uses < needed || skill->skillSlot < 0) return;
        // The partner's curse, which counts the same uses, may have swapped it out at this very one: the arcana that
        // took its place has not been used.
        if (!HoldsItsSlot(player, *skill)) {
            uses = 0;
            return;
        }

        // Refreshes the pools that are read a few lines below, so it has to come first.
        player.UpdateRandSkillsDict(ElementType::Neutral);
        const int slot = skill->skillSlot;
        // Noted before the swap, because both marks are stripped from the old arcana and passed to
        // the new one.
        const bool isEmpowered = skill->IsEmpowered(), isSig = skill->isSignature;
        using enum SkillEquipType;
        const SkillEquipType kind = skill->isBasic ? Basic : skill->isDash ? Dash : isSig ? Signature : Optional;
        // A copy, so that striking out candidates leaves the player's own pool whole.
        std::vector<std::string> pool = player.randSkillsDict[kind];
        // Signatures and optionals share the slots, so an arcana already held in any of them is
        // struck out. Basics and dashes are not filtered here.
        if (kind == Signature || kind == Optional) {
            std::erase_if(pool, [&](const std::string& candidate) {
                return std::ranges::any_of(player.assignedSkills, [&](const Ref<Player::SkillState>& held) {
                    return held && held->skillID == candidate;
                });
            });
        }
        // The count is kept, so the swap is tried again after the next use.
        if (pool.empty()) return;
        // In a networked game the first entry is taken without a draw, so both devices agree as
        // long as their pools have the same order.
        const std::string newID = BattleServerManager::IsNetworked()
                                      ? pool.front()
                                      : ListExtension::GetRandomValue(pool, Random::Of(Purpose::Relics));
        player.AssignSkillSlot(slot, newID, false);
        const Ref<Player::SkillState> newSkill = player.GetSkill(newID);
        if (player.newItemNoticeUI) {
            player.newItemNoticeUI->Display(TextManager::GetSkillName(newID), IconManager::GetSkillIcon(newID),
                                            CooldownUI::GetKeySpriteFromSkillSlot(slot, player.inputDevice.get()), true,
                                            isSig, isEmpowered, true);
        }
        const BoolVarStatMod& empowered = EmpowerStatMods::DefaultEmpowerMod();
        // The same modifier object is taken off the old arcana and put on the new one, so
        // empowerment moves and is not duplicated.
        skill->SetEmpowered(false, empowered);
        skill->isSignature = false;
        if (newSkill) {
            if (isSig) newSkill->isSignature = true;
            if (isEmpowered) newSkill->SetEmpowered(true, empowered);
        }
        // The old arcana may come back later, and then has its full number of uses again.
        uses = 0;
        player.RefreshCooldownEntries();
    }

    // Compares the objects and not their IDs. A negative slot turns into a huge number in the cast
    // and fails the bounds test.
    static bool HoldsItsSlot(const Player& player, const Player::SkillState& skill) {
        const auto slot = static_cast<size_t>(skill.skillSlot);
        return slot < player.assignedSkills.size() && player.assignedSkills[slot].Get() == &skill;
    }

    std::map<int, std::map<std::string, int>> playerSkillUseDict;
    // Takes three quarters off: a price of 200 becomes 50 if nothing else modifies it.
    NumVarStatMod discountMod = Multiplicative(-0.75f);
};

REGISTER_RELIC(RandomSkillAfterUse);

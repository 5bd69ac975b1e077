// Relics that change the damage, critical chance or overdrive of particular kinds of arcana.

#include "relics/catalogue/arcana_kind_damage.h"

#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/motion/follow_transform.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/headgear.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

namespace {

// The bar of a relic for projectile arcana: lit while one is slotted.
void ShowProjectileBar(Item& relic, bool held) {
    // Taking the bar away needs no owner; the player is looked up only to choose the bar's state.
    if (!held) return relic.RemoveFromItemBar();
    if (!relic.SetParentAsPlayer()) return;
    relic.UpdateItemBar(relic.parentPlayer->HasSkillType(Item::IsProjectileSkill) ? ItemState::Active
                                                                                  : ItemState::Disabled);
}

bool IsStatusEntry(StatData& data) { return data.GetValue<bool>(StatData::isStatStr); }

}  // namespace

// Gives the modifier to the arcana that IsBasicSkill admits, and with status false takes it back.
// Without a player as owner nothing happens.
void BasicDamageUp::SetModStatus(bool status) {
    if (SetParentAsPlayer()) Player::ModifySkills(damageMod, &*parentPlayer, StatData::damageStr, IsBasicSkill, status);
}

void DashDamageUp::SetModStatus(bool status) {
    if (SetParentAsPlayer())
        Player::ModifySkills(
            damageMod, &*parentPlayer, StatData::damageStr,
            [](Player::SkillState* skill) { return skill && skill->isDash; }, status);
}

std::string SigEleDamageUp::ExtraInfo() {
    return GainAndLossInfo(damageUpMod, damageDownMod) + " | " + PercentToStr(hurtMod, "+");
}

// Together with DamageDownCheck this splits the entries that are not status entries in two: each
// of them matches exactly one of the checks, and a status entry matches neither.
bool SigEleDamageUp::DamageUpCheck(StatData& data) const {
    return !IsStatusEntry(data) && data.GetValue<std::string>(StatData::eleStr) == sigElement;
}

bool SigEleDamageUp::DamageDownCheck(StatData& data) const {
    return !IsStatusEntry(data) && data.GetValue<std::string>(StatData::eleStr) != sigElement;
}

// The extra damage taken is applied even without a signature, while the damage modifiers wait for
// one. Three events lead to the same handler, which catches a signature that is gained later.
void SigEleDamageUp::SetModStatus(bool status) {
    if (!SetParentAsPlayer()) return;
    sigSkill = parentPlayer->GetSignatureSkill();
    parentPlayer->health->damageTakenStat.Modify(hurtMod, status);
    if (status) {
        PlaceDamageMods();
    } else {
        // By id, from every entry, whatever the signature is by now.
        ModifySkillStat(damageUpMod, StatData::damageStr, false, {});
        // An empty sigElement means that no modifiers are placed; if it kept its value,
        // PlaceDamageMods would do nothing when the relic is switched on again.
        sigElement.clear();
    }
    for (Player::SkillEvent* event : {&parentPlayer->skillPickUpEventHandlers, &parentPlayer->skillDropEventHandlers,
                                      &parentPlayer->skillRemoveEventHandlers})
        event->Set(status, this, &SigEleDamageUp::OnSkillChange);
}

// Works once per activation, and only if there is a signature. A fire signature gives the fire
// entries damageUpMod and the other non-status entries damageDownMod.
void SigEleDamageUp::PlaceDamageMods() {
    if (!sigSkill || !sigElement.empty()) return;
    // Has to come before the modifiers are placed, since both checks compare against it.
    sigElement = EnumName(sigSkill->element);
    ModifySkillStat(damageUpMod, StatData::damageStr, true, [this](StatData& data) { return DamageUpCheck(data); });
    ModifySkillStat(damageDownMod, StatData::damageStr, true, [this](StatData& data) { return DamageDownCheck(data); });
}

// A change to the signature already remembered is passed over; a change to another arcana makes
// the relic look for the signature again.
void SigEleDamageUp::OnSkillChange(Player::SkillState* skill) {
    if (!parentPlayer || (sigSkill && skill == sigSkill.Get())) return;
    sigSkill = parentPlayer->GetSignatureSkill();
    PlaceDamageMods();  // Only if none are placed yet: those placed stay until the relic goes.
}

// A curse: basic attacks strike far harder, every other arcana far softer.
class BasicDamageUpOtherDamageDown : public PlayerItem {
public:
    static constexpr std::string_view staticID = "BasicDamageUpOtherDamageDown";

    BasicDamageUpOtherDamageDown() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return GainAndLossInfo(damageUpMod, damageDownMod); }

private:
    // Uses the form of ModifySkills that hands the arcana to a function, since the modifier to add
    // depends on the arcana. Taking off goes by ID, so it need not ask which of the two was added.
    void SetModStatus(bool status) override {
        Player::ModifySkills(
            &*parentPlayer, {},
            [this](Player::SkillState* skill, bool on) {
                if (!skill->skillData) return;
                if (!on) return skill->skillData->RemoveMod(StatData::damageStr, ID);
                skill->skillData->AddMod(StatData::damageStr, skill->isBasic ? damageUpMod : damageDownMod);
            },
            status);
    }

    // For an arcana of 100 damage with no other modifiers: 140 if it is a basic, 60 if not.
    NumVarStatMod damageUpMod = Multiplicative(0.4f), damageDownMod = Multiplicative(-0.4f);
};

REGISTER_RELIC(BasicDamageUpOtherDamageDown);

// Arcana flagged as movement skills deal 15% more damage while a player holds the relic.
class MovementSkillDamageUp : public PlayerItem {
public:
    static constexpr std::string_view staticID = "MovementSkillDamageUp";

    MovementSkillDamageUp() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    void SetModStatus(bool status) override {
        Player::ModifySkills(
            damageMod, &*parentPlayer, StatData::damageStr,
            [](Player::SkillState* skill) { return skill && skill->isMovementSkill; }, status);
    }

    NumVarStatMod damageMod = Multiplicative(0.15f);
};

REGISTER_RELIC(MovementSkillDamageUp);

// Each jump of a chain strikes harder than the last; the chain ends 5 s after its latest jump.
class BaseJumpSkillDamageUp : public HeadgearItem {
public:
    static constexpr std::string_view staticID = "BaseJumpSkillDamageUp";

    BaseJumpSkillDamageUp() : HeadgearItem(staticID, "Headgear/BunnyEars") {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }
    // A new holding starts with no chain, whatever was counted in an earlier one.
    void Activate() override {
        HeadgearItem::Activate();
        jumpCounter = 0;
        SetModStatus(true);
        SetBar();
    }
    void Deactivate() override {
        HeadgearItem::Deactivate();
        SetModStatus(false);
        RemoveFromItemBar();
    }

private:
    // The first jump adds 0.15, the second 0.3 and the sixth 0.9; the seventh would add 1.05 and
    // is held at 1.
    static constexpr float damageInc = 0.15f, maxDamageInc = 1;

    void SetModStatus(bool status) {
        if (!SetParentAsPlayer()) return;
        parentPlayer->skillEnterEventHandlers.Set(status, this, &BaseJumpSkillDamageUp::OnSkillEnter);
        parentPlayer->skillExitEventHandlers.Set(status, this, &BaseJumpSkillDamageUp::OnSkillExit);
        parentPlayer->assignSkillSlotEventHandlers.Set(status, this, &BaseJumpSkillDamageUp::OnSkillAssigned);
        if (status) return;
        // A jump under way when the relic goes keeps nothing.
        Player::ModifySkills(damageMod, &*parentPlayer, StatData::damageStr, {}, false);
        modApplied = false;
    }
    // Ready while there is a jump arcana to start a chain with, Disabled while there is none;
    // Chain itself shows Active.
    void SetBar() {
        if (!SetParentAsPlayer()) return UpdateItemBar(ItemState::Disabled);
        UpdateItemBar(parentPlayer->HasSkillType(IsJumpSkill) ? ItemState::Ready : ItemState::Disabled);
    }
    void OnSkillAssigned(Player::SkillState*, int) {
        // A running chain keeps the bar at Active, and Chain calls SetBar itself when it ends.
        if (!jumpStopwatch.IsRunning()) SetBar();
    }
    // Counts the jump, works out the damage and puts it on this arcana alone, to be taken off when
    // the arcana is left. The value is set before the modifier is added.
    void OnSkillEnter(Player::SkillState* skill) {
        if (!skill || !skill->isJumpSkill || !skill->skillData) return;
        ++jumpCounter;
        modApplied = true;
        damageMod->modValue = std::min(damageInc * static_cast<float>(jumpCounter), maxDamageInc);
        skill->skillData->AddMod(StatData::damageStr, damageMod);
        // While the stopwatch runs, setting it again renews the time for the routine that is
        // already waiting; otherwise a new routine is started.
        if (jumpStopwatch.IsRunning()) {
            jumpStopwatch.SetIsRunning(true);
        } else {
            StartRoutine(Chain());
        }
    }
    void OnSkillExit(Player::SkillState* skill) {
        // The exit of an arcana that is no jump arrives here too; modApplied tells whether a
        // jump's modifier is still on.
        if (!modApplied || !skill || !skill->skillData) return;
        modApplied = false;
        skill->skillData->RemoveMod(StatData::damageStr, ID);
    }
    // Waits for as long as the stopwatch runs, then puts the counter, the damage and the bar back.
    // The stopwatch is looked at once a second, so the reset can follow its end by up to a second.
    Routine Chain() {
        UpdateItemBar(ItemState::Active);
        jumpStopwatch.SetIsRunning(true);
        while (jumpStopwatch.IsRunning()) co_await Seconds(1);
        jumpCounter = 0;
        damageMod->modValue = 0;
        SetBar();
    }

    int jumpCounter = 0;
    Stopwatch jumpStopwatch{5};
    NumVarStatMod damageMod = Multiplicative(0);
    bool modApplied = false;
};

REGISTER_RELIC(BaseJumpSkillDamageUp);

// The base of the relics that change projectile arcana and light their bar while one is slotted.
class ProjectileBarItem : public Item {
public:
    using Item::Item;

    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

protected:
    // Called only once parentPlayer is set, so overrides may use it unchecked.
    virtual void ChangeMods(bool status) = 0;

private:
    // The flag itemHeld is set before the bar is drawn and before the slot handler is attached, as
    // both go by it. With no player as owner nothing is done at all.
    void SetModStatus(bool status) {
        if (!SetParentAsPlayer()) return;
        itemHeld = status;
        ShowProjectileBar(*this, itemHeld);
        ChangeMods(status);
        parentPlayer->assignSkillSlotEventHandlers.Set(status, this, &ProjectileBarItem::OnSkillAssigned);
    }
    // A newly slotted arcana may be the first projectile or may replace the last one, so the bar
    // is worked out again.
    void OnSkillAssigned(Player::SkillState*, int) { ShowProjectileBar(*this, itemHeld); }

    bool itemHeld = false;
};

// Projectile arcana deal 12% more damage; the bar comes from the base class.
class ProjectileDamageUp : public ProjectileBarItem {
public:
    static constexpr std::string_view staticID = "ProjectileDamageUp";

    ProjectileDamageUp() : ProjectileBarItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    void ChangeMods(bool status) override {
        Player::ModifySkills(damageMod, &*parentPlayer, StatData::damageStr, IsProjectileSkill, status);
    }

    NumVarStatMod damageMod = Multiplicative(0.12f);
};

REGISTER_RELIC(ProjectileDamageUp);

// A curse: projectiles strike harder and melee softer; an arcana of both kinds only softer.
class ProjDamageUpMeleeDamageDown : public ProjectileBarItem {
public:
    static constexpr std::string_view staticID = "ProjDamageUpMeleeDamageDown";

    ProjDamageUpMeleeDamageDown() : ProjectileBarItem(staticID) {}
    std::string ExtraInfo() override { return GainAndLossInfo(projMod, meleeMod); }

private:
    // An arcana that is both passes both conditions, so it goes through both calls, the melee one
    // last.
    void ChangeMods(bool status) override {
        Player::ModifySkills(projMod, &*parentPlayer, StatData::damageStr, IsProjectileSkill, status);
        Player::ModifySkills(meleeMod, &*parentPlayer, StatData::damageStr, IsMeleeSkill, status);
    }

    NumVarStatMod projMod = Multiplicative(0.15f), meleeMod = Multiplicative(-0.15f);
};

REGISTER_RELIC(ProjDamageUpMeleeDamageDown);

// A curse: empowered arcana strike harder, all others softer; the modifiers follow empowerment as it changes.
class EmpoweredDamageUp : public PlayerItem {
public:
    static constexpr std::string_view staticID = "EmpoweredDamageUp";
    static constexpr std::string_view dmgStr = StatData::damageStr;

    EmpoweredDamageUp() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return GainAndLossInfo(dmgIncMod, dmgDecMod); }

private:
    // Switching on sorts the arcana by their present empowerment. Switching off passes an empty
    // condition instead, so that an arcana whose empowerment has changed since is reached too.
    void SetModStatus(bool status) override {
        parentPlayer->skillPickUpEventHandlers.Set(status, this, &EmpoweredDamageUp::OnPickUpOrEmpower);
        parentPlayer->skillEmpowerEventHandlers.Set(status, this, &EmpoweredDamageUp::OnPickUpOrEmpower);
        parentPlayer->skillDropEventHandlers.Set(status, this, &EmpoweredDamageUp::OnDrop);
        Player::ModifySkills(dmgIncMod, &*parentPlayer, dmgStr, status ? IsEmpowered : Player::SkillApplyCondition{},
                             status);
        Player::ModifySkills(dmgDecMod, &*parentPlayer, dmgStr, status ? IsNotEmpowered : Player::SkillApplyCondition{},
                             status);
    }
    // Serves both events, as either can call for the other modifier. An arcana that has just been
    // empowered loses the -0.25 and gets the 0.15; one that has lost its empowerment goes the
    // other way.
    void OnPickUpOrEmpower(Player::SkillState* skill) {
        if (!skill || !skill->skillData) return;
        const bool empowered = skill->IsEmpowered();
        skill->skillData->RemoveMod(dmgStr, (empowered ? dmgDecMod : dmgIncMod)->ID);
        skill->skillData->AddMod(dmgStr, empowered ? dmgIncMod : dmgDecMod);
    }
    // Takes off both without asking which one the arcana has, so that it leaves with neither.
    void OnDrop(Player::SkillState* skill) {
        if (!skill || !skill->skillData) return;
        skill->skillData->RemoveMod(dmgStr, dmgIncMod->ID);
        skill->skillData->RemoveMod(dmgStr, dmgDecMod->ID);
    }

    // Each needs an ID of its own, because OnPickUpOrEmpower removes one of them by ID and must
    // not hit the other.
    NumVarStatMod dmgIncMod{ID + "Inc", 0.15f, varStatDefaultPriority, VarStatModType::Multiplicative};
    NumVarStatMod dmgDecMod{ID + "Dec", -0.25f, varStatDefaultPriority, VarStatModType::Multiplicative};
};

REGISTER_RELIC(EmpoweredDamageUp);

// Fire and lightning arcana strike harder, all others softer. Any owner wears it.
class BlackWolfCoat : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "BlackWolfCoat";
    static constexpr std::string_view fireEleStr = "Fire", lightEleStr = "Lightning";

    BlackWolfCoat() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return GainAndLossInfo(dmgUpMod, dmgDownMod); }

    // Admits fire and lightning entries that are not status entries. DamageDownCheck takes the
    // remaining non-status ones, so no entry gets both modifiers.
    static bool DamageUpCheck(StatData& data) {
        if (IsStatusEntry(data)) return false;
        const std::string element = data.GetValue<std::string>(StatData::eleStr);
        return element == fireEleStr || element == lightEleStr;
    }
    static bool DamageDownCheck(StatData& data) { return !IsStatusEntry(data) && !DamageUpCheck(data); }

private:
    // Wider than the base class, which also asks for health: here it is enough that there is an
    // owner.
    bool SuitsOwner() override { return bool(parentEntity); }
    void SetModStatus(bool status) override {
        ModifySkillStat(dmgUpMod, StatData::damageStr, status, DamageUpCheck);
        ModifySkillStat(dmgDownMod, StatData::damageStr, status, DamageDownCheck);
    }

    NumVarStatMod dmgUpMod = Multiplicative(0.12f), dmgDownMod = Multiplicative(-0.12f);
};

REGISTER_RELIC(BlackWolfCoat);

// A visor whose beam shows where projectiles will fly, and makes them strike true more often.
class LaserSightItem : public SwitchedHeadgearItem {
public:
    static constexpr std::string_view staticID = "LaserSightItem";

    LaserSightItem() : SwitchedHeadgearItem(staticID, "Headgear/ChaosVisor") {}
    std::string ExtraInfo() override { return PercentToStr(critMod, "+"); }

private:
    void SetModStatus(bool status) override {
        if (!SetParentAsPlayer()) return;
        // Set before Laser is started, as its loop ends once itemHeld is false. Switching the
        // relic off ends the beam in this way.
        itemHeld = status;
        ShowProjectileBar(*this, itemHeld);
        // These events belong to the Player class and not to one player, so ShowLaser has to check
        // whom they are about.
        Player::playerHideEventHandlers.Set(status, this, &LaserSightItem::OnPlayerHide);
        Player::playerShowEventHandlers.Set(status, this, &LaserSightItem::OnPlayerShow);
        parentPlayer->assignSkillSlotEventHandlers.Set(status, this, &LaserSightItem::OnSkillAssigned);
        if (status) StartRoutine(Laser(parentPlayer));
        Player::ModifySkills(critMod, &*parentPlayer, StatData::critChStr, IsProjectileSkill, status);
    }
    // Creates the beam, turns it with the aim from frame to frame and destroys it at the end. It
    // keeps its own reference to the owner, so it does not depend on parentPlayer staying the
    // same.
    Routine Laser(Ref<Player> owner) {
        laserSightTrans = Instantiate("Effects/UI/LaserSight",
                                      {.position = owner->AttackOrigin(), .parent = &*owner->playerObjTrans});
        if (laserSightTrans) {
            if (const Ref<FollowTransform> follow = laserSightTrans->Get<FollowTransform>())
                follow->followTransform = owner->attackOriginTrans;
        }
        while (true) {
            // Looked at anew in each frame: the relic may have been dropped, and the owner or the
            // beam may be gone.
            if (!itemHeld || !owner || !laserSightTrans) break;
            const Vec2 aim = owner->GetInputVector(false, true, true);
            // With no aim, the beam keeps its last angle.
            if (aim != Vec2()) laserSightTrans->SetLocalAngle(aim.Angle());
            co_await NextFrame();
        }
        if (laserSightTrans) laserSightTrans->Destroy();
    }
    void OnSkillAssigned(Player::SkillState*, int) { ShowProjectileBar(*this, itemHeld); }
    void ShowLaser(Player* player, bool shown) {
        if (player == &*parentPlayer && laserSightTrans) laserSightTrans->SetActive(shown);
    }
    void OnPlayerHide(Player* player) { ShowLaser(player, false); }
    void OnPlayerShow(Player* player) { ShowLaser(player, true); }

    NumVarStatMod critMod = Additive(0.06f);
    Ref<SceneObject> laserSightTrans;
    bool itemHeld = false;
};

REGISTER_RELIC(LaserSightItem);

// Overdrive fills more slowly, but every hit of the signature's overdrive form is critical for 5 s after it begins.
class IncreaseWaveSize : public SwitchedHeadgearItem {
public:
    static constexpr std::string_view staticID = "IncreaseWaveSize";

    IncreaseWaveSize() : SwitchedHeadgearItem(staticID, "Headgear/SharkMask") {}
    std::string ExtraInfo() override { return PercentToStr(odpMod, "-"); }

private:
    void SetModStatus(bool status) override {
        if (!SetParentAsPlayer()) return;
        ModifySkillStat(odpMod, StatData::odProgStr, status);
        parentPlayer->skillEnterEventHandlers.Set(status, this, &IncreaseWaveSize::OnSkillEnter);
    }
    // Only the signature matters. Its overdrive form opens the window, or sets the stopwatch again
    // if it is running; its plain form, used while the stopwatch runs, stops it.
    void OnSkillEnter(Player::SkillState* skill) {
        if (!parentPlayer || !skill || !skill->isSignature) return;
        if (activeStopwatch.IsRunning()) {
            activeStopwatch.SetIsRunning(skill->isUltimate);
        } else if (skill->isUltimate) {
            StartRoutine(CritWindow(parentPlayer, skill));
        }
    }
    Routine CritWindow(Ref<Player> owner, Ref<Player::SkillState> skill) {
        const std::string skillID = skill->skillID;
        // Held here so that the modifier is taken off the same data it was put on, whatever
        // becomes of the skill meanwhile.
        const Shared<StatData> data = skill->skillData;
        if (!data) co_return;
        data->AddMod(StatData::critChStr, critMod);
        activeStopwatch.SetIsRunning(true);
        // Keeps the modifier on past the 5 s while the arcana is still being cast, so that a long
        // cast does not lose it halfway. The cast is recognised by a state name equal to the
        // arcana's ID.
        const auto beingCast = [&] { return owner && owner->fsm && owner->fsm->CurrentStateName() == skillID; };
        while (activeStopwatch.IsRunning() || beingCast()) co_await NextFrame();
        data->RemoveMod(StatData::critChStr, critMod->ID);
    }

    NumVarStatMod odpMod = Multiplicative(-0.2f);
    // Override puts the critical chance at 1, or 100%, instead of adding to it.
    NumVarStatMod critMod{ID, 1, varStatDefaultPriority, VarStatModType::Override};
    Stopwatch activeStopwatch{5};
};

REGISTER_RELIC(IncreaseWaveSize);

// With a chance, a use of the overdrive form leaves the meter full.
class WaveDamageUp : public PlayerItem {
public:
    static constexpr std::string_view staticID = "WaveDamageUp";

    WaveDamageUp() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(odRaffleMod); }

private:
    // The two are placed and removed together: the flag on overdriveMultiStat and the chance of
    // 0.25 on overdriveRaffleStat.
    void SetModStatus(bool status) override {
        parentPlayer->overdriveMultiStat.Modify(odMultiMod, status);
        parentPlayer->overdriveRaffleStat.Modify(odRaffleMod, status);
    }

    BoolVarStatMod odMultiMod{ID, true, varStatDefaultPriority};
    NumVarStatMod odRaffleMod = Additive(0.25f);
};

REGISTER_RELIC(WaveDamageUp);

/*
 * Connects relics to events of their holder: changes of health, kills, and the stages of a hit.
 * Activation subscribes a handler and deactivation removes it; the handler filters the event and
 * calls a virtual method that holds the reaction. The health relics also remember whether their
 * bonus is on, so that they act when the test's result changes and not on every change of health.
 */
#include "relics/bases/hook_items.h"

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/int_comparison.h"
#include "core/stats/var_stat.h"
#include "enemies/enemy.h"
#include "enemies/uniques/blobs.h"
#include "engine/base/event.h"
#include "player/player.h"
#include "relics/item_category.h"

struct AttackInfo;

void ModWithHP::Activate() {
    if (!SetParentAsPlayer()) return;
    // Tested at once, since health may already be past the threshold when the relic is picked up
    // and no change would report it.
    CheckActivatePowerup();
    parentPlayer->health->healthStat.statChangedEventHandlers.Add(this, &ModWithHP::CheckActivatePowerup);
}

void ModWithHP::Deactivate() {
    if (!SetParentAsPlayer() || !parentPlayer->health) return;
    // First, or a bonus that touches the health would be switched back on by its own removal.
    parentPlayer->health->healthStat.statChangedEventHandlers.Remove(this, &ModWithHP::CheckActivatePowerup);
    // Runs even if the bonus is off, so an override must cope with that.
    DeactivatePowerup();
}

void ModWithHP::CheckActivatePowerup() {
    if (!parentPlayer || !parentPlayer->health) return;
    // With "at most 0.3", a fall from 0.5 to 0.25 switches the bonus on, a further fall to 0.2
    // does nothing, and a rise to 0.4 switches it off.
    if (const bool holds = CheckHPThreshold(); holds != activated) holds ? ActivatePowerup() : DeactivatePowerup();
}

StatAtLowHealth::StatAtLowHealth(std::string_view id, SyncedNumVarStat Health::*raised, float bonus)
    : ModWithHP(id), stat(raised) {
    comparisonType = IntComparisonType::LessThanEquals;
    HPThreshold = lowHealthThreshold;
    statMod = Additive(bonus);
}

void StatAtLowHealth::Activate() {
    // Comes before the base, whose first test may turn the entry active at once; afterwards it
    // would overwrite that.
    UpdateItemBar(ItemState::Disabled);
    ModWithHP::Activate();
}

void StatAtLowHealth::Deactivate() {
    ModWithHP::Deactivate();
    // Comes last, because the base switches the bonus off, and that updates the bar entry once
    // more.
    RemoveFromItemBar();
}

void StatAtLowHealth::ActivatePowerup() {
    ModWithHP::ActivatePowerup();
    SetModStatus(true);
}

void StatAtLowHealth::DeactivatePowerup() {
    ModWithHP::DeactivatePowerup();
    SetModStatus(false);
}

void StatAtLowHealth::SetModStatus(bool status) {
    if (parentPlayer && parentPlayer->health) (parentPlayer->health.Get()->*stat).Modify(statMod, status);
    UpdateItemBar(status ? ItemState::Active : ItemState::Disabled);
}

bool ModWithHP::CheckHPThreshold() {
    return Compare(parentPlayer->health->HealthPercentage(), comparisonType, HPThreshold);
}

void ModWithKills::SetModStatus(bool givenStatus) {
    if (!SetParentAsPlayer()) return;
    SetExtraMods(givenStatus);
    parentPlayer->absEnemyKillEventHandlers.Set(givenStatus, this, &ModWithKills::OnKillEvent);
}

void ModWithKills::OnKillEvent(Entity* givenEntity, AttackInfo& givenInfo) {
    if (IsValidKill(givenEntity)) HandleKillEvent(givenEntity, givenInfo);
}

// Records the enemy even when the kill does not count, and null when the victim is no enemy.
bool ModWithKills::IsValidKill(Entity* givenEntity) {
    currentEnemy = dynamic_cast<Enemy*>(givenEntity);
    return CountsAsKill(givenEntity);
}

bool ModWithKills::CountsAsKill(Entity* givenEntity) {
    const auto* enemy = dynamic_cast<Enemy*>(givenEntity);
    if (!enemy || enemy->summoned || enemy->parentSummoner) return false;
    const auto* blob = dynamic_cast<const Blob*>(enemy);
    return !blob || !blob->isMini;
}

// The flags choose the handlers both ways, so they must be the same on removal as they were on
// activation, or a handler stays subscribed. The calls are virtual, so a derived relic's override
// is what runs.
void OnTakeDamageItem::SetHandlers(bool givenStatus) {
    if (!parentEntity || !parentEntity->health) return;
    Health& health = *parentEntity->health;
    using Self = OnTakeDamageItem;
    if (activateOnEnter) health.takeDamageEnterHandlers.Set(givenStatus, this, &Self::OnTakeDamageEnter);
    if (activateOnEvent) health.takeDamageEventHandlers.Set(givenStatus, this, &Self::OnTakeDamageEvent);
    if (activateOnActual) health.takeDamageActualHandlers.Set(givenStatus, this, &Self::OnTakeDamageActual);
    if (activateOnPreShield) health.preShieldEventHandlers.Set(givenStatus, this, &Self::OnPreShieldEvent);
}

/*
 * Shows a player's assigned skills with their cooldowns, and the reserve skill and map beside
 * them. Claim ties the bar to a player and subscribes to slot changes, which reach the entries
 * through RefreshEntries and SetSkill. LateUpdate then has the entries read their cooldowns; the
 * different states all end in CooldownEntry::Show, which writes to the bar and to the touch button
 * alike. When a skill comes back, its entry asks the bar for a ping, and one stopwatch shared by
 * the slots limits how often that happens.
 */
#include "ui/hud/cooldown_bar.h"

#include "core/globals.h"
#include "core/skills/cooldown.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/game_screens.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "player/player.h"
#include "player/player_hud.h"
#include "player/skills/skill_state.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/icon_manager.h"

class PlayerInput;

REGISTER_COMPONENT(CooldownUI);
REGISTER_COMPONENT(StockSkillUI);

namespace {

// One decimal below ten seconds, whole seconds from there on: 3.24 gives 3.2 and 12.6 gives 13.
// Only the form with a decimal goes through LocalNumber.
std::string SecondsText(float seconds) {
    return seconds < 10 ? TextManager::LocalNumber(Format("{:.1f}", seconds)) : Format("{:.0f}", seconds);
}

}  // namespace

CooldownEntry::CooldownEntry(CooldownUI& bar, SceneObject& slot, int index)
    : slotObject(slot),
      cooldownUI(&bar),
      index(index),
      skillBorder(slot.Find<Image>("SkillBG")),
      skillIcon(slot.Find<Image>("SkillIcon")),
      skillButtonImage(slot.Find<Image>("SkillButton")),
      skillBGOverlay(slot.Find<Image>("SkillBGOverlay")),
      skillCooldownText(slot.Find<Text>("SkillCooldown")) {}

void CooldownEntry::SetSkill(Player::SkillState* skill, PlayerInput* device) {
    // Without a device there is no key to show, so the slot keeps its earlier skill and look.
    if (!device) return;
    skillState = skill;
    skillIcon->sprite = skill ? IconManager::GetSkillIcon(skill->skillID) : nullptr;
    // An empty slot shows its key too, so that a player knows where the next arcana goes and what will cast it.
    skillButtonImage->sprite = CooldownUI::GetKeySpriteFromSkillSlot(index, device);
    // Starting at NotReady rather than Cooldown keeps a newly assigned skill that is already
    // usable from pinging, because SetIdle pings only on the way out of Cooldown.
    currentState = skill ? CooldownEntryState::NotReady : CooldownEntryState::Disabled;
    ActionsController::Instance().SetSprite(skillIcon->sprite, index);
    Show(false, skill ? 1.0f : 0.0f, "");
}

void CooldownEntry::EntryUpdate() {
    // A slot without a skill or cooldown keeps what SetSkill last showed.
    if (!skillState || !skillState->cooldownRef) return;
    if (!skillState->cooldownRef->IsCharging()) return SetIdle(skillState->IsReady());
    currentState = CooldownEntryState::Cooldown;
    skillState->isChargeSkill ? SetChargeCooldown() : SetCooldown();
}

// Handles a cooldown that isn't charging. Leaving Cooldown pings once, even if the skill can't be
// used yet for another reason; later frames find Ready or NotReady in `before` and stay quiet.
void CooldownEntry::SetIdle(bool ready) {
    const CooldownEntryState before =
        std::exchange(currentState, ready ? CooldownEntryState::Ready : CooldownEntryState::NotReady);
    if (before == CooldownEntryState::Cooldown) cooldownUI->RequestCDPing(skillState->skillID);
    const bool counts = ready && skillState->isChargeSkill;
    // A charge skill that isn't charging is taken to be full, so the maximum stands in for the
    // current count.
    Show(ready, ready ? 0.0f : 1.0f, counts ? std::to_string(skillState->cooldownRef->MaxChargeCount()) : "", counts);
}

void CooldownEntry::SetCooldown() {
    const Cooldown& cooldown = *skillState->cooldownRef;
    // The shade shrinks as time passes: at a TimePercentage of 0.25 it still covers 0.75 of the
    // icon.
    Show(false, 1 - cooldown.TimePercentage(), SecondsText(cooldown.RemainingTime()));
}

// Handles a charge skill that is still refilling. With a charge in hand it shows the count,
// otherwise the seconds until the next use.
void CooldownEntry::SetChargeCooldown() {
    Cooldown& cooldown = *skillState->cooldownRef;
    if (cooldown.Ready()) {
        const bool ready = skillState->IsReady();
        // The state stays Cooldown during the whole refill, so a single charge is announced
        // through queueCDPing instead. The flag is cleared only when the skill is ready; until
        // then the ping stays queued.
        if (ready && std::exchange(cooldown.queueCDPing, false)) cooldownUI->RequestCDPing(skillState->skillID);
        return Show(ready, ready ? 0.0f : 1.0f, std::to_string(cooldown.chargeCount), true);
    }
    // Two waits can block a cast, and the shade must be divided by the length of the one that
    // runs: 0.2 seconds left of a delay of 0.5 gives a shade of 0.4.
    const bool delayed = cooldown.OnChargeDelay();
    const float remaining = delayed ? cooldown.RemainingDelayTime() : cooldown.RemainingTime();
    Show(false, remaining / (delayed ? cooldown.chargeDelayTime : cooldown.MaxTime()), SecondsText(remaining));
}

// `shade` is the covered share of the icon, from 0 for none to 1 for all. The border fills
// separately: with the total charge while a charge skill refills, otherwise full when usable and
// empty when not.
void CooldownEntry::Show(bool usable, float shade, const std::string& text, bool textIsCharges) const {
    const Cooldown* cooldown = skillState ? skillState->cooldownRef.get() : nullptr;
    const bool charges = cooldown && skillState->isChargeSkill;
    skillBorder->sprite = CooldownUI::FrameOf(skillState);
    skillBorder->SetFillAmount(charges && cooldown->IsCharging() ? cooldown->TotalChargePercentage()
                               : usable                          ? 1.0f
                                                                 : 0.0f);
    skillIcon->color = usable ? CooldownUI::fullColor : CooldownUI::transparent;
    skillButtonImage->color = usable ? CooldownUI::fullColor : CooldownUI::darkened;
    skillBGOverlay->SetFillAmount(shade);
    skillCooldownText->SetText(text);
    // A charge count sits in the corner, while seconds are centred on the icon.
    skillCooldownText->align = textIsCharges ? Align(1, 0) : Align(0.5f, 0.5f);

    using CdValue = ActionsController::CdValue;
    const ActionsController& touch = ActionsController::Instance();
    touch.SetSkillBGSprite(index, skillState);
    touch.SetSkillBGInactive(index, !usable);
    touch.SetSkillCd(index, text, textIsCharges ? CdValue::Charges : CdValue::Seconds,
                     cooldown ? cooldown->MaxTime() : 0, charges ? cooldown->MaxChargeCount() : 0);
}

const Sprite* CooldownUI::GetKeySpriteFromSkillSlot(int slot, PlayerInput* device) {
    return GameUI::GetInputSprite(device,
                                  slot >= 0 && slot < Player::maxSkillCount ? Format("Slot{}", slot) : "EquipMenu");
}

const Sprite* CooldownUI::FrameOf(const Player::SkillState* skill) {
    // A signature skill gets border 2 even when it is also empowered; empowered alone gives 1, and
    // a plain or missing skill 0.
    return IconManager::GetCDBorder(!skill ? 0 : skill->isSignature ? 2 : skill->IsEmpowered() ? 1 : 0, true);
}

void CooldownUI::Awake() {
    // Slots are numbered from Skill0 without gaps, as the first missing name ends the search.
    for (int index = 0; const Ref<SceneObject> slot = Find(Format("Skill{}", index)); ++index)
        cooldownEntries.emplace_back(*this, *slot, index);
}

// Needs a player, and a Release before a different one is claimed, because the handler on the
// former player is not taken off here.
void CooldownUI::Claim(Player* newPlayer) {
    player = newPlayer;
    player->assignSkillSlotEventHandlers.Add(this, &CooldownUI::RefreshEntries);
    // Starting the stopwatch now holds back pings while it runs, so skills that turn ready just
    // after the claim make no burst of them.
    cdPingStopwatch.SetIsRunning(true);
    RefreshEntries();
}

void CooldownUI::Release() {
    // Must come before the pointer is cleared, or the player would keep calling this bar.
    if (player) player->assignSkillSlotEventHandlers.RemoveAll(this);
    player = nullptr;
}

void CooldownUI::RefreshEntries() {
    if (!player || GameScreens::hideUI) return;
    // assignedSkills must have an element for each slot found in Awake, empty slots included.
    for (size_t slot = 0; slot < cooldownEntries.size(); ++slot)
        cooldownEntries[slot].SetSkill(player->assignedSkills.at(slot), player->inputDevice.get());
    stockSkill->RefreshUI();
}

// On a touch screen only the touch buttons show all this.
void CooldownUI::LateUpdate() {
    if (!player || GameScreens::hideUI) return;
    const bool shown = !ActionsController::Instance().IsTouchMode();
    stockSkill->Object().SetActive(shown);
    // The entries are updated in touch mode too, since Show also feeds the touch buttons; only the
    // bar's own objects are hidden.
    for (CooldownEntry& entry : cooldownEntries) {
        entry.EntryUpdate();
        entry.slotObject->SetActive(shown);
    }
}

void CooldownUI::RequestCDPing(std::string_view skillID) {
    // A ping that arrives while the stopwatch runs is dropped, not queued: of two skills that come
    // back together, the first one asked for is shown.
    if (cdPingStopwatch.IsRunning()) return;
    cdPingStopwatch.SetIsRunning(true);
    player->hud->CooldownPing(skillID);
}

void StockSkillUI::Awake() {
    TextManager::AddUIRef("playerMenu-buttonPrompt", Find<Text>("EquipPrompt"));
    TextManager::AddUIRef("stockSkill-map", Find<Text>("MapPrompt"));
    // Whether the map is available depends on the scene, so the panel is refreshed after each
    // load.
    Scenes::Loaded().Add(this, &StockSkillUI::RefreshUI);
}

void StockSkillUI::RefreshUI() {
    if (!player || !player->inputDevice) return;
    const Ref<Player::SkillState> reserve = player->stockSkill;
    Find<Image>("SkillButton")->sprite = GameUI::GetInputSprite(player->inputDevice.get(), "EquipMenu");
    Find<Image>("MapButton")->sprite = GameUI::GetInputSprite(player->inputDevice.get(), "Map");
    Find<Image>("SkillEntry/SkillIcon")->sprite = reserve ? IconManager::GetSkillIcon(reserve->skillID) : nullptr;
    // Empty, the slot shows the satchel of the gear screen that it opens.
    Find<Image>("SkillEntry/GearIcon")->SetEnabled(!reserve);
    Find<Image>("SkillEntry/SkillBG")->sprite =
        reserve ? CooldownUI::FrameOf(reserve) : IconManager::GetCDBorder(0, false);
    // The map is greyed out outside game scenes and in scenes with "Boss" in their name.
    ToggleMap(Globals::InGameScene() && !Contains(Scenes::Active(), "Boss"));
}

void StockSkillUI::ToggleMap(bool available) {
    for (const char* part : {"MapEntry/MapIcon", "MapButton", "MapPrompt"})
        Find<Graphic>(part)->color = available ? CooldownUI::fullColor : CooldownUI::darkened;
}

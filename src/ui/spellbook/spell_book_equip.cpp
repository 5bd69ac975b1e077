// Putting the chosen arcana into the build, and the card that flies onto the build as it happens.

#include "core/combat/health.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "game/build_messages.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_equip_type.h"
#include "player/skills/skill_state.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/lower_hud.h"
#include "ui/spellbook/spell_book_pages.h"
#include "ui/spellbook/spell_book_ui.h"

namespace {

// The rise takes about 0.2 seconds, 180 units at 900 a second, ahead of the 0.15 second glide onto
// the build card.
constexpr float riseHeight = 180, riseSpeed = 900, settleTime = 0.15f;
constexpr int signatureCard = SBPlayerPageUI::maxPlayerCardCount - 1;

}  // namespace

// Returns false, with the build untouched, when there is no player or chosen skill, or when the
// current signature arcana is picked under the Spell focus. Overdrive targets the last card, Spell
// derives the card from the skill's own kind, and any other focus keeps the slot mapped to the
// selected type.
bool SpellBookUI::AssignPlayerSkill(SBFocus givenFocus) {
    if (!player || !currentSkill) return false;
    int equipSlot = skillEquipSlots.at(playerInfoSelectedType);
    if (givenFocus == SBFocus::Overdrive) {
        equipSlot = signatureCard;
    } else if (givenFocus == SBFocus::Spell) {
        const Ref<Player::SkillState> signature = player->GetSignatureSkill();
        if (signature && signature->skillID == currentSkill->skillID) {
            Sounds::PlayAudio("MenuError", 1.0f, true);
            return false;
        }
        equipSlot = currentSkill->isBasic ? 0 : currentSkill->isDash ? 1 : 2;
    }
    const std::string id = currentSkill->skillID;
    StartRoutine(PlayArcanaEquipAnimation(id, equipSlot));

    PutIntoBuild(*player, id, equipSlot == signatureCard);
    if (player->lowerHUD && player->lowerHUD->cooldownUI) player->lowerHUD->cooldownUI->RefreshEntries();
    SetEquipSlots(*player);
    BuildMessages::SocketSendChangeSkill();
    GameDataManager::Save(true, true);
    player->health->RestoreHealth(9999, false, false, true);
    return true;
}

// Runs on after the call that started it has returned, so the ID is taken by value; a reference
// could dangle after the first wait. The entry in pendingTransitions stays there until the flash
// on the build card has ended.
Routine SpellBookUI::PlayArcanaEquipAnimation(std::string skillID, int equipSlot) {
    pendingTransitions.emplace_back("ArcanaEquipAnim");
    Sounds::PlayAudio("CardSelect", 1.0f, true);
    arcanaObj->SetActive(true);
    arcanaAnim->Play(equipSlot + 1 == SBPlayerPageUI::maxPlayerCardCount ? "SpinSig" : "Spin", 0);
    // Card 2 shows the entry at currentSpellIndex. It is hidden once its position has been read,
    // so that the flying card appears to take its place.
    SceneObject& middle = *cardInfoPage->cards[2].object;
    SceneObject& parent = *arcanaObj->Parent();
    const Vec2 start = parent.ToLocal(middle.Position());
    middle.SetActive(false);
    arcanaObj->SetLocalPosition(start);
    arcanaSpellIcon->sprite = IconManager::GetSkillIcon(skillID);
    const Vec2 riseTarget = start + Vec2(0, riseHeight);

    while (arcanaObj->LocalPosition().y < riseTarget.y) {
        co_await NextFrame();
        arcanaObj->SetLocalPosition(arcanaObj->LocalPosition() + Vec2(0, riseSpeed * Time::UnscaledDelta()));
    }
    // The last frame of the rise can overshoot, so the height is set exactly before the glide
    // starts from it.
    arcanaObj->SetLocalPosition(riseTarget);
    SetFocus(SBFocus::Player);
    SBPlayerPageUI::Card& card = playerPage->cards[equipSlot];
    card.background->Object().SetActive(false);
    card.icon->Object().SetActive(false);

    // The build card's position is read only after both pages have left the list, because it can
    // still shift while they move. This routine's own entry is not waited for, as that would hold
    // it here for good.
    while (std::ranges::any_of(pendingTransitions, [](const std::string& name) {
        return name == "PlayerPageTransition" || name == "InfoPageTransition";
    }))
        co_await NextFrame();

    const Vec2 cardTarget = parent.ToLocal(card.background->Object().Position());
    for (float elapsed = 0; elapsed < settleTime; elapsed += Time::UnscaledDelta()) {
        // At 0.075 seconds the ratio is 0.5, which puts the card half way between the two points.
        arcanaObj->SetLocalPosition(riseTarget + (cardTarget - riseTarget) * Math::Clamp01(elapsed / settleTime));
        co_await NextFrame();
    }
    arcanaObj->SetLocalPosition(cardTarget);
    card.background->Object().SetActive(true);
    card.icon->Object().SetActive(true);
    arcanaObj->SetActive(false);
    if (card.animator) card.animator->Play(equipSlot == signatureCard ? "FlashSig" : "Flash", 0);
    Sounds::PlayAudio("Equip", 1.0f, true);
    while (card.animator && card.animator->NormalizedTime() < 1) co_await NextFrame();
    // Erases a single entry, so another flight still under way keeps its own.
    const auto found = std::ranges::find(pendingTransitions, "ArcanaEquipAnim");
    if (found != pendingTransitions.end()) pendingTransitions.erase(found);
}

#include "ui/hud/unlock_notifier.h"

#include "core/animation/animation_tools.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "game/flow/start_up.h"
#include "game/game_controller.h"
#include "game/sound/sound_manager.h"
#include "game/text/text_manager.h"
#include "player/outfits/outfit.h"
#include "ui/hud/icon_manager.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(UnlockNotifier);
START_UP_OBJECT(Later, 70, "UnlockNotifier", "Assets/Templates/UI/UnlockNotifier.template",
                GameController::unlockNotifier);

namespace {

constexpr float shownAt = 0.75f;  // The part of "Show" and of "Hide" after which the banner counts as in or out.

}  // namespace

void UnlockNotifier::Bind(Fields& f) { f("arcanaSprite", arcanaSprite)("arcanaSigSprite", arcanaSigSprite); }

void UnlockNotifier::Awake() {
    if (!Menus::BecomeInstance(instance, *this)) return;
    anim = Get<Animator>();
    arcanaImage = Find<Image>("UnlockObject/Arcana");
    relicImage = Find<Image>("UnlockObject/Relic");
    achievementIconImage = Find<Image>("UnlockObject/AchievementIcon");
    outfitImage = Find<Image>("UnlockObject/Outfit");
    outfitIconImage = Find<Image>("UnlockObject/OutfitIcon");
    iconImage = Find<Image>("UnlockObject/Icon");
    headerText = Find<Text>("UnlockObject/Header");
    infoText = Find<Text>("UnlockObject/Info");
    TextManager::AddUIRef("", headerText);
    TextManager::AddUIRef("", infoText);
    Clear();
}

void UnlockNotifier::Notify(const std::string& id, NoticeType type) {
    if (static_cast<int>(type) > static_cast<int>(NoticeType::Achievement)) return;
    if (noticeQueue.empty() && !playAnimation) SoundManager::PlayAudio("UnlockNotifierIntro");

    NoticeVars notice{.noticeID = id, .noticeType = type};
    const std::string unlocked = TextManager::GetUIText("unlockNotifier-unlockHeader");
    switch (type) {
        case NoticeType::Spell:
        case NoticeType::Signature:
            notice.headerMsg = TextManager::GetSkillName(id) + unlocked;
            notice.infoMsg = TextManager::GetUIText("unlockNotifier-arcanaInfo");
            notice.iconSprite = IconManager::GetSkillIcon(id);
            break;
        case NoticeType::Relic:
            notice.headerMsg = TextManager::GetItemName(id) + unlocked;
            notice.infoMsg = TextManager::GetUIText("unlockNotifier-relicInfo");
            notice.iconSprite = IconManager::GetItemIcon(id);
            break;
        case NoticeType::Outfit:
            notice.headerMsg = TextManager::GetOutfitName(id) + unlocked;
            notice.infoMsg = TextManager::GetUIText("unlockNotifier-outfitInfo");
            notice.iconSprite = IconManager::GetItemIcon(id);
            break;
        case NoticeType::Achievement:
            notice.headerMsg = TextManager::GetAchievementName(id);
            notice.infoMsg = TextManager::GetAchievementDescription(id);
            notice.iconSprite = achievementIconImage->sprite;
            break;
    }
    noticeQueue.push_back(std::move(notice));
    playAnimation = true;
}

void UnlockNotifier::LateUpdate() {
    if (!playAnimation) return;
    animationComplete = AnimPlayed(anim, shownAt);
    if (noticeIsActive) {
        if (displayStopwatch.IsRunning() || !animationComplete) return;
        if (!std::exchange(displayTimeStarted, !displayTimeStarted)) return displayStopwatch.SetIsRunning(true);
        anim->Play("Hide", 0);
        noticeIsActive = false;
        return;
    }
    if (!animationComplete) return;
    if (noticeQueue.empty()) {
        playAnimation = false;
        return;
    }
    ShowNext();
}

void UnlockNotifier::ShowNext() {
    SetBanner(noticeQueue.front());
    noticeQueue.pop_front();
    noticeIsActive = true;
    anim->Play("Show", 0);
    SoundManager::PlayAudio("UnlockNotifierOutro");
}

void UnlockNotifier::SetBanner(const NoticeVars& notice) {
    using enum NoticeType;
    const NoticeType type = notice.noticeType;
    arcanaImage->Object().SetActive(type == Spell || type == Signature);
    arcanaImage->sprite = type == Signature ? arcanaSigSprite : arcanaSprite;
    relicImage->Object().SetActive(type == Relic);
    iconImage->Object().SetActive(type == Spell || type == Signature || type == Relic);
    iconImage->sprite = notice.iconSprite;
    outfitImage->Object().SetActive(type == Outfit);
    outfitIconImage->Object().SetActive(type == Outfit);
    if (type == Outfit) {
        const Shared<::Outfit>* outfit = ::Outfit::OutfitDict().Find(notice.noticeID);
        outfitIconImage->GetMaterial().paletteIndex = outfit ? static_cast<float>((*outfit)->outfitColorIndex) : 0;
    }
    achievementIconImage->Object().SetActive(type == Achievement);
    headerText->SetText(notice.headerMsg);
    infoText->SetText(notice.infoMsg);
}

void UnlockNotifier::Clear() {
    noticeQueue.clear();
    noticeIsActive = playAnimation = displayTimeStarted = false;
    animationComplete = true;
    displayStopwatch.SetIsRunning(false);
    anim->Play("Hide", 1);
}

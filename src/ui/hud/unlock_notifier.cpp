#include "ui/hud/unlock_notifier.h"

#include "core/animation/animation_tools.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "player/outfits/outfit.h"
#include "ui/hud/enemy_health_bar.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/player_status_bar.h"
#include "ui/hud/stage_title.h"
#include "ui/menus/level_summary.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(UnlockNotifier);
START_UP_OBJECT(Later, 70, "UnlockNotifier", "Assets/Templates/UI/UnlockNotifier.template",
                GameScreens::unlockNotifier);

namespace {

constexpr float shownAt = 0.75f;  // The part of "Show" and of "Hide" after which the banner counts as in or out.
// How far below the top of the screen "Show" brings the banner's top, and what is left between the floor summary's
// title or the foes' bars and a banner that hangs below them, in the interface's units.
constexpr float shownDepth = 8, belowTitleGap = 2;

}  // namespace

void UnlockNotifier::Bind(Fields& f) { f("arcanaSprite", arcanaSprite)("arcanaSigSprite", arcanaSigSprite); }

void UnlockNotifier::Awake() {
    if (!Menus::BecomeInstance(instance, *this)) return;
    anim = Get<Animator>();
    // A banner plays out in a pause too, as over the floor's summary.
    anim->SetRealTime(true);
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
    if (noticeQueue.empty() && !playAnimation) Sounds::PlayAudio("UnlockNotifierIntro");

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
    KeepClearOfTop();
    if (!playAnimation) return;
    animationComplete = AnimPlayed(anim, shownAt);
    if (noticeIsActive) {
        if (!animationComplete) return;
        if (!std::exchange(displayTimeStarted, true)) {
            displayLeft = displayTime;
            return;
        }
        if ((displayLeft -= Time::UnscaledDelta()) > 0) return;
        anim->Play("Hide", 0);
        noticeIsActive = displayTimeStarted = false;
        return;
    }
    if (!animationComplete) return;
    if (noticeQueue.empty()) {
        playAnimation = false;
        return;
    }
    // The trophy for a boss beaten comes as he falls, and would come down over his name while his bar empties.
    if (EnemyHealthBar::FallenShowing()) return;
    ShowNext();
}

// The floor's summary keeps its title at the top of the screen, where the banner comes down, and the foes' bars stand
// there in a fight; two who share the screen have a panel in each top corner, and on a wide screen the banner reaches
// under the second one's portrait: the banner hangs below whichever of them shows. Not below a panel if a title stood
// in the middle of the screen as it came in, as a hall's victory, which it would come down over: the portrait is
// covered for that moment rather than the title.
void UnlockNotifier::KeepClearOfTop() {
    std::vector<Rect> above = EnemyHealthBar::ShownAreas();
    const Ref<LevelSummary> summary = GameScreens::levelSummary;
    if (const Ref<SceneObject> title = summary && summary->activated ? summary->Object().Find("Window/Title") : nullptr)
        above.push_back(Layout::Of(*title).WorldArea());
    if (belowPanels) {
        const Rect banner = Layout::Of(*Find("UnlockObject")).WorldArea();
        for (const Ref<PlayerStatusBar>& bar : GameScreens::playerStatusBars) {
            const Ref<SceneObject> panel = bar && bar->Object().IsActive() ? bar->Object().Find("HealthBar") : nullptr;
            if (!panel) continue;
            const Rect area = Layout::Of(*panel).WorldArea();
            if (area.x < banner.Max().x && banner.x < area.Max().x) above.push_back(area);
        }
    }
    Layout& whole = Layout::Of(Object());
    float drop = 0;
    if (!above.empty()) {
        const Rect screen = whole.WorldArea();
        const float lowest = std::ranges::min(above, {}, [](const Rect& area) { return area.y; }).y;
        const float unitsPerPixel = screen.width > 0 ? whole.Area().width / screen.width : 0;
        drop = std::max(0.0f, (screen.Max().y - lowest) * unitsPerPixel + belowTitleGap - shownDepth);
    }
    if (drop == dropped || whole.Area().height <= 0) return;
    dropped = drop;
    // The clips move the banner from where it hangs: it hangs from a point lower down.
    const float hangsFrom = 1 - drop / whole.Area().height;
    Layout::Of(*Find("UnlockObject")).SetAnchor({{0.5f, hangsFrom}, {0.5f, hangsFrom}});
}

void UnlockNotifier::ShowNext() {
    const Ref<StageTitleUI> announcer = GameScreens::stageTitleUI;
    belowPanels = !announcer || !announcer->TitleArea();
    SetBanner(noticeQueue.front());
    noticeQueue.pop_front();
    noticeIsActive = true;
    anim->Play("Show", 0);
    Sounds::PlayAudio("UnlockNotifierOutro");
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
    displayLeft = 0;
    anim->Play("Hide", 1);
}

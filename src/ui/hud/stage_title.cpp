#include "ui/hud/stage_title.h"

#include <algorithm>

#include "core/animation/animation_tools.h"
#include "core/game_numbers.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_controller.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "game/text/text_manager.h"
#include "level/minimap/minimap_fullscreen.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/enemy_health_bar.h"

REGISTER_COMPONENT(StageTitleUI);
START_UP_OBJECT(Later, 60, "StageTitleUI", "Assets/Templates/UI/StageTitleUI.template", GameScreens::stageTitleUI);

void StageTitleUI::Awake() {
    anim = Get<Animator>();
    stageTitleText = Find<Text>("Title/StageTitle");
    stageTitleUnderline = Find<Image>("Title/Underline");
    band = Find<Image>("Title/Band");
    title = Find("Title");
    ogTitleAt = Layout::Of(*title).At();
    ogTitleAnchor = Layout::Of(*title).GetAnchor();
    ogUnderlinePos = stageTitleUnderline->GetLayout().At();
    TextManager::AddUIRef("", stageTitleText);
}

void StageTitleUI::Announce(std::string text, const AnnounceStyle& style) {
    if (!text.empty()) StartRoutine(Announcement(std::move(text), style));
}

void StageTitleUI::AnnounceVictory(std::string text) {
    Announce(text.empty() ? TextManager::GetUIText("bossRoom-victory") : text,
             {.duration = 1,
              .fontSize = 120,
              .textColor = yellowColor,
              .lineColor = yellowColor,
              .startingFrame = 0.5f,
              .outlineColor = yellowOutlineColor,
              .lineScale = slightlyLongLineScale,
              .underlineOutlineColor = yellowOutlineColor});
    for (const auto& [count, x] : {std::pair{24, 0.0f}, {8, -2.5f}, {8, 2.5f}}) {
        PoolManager::GetPoolItem<ConfettiEffect>()->EmitSingle({count,
                                                                CameraController::V2Position() + Vec2(x, 0),
                                                                ParticleEffectOverrides::LocalSpaceOverride,
                                                                {},
                                                                0.1f});
    }
}

void StageTitleUI::AnnounceFight(std::string text) {
    Announce(text.empty() ? TextManager::GetUIText("bossRoom-fight") : text,
             {.fontSize = 180,
              .textColor = Color::Red,
              .lineColor = Color::Red,
              .animSpeed = 1.75f,
              .outlineColor = redOutlineColor,
              .lineScale = thickLineScale,
              .underlineOutlineColor = redOutlineColor});
}

void StageTitleUI::AnnounceCombo(int comboCount) {
    Announce(Format("{}{}", comboCount, TextManager::GetUIText("bossRoom-comboAnnounce")),
             {.duration = 0.75f,
              .fontSize = 44,
              .textColor = Color::Red,
              .lineColor = GameNumbers::chaosRed,
              .showUnderline = false,
              .outlineColor = redOutlineColor,
              .showBand = false,
              .high = true});
}

void StageTitleUI::StopAnnounce() {
    ++announcementCount;
    anim->Play("Idle", 0);
}

bool StageTitleUI::AnimIsPlaying(float threshold) const { return !AnimPlayed(anim, threshold); }

// Once the players and the camera have moved, a call at the top shows faint over a player under it. The floor's map
// lies over the fight, and the call keeps behind it with the foes' bars that it hangs under.
void StageTitleUI::LateUpdate() {
    if (!calling) return;
    const Ref<MinimapFullscreen> map = MinimapFullscreen::Instance();
    const std::optional<Rect> area = CallArea();
    const float shown = map && map->IsActive() ? 0 : area ? ClearOfHud::ShownOverPlayers(*area) : 1;
    stageTitleText->color = textColor.WithAlpha(textColor.a * shown);
    stageTitleText->outlineColor = outlineColor.WithAlpha(outlineColor.a * shown);
}

std::optional<Rect> StageTitleUI::CallArea() const {
    // A title stands in the middle of the view; only a call hangs at its edge.
    return calling && Object().IsActive() ? ClearOfHud::ShownArea(title.Get()) : std::nullopt;
}

std::optional<Rect> StageTitleUI::TitleArea() const {
    return !calling && Object().IsActive() ? ClearOfHud::ShownArea(title.Get()) : std::nullopt;
}

Routine StageTitleUI::Announcement(std::string text, AnnounceStyle style) {
    // Where the clip shows the title whole, where it holds it, and where it begins to fade it out.
    constexpr float shownFrom = 0.3f, heldAt = 0.55f, fadesFrom = 0.75f;
    if (style.delayTime > 0) co_await Seconds(style.delayTime);
    const int mine = ++announcementCount;
    Dress(text, style);
    const char* clip = style.numberMode ? "AnnounceNumber" : "Announce";
    anim->SetSpeed(style.animSpeed);
    anim->Play(clip, style.startingFrame);
    // A title in the middle of the screen gives way to a dialog box as it opens, held or not yet fading: a beaten
    // boss's parting words begin where he stands, behind the title.
    const auto givesWay = [&] { return !style.high && DialogManager::IsActive(); };
    for (const int timer = TimerService::Begin(style.duration);
         mine == announcementCount && !TimerService::Check(timer) && !givesWay(); co_await NextFrame()) {
        if (AnimPlayed(anim, shownFrom)) anim->Play(clip, heldAt);
    }
    for (; mine == announcementCount && !AnimPlayed(anim, fadesFrom); co_await NextFrame()) {
        if (!givesWay()) continue;
        // Quickly, so that the speaker's first words are not read through it.
        constexpr float fadeSpeed = 3;
        anim->SetSpeed(style.animSpeed * fadeSpeed);
        anim->Play(clip, fadesFrom);
        break;
    }
}

void StageTitleUI::Dress(const std::string& text, const AnnounceStyle& style) {
    constexpr float largeFrom = 90;
    // Just below the boss's bar, whose foot is 30 units under the top, and below the bars that stand under it.
    constexpr float highAt = -52;
    Layout& placed = Layout::Of(*title);
    placed.SetAnchor(style.high ? Anchor{{0.5f, 1}, {0.5f, 1}} : ogTitleAnchor);
    placed.SetAt(style.high ? Vec2(0, highAt - EnemyHealthBar::StackDepth()) : ogTitleAt);
    calling = style.high;
    stageTitleText->SetText(text);
    const int adjusted = TextManager::GetAdjustedFontSize(style.fontSize);
    const int fontSize = FitFontSize(adjusted);
    stageTitleText->color = textColor = style.textColor;
    stageTitleText->outlineColor = outlineColor = style.outlineColor;

    // The underline keeps to a title shrunk to fit as it does to one set smaller.
    const float largeness =
        static_cast<float>(style.fontSize) * static_cast<float>(fontSize) / static_cast<float>(adjusted) / largeFrom;
    const float drop =
        largeness >= 1 ? static_cast<float>(largeFontLineOffset) * largeness / TextContent::fontSizePerUnit : 0;
    stageTitleUnderline->SetEnabled(style.showUnderline && !style.numberMode);
    stageTitleUnderline->GetLayout().SetAt(ogUnderlinePos - Vec2(0, drop));
    stageTitleUnderline->Object().SetLocalScale(style.lineScale);
    stageTitleUnderline->color = style.lineColor;
    stageTitleUnderline->outlineColor = style.underlineOutlineColor;
    FitBand(style.showBand);
}

int StageTitleUI::FitFontSize(int fontSize) {
    // A long title, as a match's winner in some languages, is set smaller rather than run off the screen's edges: its
    // band stays within the title's box, which every screen holds whole.
    const float room = Layout::Of(*title).Size().x - 2 * bandSideRoom;
    stageTitleText->SetFontSize(fontSize);
    if (const float wide = stageTitleText->PreferredWidth(); wide > room) {
        fontSize = std::max(1, static_cast<int>(static_cast<float>(fontSize) * room / wide));
        stageTitleText->SetFontSize(fontSize);
        while (fontSize > 1 && stageTitleText->PreferredWidth() > room) stageTitleText->SetFontSize(--fontSize);
    }
    return fontSize;
}

void StageTitleUI::FitBand(bool shown) {
    constexpr float sideRoom = bandSideRoom, edgeRoom = 3;
    band->SetEnabled(shown && !stageTitleText->GetText().empty());
    const float halfText = static_cast<float>(stageTitleText->FontSize()) / TextContent::fontSizePerUnit / 2;
    const float top = halfText + edgeRoom;
    float bottom = -halfText, width = stageTitleText->PreferredWidth() + 2 * sideRoom;
    if (stageTitleUnderline->Enabled()) {
        const Layout& line = stageTitleUnderline->GetLayout();
        bottom = std::min(bottom, line.At().y);
        width = std::max(width, line.Size().x * stageTitleUnderline->Object().LocalScale().x + sideRoom);
    }
    bottom -= edgeRoom;
    band->GetLayout().SetSize({width, top - bottom});
    band->GetLayout().SetAt({0, (top + bottom) / 2});
}

#include "level/minimap/minimap_fullscreen.h"

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/start_up.h"
#include "game/game_controller.h"
#include "game/sound/sound_manager.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "level/level.h"
#include "level/minimap/minimap.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/compass.h"
#include "ui/hud/play_interface.h"
#include "ui/options/pause_menu.h"

REGISTER_COMPONENT(MinimapFullscreen);
START_UP_OBJECT(Core, 160, "MinimapFullscreenCamera", "Assets/Templates/Environment/MinimapFullscreenCamera.template",
                GameController::minimapFullscreen);

namespace {

// Half the height of the view, in cells.
constexpr float closestViewSize = 120;

bool IsGamePaused() { return PauseMenuUI::IsPaused(); }

void ShowCompass(bool shown) {
    if (const Ref<Compass> compass = Compass::Instance()) compass->Object().SetActive(shown);
}

}  // namespace

void MinimapFullscreen::Bind(Fields& f) {
    MapView::Bind(f);
    f("closeBtnMap", closeBtnMap)("stageIndicators", stageIndicators)("tierSprites", tierSprites);
    f("tierOrderText", tierOrderText)("headerBand", headerBand);
    f.Method("Activate", this, &MinimapFullscreen::Activate);
}

void MinimapFullscreen::Awake() {
    if (!BecomeInstance(instance)) return;
    closeBtnMap->onClick.Add(this, &MinimapFullscreen::Disable);
    if (tierOrderText) TextManager::AddUIRef("minimap-tierOrder", tierOrderText);
    ResetPosition();
}

void MinimapFullscreen::Update() {
    if (!inTierScene || !Minimap::Instance() || GameController::IsChangingScene() || IsGamePaused()) {
        if (IsActive()) Disable();
        return;
    }
    if (ActionsController::Instance().Map.WasReleased()) IsActive() ? Disable() : Activate();
    revealPercentageText->SetText(Minimap::RevealedPercentage());
}

// It leans from the start towards the middle of the floor and towards the players, and backs away from a floor too
// tall to fit. The point that it leans to is the middle of what shows below the header, which the floor keeps clear of.
void MinimapFullscreen::LateUpdate() {
    if (!IsActive() || !inTierScene) return;
    // The share of the view's height kept clear below the floor, within the frame.
    constexpr float foot = 0.02f;
    const Vec2 leanTo = stageOrigin * 0.5f + (stageAvgPos + Camera::Main()->Position()) * 0.25f;
    // It eases to a new header's height, as a notice comes or goes, rather than jump.
    constexpr float headRate = 8;
    head = Math::Lerp(head, HeaderShare(), std::min(1.f, Time::UnscaledDelta() * headRate));
    const float y = leanTo.y;
    const float reach = std::max(Level::minTileGridPosition.y - y, y - Level::maxTileGridPosition.y);
    const float size = std::max(closestViewSize, reach / (1 - head - foot));
    minimapCamera->size = size;
    SetPosition(leanTo + Vec2(0, size * (head - foot)));
}

float MinimapFullscreen::HeaderShare() const {
    // A little more, so that the top room does not touch it.
    constexpr float gap = 0.02f, most = 0.4f;
    if (!headerBand || !canvas || !headerBand->IsActive() || Screen::Height() <= 0) return 0;
    const Rect area = Layout::Of(*headerBand).WorldArea();
    const Vec2 low = canvas->WorldToScreen(area.Min()), high = canvas->WorldToScreen(area.Max());
    float bottom = std::min(low.y, high.y);
    // What else of the interface hangs from the top across the band's columns, as a timed notice or an elite's bar,
    // the floor keeps below as well.
    const float from = std::min(low.x, high.x), to = std::max(low.x, high.x);
    for (const Rect& box : ClearOfHud::EdgeBoxes()) {
        if (box.Center().y > Screen::Height() / 2.f && box.x < to && from < box.Max().x)
            bottom = std::min(bottom, box.y);
    }
    return std::clamp(1 - bottom / static_cast<float>(Screen::Height()) + gap, 0.f, most);
}

void MinimapFullscreen::OnSceneLoaded(const std::string& scene) {
    inTierScene = NextLevelLoader::InTierScene(scene);
    if (inTierScene) return ResetPosition();
    if (IsActive()) Disable();
}

void MinimapFullscreen::Activate() {
    if (!inTierScene) {
        SoundManager::PlayAudio("MenuError");
        return;
    }
    if (IsActive()) return;
    ResetPosition();
    ShowCompass(false);
    UpdateStageOrder();
    floorIndicatorText->SetText(GameController::StageTitle());
    Show(true);
    head = HeaderShare();
    // The map fills the view, and the bar of arcana and the on-screen controls would lie over its lower rooms.
    PlayInterface::Cover(*this,
                         {.lowerHud = true, .touchControls = true, .cornerButtons = false, .pauseButton = false});
    const Ref<Minimap> corner = Minimap::Instance();
    minimapWasEnabled = corner && corner->IsActive();
    if (corner) corner->Disable();
}

void MinimapFullscreen::Disable() {
    Show(false);
    PlayInterface::Uncover(*this);
    ShowCompass(true);
    if (!minimapWasEnabled || !inTierScene) return;
    if (const Ref<Minimap> corner = Minimap::Instance()) corner->Activate();
}

void MinimapFullscreen::ResetPosition() {
    if (inTierScene) stageAvgPos = Level::AvgTileGridPosition();
    SetPosition(inTierScene ? stageAvgPos : stageOrigin);
}

void MinimapFullscreen::UpdateStageOrder() {
    constexpr float beatenAlpha = 0.35f, currentScale = 1.3f;
    const std::vector<std::string>& tiers = GameController::levelNameList;
    for (int place = 0; place < std::ssize(stageIndicators); ++place) {
        Image& indicator = *stageIndicators[place];
        const bool isInRun = place < GameController::MaxTierCount() && place < std::ssize(tiers);
        indicator.Object().SetActive(isInRun);
        if (isInRun && tierSprites.contains(tiers[place])) indicator.sprite = tierSprites.at(tiers[place]);
        const bool isCurrent = place == GameController::tierCount, isBeaten = place < GameController::tierCount;
        indicator.color = Color::White.WithAlpha(isBeaten ? beatenAlpha : 1);
        indicator.Object().SetLocalScale(Vec2::One * (isCurrent ? currentScale : 1));
    }
}

std::span<const MapView::LabelFit> MinimapFullscreen::LabelFits() const {
    using enum RavudUvez;
    static constexpr LabelFit fits[] = {{Chinese, 0.9f, 0.9f, -16}, {ChineseTraditional, 0.9f, 0.9f, -16},
                                        {Spanish, 1.1f, 1.2f, 5},   {Korean, 1.1f, 1.1f, -24},
                                        {Japanese, 1, 1, -24},      {French, 1, 1, 4},
                                        {Russian, 1, 1, -8}};
    return fits;
}

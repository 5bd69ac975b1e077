#include "level/minimap/minimap_fullscreen.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/language.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/action_set.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/start_up.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/level_route.h"
#include "game/run_counters.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "level/level.h"
#include "level/minimap/map_view.h"
#include "level/minimap/minimap.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/compass.h"
#include "ui/hud/play_interface.h"
#include "ui/hud/player_status_bar.h"
#include "ui/menus/notices.h"
#include "ui/options/pause_menu.h"

REGISTER_COMPONENT(MinimapFullscreen);
START_UP_OBJECT(Core, 160, "MinimapFullscreenCamera", "Assets/Templates/Environment/MinimapFullscreenCamera.template",
                GameScreens::minimapFullscreen);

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
    // At the foot the tiers stand under their words, and the share explored over the foes, as at the sides; those at
    // the right stand clear of the button in that corner that brings the touch controls back.
    const std::pair<const char*, Vec2> sides[] = {{"StageIndicators", {14, 10}},
                                                  {"TierOrder", {12, 27}},
                                                  {"RevealPercentage", {-31, 22}},
                                                  {"EnemyIndicator", {-31, 10}}};
    for (const auto& [name, footAt] : sides) {
        if (const Ref<SceneObject> part = canvas->Object().Find(name)) {
            Layout& layout = Layout::Of(*part);
            sideLabels.push_back({&layout, layout.GetAnchor(), layout.Pivot(), layout.At(), footAt});
        }
    }
    if (headerBand) headerBandAt = Layout::Of(*headerBand).At();
    titleAt = Layout::Of(floorIndicatorText->Object()).At();
    ResetPosition();
}

// On a screen held upright the two players' panels leave too little room between them for the band of the floor's
// title, which would lie over the second one's portrait: there the band and its title stand below both panels. With
// one panel, or where the band fits between them, they stand as the template has them.
void MinimapFullscreen::PlaceHeader(Vec2 screen) {
    if (!headerBand) return;
    constexpr float clearance = 3;
    Layout& band = Layout::Of(*headerBand);
    Rect area = band.WorldArea();
    const float scale = band.Size().y > 0 ? area.height / band.Size().y : 0;
    float drop = 0;
    if (screen.y > screen.x && scale > 0) {
        area.y += headerDrop * scale;
        bool left = false, right = false;
        float lowest = area.Max().y;
        for (const Ref<PlayerStatusBar>& bar : GameScreens::playerStatusBars) {
            const Ref<SceneObject> panel = bar && bar->Object().IsActive() ? bar->Object().Find("HealthBar") : nullptr;
            const std::optional<Rect> shown = panel ? ClearOfHud::ShownArea(panel.Get()) : std::nullopt;
            if (!shown || !shown->Overlaps(area)) continue;
            (shown->Center().x < screen.x / 2 ? left : right) = true;
            lowest = std::min(lowest, shown->y);
        }
        if (left && right) drop = std::max(0.f, (area.Max().y - lowest) / scale + clearance);
    }
    if (drop == headerDrop) return;
    headerDrop = drop;
    band.SetAt(headerBandAt - Vec2(0, drop));
    Layout::Of(floorIndicatorText->Object()).SetAt(titleAt - Vec2(0, drop));
}

void MinimapFullscreen::PlaceSideLabels(bool atFoot) {
    if (atFoot == labelsAtFoot) return;
    labelsAtFoot = atFoot;
    for (const SideLabel& label : sideLabels) {
        const bool left = label.anchor.min.x < 0.5f;
        const Vec2 corner(left ? 0.f : 1.f, 0.f);
        label.layout->SetAnchor(atFoot ? Anchor{corner, corner} : label.anchor);
        label.layout->SetPivot(atFoot ? corner : label.pivot);
        label.layout->SetAt(atFoot ? label.footAt : label.at);
    }
}

void MinimapFullscreen::Update() {
    if (!inTierScene || !Minimap::Instance() || IsChangingScene() || IsGamePaused()) {
        if (IsActive()) Disable();
        return;
    }
    // During a talk the map key waits: the map would open under the dialog box, the one screen over the other. Under
    // the options, the pause screen, it waits too, or the map would open or close out of sight behind them.
    if (ActionsController::Instance().Map.WasReleased() && !PauseMenuUI::HoldsInput() &&
        (IsActive() || !DialogManager::IsActive()))
        IsActive() ? Disable() : Activate();
    revealPercentageText->SetText(Minimap::RevealedPercentage());
}

// The floor's rooms are framed within what the screen leaves free of the interface and of the map's own labels: below
// the header and what else hangs from the top, above what stands at the foot, and between the row of tiers and the
// share explored at the sides. Within that the view leans from the start towards the middle of the floor and towards
// the players, as far as the floor stays in it, and comes no nearer than a room's reach.
void MinimapFullscreen::LateUpdate() {
    if (IsActive() && inTierScene) Frame(false);
}

void MinimapFullscreen::Frame(bool atOnce) {
    const std::optional<Rect> floor = MappedArea();
    const Vec2 screen = Screen::Size();
    if (!floor || screen.x <= 0 || screen.y <= 0) return;
    PlaceSideLabels(screen.y > screen.x);
    PlaceHeader(screen);
    // It eases to a new free area, as a notice comes or goes, rather than jump.
    constexpr float freeRate = 8;
    const Rect wanted = FreeArea();
    const float ease = std::min(1.f, Time::UnscaledDelta() * freeRate);
    free =
        atOnce ? wanted : Rect::FromCorners(Lerp(free.Min(), wanted.Min(), ease), Lerp(free.Max(), wanted.Max(), ease));
    const float pixelsPerUnit =
        std::min({free.width / floor->width, free.height / floor->height, screen.y / (2 * closestViewSize)});
    if (pixelsPerUnit <= 0) return;
    minimapCamera->size = screen.y / (2 * pixelsPerUnit);
    // Where the free area's middle stands in the world, as far as the floor stays within it.
    const Vec2 leanTo = stageOrigin * 0.5f + (stageAvgPos + Camera::Main()->Position()) * 0.25f;
    const Vec2 slack(std::max(0.f, free.width / pixelsPerUnit - floor->width) / 2,
                     std::max(0.f, free.height / pixelsPerUnit - floor->height) / 2);
    const Vec2 middle(std::clamp(leanTo.x, floor->Center().x - slack.x, floor->Center().x + slack.x),
                      std::clamp(leanTo.y, floor->Center().y - slack.y, floor->Center().y + slack.y));
    SetPosition(middle - (free.Center() - screen / 2) / pixelsPerUnit);
}

std::optional<Rect> MinimapFullscreen::MappedArea() const {
    const Rect area = Minimap::mappedArea;
    if (area.Size() == Vec2::Zero) return {};
    const Ref<Minimap> corner = Minimap::Instance();
    const Vec2 by = corner && corner->minimapTrans ? corner->minimapTrans->Position() : Vec2::Zero;
    return Rect{area.x + by.x, area.y + by.y, area.width, area.height};
}

Rect MinimapFullscreen::FreeArea() const {
    // A little room between the rooms and what they are kept off, as a share of the screen's height.
    constexpr float gap = 0.02f;
    const Vec2 screen = Screen::Size();
    const float room = gap * screen.y;
    std::vector<Rect> panels = ClearOfHud::EdgeBoxes();
    // A timed notice hangs below the header while it shows; room is kept for it, so that the rooms need not move.
    if (const Ref<GlobalDialog> notice = GlobalDialog::Instance()) {
        if (const std::optional<Rect> place = notice->PlaceAtTop()) panels.push_back(*place);
    }
    for (const ClearOfHud::Disc& disc : ClearOfHud::OnScreenControls())
        panels.push_back(Rect::FromCenter(disc.center, Vec2::One * disc.radius * 2));
    // Its own labels at the sides narrow it across; all else, and those labels where they stand at the foot, narrows it
    // from the top and the foot in its columns.
    float left = room, right = screen.x - room;
    for (const Rect& own : OwnPanels()) {
        if (labelsAtFoot) {
            panels.push_back(own);
        } else if (own.Max().x < screen.x * 0.3f) {
            left = std::max(left, own.Max().x + room);
        } else if (own.x > screen.x * 0.7f) {
            right = std::min(right, own.x - room);
        } else {
            panels.push_back(own);
        }
    }
    float bottom = room, top = screen.y - room;
    for (const Rect& panel : panels) {
        if (panel.Max().x <= left || right <= panel.x) continue;
        if (panel.Center().y > screen.y / 2) {
            top = std::min(top, panel.y - room);
        } else {
            bottom = std::max(bottom, panel.Max().y + room);
        }
    }
    // However crowded, a third of the screen each way is left for the floor.
    const float leastWide = screen.x / 3, leastHigh = screen.y / 3;
    if (right - left < leastWide) left = (left + right - leastWide) / 2, right = left + leastWide;
    if (top - bottom < leastHigh) bottom = (bottom + top - leastHigh) / 2, top = bottom + leastHigh;
    return Rect::FromCorners({left, bottom}, {right, top});
}

std::optional<Rect> MinimapFullscreen::FloorArea() const {
    if (!IsActive() || !inTierScene) return {};
    const std::optional<Rect> floor = MappedArea();
    if (!floor) return {};
    return Rect::FromCorners(minimapCamera->WorldToScreen(floor->Min()), minimapCamera->WorldToScreen(floor->Max()));
}

std::vector<Rect> MinimapFullscreen::OwnPanels() const {
    std::vector<Rect> panels;
    if (!IsActive()) return panels;
    for (const Ref<SceneObject>& part : canvas->Object().Children()) {
        if (part->Name() == "TransparentBG") continue;
        if (const std::optional<Rect> area = ClearOfHud::ShownArea(part.Get())) panels.push_back(*area);
    }
    return panels;
}

void MinimapFullscreen::OnSceneLoaded(const std::string& scene) {
    inTierScene = NextLevelLoader::InTierScene(scene);
    if (inTierScene) return ResetPosition();
    if (IsActive()) Disable();
}

void MinimapFullscreen::Activate() {
    if (!inTierScene) {
        Sounds::PlayAudio("MenuError");
        return;
    }
    if (IsActive()) return;
    ResetPosition();
    ShowCompass(false);
    UpdateStageOrder();
    floorIndicatorText->SetText(GameController::StageTitle());
    Show(true);
    // The map fills the view, and the bar of arcana and the on-screen controls would lie over its lower rooms.
    PlayInterface::Cover(
        *this,
        {.lowerHud = true, .touchControls = true, .cornerButtons = false, .pauseButton = false, .notices = false});
    const Ref<Minimap> corner = Minimap::Instance();
    minimapWasEnabled = corner && corner->IsActive();
    if (corner) corner->Disable();
    Frame(true);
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
    const std::vector<std::string>& tiers = LevelRoute::levelNameList;
    for (int place = 0; place < std::ssize(stageIndicators); ++place) {
        Image& indicator = *stageIndicators[place];
        const bool isInRun = place < RunCounters::MaxTierCount() && place < std::ssize(tiers);
        indicator.Object().SetActive(isInRun);
        if (isInRun && tierSprites.contains(tiers[place])) indicator.sprite = tierSprites.at(tiers[place]);
        const bool isCurrent = place == RunCounters::tierCount, isBeaten = place < RunCounters::tierCount;
        indicator.color = Color::White.WithAlpha(isBeaten ? beatenAlpha : 1);
        indicator.Object().SetLocalScale(Vec2::One * (isCurrent ? currentScale : 1));
    }
}

std::span<const MapView::LabelFit> MinimapFullscreen::LabelFits() const {
    using enum Language;
    static constexpr LabelFit fits[] = {{Chinese, 0.9f, 0.9f, -16}, {ChineseTraditional, 0.9f, 0.9f, -16},
                                        {Spanish, 1.1f, 1.2f, 5},   {Korean, 1.1f, 1.1f, -24},
                                        {Japanese, 1, 1, -24},      {French, 1, 1, 4},
                                        {Russian, 1, 1, -8}};
    return fits;
}

#include "ui/menus/notices.h"

#include <algorithm>
#include <utility>

#include "core/animation/animation_tools.h"
#include "core/device_role.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "game/camera/camera_controller.h"
#include "game/flow/party.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/text/text_manager.h"
#include "game/time/time_scale_controller.h"
#include "input/input_controller.h"
#include "level/minimap/minimap_fullscreen.h"
#include "net/battle_server_manager.h"
#include "services/title/title_screen.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/enemy_health_bar.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/play_interface.h"
#include "ui/menus/death_summary.h"
#include "ui/menus/level_summary.h"
#include "ui/menus/menu_tools.h"
#include "ui/menus/saved_files_notice.h"
#include "ui/options/options_menu.h"

REGISTER_COMPONENT(GlobalDialog);
START_UP_OBJECT(Core, 70, "GlobalDialog", "Assets/Templates/UI/GlobalDialog.template");
REGISTER_COMPONENT(SelectDialogManager);
START_UP_OBJECT(Core, 60, "SelectDialog", "Assets/Templates/UI/SelectDialog.template");
REGISTER_COMPONENT(DisconnectUI);
START_UP_OBJECT(Later, 90, "DisconnectUI", "Assets/Templates/UI/DisconnectUI.template", GameScreens::disconnectUI);
REGISTER_COMPONENT(DisabledDragScrollRect);

namespace {

// The height of the top of a notice hung from the top, out of sight above the screen and in its place, as the clips
// slide it; and its height at the foot above what stands there, in interface units.
constexpr float outOfSightAt = 34, inPlaceAt = -50, footGap = 6;

// In its place at the top it hangs below the bars of the bosses and elites, however many rows of them stand there, and
// below the floor map's header where that stands lower than it is drawn.
float PlacedAt() { return inPlaceAt - std::max(EnemyHealthBar::StackDepth(), MinimapFullscreen::HeaderDrop()); }

}  // namespace

void GlobalDialog::Bind(Fields& f) { f("noticeText", noticeText)("slide", slide)("banner", banner); }

void GlobalDialog::Awake() {
    if (!Menus::BecomeInstance(instance, *this)) return;
    anim = Get<Animator>();
    TextManager::AddUIRef("", noticeText);
}

void GlobalDialog::Display(std::string_view uiTextID, float duration, bool skipDuplicates) {
    if (!instance) return;
    if (!instance->noticeActive) return instance->DisplayImmediate(uiTextID, duration);
    const bool isDuplicate = (instance->currentUITextID == uiTextID && instance->noticeTimer.IsRunning()) ||
                             std::ranges::count(instance->noticeQueue, uiTextID, &GlobalNotice::uiTextID) > 0;
    if (!skipDuplicates || !isDuplicate) instance->noticeQueue.push_back({std::string(uiTextID), duration});
}

bool GlobalDialog::Withdraw(std::string_view uiTextID) {
    if (!instance) return false;
    const size_t waited =
        std::erase_if(instance->noticeQueue, [&](const GlobalNotice& notice) { return notice.uiTextID == uiTextID; });
    const bool shown =
        instance->noticeActive && instance->currentUITextID == uiTextID && instance->noticeTimer.IsRunning();
    if (shown) instance->noticeTimer.SetIsRunning(false);
    return shown || waited > 0;
}

void GlobalDialog::DisplayImmediate(std::string_view uiTextID, float duration) {
    constexpr float arrivalTime = 0.5f;
    noticeTimer.SetDelay(duration + arrivalTime, true, true);
    // Kept by its key, as the other labels are, so that it speaks a language changed while it shows.
    TextManager::AddUIRef(uiTextID, noticeText);
    noticeActive = true;
    anim->Play("Show", 0);
    currentUITextID = uiTextID;
}

void GlobalDialog::Reset() {
    noticeActive = hideAnimPlaying = false;
    anim->Play("Idle", 0);
    currentUITextID.clear();
    noticeTimer.SetIsRunning(false);
}

void GlobalDialog::Update() {
    if (noticeActive && noticeQueue.empty() && IsChangingScene()) Reset();
}

void GlobalDialog::LateUpdate() {
    constexpr float outOfSight = 0.75f;
    Place();
    if (!noticeActive) return;
    if (!hideAnimPlaying) {
        hideAnimPlaying = AnimPlayed(anim) && !noticeTimer.IsRunning();
        if (hideAnimPlaying) anim->Play("Hide", 0);
    } else if (AnimPlayed(anim, outOfSight)) {
        Reset();
        if (noticeQueue.empty()) return;
        DisplayImmediate(noticeQueue.front().uiTextID, noticeQueue.front().duration);
        noticeQueue.pop_front();
    }
}

std::pair<bool, bool> GlobalDialog::WaysUnder(float footTop) const {
    const Ref<CameraController> camera = CameraController::Instance();
    const float scale = Canvas::ScreenScale();
    if (!camera || !camera->Get<Camera>() || scale <= 0) return {};
    const CameraController::Bodies bodies = camera->BodiesOnScreen(camera->Position());
    const Rect area = Layout::Of(*banner).WorldArea();
    // At the top it reaches down to its foot in its place, at the foot up to its top there.
    const float topLow = Screen::Size().y + (PlacedAt() - Layout::Of(*banner).Size().y) * scale;
    bool top = false, foot = false;
    for (const auto* all : {&bodies.ways, &bodies.waysAtEdge, &bodies.waysNear}) {
        for (const Rect& way : *all) {
            if (way.Max().x <= area.x || area.Max().x <= way.x) continue;
            top = top || way.Max().y > topLow;
            foot = foot || way.y < footTop;
        }
    }
    return {top, foot};
}

std::optional<Rect> GlobalDialog::PlaceAtTop() const {
    const float scale = Canvas::ScreenScale();
    if (!banner || scale <= 0) return {};
    const Vec2 size = Layout::Of(*banner).Size() * scale;
    const float top = Screen::Size().y + PlacedAt() * scale;
    return Rect::FromCorners({(Screen::Size().x - size.x) / 2, top - size.y}, {(Screen::Size().x + size.x) / 2, top});
}

void GlobalDialog::Place() {
    if (!slide || !banner) return;
    Layout& layout = Layout::Of(*banner);
    const float scale = Canvas::ScreenScale();
    // Where it would stand at the foot: above what of the interface stands below the middle of the screen in its
    // columns, itself aside, and a part of the bar that makes way for a way under it where it stands.
    float footTop = 0;
    if (scale > 0 && noticeActive) {
        const Rect area = layout.WorldArea();
        const std::optional<Rect> own = ClearOfHud::ShownArea(&Object());
        for (const Rect& box : ClearOfHud::EdgeBoxes(ClearOfHud::Reckoned::asKept)) {
            if ((own && box == *own) || box.Max().x <= area.x || area.Max().x <= box.x) continue;
            if (box.Center().y < Screen::Size().y / 2) footTop = std::max(footTop, box.Max().y);
        }
        for (const ClearOfHud::Disc& disc : ClearOfHud::OnScreenControls()) {
            if (disc.center.x + disc.radius <= area.x || area.Max().x <= disc.center.x - disc.radius) continue;
            if (disc.center.y < Screen::Size().y / 2) footTop = std::max(footTop, disc.center.y + disc.radius);
        }
    }
    const float footAt = footTop / std::max(scale, 1e-3f) + footGap;
    // It goes to the other end where a way would lie under it at this one and none at that one, out of sight at
    // this end and in again at that one, quickly; a new notice comes in at the top.
    constexpr float endRate = 6;
    bool wanted = atFoot, leftFoot = false, givesWay = false;
    if (!noticeActive) {
        wanted = atFoot = false;
        inPlace = 1;
    } else if (PlayInterface::CoversLowerHud()) {
        // Over a screen that covers the game, such as the floor's map, it keeps to the top. Such a screen, as the
        // dialog box at the foot, stands there at once: a notice at the foot goes out of sight with it rather than
        // sliding out across its lines and button hints.
        wanted = false;
        leftFoot = std::exchange(atFoot, false);
        if (leftFoot) inPlace = 0;
    } else {
        // Where what stands at the foot is too tall, as the on-screen buttons are, there is no room there.
        constexpr float footMost = 0.35f;
        const float footHigh = footTop + (footGap + layout.Size().y) * scale;
        const auto [top, foot] = WaysUnder(footHigh);
        if (footHigh > Screen::Size().y * footMost) {
            // With no room at the foot, a way on that would lie under it at the top, as the town's gate that the
            // players walk up to on a touch screen, has it wait out of sight above until the way has passed.
            wanted = false;
            givesWay = top;
        } else if (atFoot ? foot && !top : top && !foot) {
            wanted = !atFoot;
        }
    }
    // The options, which are also the pause screen, the equipment menus and the screens over the game, as a store or
    // the hall of records, are read row by row from the top: a notice waits out of sight while one is open (in a
    // pause its time stands still with the game's) and comes back as it closes.
    const Ref<TabbedOptionsMenu> options = TabbedOptionsMenu::Instance();
    const Ref<LowerHUD> gear = GameUI::P1Hud;
    // A notice of the saved files stands in its place meanwhile.
    const Ref<SavedFilesNotice> saves = SavedFilesNotice::Instance();
    const bool behindMenu = noticeActive && ((options && options->IsOpen()) || PlayInterface::HidesNotices() ||
                                             (gear && (gear->equipMenuActive || gear->TouchMesOpen())) ||
                                             (saves && !saves->Shown().empty()));
    const float step = Time::UnscaledDelta() * endRate;
    if (wanted != atFoot || behindMenu || givesWay) {
        inPlace = std::max(0.f, inPlace - step);
        if (inPlace == 0) atFoot = wanted;
    } else if (!leftFoot && noticeTimer.IsRunning()) {
        // One whose time is up, or that has been withdrawn, is on its way off and does not come back in.
        inPlace = std::min(1.f, inPlace + step);
    }
    const float slid = Math::Clamp01((Layout::Of(*slide).At().y - outOfSightAt) / (inPlaceAt - outOfSightAt));
    const float in = std::min(slid, inPlace);
    const float end = atFoot ? 0.f : 1.f;
    layout.SetAnchor({{0.5f, end}, {0.5f, end}});
    layout.SetPivot({0.5f, end});
    layout.SetAt({Layout::Of(*slide).At().x,
                  atFoot ? Math::Lerp(-outOfSightAt, footAt, in) : Math::Lerp(outOfSightAt, PlacedAt(), in)});
}

void SelectDialogManager::Bind(Fields& f) { f("yesBtn", yesBtn)("noBtn", noBtn); }

void SelectDialogManager::Awake() {
    instance = this;
    noBtn->onClick.Add(this, &SelectDialogManager::Hide);
    Object().SetActive(false);
}

void SelectDialogManager::Show(std::function<void()> onYes) {
    displayed = true;
    yesBtn->onClick.Clear();
    yesBtn->onClick.Add(this, std::move(onYes));
    yesBtn->onClick.Add(this, &SelectDialogManager::Hide);
    Object().SetActive(true);
    Menus::FreezeGame(true);
}

void SelectDialogManager::Hide() {
    Menus::FreezeGame(false);
    displayed = false;
    Object().SetActive(false);
}

void SelectDialogManager::Update() {
    for (const auto& [button, action] : {std::pair(yesBtn, "Confirm"), {noBtn, "Cancel"}})
        Menus::ShowButtonGlyph(button->Object(), Menus::IsController() ? Menus::ButtonSprite(action) : nullptr);
    const InputDevice& device = InputController::MenuDevice();
    if (device.WasReleased(ControlType::Action1)) {
        yesBtn->Click();
    } else if (device.WasReleased(ControlType::Action2)) {
        noBtn->Click();
    }
}

void DisconnectUI::Bind(Fields& f) {
    f("showPanel", showPanel)("disconnectedText", disconnectedText)("silentPanel", silentPanel);
    f("goOnAloneBtn", goOnAloneBtn);
}

void DisconnectUI::Awake() {
    TextManager::AddUIRef("twoPlayerMode-connectionDisconnected", disconnectedText);
    showPanel->SetActive(false);
    silentPanel->SetActive(false);
    goOnAloneBtn->onClick.Add(this, &DisconnectUI::GoOnAlone);
}

void DisconnectUI::ShowDisconnect() {
    showPanel->SetActive(true);
    // The host's player carries on alone; the guest's goes back to the title.
    TextManager::AddUIRef(lastState == NETWORKSTATE::HOST ? "twoPlayerMode-connectionInterrupted"
                                                          : "twoPlayerMode-connectionDisconnected",
                          disconnectedText);
}

void DisconnectUI::Update() {
    WatchPartner();
    if (!showPanel->IsActiveSelf()) return;
    if (Input::PrimaryPointer().contact.WasPressed() || InputController::MenuDevice().IsHeld(ControlType::Action1))
        BackToTitle();
}

void DisconnectUI::WatchPartner() {
    const Ref<BattleServerManager> network = BattleServerManager::Instance();
    const float silence = network ? network->PartnerSilence() : 0;
    const bool silent = silence >= partnerSilentSeconds && !showPanel->IsActiveSelf();
    const bool cameUp = silent && !ShowsPartnerSilent();
    if (silent != ShowsPartnerSilent()) {
        if (silent) Log::Info("the partner has said nothing for {:.0f} s", silence);
        ShowPartnerSilent(silent);
    }
    if (!silent) return;
    Menus::ShowButtonGlyph(goOnAloneBtn->Object(), Menus::IsController() ? Menus::ButtonSprite("Confirm") : nullptr);
    // The notice comes up in the middle of play: only a press made on it answers it, not the letting go of a dash or
    // a blow that was pressed for the game as it came.
    const InputDevice& device = InputController::MenuDevice();
    pressedOnNotice = !cameUp && (pressedOnNotice || device.WasPressed(ControlType::Action1));
    if (pressedOnNotice && device.WasReleased(ControlType::Action1)) goOnAloneBtn->Click();
}

void DisconnectUI::ShowPartnerSilent(bool shown) {
    silentPanel->SetActive(shown);
    // A game waits for the partner; the rooms' screens go on as they are.
    if (shown && !TimeScaleController::paused && Scenes::Active() != "TitleScreen") {
        Menus::FreezeGame(true);
        frozeForSilence = true;
    } else if (!shown && std::exchange(frozeForSilence, false)) {
        Menus::FreezeGame(false);
    }
}

void DisconnectUI::GoOnAlone() {
    ShowPartnerSilent(false);
    if (const Ref<BattleServerManager> network = BattleServerManager::Instance()) network->StopWaitingForPartner();
}

void DisconnectUI::BackToTitle() {
    BattleServerManager::LeaveGame();
    showPanel->SetActive(false);
    Party::Destroy();
    if (const auto summary = DeathSummaryUI::Instance()) summary->Deactivate();
    if (const auto summary = LevelSummary::Instance()) {
        summary->Reset();
        summary->Object().SetActive(false);
    }
    TitleScreen::firstInGame = true;
    LoadLevel("TitleScreen");
    TimeScaleController::Pause(false);
}

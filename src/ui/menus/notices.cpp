#include "ui/menus/notices.h"

#include "core/animation/animation_tools.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/flow/party.h"
#include "game/flow/start_up.h"
#include "game/game_controller.h"
#include "game/text/text_manager.h"
#include "game/time/time_scale_controller.h"
#include "input/input_controller.h"
#include "services/title/title_screen.h"
#include "ui/menus/death_summary.h"
#include "ui/menus/level_summary.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(GlobalDialog);
START_UP_OBJECT(Core, 70, "GlobalDialog", "Assets/Templates/UI/GlobalDialog.template");
REGISTER_COMPONENT(SelectDialogManager);
START_UP_OBJECT(Core, 60, "SelectDialog", "Assets/Templates/UI/SelectDialog.template");
REGISTER_COMPONENT(DisconnectUI);
START_UP_OBJECT(Later, 90, "DisconnectUI", "Assets/Templates/UI/DisconnectUI.template", GameController::disconnectUI);
REGISTER_COMPONENT(DisabledDragScrollRect);

void GlobalDialog::Bind(Fields& f) { f("noticeText", noticeText); }

void GlobalDialog::Awake() {
    if (!Menus::BecomeInstance(instance, *this)) return;
    anim = Get<Animator>();
    TextManager::AddUIRef("", noticeText);
}

void GlobalDialog::Display(std::string_view uiTextID, float duration, bool skipDuplicates) {
    if (!instance) return;
    if (!instance->noticeActive) return instance->DisplayImmediate(uiTextID, duration);
    const bool isDuplicate = instance->currentUITextID == uiTextID ||
                             std::ranges::count(instance->noticeQueue, uiTextID, &GlobalNotice::uiTextID) > 0;
    if (!skipDuplicates || !isDuplicate) instance->noticeQueue.push_back({std::string(uiTextID), duration});
}

void GlobalDialog::DisplayImmediate(std::string_view uiTextID, float duration) {
    constexpr float arrivalTime = 0.5f;
    noticeTimer.SetDelay(duration + arrivalTime, true, true);
    noticeText->SetText(TextManager::GetUIText(uiTextID));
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
    if (noticeActive && noticeQueue.empty() && GameController::IsChangingScene()) Reset();
}

void GlobalDialog::LateUpdate() {
    constexpr float outOfSight = 0.75f;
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
        button->Find<Image>("Glyph")->sprite = Menus::IsController() ? Menus::ButtonSprite(action) : nullptr;
    const InputDevice& device = InputController::MenuDevice();
    if (device.WasReleased(ControlType::Action1)) {
        yesBtn->Click();
    } else if (device.WasReleased(ControlType::Action2)) {
        noBtn->Click();
    }
}

void DisconnectUI::Bind(Fields& f) { f("showPanel", showPanel)("disconnectedText", disconnectedText); }

void DisconnectUI::Awake() {
    TextManager::AddUIRef("twoPlayerMode-connectionDisconnected", disconnectedText);
    showPanel->SetActive(false);
}

void DisconnectUI::ShowDisconnect() {
    showPanel->SetActive(true);
    // The host's player carries on alone; the guest's goes back to the title.
    TextManager::AddUIRef(lastState == NETWORKSTATE::HOST ? "twoPlayerMode-connectionInterrupted"
                                                          : "twoPlayerMode-connectionDisconnected",
                          disconnectedText);
}

void DisconnectUI::Update() {
    if (!showPanel->IsActiveSelf()) return;
    if (Input::PrimaryPointer().contact.WasPressed() || InputController::MenuDevice().IsHeld(ControlType::Action1))
        BackToTitle();
}

void DisconnectUI::BackToTitle() {
    if (const Ref<BattleServerManager> network = BattleServerManager::Instance()) {
        network->onClicentDisconnect.Clear();
        network->Shutdown();
    }
    showPanel->SetActive(false);
    Party::Destroy();
    if (const auto summary = DeathSummaryUI::Instance()) summary->Deactivate();
    if (const auto summary = LevelSummary::Instance()) {
        summary->Reset();
        summary->Object().SetActive(false);
    }
    TitleScreen::firstInGame = true;
    GameController::LoadLevel("TitleScreen");
    TimeScaleController::Pause(false);
}

// The options menu's third tab: the account service, cloud saves and the publisher's pages.

#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/platform/platform.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/text/text_manager.h"
#include "input/input_controller.h"
#include "services/manager/sdk_manager.h"
#include "services/platform/provider.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/menu_stick.h"
#include "ui/options/options_menu.h"

namespace {

// The order matters: the rows from Agreement on open web pages, those before it call the account
// service, and rowPaths follows the same order.
enum Row { UserCenter, Unregister, CloudWrite, CloudRead, Agreement, Policy, Registration, rowCount };

constexpr const char* rowPaths[rowCount] = {
    "user", "logout", "cloudWrite", "cloudRead", "userinfo/Text_1", "userinfo/Text_2", "ICP"};

// Empty for a page that this build does not have.
std::string AddressOf(int row) {
    const ServiceSettings settings = ServiceProvider::Current().Settings();
    // Any other row gives the registration page, so callers pass only rows from Agreement on.
    return row == Agreement ? settings.userAgreementUrl
           : row == Policy  ? settings.privacyPolicyUrl
                            : settings.registrationUrl;
}

}  // namespace

void TabbedOptionsMenu::AccountInit() {
    for (int row = 0; row < rowCount; ++row) {
        accountBtns[row] = optionObjs[Account]->Find<Button>(rowPaths[row]);
        accountTexts[row] = accountBtns[row]->GetInChildren<Text>(Inactive::Include);
        // The row is captured by value, since the loop's variable is gone by the time of a click.
        if (row >= Agreement) accountBtns[row]->onClick.Add(this, [this, row] { OpenLink(AddressOf(row)); });
    }
    accountBtns[UserCenter]->onClick.Add(this, [] { SDKManager::Instance()->OpenUserCenter(); });
    accountBtns[Unregister]->onClick.Add(this, [] { SDKManager::Instance()->OpenUnregister(); });
    accountBtns[CloudWrite]->onClick.Add(this, &TabbedOptionsMenu::Upload);
    accountBtns[CloudRead]->onClick.Add(this, &TabbedOptionsMenu::Download);
    loginBtn = optionObjs[Account]->Find("login");
    TextManager::AddUIRef("", cloudOutcome);
}

void TabbedOptionsMenu::ResetAccountSelect() {
    accountIndex = UserCenter;
    while (!isTitleScreen && accountIndex == CloudRead) ++accountIndex;
    if (Menus::IsController()) Menus::Highlight(accountTexts, accountIndex);
}

// Covers the close button too, so that switching the cloud buttons off here also stops the menu
// from being closed by that button.
void TabbedOptionsMenu::SetCloudButtonInteractable(bool interactable) {
    accountBtns[CloudWrite]->SetInteractable(interactable);
    accountBtns[CloudRead]->SetInteractable(interactable);
    btnClose->SetInteractable(interactable);
}

void TabbedOptionsMenu::OnLoginCallBack(bool isLogin) {
    accountBtns[CloudWrite]->SetInteractable(isLogin);
    accountBtns[CloudRead]->SetInteractable(isLogin);
    // Shown just when the cloud buttons are off, and passed over if AccountInit found no such
    // object.
    if (loginBtn) loginBtn->SetActive(!isLogin);
}

void TabbedOptionsMenu::IgnoreAccountBtn() {
    timer1 = 0;
    StopLoadingAnim();
    // A download replaces the saved game, which must not happen under a run.
    accountBtns[CloudRead]->Object().SetActive(isTitleScreen);
    const Ref<SDKManager> services = SDKManager::Instance();
    // Without services every row is switched off, as the account and cloud handlers use
    // SDKManager's instance directly. A page with an empty address is switched off as well.
    for (int row = 0; row < rowCount; ++row)
        accountBtns[row]->SetInteractable(services && (row < Agreement || !AddressOf(row).empty()));
    if (!services) return;
    services->OnLogout.Add(this, &TabbedOptionsMenu::BackHome);
    // Download passes no callback and relies on this registration to learn the result and end its
    // animation.
    services->OnCloudArchivingLoadedAll.Add(this, &TabbedOptionsMenu::OnDownloaded);
}

void TabbedOptionsMenu::AccountUpdate() {
    // No row has the index -1, so none is picked out while a controller is not in use.
    if (!Menus::IsController()) return Menus::Highlight(accountTexts, -1);
    const int step = stick.MoveCursor(accountIndex, rowCount);
    // Goes one further past the hidden download row: down from CloudWrite (2) reaches 3 and goes
    // on to 4, and up from Agreement (4) goes on to 2. The row is at neither end of the list, so
    // the extra step needs no wrapping.
    if (accountIndex == CloudRead && !isTitleScreen) accountIndex += step;
    Menus::Highlight(accountTexts, accountIndex);
    if (InputController::MenuDevice().WasPressed(ControlType::Action1)) accountBtns[accountIndex]->Click();
}

void TabbedOptionsMenu::Upload() {
    PlayLoadingAnim();
    // Saved before the call below, so that the upload does not lag behind the game.
    Save();
    // The answer may come later, so the callback holds a Ref and tests it before touching the
    // menu.
    const auto finish = [self = Ref(this)](bool succeeded) {
        if (self) self->StopLoadingAnim(succeeded ? "optionsMenu-cloudSaved" : "optionsMenu-cloudSaveFailed");
    };
    try {
        SDKManager::Instance()->UseCloudArchivingAll(finish);
    } catch (const std::exception&) {
        // An exception ends as a failed answer does, or the loading animation would run on.
        finish(false);
        Log::Error("the saves could not be sent to the cloud");
    }
}

void TabbedOptionsMenu::Download() {
    PlayLoadingAnim();
    try {
        SDKManager::Instance()->GetCloudData();
    } catch (const std::exception&) {
        OnDownloaded(false);
        Log::Error("the saves could not be fetched from the cloud");
    }
}

void TabbedOptionsMenu::OnDownloaded(bool succeeded) {
    // Or closing the menu would write the old volumes over the restored ones.
    if (succeeded) LoadGameSettings();
    StopLoadingAnim(succeeded ? "optionsMenu-cloudLoaded" : "optionsMenu-cloudLoadFailed");
}

void TabbedOptionsMenu::OpenLink(const std::string& url) {
    constexpr float linkDelay = 2;
    // Clicks are dropped while timer1 is above zero, so a double click opens the page once.
    // IgnoreAccountBtn sets it back to zero.
    if (timer1 > 0) return;
    timer1 = linkDelay;
    Platform::OpenUrl(url);
}

void TabbedOptionsMenu::PlayLoadingAnim() const {
    // The last transfer's outcome must not be read as this one's.
    cloudOutcome->SetText("");
    loadingAnim->Object().SetActive(true);
    loadingAnim->Play("Enabled", 0);
}

void TabbedOptionsMenu::StopLoadingAnim(std::string_view outcomeKey) const {
    loadingAnim->Object().SetActive(false);
    // An empty key clears the label without looking up a text.
    cloudOutcome->SetText(outcomeKey.empty() ? "" : TextManager::GetUIText(outcomeKey));
}

#include "services/platform/account_page.h"

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "game/text/text_manager.h"
#include "input/input_controller.h"
#include "services/widgets/input_mode.h"

REGISTER_COMPONENT(AccountPage);

void AccountPage::Show(std::string_view titleKey, std::string_view text, std::function<void()> action) {
    if (open) return;
    AccountPage* page = open = Instantiate<AccountPage>("UI/Title/AccountPage");
    page->closeButton = page->Find<Button>("Window/Buttons/Close");
    page->actionButton = page->Find<Button>("Window/Buttons/Action");
    TextManager::AddUIRef(titleKey, page->Find<Text>("Window/Title/Text"));
    TextManager::AddUIRef(titleKey, page->actionButton->Find<Text>("Text"));
    TextManager::AddUIRef("twoPlayerMode-return", page->closeButton->Find<Text>("Text"));
    const Ref<Text> body = page->Find<Text>("Window/Text");
    TextManager::AddUIRef("", body);
    body->SetText(text);

    page->actionButton->Object().SetActive(action != nullptr);
    page->closeButton->onClick.Add(page, [page] { page->DestroyObject(); });
    page->actionButton->onClick.Add(page, [page, action] {
        page->DestroyObject();
        action();
    });
    page->Select(false);
}

void AccountPage::Select(bool action) {
    closeButton->SetHighlighted(!action);
    actionButton->SetHighlighted(action);
}

void AccountPage::Update() {
    // The press that opened the page must not close it.
    if (!std::exchange(hasSeenAFrame, true)) return;
    if (const int step = PressedSideways()) Select(step > 0 && actionButton->Object().IsActive());
    if (InputController::GetAnyDeviceButtonDown("Confirm")) {
        (actionButton->Highlighted() ? actionButton : closeButton)->Click();
    } else if (InputController::GetAnyDeviceButtonDown("Cancel")) {
        closeButton->Click();
    }
}

// The title screen's two account panels: logging in, and what a logged-in user can do.

#include <optional>

#include "core/game_numbers.h"
#include "core/language.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/platform/platform.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/toggle.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/sound/sounds.h"
#include "game/text/language_picker.h"
#include "game/text/text_manager.h"
#include "input/input_controller.h"
#include "services/manager/sdk_manager.h"
#include "services/platform/account_page.h"
#include "services/platform/provider.h"
#include "services/widgets/texts.h"
#include "ui/menus/menu_tools.h"

// The platform's login button, which works only once the player has accepted the agreements.
class PlatformLoginPanel : public Component {
public:
    void Start() override;
    void Update() override;

private:
    static void OnHyperlinkText(const std::string& link);
    // In the language chosen now; the line is written again when another is chosen.
    void ShowAgreementLine();

    std::optional<Language> shownIn;  // the language of the line as shown
};

// The user's name, the language, and the account's pages.
class UserSettingsPanel : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // A stick must come back to the middle before it steps again.
    struct StickAxis {
        // Gives 1 or -1 once per push and 0 while the stick is held. Deflections of 0.5, 0.6, 0.1
        // and 0.5 give 1, 0, 0 and 1.
        int Step(float deflection);

        bool locked = false;
    };

    void SelectOption(int index);
    void ShowLook() const;

    Ref<Text> title, languageTitle, userNickName;
    Ref<ChangeLanguages> changeLanguages;
    Ref<Button> userCenterBtn, logOutBtn, AccountCancellationBtn;

    std::array<Ref<Button>, 5> rows;  // The first is the language, which has no button.
    int currentIndex = 0;
    StickAxis horizontal, vertical;
    bool hadInput = false;  // in the last frame
};

// The panels are registered under the names that stored scenes use, which differ from the class
// names, so renaming a class doesn't break them.
[[maybe_unused]] static const bool loginPanelRegistered =
    ComponentType::Register("LoginWithKorController", ComponentType::Of<PlatformLoginPanel>());  // as stored
[[maybe_unused]] static const bool userSettingsPanelRegistered =
    ComponentType::Register("ZoUserSettingPanel", ComponentType::Of<UserSettingsPanel>());  // as stored

void PlatformLoginPanel::Start() {
    HyperlinkText::OnClickAction = OnHyperlinkText;
    TextManager::AddUIRef("", Find<Text>("TogglePanel/Agreement"));
    // Writes the line at once; Update then only has to watch for a change of language.
    ShowAgreementLine();
    TextManager::AddUIRef("login-reminder", Find<Text>("Pop-upsPanel/Pop-ups/Text"));
    const Ref<SceneObject> popUps = Find("Pop-upsPanel");
    Find<Button>("Pop-upsPanel/Pop-ups/Close")->onClick.Add(this, [popUps] { popUps->SetActive(false); });
    // Without the toggle on, the button opens the reminder instead of the login.
    Find<Button>("KorLoginBtn")->onClick.Add(this, [this, popUps] {
        Find<Toggle>("TogglePanel/Toggle")->IsOn() ? SDKManager::Instance()->PopUpToLogin() : popUps->SetActive(true);
    });
}

void PlatformLoginPanel::Update() {
    if (shownIn != TextManager::currentLanguage) ShowAgreementLine();
}

// Builds the line from the translated sentence and a link for each agreement that has an address;
// one with an empty address is left out.
void PlatformLoginPanel::ShowAgreementLine() {
    shownIn = TextManager::currentLanguage;
    const ServiceSettings settings = ServiceProvider::Current().Settings();
    std::string line = TextManager::GetUIText("login-agree");
    // The page's name is used three times: in the link, in the text key, such as
    // "login-UserAgreement", and in the prefix that OnHyperlinkText looks for. All of them must
    // change together.
    for (const auto& [page, url] :
         {std::pair("UserAgreement", settings.userAgreementUrl), {"PrivacyPolicy", settings.privacyPolicyUrl}}) {
        if (!url.empty()) line += Format(" <a=Href#{}&{}/>", page, TextManager::GetUIText(Format("login-{}", page)));
    }
    Find<Text>("TogglePanel/Agreement")->SetText(line);
}

// Only the start of the link is compared, so whatever follows the page's name is ignored. The
// addresses are read again at each click.
void PlatformLoginPanel::OnHyperlinkText(const std::string& link) {
    const ServiceSettings settings = ServiceProvider::Current().Settings();
    if (link.starts_with("Href_UserAgreement")) Platform::OpenUrl(settings.userAgreementUrl);
    if (link.starts_with("Href_PrivacyPolicy")) Platform::OpenUrl(settings.privacyPolicyUrl);
}

int UserSettingsPanel::StickAxis::Step(float deflection) {
    constexpr float minDeadRange = 0.3f;
    const int step = deflection > minDeadRange ? 1 : deflection < -minDeadRange ? -1 : 0;
    // The lock is renewed on every call, so it opens only when the deflection is within 0.3 of the
    // middle. A jump from 0.5 straight to -0.5 gives 0, as the stick was never seen at rest.
    return std::exchange(locked, step != 0) ? 0 : step;
}

void UserSettingsPanel::Bind(Fields& f) {
    f("title", title)("languageTitle", languageTitle)("userNickName", userNickName);
    f("changeLangaues", changeLanguages);  // as stored
    f("userCenterBtn", userCenterBtn)("logOutBtn", logOutBtn)("AccountCancellationBtn", AccountCancellationBtn);
}

void UserSettingsPanel::Awake() {
    // The order is the one in which the stick steps through the rows, and the null at index 0
    // stands for the language. Code that uses a row must check for it.
    rows = {nullptr, changeLanguages->confirmBtn, userCenterBtn, logOutBtn, AccountCancellationBtn};
    for (const char* closer : {".", "Window/Close"}) {
        // Closing only deactivates the panel, so these handlers stay in place and OnEnable
        // prepares it for the next showing.
        Find<Button>(closer)->onClick.Add(this, [this] { Object().SetActive(false); });
    }
    userCenterBtn->onClick.Add(this, [] { SDKManager::Instance()->OpenUserCenter(); });
    AccountCancellationBtn->onClick.Add(this, [] { SDKManager::Instance()->OpenUnregister(); });
    logOutBtn->onClick.Add(this, [] {
        // Logging out is the one action here that puts a warning first; LogOut runs from that
        // page's callback.
        AccountPage::Show("zoUserSetting-logOut", TextManager::GetUIText("zoUserSetting-logOutWarning"),
                          [] { SDKManager::Instance()->LogOut(); });
    });

    TextManager::AddUIRef("titleScreen-options", title);
    TextManager::AddUIRef("optionsMenu-language", languageTitle);
    TextManager::AddUIRef("", userNickName);
    TextManager::AddUIRef("zoUserSetting-userCenter", userCenterBtn->Find<Text>("Text"));
    TextManager::AddUIRef("zoUserSetting-logOut", logOutBtn->Find<Text>("Text"));
    TextManager::AddUIRef("zoUserSetting-accountCancellation", AccountCancellationBtn->Find<Text>("Text"));
}

// Runs at each showing, so the name is that of the present user and the selection is back at the
// language.
void UserSettingsPanel::OnEnable() {
    userNickName->SetText(SDKManager::Instance()->GetUsername());
    // Makes the first Update ignore input, so the press that opened the panel doesn't also act in
    // it.
    hadInput = false;
    SelectOption(0);
}

void UserSettingsPanel::Update() {
    // Repeated every frame, because the input device and whether a button can be pressed may
    // change while the panel is open.
    ShowLook();
    const bool hasInput = !AccountPage::IsOpen();
    // Input counts only if no account page was open in this frame or the last, so the press that
    // closes a page isn't taken here too. The exchange stands first so that hadInput is renewed in
    // every frame.
    if (!std::exchange(hadInput, hasInput) || !hasInput) return;
    if (InputController::GetAnyDeviceButtonDown("Confirm")) {
        // On the language row there is no button, so Confirm does nothing.
        if (const Ref<Button> button = rows[static_cast<size_t>(currentIndex)]) button->Click();
    } else if (InputController::GetAnyDeviceButtonDown("Cancel")) {
        return Object().SetActive(false);
    }

    const Vec2 stick = Input::ActiveDevice().Direction();
    // Step is called on every row, not just the language's, to keep the lock up to date. A stick
    // held sideways while moving onto the language row thus doesn't change the language.
    if (const int step = horizontal.Step(stick.x); step != 0 && currentIndex == 0)
        changeLanguages->ChangeLanguage(step);
    // The sign is turned because a positive y must lower the index.
    if (const int step = vertical.Step(-stick.y)) {
        const int count = static_cast<int>(rows.size());
        // Adding count keeps the remainder from going negative: from row 0 a step of -1 gives (0 -
        // 1 + 5) % 5 = 4, the last row.
        SelectOption((currentIndex + step + count) % count);
        Sounds::PlayAudio("MenuMove", 1, true);
    }
}

void UserSettingsPanel::SelectOption(int index) {
    currentIndex = index;
    ShowLook();
}

// With a controller one row is selected; to a finger or the mouse every row that can be pressed is equally ready, as
// the title's menu shows them, rather than greyed as though they could not.
void UserSettingsPanel::ShowLook() const {
    const bool controller = Menus::IsController();
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool isSelected = static_cast<int>(i) == currentIndex;
        // A button that can't be pressed is shown as not selected even when it is the current row;
        // the language row has no such test.
        const bool ready = (isSelected || !controller) && (!rows[i] || rows[i]->Interactable());
        const Ref<Text> text = rows[i] ? rows[i]->Find<Text>("Text") : changeLanguages->currentLanguageText;
        text->color = ready ? GameNumbers::uiSelectedColor : GameNumbers::uiNotSelectedColor;
        // The highlight is cleared on the other rows, and on all of them once no controller is in
        // use.
        if (rows[i]) rows[i]->SetHighlighted(controller && isSelected);
    }
}

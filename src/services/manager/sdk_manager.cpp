/*
 * Sets up the publisher's services and carries the player's account from login to logout. InitSDK
 * leads to the news board and the automatic login; both ways of logging in meet in BeginSession or
 * FailLogin, which tell the listeners of OnLogin. The cloud user is fetched separately and may
 * arrive after that event, so the play time waits for it. Answers come through callbacks, and
 * isLogin, user and cloudUser are the state they share with the cloud saves and the play-time
 * code.
 */
#include "services/manager/sdk_manager.h"

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "services/platform/provider.h"
#include "services/publisher/account.h"
#include "services/publisher/common.h"
#include "services/publisher/records.h"
#include "services/system_language.h"

REGISTER_COMPONENT(SDKManager);

void SDKManager::Awake() {
    // The first manager stays. A later one is removed and must return before it takes over the
    // instance.
    if (instance && instance != this) {
        SetEnabled(false);
        DestroyObject();
        return;
    }
    instance = this;
    Object().SurviveLoads();
}

std::string SDKManager::GetUsername() const {
    return isLogin && user ? user->nickName : TextManager::GetUIText("login-unknownUser");
}

// Added and removed in pairs, so that enabling the manager again does not make the game reload its
// data twice.
void SDKManager::OnEnable() { OnCloudArchivingLoaded.Add(GameDataManager::OnCloudArchivingLoaded); }
void SDKManager::OnDisable() { OnCloudArchivingLoaded.Remove(GameDataManager::OnCloudArchivingLoaded); }
void SDKManager::Start() { PublisherCore::SetLanguage(LangType::ZH_CN); }
void SDKManager::CheckSystemLanguage() { PublisherCore::SetLanguage(SystemLanguage().ofServices); }

void SDKManager::InitSDK() {
    PublisherCore::InitSDK(WhileAlive([this](bool success, const std::string& message) {
        logText = (success ? "the services are set up: " : "the services could not be set up: ") + message;
        // Before the login, which writes its own line.
        Log::Info("{}", logText);
        isInitSuccess = success;
        if (success) {
            InitBillboard();
            AutoLogin();
        }
    }));
}

void SDKManager::AutoLogin() {
    if (!isInitSuccess) return Log::Info("no automatic login: the services were not set up");
    const auto onUser = [this](const PublisherUser& loggedIn) {
        logText = "logged in as " + loggedIn.name;
        BeginSession(loggedIn);
    };
    const auto onError = [this](const PublisherError& error) { FailLogin("the login failed: " + error.error_msg); };
    PublisherAccount::LoginByType(LoginType::Default, WhileAlive(onUser), WhileAlive(onError));
    Log::Info("{}", logText);
}

void SDKManager::PopUpToLogin() {
    const auto onUser = [this](const PublisherUser& loggedIn) {
        BeginSession(loggedIn);
        logText = "logged in";
    };
    const auto onError = [this](const PublisherError& error) {
        FailLogin(Format("the login failed: {} (code {})", error.error_msg, error.code));
    };
    PublisherAccount::LoginByType(LoginType::Korvel, WhileAlive(onUser), WhileAlive(onError));
    Log::Info("{}", logText);
}

void SDKManager::BeginSession(const PublisherUser& loggedIn) {
    PublisherCore::TrackUser();
    // The login flag and the user must be set before FetchCloudUser, whose answer is compared with
    // GetUserID. The old cloud user is cleared so that nothing runs on the previous account
    // meanwhile.
    isLogin = true;
    user = loggedIn;
    cloudUser.reset();
    ServiceProvider::Current().LoadAchievements(achievementCallback);
    FetchCloudUser();
    PublisherAccount::AddUserStatusChangeCallback(
        WhileAlive([this](PublisherUserStatus code, const std::string& message) { OnUserStatus(code, message); }));
    OnLogin(true);
}

void SDKManager::FailLogin(std::string status) {
    // Set before the event, so that a listener can show the reason.
    logText = std::move(status);
    isLogin = false;
    OnLogin(false);
}

void SDKManager::FetchCloudUser() {
    const auto isMissing = [](const std::optional<CloudUser>& found, const PlatformFailure& failure) {
        if (!found) Log::Error("There is no cloud user: {}", failure ? failure->description : "nobody is logged in");
        return !found;
    };
    const auto onFetched = WhileAlive([=, this](const auto& fetched, const auto& failure) {
        // Drops an answer that no longer fits. If the player has switched accounts while the first
        // one was being fetched, the IDs differ and cloudUser stays as it is.
        if (isMissing(fetched, failure) || fetched->objectId != GetUserID()) return;
        cloudUser = fetched;
        AntiAddictionInit();
    });
    ServiceProvider::Current().GetCurrentUser([=](const auto& current, const auto& failure) {
        if (!isMissing(current, failure)) ServiceProvider::Current().FetchUser(*current, onFetched);
    });
}

void SDKManager::OnUserStatus(PublisherUserStatus code, const std::string& message) {
    if (code == PublisherUserStatus::LOGOUT) {
        // The order matters. With isLogin off, a chain of uploads stops before its next file, and
        // the download is abandoned before the data is reset, so that no late file lands over the
        // blank ones. The listeners are told last, when all of this is done.
        isLogin = false;
        cloudUser.reset();
        AbandonDownload();
        GameDataManager::ResetAllData();
        ServiceProvider::Current().ExitPlayTime();
        OnLogin(false);
        OnLogout();
    }
    logText = Format("the user's status changed: code {}, {}", code, message);
}

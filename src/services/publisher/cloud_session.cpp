#include "services/publisher/cloud_session.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "services/platform/bridge.h"
#include "services/platform/provider.h"
#include "services/publisher/account.h"
#include "services/publisher/common.h"
#include "services/publisher/records.h"
#include "services/publisher/sdk_log.h"

namespace {

constexpr int noUserCode = -1001, noSessionTokenCode = -1000;

// One login on its way through the cloud session. Each step hands a copy to the next.
struct Activation {
    void Begin() const {
        ZoGTool::Log("LoginSync: GetCurrent begins");
        ServiceProvider::Current().GetCurrentUser([*this](const auto& current, const PlatformFailure& failure) {
            if (failure) return FailOnPlatform(*failure);
            if (!current) return AskForSession();
            if (current->objectId != user.userId) return ReplaceOtherUser();
            ZoGTool::Log("LoginSync: the user signed in before on this device is kept");
            onUser(user);
        });
    }

    void ReplaceOtherUser() const {
        ZoGTool::Log("LoginSync: another user is signed out");
        ServiceProvider::Current().LogOutCurrentUser(
            [*this](const PlatformFailure& failure) { failure ? FailOnPlatform(*failure) : AskForSession(); });
    }

    void AskForSession() const {
        ZoGCommon::ShowLoading();
        Bridge::Ask(ZoGBridgeNames::loginService, "loginSync", {},
                    [*this](const Answer& answer) { OnSession(answer); });
    }

    void OnSession(const Answer& answer) const {
        ZoGTool::Log("LoginSync answered: " + answer.Text());
        if (!ZoGTool::checkResultSuccess(answer)) {
            ZoGCommon::HideLoading();
            return onError(ZoGError::Of(answer));
        }
        const Data content = answer.Content();
        if (const auto error = ZoGError::In(content)) return Fail(*error, "the session token was refused: ", answer);
        const std::string& token = content["sessionToken"].String();
        if (ZoGTool::IsEmpty(token))
            return Fail({noSessionTokenCode, "sessionToken is null"}, "the session token is empty: ", answer);
        ServiceProvider::Current().SaveAsCurrentUser({user.userId, token}, [*this, answer](const auto& failure) {
            failure ? Fail(ZoGError::Of(answer), failure->description + "。", answer) : Finish(answer);
        });
    }

    void Finish(const Answer& answer) const {
        try {
            onUser(user);
        } catch (const std::exception& failure) {
            return Fail(ZoGError::Of(answer), Format("{}。", failure.what()), answer);
        }
        ZoGCommon::HideLoading();
        ZoGTool::Log("LoginSync: BecomeWithSessionToken is done");
    }

    void Fail(const ZoGError& error, const std::string& cause, const Answer& answer) const {
        ZoGCommon::HideLoading();
        onError(error);
        ZoGTool::LogError(Format("LoginSync failed: {} (answer: {})", cause, answer.Text()));
    }

    void FailOnPlatform(const PlatformError& failure) const {
        onError({failure.code, failure.description});
        ZoGTool::LogError("LoginSync failed: " + failure.description);
    }

    ZoGUser user;
    ZoGAccount::UserCallback onUser;
    ZoGAccount::ErrorCallback onError;
};

void LogNoRefresh() {
    ZoGTool::Log("the social token is not refreshed: updateThirdPlatformTokenWithCallback is false");
}

void StoreToken(const CloudUser& cloudUser, const std::string& platUserId, const std::string& token) {
    Data fbDic = cloudUser.authData["facebook"];
    fbDic.Set("access_token", token);
    ServiceProvider::Current().AssociateAuthData(cloudUser, "facebook", fbDic, [=](const PlatformFailure& failure) {
        if (failure) return Log::Error("The renewed token was not stored: {}", failure->description);
        ZoGTokenManager::updateFacebookRefreshTime();
        ZoGTool::Log(Format("the social token is refreshed for uid {0}; before, the uid was {0}", platUserId));
    });
}

void RenewToken(const std::optional<CloudUser>& cloudUser, const PlatformFailure& failure) {
    if (failure) return LogNoRefresh();
    const Data fbDic = cloudUser ? cloudUser->authData["facebook"] : Data();
    if (fbDic.IsNull())
        return ZoGTool::LogError("the social token is not refreshed: the cloud user has no facebook data");
    if (!fbDic.IsMap()) return LogNoRefresh();

    const std::string platToken = fbDic["access_token"].String();
    const std::string platUserId = fbDic[ZoGTool::IsEmpty(fbDic["uid"].String()) ? "openid" : "uid"].String();
    if (ZoGTool::IsEmpty(platToken) || ZoGTool::IsEmpty(platUserId)) {
        return ZoGTool::LogError("the social token could not be read, a field is empty: uid " + platUserId);
    }
    ZoGTool::Log("the social token before the refresh is for uid " + platUserId);
    ZoGAccount::GetFacebookToken(
        [=](const std::string& userId, const std::string& token) {
            if (userId != platUserId || token == platToken)
                return ZoGTool::Log("the social token is the same and is not refreshed: uid " + userId);
            StoreToken(*cloudUser, platUserId, token);
        },
        [=](const ZoGError& error) {
            ZoGTool::LogError(Format("the social token could not be read: code {}, {}, uid {}", error.code,
                                     error.error_msg, platUserId));
        });
}

void OnTokenUpdated(const ZoGUser& user, bool updated) {
    if (!updated) return LogNoRefresh();
    if (std::ranges::count(user.boundAccounts, "facebook", [](auto& raw) { return ToLower(raw); }) == 0) return;
    ServiceProvider::Current().GetCurrentUser([](const std::optional<CloudUser>& current, const PlatformFailure&) {
        current ? ServiceProvider::Current().FetchUser(*current, RenewToken) : LogNoRefresh();
    });
}

}  // namespace

void BeginLoginSync(const std::optional<ZoGUser>& user, ZoGAccount::UserCallback onUser,
                    ZoGAccount::ErrorCallback onError) {
    ZoGTool::Log("LoginSync: BeginLoginSync begins");
    if (!user || ZoGTool::IsEmpty(user->userId)) {
        onError({noUserCode, "user is null"});
        return ZoGTool::LogError("LoginSync failed: there is no user");
    }
    ZoGTool::userId = user->userId;
    ZoGTool::Log("LoginSync: the user id is " + user->userId);
    Activation{*user, onUser, onError}.Begin();
}

void ZoGTokenManager::updateFacebookToken(const ZoGUser& user) {
    try {
        const int64_t last = getFacebookRefreshTime();
        if (last == 0) return updateFacebookRefreshTime();
        if (last > getCurrentSecond() - DaySeconds) return;
        ZoGAccount::updateThirdPlatformTokenWithCallback([user](bool updated) { OnTokenUpdated(user, updated); });
    } catch (const std::exception& failure) {
        ZoGTool::LogError(Format("the social token could not be refreshed: {}", failure.what()));
    }
}

void ZoGTokenManager::updateFacebookRefreshTime() {
    ServiceProvider::Current().SaveString(RefreshFacebookDateKey, std::to_string(getCurrentSecond()));
}

int64_t ZoGTokenManager::getFacebookRefreshTime() {
    const std::string text = ServiceProvider::Current().LoadString(RefreshFacebookDateKey);
    int64_t time = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), time);
    if (text.empty() || (problem == std::errc() && end == text.data() + text.size())) return time;
    ZoGTool::LogError(Format("a time could not be read: \"{}\" is not a whole number", text));
    return 0;
}

int64_t ZoGTokenManager::getCurrentSecond() {
    return std::chrono::round<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

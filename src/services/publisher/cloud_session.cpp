#include "services/publisher/cloud_session.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "engine/base/log.h"
#include "services/platform/provider.h"
#include "services/publisher/common.h"
#include "services/publisher/sdk_log.h"

namespace {

constexpr int noUserCode = -1001, noSessionTokenCode = -1000;

// One login on its way through the cloud session. Each step hands a copy to the next.
struct Activation {
    void Begin() const {
        ZoGTool::Log("LoginSync 开始执行   GetCurrent");
        ServiceProvider::Current().GetCurrentUser([*this](const auto& current, const PlatformFailure& failure) {
            if (failure) return FailOnPlatform(*failure);
            if (!current) return AskForSession();
            if (current->objectId != user.userId) return ReplaceOtherUser();
            ZoGTool::Log("LoginSync 使用local pre user");
            onUser(user);
        });
    }

    void ReplaceOtherUser() const {
        ZoGTool::Log("LoginSync 退出其他用户");
        ServiceProvider::Current().LogOutCurrentUser(
            [*this](const PlatformFailure& failure) { failure ? FailOnPlatform(*failure) : AskForSession(); });
    }

    void AskForSession() const {
        ZoGCommon::ShowLoading();
        Bridge::Ask(ZoGBridgeNames::loginService, "loginSync", {},
                    [*this](const Answer& answer) { OnSession(answer); });
    }

    void OnSession(const Answer& answer) const {
        ZoGTool::Log("LoginSync 方法结果: " + answer.Text());
        if (!ZoGTool::checkResultSuccess(answer)) {
            ZoGCommon::HideLoading();
            return onError(ZoGError::Of(answer));
        }
        const Data content = answer.Content();
        if (const auto error = ZoGError::In(content)) return Fail(*error, "请求sessionToken接口失败，", answer);
        const std::string& token = content["sessionToken"].String();
        if (ZoGTool::IsEmpty(token)) return Fail({noSessionTokenCode, "sessionToken is null"}, "token 是空！", answer);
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
        ZoGTool::Log("LoginSync  BecomeWithSessionToken 执行完毕");
    }

    void Fail(const ZoGError& error, const std::string& cause, const Answer& answer) const {
        ZoGCommon::HideLoading();
        onError(error);
        ZoGTool::LogError(Format("LoginSync 报错：{} 【result结果：{}】", cause, answer.Text()));
    }

    void FailOnPlatform(const PlatformError& failure) const {
        onError({failure.code, failure.description});
        ZoGTool::LogError("LoginSync 报错：" + failure.description);
    }

    ZoGUser user;
    ZoGAccount::UserCallback onUser;
    ZoGAccount::ErrorCallback onError;
};

void LogNoRefresh() { ZoGTool::Log("刷新FB updateThirdPlatformTokenWithCallback: false"); }

void StoreToken(const CloudUser& kdsUser, const std::string& platUserId, const std::string& token) {
    Data fbDic = kdsUser.authData["facebook"];
    fbDic.Set("access_token", token);
    ServiceProvider::Current().AssociateAuthData(kdsUser, "facebook", fbDic, [=](const PlatformFailure& failure) {
        if (failure) return Log::Error("The renewed token was not stored: {}", failure->description);
        ZoGTokenManager::updateFacebookRefreshTime();
        ZoGTool::Log(Format("刷新FB成功后 uid: {0}。\n 刷新前是 uid: {0}", platUserId));
    });
}

void RenewToken(const std::optional<CloudUser>& kdsUser, const PlatformFailure& failure) {
    if (failure) return LogNoRefresh();
    const Data fbDic = kdsUser ? kdsUser->authData["facebook"] : Data();
    if (fbDic.IsNull()) return ZoGTool::LogError("刷新FB token 失败 kdsUser/AuthData/AuthData[facebook] 是空");
    if (!fbDic.IsMap()) return LogNoRefresh();

    const std::string platToken = fbDic["access_token"].String();
    const std::string platUserId = fbDic[ZoGTool::IsEmpty(fbDic["uid"].String()) ? "openid" : "uid"].String();
    if (ZoGTool::IsEmpty(platToken) || ZoGTool::IsEmpty(platUserId)) {
        return ZoGTool::LogError("获取FB token失败, 有空: uid:" + platUserId);
    }
    ZoGTool::Log("FB token刷新前是 uid: " + platUserId);
    ZoGAccount::GetFacebookToken(
        [=](const std::string& userId, const std::string& token) {
            if (userId != platUserId || token == platToken) return ZoGTool::Log("FB token相同 不刷新: uid:" + userId);
            StoreToken(*kdsUser, platUserId, token);
        },
        [=](const ZoGError& error) {
            ZoGTool::LogError(
                Format("获取FB token 失败: code:{}, msg:{}, uid:{}", error.code, error.error_msg, platUserId));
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

void ActiveTavelinToken(const std::optional<ZoGUser>& user, ZoGAccount::UserCallback onUser,
                        ZoGAccount::ErrorCallback onError) {
    ZoGTool::Log("LoginSync 开始执行  ActiveTavelinToken");
    if (!user || ZoGTool::IsEmpty(user->userId)) {
        onError({noUserCode, "user is null"});
        return ZoGTool::LogError("LoginSync 报错：user 是空！");
    }
    ZoGTool::userId = user->userId;
    ZoGTool::Log("LoginSync 设置userId " + user->userId);
    Activation{*user, onUser, onError}.Begin();
}

void ZoGTokenManager::updateFacebookToken(const ZoGUser& user) {
    try {
        const int64_t last = getFacebookRefreshTime();
        if (last == 0) return updateFacebookRefreshTime();
        if (last > getCurrentSecond() - DaySeconds) return;
        ZoGAccount::updateThirdPlatformTokenWithCallback([user](bool updated) { OnTokenUpdated(user, updated); });
    } catch (const std::exception& failure) {
        ZoGTool::LogError(Format("刷新FB token失败：{}", failure.what()));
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
    ZoGTool::LogError(Format("long parse 解析失败：timeStr = {}  msg: not a whole number", text));
    return 0;
}

int64_t ZoGTokenManager::getCurrentSecond() {
    return std::chrono::round<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

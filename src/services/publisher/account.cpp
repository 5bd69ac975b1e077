#include "services/publisher/account.h"

#include <algorithm>

#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"
#include "services/platform/bridge.h"
#include "services/platform/provider.h"
#include "services/publisher/cloud_session.h"
#include "services/publisher/common.h"
#include "services/publisher/records.h"
#include "services/publisher/sdk_log.h"

namespace {

// Logs the answer under the operation's name before the handler gets it.
void Ask(const char* method, Data args, std::string name, AnswerHandler handler, bool onceTime = true) {
    const auto onAnswer = [=](const Answer& answer) {
        PublisherLog::Log(Format("{} answered: {}", name, answer.Text()));
        handler(answer);
    };
    Bridge::Ask(PublisherServiceNames::loginService, method, args, onAnswer, onceTime);
}

// A request for the user, and how its three kinds of failure are logged.
struct UserRequest {
    const char *method, *name, *refused, *hasError, *hasNoUser;
};

constexpr UserRequest login{"login", "Login", "Login refused: ", "Login failed: ", "Login gave no user: "};
constexpr UserRequest loginByType{"loginByType", "LoginByType",
                                  "LoginByType refused: ", "LoginByType failed: ", "LoginByType gave no user: "};
constexpr UserRequest getUser{"getUser", "GetUser", "GetUser refused: ", "GetUser failed: ", "GetUser gave no user: "};

void AskForUser(const UserRequest& request, Data args, std::function<void(const std::optional<PublisherUser>&)> onUser,
                PublisherAccount::ErrorCallback onError) {
    Ask(request.method, args, request.name, [=](const Answer& answer) {
        if (!PublisherLog::checkResultSuccess(answer)) {
            PublisherLog::LogError(request.refused + answer.Text());
            return onError(PublisherError::Of(answer));
        }
        const PublisherUserWrapper result(answer.Content());
        if (result.error) {
            PublisherLog::LogError(request.hasError + answer.Text());
            return onError(*result.error);
        }
        if (!result.user) PublisherLog::LogError(request.hasNoUser + answer.Text());
        try {
            onUser(result.user);
        } catch (const std::exception& failure) {
            onError(PublisherError::Of(answer));
            PublisherLog::LogError(Format("{} failed: {}", request.name, failure.what()));
        }
    });
}

// `keepTokens` runs last, after the caller and the core have heard of the success.
void LogIn(const UserRequest& request, Data args, PublisherAccount::UserCallback onUser,
           PublisherAccount::ErrorCallback onError, PublisherAccount::UserCallback keepTokens) {
    const auto succeed = [=](const PublisherUser& user) {
        PublisherCore::UserId = user.userId;
        if (onUser) onUser(user);
        PublisherCore::LoginSuccessEvent();
        keepTokens(user);
    };
    const auto fail = [=](const PublisherError& error) {
        onError(error);
        PublisherCore::LoginFailEvent(error.error_msg);
    };
    const auto activate = [=](const std::optional<PublisherUser>& user) { BeginLoginSync(user, succeed, fail); };
    AskForUser(request, args, activate, fail);
}

// Hands over the content of a successful answer, and any error: the answer's own or the one in its content.
void AskForResult(const char* method, Data args,
                  std::function<void(const Data&, const std::optional<PublisherError>&)> onResult) {
    Ask(method, args, method, [=](const Answer& answer) {
        if (!PublisherLog::checkResultSuccess(answer)) {
            PublisherLog::LogError(Format("{} refused: {}", method, answer.Text()));
            return onResult({}, PublisherError::Of(answer));
        }
        const Data content = answer.Content();
        const std::optional<PublisherError> error = PublisherError::In(content);
        if (error) PublisherLog::LogError(Format("{} failed: {}", method, answer.Text()));
        onResult(content, error);
    });
}

// The account is logged out even if the platform could not forget its user; the next login replaces that one.
void LogPlatformOut(std::function<void()> then) {
    ServiceProvider::Current().LogOutCurrentUser([=](const PlatformFailure& failure) {
        if (failure) Log::Error("The platform's logout failed: {}", failure->description);
        then();
    });
}

}  // namespace

void PublisherAccount::Login(const std::vector<LoginType>& types, UserCallback onUser, ErrorCallback onError) {
    LogIn(login, Data::Map({{"login", getLoginTypeStr(types)}}), onUser, onError, [](const PublisherUser& user) {
        if (user.loginType == LoginType::Facebook) PublisherTokenManager::updateFacebookRefreshTime();
    });
}

void PublisherAccount::LoginByType(LoginType type, UserCallback onUser, ErrorCallback onError) {
    PublisherLog::Log("calling loginByType");
    LogIn(loginByType, Data::Map({{"loginType", GetLoginTypeString(type)}}), onUser, onError,
          [=](const PublisherUser& user) {
              if (type == LoginType::Facebook) PublisherTokenManager::updateFacebookRefreshTime();
              if (type == LoginType::Default) PublisherTokenManager::updateFacebookToken(user);
          });
}

void PublisherAccount::GetUser(UserCallback onUser, ErrorCallback onError) {
    const auto deliver = [=](const std::optional<PublisherUser>& user) {
        if (!user) return onError({GlobalUnKnowError::UN_KNOW, "user is null"});
        PublisherCore::UserId = user->userId;
        if (onUser) onUser(*user);
    };
    AskForUser(getUser, {}, deliver, onError);
}

void PublisherAccount::Logout() {
    PublisherCore::UserId.clear();
    LogPlatformOut([] { Bridge::Send(PublisherServiceNames::loginService, "logout"); });
}

void PublisherAccount::AddUserStatusChangeCallback(
    std::function<void(PublisherUserStatus, const std::string&)> callback) {
    using enum PublisherUserStatus;
    const auto onStatus = [=](const Answer& answer) {
        if (!PublisherLog::checkResultSuccess(answer)) return callback(ERROR, "Unknown error");
        const PublisherUserStatusChangeWrapper status(answer.Content());
        const auto code = static_cast<PublisherUserStatus>(status.code);
        if (code == LOGOUT) return LogPlatformOut([=] { callback(LOGOUT, status.message); });
        if (code == BIND || code == UNBIND || code == ProtocolAgreedAfterLogout) return callback(code, status.message);
        PublisherLog::LogError("AddUserStatusChangeCallback: an unknown answer: " + answer.Text());
        callback(ERROR, status.message);
    };
    Ask("addUserStatusChangeCallback", {}, "AddUserStatusChangeCallback", onStatus, false);
}

void PublisherAccount::OpenUserCenter() { Bridge::Send(PublisherServiceNames::loginService, "openUserCenter"); }
void PublisherAccount::OpenUnregister() { Bridge::Send(PublisherServiceNames::loginService, "accountCancellation"); }

void PublisherAccount::IsTokenActiveWithType(LoginType type, FlagCallback callback) {
    AskForResult("isTokenActiveWithType", Data::Map({{"isTokenActiveWithType", GetLoginTypeString(type)}}),
                 [=](const Data& content, const auto&) { callback(content["success"].Bool()); });
}

void PublisherAccount::BindByType(LoginType type,
                                  std::function<void(bool, const std::optional<PublisherError>&)> callback) {
    AskForResult("bindByType", Data::Map({{"bindByType", GetLoginTypeString(type)}}),
                 [=](const Data& content, const auto& error) { callback(content["success"].Bool(), error); });
}

void PublisherAccount::updateThirdPlatformTokenWithCallback(FlagCallback callback) {
    AskForResult("updateThirdPlatformTokenWithCallback", {},
                 [=](const Data& content, const auto&) { callback(content["success"].Bool()); });
}

void PublisherAccount::GetFacebookToken(std::function<void(const std::string&, const std::string&)> onToken,
                                        ErrorCallback onError) {
    AskForResult("getFacebookToken", {}, [=](const Data& content, const auto& error) {
        error ? onError(*error) : onToken(content["userID"].String(), content["access_token"].String());
    });
}

std::string PublisherAccount::GetLoginTypeString(LoginType type) {
    const bool isNamed = type != LoginType::WeChat && std::ranges::count(EnumValues<LoginType>(), type) > 0;
    return EnumName(isNamed ? type : LoginType::Default);
}

std::string PublisherAccount::getLoginTypeStr(const std::vector<LoginType>& types) {
    std::string list;
    for (const LoginType type : types) {
        if (const std::string name = GetLoginTypeString(type); name != "Default") list += ToUpper(name) + ",";
    }
    return list;
}

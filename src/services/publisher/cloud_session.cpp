/*
 * Ties a publisher login to the cloud storage's session on this device and renews the Facebook
 * token kept with the cloud user. BeginLoginSync packs the user and both callbacks into an
 * Activation, whose steps run as a chain of callbacks: look up the current user, sign out a
 * different one, ask the login service for a session token, save it, deliver the user. The renewal
 * runs apart from that: updateFacebookToken checks the stored time, then OnTokenUpdated,
 * RenewToken and StoreToken follow one another. In that second chain the stored time moves forward
 * only when a token was stored or no time was known.
 */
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

// These codes come from this side, not from the service: -1001 when no user was given, -1000 when
// the answer holds no session token.
constexpr int noUserCode = -1001, noSessionTokenCode = -1000;

// One login on its way through the cloud session. Each step hands a copy to the next.
struct Activation {
    // The callbacks capture *this by value because the Activation in BeginLoginSync is a temporary
    // that ends with its statement, while an answer may come later.
    void Begin() const {
        PublisherLog::Log("LoginSync: GetCurrent begins");
        ServiceProvider::Current().GetCurrentUser([*this](const auto& current, const PlatformFailure& failure) {
            if (failure) return FailOnPlatform(*failure);
            // With nobody signed in there is nothing to sign out. A current user with the same id
            // needs no new session and goes straight to onUser, without the loading screen.
            if (!current) return AskForSession();
            if (current->objectId != user.userId) return ReplaceOtherUser();
            PublisherLog::Log("LoginSync: the user signed in before on this device is kept");
            onUser(user);
        });
    }

    // The session is asked for only after the sign-out has succeeded; a failed sign-out ends the
    // login.
    void ReplaceOtherUser() const {
        PublisherLog::Log("LoginSync: another user is signed out");
        ServiceProvider::Current().LogOutCurrentUser(
            [*this](const PlatformFailure& failure) { failure ? FailOnPlatform(*failure) : AskForSession(); });
    }

    // From here on the loading screen is up, so each way out has to take it down: OnSession for a
    // failed call, Fail for later failures, Finish for success.
    void AskForSession() const {
        PublisherCore::ShowLoading();
        Bridge::Ask(PublisherServiceNames::loginService, "loginSync", {},
                    [*this](const Answer& answer) { OnSession(answer); });
    }

    void OnSession(const Answer& answer) const {
        PublisherLog::Log("LoginSync answered: " + answer.Text());
        if (!PublisherLog::checkResultSuccess(answer)) {
            PublisherCore::HideLoading();
            return onError(PublisherError::Of(answer));
        }
        const Data content = answer.Content();
        // A call that went through can still carry a refusal in its content, so this is checked
        // apart from the result of the call and before the token is read.
        if (const auto error = PublisherError::In(content))
            return Fail(*error, "the session token was refused: ", answer);
        const std::string& token = content["sessionToken"].String();
        if (PublisherLog::IsEmpty(token))
            return Fail({noSessionTokenCode, "sessionToken is null"}, "the session token is empty: ", answer);
        // The answer is captured by value because the later steps still need its text for their
        // log lines and errors.
        ServiceProvider::Current().SaveAsCurrentUser({user.userId, token}, [*this, answer](const auto& failure) {
            failure ? Fail(PublisherError::Of(answer), failure->description + "。", answer) : Finish(answer);
        });
    }

    // The loading screen stays up while onUser runs. If onUser throws, Fail takes it down;
    // otherwise the line after the catch does.
    void Finish(const Answer& answer) const {
        try {
            onUser(user);
        } catch (const std::exception& failure) {
            return Fail(PublisherError::Of(answer), Format("{}。", failure.what()), answer);
        }
        PublisherCore::HideLoading();
        PublisherLog::Log("LoginSync: BecomeWithSessionToken is done");
    }

    // For failures after AskForSession has shown the loading screen, which is already told to hide
    // when onError runs.
    void Fail(const PublisherError& error, const std::string& cause, const Answer& answer) const {
        PublisherCore::HideLoading();
        onError(error);
        PublisherLog::LogError(Format("LoginSync failed: {} (answer: {})", cause, answer.Text()));
    }

    // For failures of the lookup and the sign-out. Both come before the loading screen is shown,
    // so there is nothing to hide.
    void FailOnPlatform(const PlatformError& failure) const {
        onError({failure.code, failure.description});
        PublisherLog::LogError("LoginSync failed: " + failure.description);
    }

    PublisherUser user;
    PublisherAccount::UserCallback onUser;
    PublisherAccount::ErrorCallback onError;
};

void LogNoRefresh() {
    PublisherLog::Log("the social token is not refreshed: updateThirdPlatformTokenWithCallback is false");
}

// Sets only access_token, so the other fields of the facebook entry go back with it. The refresh
// time is saved only on success; after a failure the old time stands and a later call tries again.
void StoreToken(const CloudUser& cloudUser, const std::string& platUserId, const std::string& token) {
    Data fbDic = cloudUser.authData["facebook"];
    fbDic.Set("access_token", token);
    ServiceProvider::Current().AssociateAuthData(cloudUser, "facebook", fbDic, [=](const PlatformFailure& failure) {
        if (failure) return Log::Error("The renewed token was not stored: {}", failure->description);
        PublisherTokenManager::updateFacebookRefreshTime();
        PublisherLog::Log(Format("the social token is refreshed for uid {0}; before, the uid was {0}", platUserId));
    });
}

void RenewToken(const std::optional<CloudUser>& cloudUser, const PlatformFailure& failure) {
    if (failure) return LogNoRefresh();
    const Data fbDic = cloudUser ? cloudUser->authData["facebook"] : Data();
    if (fbDic.IsNull())
        return PublisherLog::LogError("the social token is not refreshed: the cloud user has no facebook data");
    if (!fbDic.IsMap()) return LogNoRefresh();

    const std::string platToken = fbDic["access_token"].String();
    // The Facebook id is read from "uid", or from "openid" when "uid" is empty.
    const std::string platUserId = fbDic[PublisherLog::IsEmpty(fbDic["uid"].String()) ? "openid" : "uid"].String();
    if (PublisherLog::IsEmpty(platToken) || PublisherLog::IsEmpty(platUserId)) {
        return PublisherLog::LogError("the social token could not be read, a field is empty: uid " + platUserId);
    }
    PublisherLog::Log("the social token before the refresh is for uid " + platUserId);
    PublisherAccount::GetFacebookToken(
        [=](const std::string& userId, const std::string& token) {
            // A token of another Facebook user must not end up in this cloud user's entry, and an
            // unchanged one needs no storing. Both cases leave the refresh time as it was.
            if (userId != platUserId || token == platToken)
                return PublisherLog::Log("the social token is the same and is not refreshed: uid " + userId);
            // cloudUser holds a value here: without one, fbDic would be null and RenewToken would
            // have returned earlier.
            StoreToken(*cloudUser, platUserId, token);
        },
        [=](const PublisherError& error) {
            PublisherLog::LogError(Format("the social token could not be read: code {}, {}, uid {}", error.code,
                                          error.error_msg, platUserId));
        });
}

void OnTokenUpdated(const PublisherUser& user, bool updated) {
    if (!updated) return LogNoRefresh();
    // Users without a bound Facebook account are left alone. The names are compared in lower case,
    // so "Facebook" and "FACEBOOK" both count.
    if (std::ranges::count(user.boundAccounts, "facebook", [](auto& raw) { return ToLower(raw); }) == 0) return;
    ServiceProvider::Current().GetCurrentUser([](const std::optional<CloudUser>& current, const PlatformFailure&) {
        current ? ServiceProvider::Current().FetchUser(*current, RenewToken) : LogNoRefresh();
    });
}

}  // namespace

void BeginLoginSync(const std::optional<PublisherUser>& user, PublisherAccount::UserCallback onUser,
                    PublisherAccount::ErrorCallback onError) {
    PublisherLog::Log("LoginSync: BeginLoginSync begins");
    // The test for a missing user has to come first, since the second half reads through the
    // optional.
    if (!user || PublisherLog::IsEmpty(user->userId)) {
        onError({noUserCode, "user is null"});
        return PublisherLog::LogError("LoginSync failed: there is no user");
    }
    PublisherLog::userId = user->userId;
    PublisherLog::Log("LoginSync: the user id is " + user->userId);
    Activation{*user, onUser, onError}.Begin();
}

void PublisherTokenManager::updateFacebookToken(const PublisherUser& user) {
    try {
        const int64_t last = getFacebookRefreshTime();
        // With no known renewal this call only starts the clock, so the first renewal comes a day
        // later at the earliest.
        if (last == 0) return updateFacebookRefreshTime();
        // With a last renewal at 1000000, a call at 1086399 compares against 999999 and returns; a
        // call at 1086400 compares against 1000000 and goes on to renew.
        if (last > getCurrentSecond() - DaySeconds) return;
        PublisherAccount::updateThirdPlatformTokenWithCallback([user](bool updated) { OnTokenUpdated(user, updated); });
    } catch (const std::exception& failure) {
        PublisherLog::LogError(Format("the social token could not be refreshed: {}", failure.what()));
    }
}

void PublisherTokenManager::updateFacebookRefreshTime() {
    ServiceProvider::Current().SaveString(RefreshFacebookDateKey, std::to_string(getCurrentSecond()));
}

int64_t PublisherTokenManager::getFacebookRefreshTime() {
    const std::string text = ServiceProvider::Current().LoadString(RefreshFacebookDateKey);
    int64_t time = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), time);
    // Empty text gives 0 without a log line. Otherwise the whole text has to be a number in range:
    // "12a" stops before the end, is logged and gives 0, which updateFacebookToken handles like a
    // first call.
    if (text.empty() || (problem == std::errc() && end == text.data() + text.size())) return time;
    PublisherLog::LogError(Format("a time could not be read: \"{}\" is not a whole number", text));
    return 0;
}

int64_t PublisherTokenManager::getCurrentSecond() {
    // Rounds to the nearest second, so 10.6 seconds count as 11.
    return std::chrono::round<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

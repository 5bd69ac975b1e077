#pragma once

#include "engine/base/named_enum.h"
#include "services/publisher/records.h"

NAMED_ENUM(PublisherUserStatus, ERROR = -100, BIND = 4097, UNBIND = 4098, ProtocolAgreedAfterLogout = 8193,
           LOGOUT = 36865);

// The client of the publisher's login service. A request with two callbacks calls one of them, once.
class PublisherAccount {
public:
    using UserCallback = std::function<void(const PublisherUser&)>;
    using ErrorCallback = std::function<void(const PublisherError&)>;
    using FlagCallback = std::function<void(bool)>;

    // The player picks among the types. A login succeeds only once the cloud session is the user's too.
    static void Login(const std::vector<LoginType>& types, UserCallback onUser, ErrorCallback onError);
    static void LoginByType(LoginType type, UserCallback onUser, ErrorCallback onError);
    static void GetUser(UserCallback onUser, ErrorCallback onError);
    // The status listeners then hear LOGOUT.
    static void Logout();
    static void AddUserStatusChangeCallback(std::function<void(PublisherUserStatus, const std::string&)> callback);

    static void OpenUserCenter();
    // The page on which the account is deleted.
    static void OpenUnregister();

    static void IsTokenActiveWithType(LoginType type, FlagCallback callback);
    static void BindByType(LoginType type, std::function<void(bool, const std::optional<PublisherError>&)> callback);
    static void updateThirdPlatformTokenWithCallback(FlagCallback callback);
    static void GetFacebookToken(std::function<void(const std::string& userId, const std::string& token)> onToken,
                                 ErrorCallback onError);

    // "Korvel", or "Default" for a type that the service has no name for.
    static std::string GetLoginTypeString(LoginType type);
    // "KORVEL,GUEST,".
    static std::string getLoginTypeStr(const std::vector<LoginType>& types);
};

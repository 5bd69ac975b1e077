#pragma once

// What the native services' answers are read into. A missing key reads as 0, false or an empty text, and a number may
// also be written as a text of digits.

#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"
#include "services/platform/bridge.h"

NAMED_ENUM(LoginType, Default = -1, Guest = 0, WeChat = 1, Apple = 2, Google = 3, Facebook = 4, Korvel = 5, LINE = 6,
           Twitter = 7, Steam = 10, Phone = 11);

struct GlobalUnKnowError {
    static constexpr int UN_KNOW = 36873;
};

struct PublisherError {
    // From the member "error" of an answer's content, if that is an object.
    static std::optional<PublisherError> In(const Data& content);
    static PublisherError Of(const Answer& answer) { return {answer.code, answer.message}; }

    int code = 0;
    std::string error_msg;
    Data extra_data;  // A map, or null.
};

struct PublisherRegionInfo {
    std::string city, countryCode, timeZone, locationInfoType;
};

struct PublisherRegionInfoWrapper {
    explicit PublisherRegionInfoWrapper(const Data& content);

    std::optional<PublisherRegionInfo> info;
};

struct PublisherAgreement {
    std::string ToString() const { return Format("[type:{};url:{}]", type, url); }

    std::string type, url;
};

// The distribution platform's configuration, as the native core hands it over.
struct CorePlatformConfig {
    explicit CorePlatformConfig(const Data& configInfo);

    int region = 0;
    std::string clientId, clientToken, serverUrl;
    bool enableAnalytics = false;
    std::string channel, gameVersion;
    bool idfa = false;
};

struct PublisherInitResultWrapper {
    explicit PublisherInitResultWrapper(const Answer& answer);

    bool isSuccess = false;
    std::string message;
    std::optional<CorePlatformConfig> platformConfig;
};

struct PublisherUserStatusChangeWrapper {
    explicit PublisherUserStatusChangeWrapper(const Data& content);

    int code = 0;
    std::string message;
};

struct PublisherAccessToken {
    std::string kid, tokenType, macKey, macAlgorithm;
};

struct PublisherUser {
    explicit PublisherUser(const Data& record);
    LoginType getLoginType() const { return loginType; }

    std::string userId, sub, name, avatar, nickName;
    LoginType loginType = LoginType::Default;
    std::vector<std::string> boundAccounts;
    PublisherAccessToken token;
};

struct PublisherUserWrapper {
    explicit PublisherUserWrapper(const Data& content);

    std::optional<PublisherUser> user;
    std::optional<PublisherError> error;
};

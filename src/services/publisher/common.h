#pragma once

#include <functional>
#include <string>

#include "engine/base/data.h"
#include "engine/base/named_enum.h"

struct CorePlatformConfig;
struct PublisherAgreement;
struct PublisherRegionInfoWrapper;

NAMED_ENUM(LangType, AUTO = -1, ZH_CN = 0, ZH_TW, EN, TH, ID, KR, JP, DE, FR, PT, ES, TR, RU, VI);
NAMED_ENUM(ShareFlavors, FACEBOOK, LINE, TWITTER);

// One of the three is called.
struct PublisherShareCallback {
    std::function<void()> ShareSuccess, ShareCancel;
    std::function<void(const std::string& message)> ShareFailed;
};

// The client of the publisher's core service: start-up, language, tracking, sharing and agreements.
class PublisherCore {
public:
    using FlagCallback = std::function<void(bool)>;
    using TextCallback = std::function<void(const std::string&)>;

    // Starts the core and, with the configuration that it returns, the distribution platform.
    static void InitSDK(std::function<void(bool success, const std::string& message)> callback);
    static void IsInitialized(FlagCallback callback);
    // Overrides the configuration at the next start; an empty text leaves its value.
    static void ReplaceChannelAndVersion(std::string channel, std::string gameVersion);
    // The platform's too.
    static void SetLanguage(LangType langType);

    static void Share(ShareFlavors target, const std::string& imagePath, PublisherShareCallback callback);
    static void Share(ShareFlavors target, const std::string& uri, const std::string& message,
                      PublisherShareCallback callback);

    static void Report(const std::string& serverId, const std::string& roleId, const std::string& roleName);
    static void TrackRole(const std::string& serverId, const std::string& roleId, const std::string& roleName,
                          int level);
    // Without an id, the logged-in user.
    static void TrackUser(std::string userId = {});
    static void TrackEvent(const std::string& eventName, const Data& properties);
    static void EventCompletedTutorial();
    static void EventCreateRole();
    static void TrackAchievement();
    static void LoginSuccessEvent();
    static void LoginFailEvent(const std::string& message);

    // On a failure these two deliver a text that says so.
    static void GetVersionName(TextCallback callback);
    static void GetDid(TextCallback callback);
    static void GetRegionInfo(std::function<void(const PublisherRegionInfoWrapper&)> callback);
    static void SetCurrentUserPushServiceEnable(bool enable);
    static void IsCurrentUserPushServiceEnable(FlagCallback callback);
    static void StoreReview();
    static void ShowLoading();
    static void HideLoading();

    static void DisableAgreementUI();
    // A failure calls nothing.
    static void GetAgreementList(std::function<void(const std::vector<PublisherAgreement>&)> callback);
    static void ShowDetailAgreement(const std::string& url);
    // For when the player leaves through the core's own screens. Without a handler the game quits.
    static void SetExitHandler(std::function<void()> handler);

    static void SetDebugMode();
    static void setTargetCountryOrRegion(const std::string& region);
    static void updateConfigFileName(const std::string& name);

    // Empty while nobody is logged in.
    static inline std::string UserId;

private:
    static void StartPlatform(const CorePlatformConfig& config);

    static inline std::string Channel, GameVersion;
};

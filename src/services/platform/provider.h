#pragma once

#include <memory>
#include <set>

#include "engine/base/data.h"
#include "services/platform/bridge.h"

struct PlatformError {
    int code = 0;
    std::string description;
};

// Empty on success.
using PlatformFailure = std::optional<PlatformError>;

// A user of the cloud storage service.
struct CloudUser {
    std::string objectId, sessionToken;
    Data authData;  // By the name of the third party.
};

struct PlatformConfig {
    std::string clientId, clientToken, serverUrl;
    int regionType = 0;  // 0 mainland, 1 global
    bool enableAnalytics = false;
    std::string channel, gameVersion;
    bool useAdvertisingId = false;
};

struct NewsBoardConfig {
    std::string clientId, clientToken, apiUrl;
    int regionType = 0;
    Data dimensions;
    std::string pageTemplate, boardUrl;
};

struct GameSaveRecord {
    std::string name, summary;
    int64_t modifiedAt = 0;  // Unix time in milliseconds
    std::string gameFilePath;
};

// Hears from the achievement service.
class AchievementListener {
public:
    virtual void OnAchievementSDKInitSuccess() = 0;
    virtual void OnAchievementSDKInitFail(const PlatformFailure& error) = 0;
    virtual void OnAchievementStatusUpdate(const std::optional<std::string>& achievement,
                                           const PlatformFailure& error) = 0;

protected:
    ~AchievementListener() = default;
};

// The game's registration with the platform and the publisher. A link without an address is not shown.
struct ServiceSettings {
    std::string clientId, newsClientToken, apiUrl, newsBoardUrl;
    std::string userAgreementUrl, privacyPolicyUrl, registrationUrl;
    // Cloud saves are downloaded from "file:" addresses.
    bool servesLocalFiles = false;
};

// Everything that lies outside the game: the publisher's native services and the distribution platform. Callbacks come
// on the main thread, at once or in a later frame.
class ServiceProvider {
public:
    using Done = std::function<void(const PlatformFailure&)>;
    template <class T>
    using Found = std::function<void(const std::optional<T>&, const PlatformFailure&)>;
    using PlayTimeHandler = std::function<void(int code, const std::string& message)>;

    // The local one, unless another was installed before the start.
    static ServiceProvider& Current();
    static void Install(std::unique_ptr<ServiceProvider> provider);
    virtual ~ServiceProvider() = default;

    virtual ServiceSettings Settings() const = 0;

    // -- The native services

    virtual void RegisterService(std::string_view /*interfaceName*/, std::string_view /*className*/) {}
    virtual void Handle(const Command& command, AnswerHandler answer) = 0;

    // -- The platform and its users

    virtual void Start(const PlatformConfig&) {}
    virtual void SetLanguage(int /*language*/) {}
    virtual std::string LoadString(const std::string& key) = 0;
    virtual void SaveString(const std::string& key, const std::string& text) = 0;
    virtual void GetCurrentUser(Found<CloudUser> found) = 0;
    virtual void SaveAsCurrentUser(const CloudUser& user, Done done) = 0;
    virtual void LogOutCurrentUser(Done done) = 0;
    virtual void FetchUser(const CloudUser& user, Found<CloudUser> found) = 0;
    virtual void AssociateAuthData(const CloudUser& user, const std::string& party, const Data& data, Done done) = 0;

    // -- Play-time limits

    virtual void InitPlayTime(const std::string& gameId, bool showSwitchAccount, PlayTimeHandler handler) = 0;
    virtual void StartPlayTime(const std::string& userId, bool isPlatformUser) = 0;
    virtual void EnterGame() {}
    virtual void LeaveGame() {}
    virtual void ExitPlayTime() {}

    // -- Achievements

    virtual void LoadAchievements(AchievementListener& listener) = 0;
    virtual void ShowAchievementNotices(bool /*show*/) {}
    virtual void ReachAchievement(const std::string& id) = 0;

    // -- The news board

    virtual void InitNewsBoard(const NewsBoardConfig&) {}
    // Finds the red dot's value.
    virtual void QueryNewsBadge(Found<int> found) = 0;
    virtual void OpenNewsPanel(Done done) = 0;
    virtual void OpenNewsSplash(Done done, std::function<void()> closed) = 0;

    // -- Game saves, which belong to the current user

    virtual void SaveGameRecord(const GameSaveRecord& record, Done done) = 0;
    // Finds the download address of the record of that name that was modified last.
    virtual void FindNewestGameRecord(const CloudUser& user, const std::string& name, Found<std::string> found) = 0;

    std::set<std::string> registeredServices;  // Kept by the bridge.
};

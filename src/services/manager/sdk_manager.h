#pragma once

#include "engine/base/event.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/run/achievement.h"
#include "services/platform/provider.h"
#include "services/publisher/account.h"
#include "services/publisher/records.h"

class Routine;

// The saved files that go to the cloud. The names are those of their records.
NAMED_ENUM(GamedataName, chaos_GameData, chaos_GameSettings, chaos_GameVars);

// The game's one door to the publisher's and the platform's services. It is made in the first scene and outlives it.
class SDKManager : public Component {
public:
    // Told whether every file made it.
    using UploadCallback = std::function<void(bool succeeded)>;

    // Empty if the game was not started through its first scene.
    static Ref<SDKManager> Instance() { return instance; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // -- The account: sdk_manager.cpp

    // Starts the services, and then the news board and the automatic login.
    void InitSDK();
    void AutoLogin();
    // Through the platform's own login.
    void PopUpToLogin();
    // Erases the progress on this device.
    void LogOut() { PublisherAccount::Logout(); }
    void OpenUserCenter() { PublisherAccount::OpenUserCenter(); }
    void OpenUnregister() { PublisherAccount::OpenUnregister(); }
    // Gives the services the device's language.
    void CheckSystemLanguage();

    bool IsUserSignedIn() const { return isLogin; }
    std::string GetUserID() const { return isLogin && user ? user->userId : ""; }
    std::string GetUsername() const;

    bool isInitSuccess = false, isLogin = false;
    std::string logText;  // The latest status.
    Event<bool> OnLogin;  // With each login's result, and with false at a logout.
    Event<> OnLogout;

    // -- Play time, achievements and news: platform_services.cpp

    void HandleOnAchievementUnlocked(Achievement achievement);
    // The flag as it stands; a later answer still updates it.
    bool GetQueryBadgeDetails();
    void OpenNewsPanel();
    // The splash panel.
    void OpenNewsSplash();

    static inline bool achievementSDKInitSuccess = false;
    bool billboardRedDot = false;

    // -- Cloud saves: cloud_saves.cpp

    // Uploads the three files. The callback always comes; while logged out it reports a failure.
    void UseCloudArchivingAll(UploadCallback callback = {});
    void UseCloudArchiving(GamedataName slot);
    // Replaces the saved files by their newest copies, and ends in OnCloudArchivingLoadedAll whatever happens.
    void GetCloudData();

    bool isUseCloud = true;
    // At least one file was replaced, so the game must reload them.
    Event<> OnCloudArchivingLoaded;
    // The download is over. True if there was something to restore and all of it was.
    Event<bool> OnCloudArchivingLoadedAll;

private:
    class AchievementCallback final : public AchievementListener {
        void OnAchievementSDKInitSuccess() override;
        void OnAchievementSDKInitFail(const PlatformFailure& error) override;
        void OnAchievementStatusUpdate(const std::optional<std::string>& achievement,
                                       const PlatformFailure& error) override;
    };

    // A callback for the provider, which does nothing once this manager is gone.
    template <class Callback>
    auto WhileAlive(Callback callback) {
        return [self = Ref(this), callback](const auto&... arguments) {
            if (self) callback(arguments...);
        };
    }

    void BeginSession(const PublisherUser& loggedIn);
    void FailLogin(std::string status);
    void FetchCloudUser();
    void OnUserStatus(PublisherUserStatus code, const std::string& message);

    void AntiAddictionInit();
    Routine WaitTimeAntiAddictionStartup(float time);
    void StartPlayTime();
    void OnPlayTimeResult(int code, const std::string& message);
    void InitBillboard();

    void CreateGameSaveAsync(GamedataName slot, UploadCallback done);
    void UploadFrom(size_t slotIndex, bool succeeded, UploadCallback done);
    void QueryGameData(size_t slotIndex);
    Routine GetFileByWebRequest(GamedataName slot, std::string url);
    void OnCloudArchivingLoading(bool restored);
    // Whatever the download that is under way still brings is dropped.
    void AbandonDownload();
    void EndDownload(bool succeeded);

    static inline Ref<SDKManager> instance;

    std::optional<PublisherUser> user;
    std::optional<CloudUser> cloudUser;
    AchievementCallback achievementCallback;

    OrderedMap<GamedataName, std::string> cloudArchivingMap;  // The address of each file that was found.
    bool isCloudArchivingLoaded = false;                      // The lookup is over, and the fetching can begin.
    bool isDownloading = false;
    int downloadNumber = 0;
    size_t CloudLoadedCount = 0, restoredCount = 0;
};

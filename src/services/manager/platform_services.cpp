// The manager's use of the platform's play-time limits, achievements and news board.

#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/named_enum.h"
#include "engine/scene/routine.h"
#include "game/run/achievement.h"
#include "services/manager/sdk_manager.h"
#include "services/platform/provider.h"

namespace {

// The play-time kit's results that ask something of the game. It shows its own screens for the rest.
enum PlayTimeResult { mayPlay = 500, exited = 1000, switchAccount = 1001, verificationStopped = 9002 };

// Serves as the callback for the news calls. A success leaves no line, and a failure is logged as
// information, since the game goes on without the news.
void LogBoardFailure(const PlatformFailure& failure) {
    if (failure) Log::Info("{}      {}", failure->code, failure->description);
}

}  // namespace

// Called once the cloud user is known. The listener for results is handed over first, and the play
// time itself starts a second later.
void SDKManager::AntiAddictionInit() {
    ServiceProvider& provider = ServiceProvider::Current();
    provider.InitPlayTime(provider.Settings().clientId, true, WhileAlive([this](int code, const std::string& message) {
                              OnPlayTimeResult(code, message);
                          }));
    StartRoutine(WaitTimeAntiAddictionStartup(1));
}

Routine SDKManager::WaitTimeAntiAddictionStartup(float time) {
    co_await RealSeconds(time);
    // The user is looked up after the wait and not before, so a logout during that second leaves
    // nothing to start.
    StartPlayTime();
}

void SDKManager::StartPlayTime() {
    // A logout clears cloudUser, so a late call from the timer or from a result does nothing.
    if (cloudUser) ServiceProvider::Current().StartPlayTime(cloudUser->objectId, true);
}

// The codes differ, so at most one of these branches acts; a code outside the four is just logged.
// Stopping the verification starts the play time again, so the player is not let in by breaking it
// off.
void SDKManager::OnPlayTimeResult(int code, const std::string& message) {
    if (code == mayPlay) ServiceProvider::Current().EnterGame();
    if (code == exited) ServiceProvider::Current().LeaveGame();
    if (code == switchAccount) LogOut();
    if (code == verificationStopped) StartPlayTime();
    Log::Info("code: {} error Message: {}", code, message);
}

void SDKManager::AchievementCallback::OnAchievementSDKInitSuccess() {
    Log::Info("the achievements service is set up");
    achievementSDKInitSuccess = true;
    ServiceProvider::Current().ShowAchievementNotices(false);  // The game shows its own.
}

void SDKManager::AchievementCallback::OnAchievementSDKInitFail(const PlatformFailure& error) {
    // A call without an error is not taken as a failure and leaves the flag as it was.
    if (!error) return;
    achievementSDKInitSuccess = false;
    Log::Info("the achievements service could not be set up");
}

void SDKManager::AchievementCallback::OnAchievementStatusUpdate(const std::optional<std::string>& achievement,
                                                                const PlatformFailure& error) {
    if (error) return Log::Info("an achievement's state could not be sent");
    if (achievement) Log::Info("an achievement's state is sent");
}

void SDKManager::HandleOnAchievementUnlocked(Achievement achievement) {
    // An unlock while logged out is neither sent nor queued here.
    if (!isLogin) return;
    // The platform receives the enumerator's name, so renaming one changes which achievement is
    // reported.
    ServiceProvider::Current().ReachAchievement(EnumName(achievement));
    Log::Info("Unlocked achievement {}", achievement);
}

void SDKManager::InitBillboard() {
    ServiceProvider& provider = ServiceProvider::Current();
    const ServiceSettings settings = provider.Settings();
    provider.InitNewsBoard({.clientId = settings.clientId,
                            .clientToken = settings.newsClientToken,
                            .apiUrl = settings.apiUrl,
                            .dimensions = Data::Map({{"platform", "Korvel"}, {"location", "CN"}}),
                            .pageTemplate = "navigate",
                            .boardUrl = settings.newsBoardUrl});
    // Asked after the board is set up. The returned flag is ignored, as the call is made for the
    // answer that updates billboardRedDot.
    GetQueryBadgeDetails();
}

bool SDKManager::GetQueryBadgeDetails() {
    ServiceProvider::Current().QueryNewsBadge(WhileAlive([this](const auto& redDot, const auto& failure) {
        LogBoardFailure(failure);
        // A failed query keeps the last known state, and of the answers just 1 lights the dot.
        if (!failure) billboardRedDot = redDot == 1;
    }));
    return billboardRedDot;
}

void SDKManager::OpenNewsPanel() {
    try {
        // Trouble can come in two ways: as an exception from the call itself, swallowed below, or
        // later as a failure passed to the callback, which is logged.
        ServiceProvider::Current().OpenNewsPanel(LogBoardFailure);
    } catch (const std::exception&) {
        // The first title screen asks before the services have started.
    }
}

void SDKManager::OpenNewsSplash() {
    const auto onOpened = [](const PlatformFailure& failure) {
        failure ? Log::Info("the news could not be shown: {}, {}", failure->code, failure->description)
                : Log::Info("the news is shown");
    };
    // Both callbacks do nothing but log, so they need no manager and are passed without
    // WhileAlive.
    ServiceProvider::Current().OpenNewsSplash(onOpened, [] { Log::Info("the news is closed"); });
}

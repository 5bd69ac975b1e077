/*
 * Turns calls from the game into commands for the publisher's core service and turns the answers
 * into plain callbacks. Commands without an answer go out through Notify or Send; questions go
 * through Ask, on which AskFlag, AskText and AskToShare build their own reading of the result.
 * InitSDK comes first in the flow: its answer brings the configuration with which StartPlatform
 * starts the distribution platform. StartPlatform also reads the shared Channel and GameVersion,
 * so ReplaceChannelAndVersion has to run before that answer arrives to have an effect on it.
 * SetLanguage is the other call here that reaches both the core and the platform.
 */
#include "services/publisher/common.h"

#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"
#include "engine/scene/frame.h"
#include "services/platform/bridge.h"
#include "services/platform/provider.h"
#include "services/publisher/records.h"
#include "services/publisher/sdk_log.h"

namespace {

// The core expects its one-answer flag on most commands that want no answer too.
void Notify(const char* method, Data args = {}) {
    Bridge::Send(PublisherServiceNames::coreService, method, args, true);
}
// For the commands that go out without the flag. Switching a command between Notify and Send
// changes what the core receives.
void Send(const char* method, Data args = {}) { Bridge::Send(PublisherServiceNames::coreService, method, args); }

// Logs the answer under the label before the handler gets it.
void Ask(const char* method, Data args, std::string label, AnswerHandler handler) {
    // The label and the handler are captured by value, because the answer may come after this call
    // has returned.
    Bridge::Ask(PublisherServiceNames::coreService, method, args, [=](const Answer& answer) {
        PublisherLog::Log(label + answer.Text());
        handler(answer);
    });
}

// Only a successful answer whose content is "true" in upper or lower case gives true. "True"
// passes; a failed call, an empty content and "1" all give false.
void AskFlag(const char* method, std::string label, PublisherCore::FlagCallback callback) {
    Ask(method, {}, label, [=](const Answer& answer) {
        callback(PublisherLog::checkResultSuccess(answer) && ToLower(answer.content) == "true");
    });
}

// The name serves as the log label and as the start of the failure text: "getDid" with the message
// "timeout" delivers "getDid Failed:timeout". The callback gets one string either way, with no
// separate sign of failure.
void AskText(const char* method, std::string name, PublisherCore::TextCallback callback) {
    Ask(method, {}, Format("===> {}: ", name), [=](const Answer& answer) {
        callback(PublisherLog::checkResultSuccess(answer) ? answer.content
                                                          : Format("{} Failed:{}", name, answer.message));
    });
}

// Both forms of Share end here. The flavor is sent as its number, so LINE, the second one, goes
// out as 1, and the caller's own arguments follow it.
void AskToShare(const char* method, ShareFlavors target, std::vector<Data::Member> args,
                PublisherShareCallback callback) {
    args.insert(args.begin(), {"shareFlavors", static_cast<int>(target)});
    Ask(method, Data::Map(args), Format("===> share with type: {} result: ", target), [=](const Answer& answer) {
        if (!PublisherLog::checkResultSuccess(answer)) return callback.ShareFailed("Share Failed:" + answer.message);
        const Data content = answer.Content();
        // The order decides the outcome: a cancel wins over an error in the same answer, and an
        // error counts as a failure only if it has a message. What remains is a success.
        if (content["cancel"].Bool()) return callback.ShareCancel();
        const std::optional<PublisherError> error = PublisherError::In(content);
        error && !error->error_msg.empty() ? callback.ShareFailed(error->error_msg) : callback.ShareSuccess();
    });
}

// Catches what is thrown while the command is being sent and logs it, so the caller of the public
// method sees no exception. A failure that comes back as an answer is left to the answer's
// handler.
void LogIfUnsent(std::string_view heading, const std::function<void()>& send) {
    try {
        send();
    } catch (const std::exception& failure) {
        Log::Error("{}\n{}", heading, failure.what());
    }
}

// The table is indexed by the value of LangType, so its entries must keep the order of that enum:
// TH is 3 and gives 6, JP is 6 and gives 4. Languages past the table, from DE = 7 on, give
// automatic.
int PlatformLanguageOf(LangType langType) {
    constexpr std::array byLangType{1, 3, 2, 6, 7, 5, 4};
    constexpr int automatic = 0;
    // AUTO is -1 and becomes a huge number as size_t, so the single upper bound below also keeps
    // negative values out of the table.
    const auto index = static_cast<size_t>(langType);
    return index < byLangType.size() ? byLangType[index] : automatic;
}

}  // namespace

// There are two levels of failure. If the call itself fails, the callback gets a fixed text; if
// the call goes through, success and message are those the service put into its answer.
void PublisherCore::InitSDK(std::function<void(bool, const std::string&)> callback) {
    Ask("initSDK", {}, "===> Init publisher SDK result: ", [=](const Answer& answer) {
        if (!PublisherLog::checkResultSuccess(answer)) {
            callback(false, "Init SDK Fail");
            return PublisherLog::LogError("the services could not be set up: " + answer.Text());
        }
        const PublisherInitResultWrapper result(answer);
        // The platform is started before the callback runs, so the game's code in the callback
        // comes after it. A successful answer without a configuration skips the start and is still
        // reported as a success.
        if (result.isSuccess && result.platformConfig) StartPlatform(*result.platformConfig);
        callback(result.isSuccess, result.message);
    });
}

// Channel and GameVersion win over the configuration when they are not empty. The region is
// reduced to two values: 0 stays 0, and any other number, such as 5, becomes 1.
void PublisherCore::StartPlatform(const CorePlatformConfig& config) {
    const PlatformConfig platform{config.clientId,
                                  config.clientToken,
                                  config.serverUrl,
                                  config.region != 0 ? 1 : 0,
                                  config.enableAnalytics,
                                  Channel.empty() ? config.channel : Channel,
                                  GameVersion.empty() ? config.gameVersion : GameVersion,
                                  config.idfa};
    ServiceProvider::Current().Start(platform);
    // The map for the log is built by hand and leaves out clientToken; keep it out when adding
    // fields. Region is shown as received, channel and gameVersion as they were after the
    // overrides.
    const Data shown = Data::Map({{"region", config.region},
                                  {"clientId", config.clientId},
                                  {"serverUrl", config.serverUrl},
                                  {"enableAnalytics", config.enableAnalytics},
                                  {"channel", platform.channel},
                                  {"gameVersion", platform.gameVersion},
                                  {"idfa", config.idfa}});
    PublisherLog::Log("the platform is set up: " + shown.Json());
}

void PublisherCore::IsInitialized(FlagCallback callback) { AskFlag("isInitialized", "===> IsInitialized: ", callback); }

void PublisherCore::ReplaceChannelAndVersion(std::string channel, std::string gameVersion) {
    Channel = std::move(channel);
    GameVersion = std::move(gameVersion);
}

// The core and the platform number the languages differently. For TH the core gets 3, the value of
// the enum, and the platform gets 6 from PlatformLanguageOf; for AUTO they get -1 and 0.
void PublisherCore::SetLanguage(LangType langType) {
    PublisherLog::Log("===> SetLanguage langType: " + EnumName(langType));
    Notify("setLanguage", Data::Map({{"langType", static_cast<int>(langType)}}));
    ServiceProvider::Current().SetLanguage(PlatformLanguageOf(langType));
}

void PublisherCore::Share(ShareFlavors target, const std::string& imagePath, PublisherShareCallback callback) {
    AskToShare("shareWithImage", target, {{"imagePath", imagePath}}, callback);
}

void PublisherCore::Share(ShareFlavors target, const std::string& uri, const std::string& message,
                          PublisherShareCallback callback) {
    AskToShare("shareWithUriMessage", target, {{"uri", uri}, {"message", message}}, callback);
}

void PublisherCore::Report(const std::string& serverId, const std::string& roleId, const std::string& roleName) {
    Notify("report", Data::Map({{"serverId", serverId}, {"roleId", roleId}, {"roleName", roleName}}));
    PublisherLog::Log(Format("===> Report:  {} -- {} -- {}", serverId, roleId, roleName));
}

void PublisherCore::TrackRole(const std::string& serverId, const std::string& roleId, const std::string& roleName,
                              int level) {
    Notify("trackRole",
           Data::Map({{"serverId", serverId}, {"roleId", roleId}, {"roleName", roleName}, {"level", level}}));
    PublisherLog::Log(Format("===> TrackRole:  {} -- {} -- {} -- {}", serverId, roleId, roleName, level));
}

// Falls back to the shared UserId. If that is empty too, the core gets a null and not an empty
// text.
void PublisherCore::TrackUser(std::string userId) {
    if (userId.empty()) userId = UserId;
    Notify("trackUser", Data::Map({{"userId", userId.empty() ? Data() : Data(userId)}}));
    PublisherLog::Log("===> TrackUser:  " + userId);
}

// The properties travel as one JSON text inside the arguments, not as a nested map. The core gets
// that text as it is, while the log line passes it through WithoutCredentials first.
void PublisherCore::TrackEvent(const std::string& eventName, const Data& properties) {
    Notify("trackEvent", Data::Map({{"eventName", eventName}, {"properties", properties.Json()}}));
    PublisherLog::Log(Format("===> TrackEvent:  {} {}", eventName, WithoutCredentials(properties.Json())));
}

void PublisherCore::EventCompletedTutorial() {
    Notify("eventCompletedTutorial");
    PublisherLog::Log("===> eventCompletedTutorial");
}

void PublisherCore::EventCreateRole() {
    Notify("eventCreateRole");
    PublisherLog::Log("===> eventCreateRole");
}

void PublisherCore::TrackAchievement() {
    Notify("trackAchievement");
    PublisherLog::Log("===> trackAchievement");
}

void PublisherCore::LoginSuccessEvent() { Send("loginSuccessEvent"); }

void PublisherCore::LoginFailEvent(const std::string& message) {
    Notify("loginFailEvent", Data::Map({{"loginFailMsg", message}}));
}

void PublisherCore::GetVersionName(TextCallback callback) { AskText("getSDKVersionName", "GetVersionName", callback); }
void PublisherCore::GetDid(TextCallback callback) { AskText("getDid", "getDid", callback); }

// The result of the call is not tested here, so the callback runs after a failed answer too.
// Content that is not a map then leaves the wrapper's info as it was initialised.
void PublisherCore::GetRegionInfo(std::function<void(const PublisherRegionInfoWrapper&)> callback) {
    Ask("getRegionInfo", {}, "GetRegionInfo result --> ",
        [=](const Answer& answer) { callback(PublisherRegionInfoWrapper(answer.Content())); });
}

void PublisherCore::SetCurrentUserPushServiceEnable(bool enable) {
    Notify("setCurrentUserPushServiceEnable", Data::Map({{"enable", enable}}));
    PublisherLog::Log("===> SetCurrentUserPushServiceEnable");
}

void PublisherCore::IsCurrentUserPushServiceEnable(FlagCallback callback) {
    AskFlag("isCurrentUserPushServiceEnable", "===> isCurrentUserPushServiceEnable: ", callback);
}

void PublisherCore::StoreReview() {
    Notify("storeReview");
    PublisherLog::Log("===> StoreReview");
}

void PublisherCore::ShowLoading() { Send("showLoading"); }
void PublisherCore::HideLoading() { Send("hideLoading"); }
void PublisherCore::DisableAgreementUI() { Send("disableAgreementUI"); }

void PublisherCore::GetAgreementList(std::function<void(const std::vector<PublisherAgreement>&)> callback) {
    const auto onAnswer = [=](const Answer& answer) {
        if (!PublisherLog::checkResultSuccess(answer)) return;
        PublisherLog::Log("[GetAgreementList] jsonStr:\n" + WithoutCredentials(answer.content));
        const Data content = answer.Content();
        std::vector<PublisherAgreement> list;
        for (const Data& item : content["list"].Items()) list.push_back({item["type"].String(), item["url"].String()});
        // The callback may be empty, in which case the list is only logged.
        if (callback) callback(list);
    };
    LogIfUnsent("the list of agreements could not be asked for",
                [&] { Ask("getAgreementList", {}, "===> GetAgreementList: ", onAnswer); });
}

void PublisherCore::ShowDetailAgreement(const std::string& url) {
    LogIfUnsent("an agreement could not be shown", [&] {
        // The argument's key repeats the name of the method. SetDebugMode,
        // setTargetCountryOrRegion and updateConfigFileName follow the same pattern.
        Notify("showDetailAgreement", Data::Map({{"showDetailAgreement", url}}));
        PublisherLog::Log("===> ShowDetailAgreement:  " + url);
    });
}

void PublisherCore::SetExitHandler(std::function<void()> handler) {
    PublisherLog::Log("===> setExitHandler");
    const auto onAnswer = [=](const Answer& answer) {
        // A successful answer is the signal to leave, so the handler runs from here and not when
        // it is set. An unsuccessful answer neither calls it nor quits.
        if (PublisherLog::checkResultSuccess(answer)) handler ? handler() : Engine::RequestQuit();
    };
    LogIfUnsent("the exit handler could not be set",
                [&] { Ask("setExitHandler", {}, "===> setExitHandler: ", onAnswer); });
}

void PublisherCore::SetDebugMode() { Notify("setDebugMode", Data::Map({{"setDebugMode", 1}})); }

void PublisherCore::setTargetCountryOrRegion(const std::string& region) {
    Send("setTargetCountryOrRegion", Data::Map({{"setTargetCountryOrRegion", region}}));
}

void PublisherCore::updateConfigFileName(const std::string& name) {
    Send("updateConfigFileName", Data::Map({{"updateConfigFileName", name}}));
}

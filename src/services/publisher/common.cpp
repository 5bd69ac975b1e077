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
void Notify(const char* method, Data args = {}) { Bridge::Send(ZoGBridgeNames::coreService, method, args, true); }
void Send(const char* method, Data args = {}) { Bridge::Send(ZoGBridgeNames::coreService, method, args); }

// Logs the answer under the label before the handler gets it.
void Ask(const char* method, Data args, std::string label, AnswerHandler handler) {
    Bridge::Ask(ZoGBridgeNames::coreService, method, args, [=](const Answer& answer) {
        ZoGTool::Log(label + answer.Text());
        handler(answer);
    });
}

void AskFlag(const char* method, std::string label, ZoGCommon::FlagCallback callback) {
    Ask(method, {}, label, [=](const Answer& answer) {
        callback(ZoGTool::checkResultSuccess(answer) && ToLower(answer.content) == "true");
    });
}

void AskText(const char* method, std::string name, ZoGCommon::TextCallback callback) {
    Ask(method, {}, Format("===> {}: ", name), [=](const Answer& answer) {
        callback(ZoGTool::checkResultSuccess(answer) ? answer.content : Format("{} Failed:{}", name, answer.message));
    });
}

void AskToShare(const char* method, ShareFlavors target, std::vector<Data::Member> args, ZoGShareCallback callback) {
    args.insert(args.begin(), {"shareFlavors", static_cast<int>(target)});
    Ask(method, Data::Map(args), Format("===> share with type: {} result: ", target), [=](const Answer& answer) {
        if (!ZoGTool::checkResultSuccess(answer)) return callback.ShareFailed("Share Failed:" + answer.message);
        const Data content = answer.Content();
        if (content["cancel"].Bool()) return callback.ShareCancel();
        const std::optional<ZoGError> error = ZoGError::In(content);
        error && !error->error_msg.empty() ? callback.ShareFailed(error->error_msg) : callback.ShareSuccess();
    });
}

void LogIfUnsent(std::string_view heading, const std::function<void()>& send) {
    try {
        send();
    } catch (const std::exception& failure) {
        Log::Error("{}\n{}", heading, failure.what());
    }
}

int PlatformLanguageOf(LangType langType) {
    constexpr std::array byLangType{1, 3, 2, 6, 7, 5, 4};
    constexpr int automatic = 0;
    const auto index = static_cast<size_t>(langType);
    return index < byLangType.size() ? byLangType[index] : automatic;
}

}  // namespace

void ZoGCommon::InitSDK(std::function<void(bool, const std::string&)> callback) {
    Ask("initSDK", {}, "===> Init ZoG SDK result: ", [=](const Answer& answer) {
        if (!ZoGTool::checkResultSuccess(answer)) {
            callback(false, "Init SDK Fail");
            return ZoGTool::LogError("the services could not be set up: " + answer.Text());
        }
        const ZoGInitResultWrapper result(answer);
        if (result.isSuccess && result.korSdkConfig) StartPlatform(*result.korSdkConfig);
        callback(result.isSuccess, result.message);
    });
}

void ZoGCommon::StartPlatform(const KorSdkConfig& config) {
    const PlatformConfig platform{config.clientId,
                                  config.clientToken,
                                  config.serverUrl,
                                  config.region != 0 ? 1 : 0,
                                  config.enableKorDB,
                                  Channel.empty() ? config.channel : Channel,
                                  GameVersion.empty() ? config.gameVersion : GameVersion,
                                  config.idfa};
    ServiceProvider::Current().Start(platform);
    const Data shown = Data::Map({{"region", config.region},
                                  {"clientId", config.clientId},
                                  {"serverUrl", config.serverUrl},
                                  {"enableKorDB", config.enableKorDB},
                                  {"channel", platform.channel},
                                  {"gameVersion", platform.gameVersion},
                                  {"idfa", config.idfa}});
    ZoGTool::Log("KorBootstrap is set up: " + shown.Json());
}

void ZoGCommon::IsInitialized(FlagCallback callback) { AskFlag("isInitialized", "===> IsInitialized: ", callback); }

void ZoGCommon::ReplaceChannelAndVersion(std::string channel, std::string gameVersion) {
    Channel = std::move(channel);
    GameVersion = std::move(gameVersion);
}

void ZoGCommon::SetLanguage(LangType langType) {
    ZoGTool::Log("===> SetLanguage langType: " + EnumName(langType));
    Notify("setLanguage", Data::Map({{"langType", static_cast<int>(langType)}}));
    ServiceProvider::Current().SetLanguage(PlatformLanguageOf(langType));
}

void ZoGCommon::Share(ShareFlavors target, const std::string& imagePath, ZoGShareCallback callback) {
    AskToShare("shareWithImage", target, {{"imagePath", imagePath}}, callback);
}

void ZoGCommon::Share(ShareFlavors target, const std::string& uri, const std::string& message,
                      ZoGShareCallback callback) {
    AskToShare("shareWithUriMessage", target, {{"uri", uri}, {"message", message}}, callback);
}

void ZoGCommon::Report(const std::string& serverId, const std::string& roleId, const std::string& roleName) {
    Notify("report", Data::Map({{"serverId", serverId}, {"roleId", roleId}, {"roleName", roleName}}));
    ZoGTool::Log(Format("===> Report:  {} -- {} -- {}", serverId, roleId, roleName));
}

void ZoGCommon::TrackRole(const std::string& serverId, const std::string& roleId, const std::string& roleName,
                          int level) {
    Notify("trackRole",
           Data::Map({{"serverId", serverId}, {"roleId", roleId}, {"roleName", roleName}, {"level", level}}));
    ZoGTool::Log(Format("===> TrackRole:  {} -- {} -- {} -- {}", serverId, roleId, roleName, level));
}

void ZoGCommon::TrackUser(std::string userId) {
    if (userId.empty()) userId = UserId;
    Notify("trackUser", Data::Map({{"userId", userId.empty() ? Data() : Data(userId)}}));
    ZoGTool::Log("===> TrackUser:  " + userId);
}

void ZoGCommon::TrackEvent(const std::string& eventName, const Data& properties) {
    Notify("trackEvent", Data::Map({{"eventName", eventName}, {"properties", properties.Json()}}));
    ZoGTool::Log(Format("===> TrackEvent:  {} {}", eventName, WithoutCredentials(properties.Json())));
}

void ZoGCommon::EventCompletedTutorial() {
    Notify("eventCompletedTutorial");
    ZoGTool::Log("===> eventCompletedTutorial");
}

void ZoGCommon::EventCreateRole() {
    Notify("eventCreateRole");
    ZoGTool::Log("===> eventCreateRole");
}

void ZoGCommon::TrackAchievement() {
    Notify("trackAchievement");
    ZoGTool::Log("===> trackAchievement");
}

void ZoGCommon::LoginSuccessEvent() { Send("loginSuccessEvent"); }

void ZoGCommon::LoginFailEvent(const std::string& message) {
    Notify("loginFailEvent", Data::Map({{"loginFailMsg", message}}));
}

void ZoGCommon::GetVersionName(TextCallback callback) { AskText("getSDKVersionName", "GetVersionName", callback); }
void ZoGCommon::GetDid(TextCallback callback) { AskText("getDid", "getDid", callback); }

void ZoGCommon::GetRegionInfo(std::function<void(const ZoGRegionInfoWrapper&)> callback) {
    Ask("getRegionInfo", {}, "GetRegionInfo result --> ",
        [=](const Answer& answer) { callback(ZoGRegionInfoWrapper(answer.Content())); });
}

void ZoGCommon::SetCurrentUserPushServiceEnable(bool enable) {
    Notify("setCurrentUserPushServiceEnable", Data::Map({{"enable", enable}}));
    ZoGTool::Log("===> SetCurrentUserPushServiceEnable");
}

void ZoGCommon::IsCurrentUserPushServiceEnable(FlagCallback callback) {
    AskFlag("isCurrentUserPushServiceEnable", "===> isCurrentUserPushServiceEnable: ", callback);
}

void ZoGCommon::StoreReview() {
    Notify("storeReview");
    ZoGTool::Log("===> StoreReview");
}

void ZoGCommon::ShowLoading() { Send("showLoading"); }
void ZoGCommon::HideLoading() { Send("hideLoading"); }
void ZoGCommon::DisableAgreementUI() { Send("disableAgreementUI"); }

void ZoGCommon::GetAgreementList(std::function<void(const std::vector<ZoGAgreement>&)> callback) {
    const auto onAnswer = [=](const Answer& answer) {
        if (!ZoGTool::checkResultSuccess(answer)) return;
        ZoGTool::Log("[GetAgreementList] jsonStr:\n" + WithoutCredentials(answer.content));
        const Data content = answer.Content();
        std::vector<ZoGAgreement> list;
        for (const Data& item : content["list"].Items()) list.push_back({item["type"].String(), item["url"].String()});
        if (callback) callback(list);
    };
    LogIfUnsent("the list of agreements could not be asked for",
                [&] { Ask("getAgreementList", {}, "===> GetAgreementList: ", onAnswer); });
}

void ZoGCommon::ShowDetailAgreement(const std::string& url) {
    LogIfUnsent("an agreement could not be shown", [&] {
        Notify("showDetailAgreement", Data::Map({{"showDetailAgreement", url}}));
        ZoGTool::Log("===> ShowDetailAgreement:  " + url);
    });
}

void ZoGCommon::SetExitHandler(std::function<void()> handler) {
    ZoGTool::Log("===> setExitHandler");
    const auto onAnswer = [=](const Answer& answer) {
        if (ZoGTool::checkResultSuccess(answer)) handler ? handler() : Engine::RequestQuit();
    };
    LogIfUnsent("the exit handler could not be set",
                [&] { Ask("setExitHandler", {}, "===> setExitHandler: ", onAnswer); });
}

void ZoGCommon::SetDebugMode() { Notify("setDebugMode", Data::Map({{"setDebugMode", 1}})); }

void ZoGCommon::setTargetCountryOrRegion(const std::string& region) {
    Send("setTargetCountryOrRegion", Data::Map({{"setTargetCountryOrRegion", region}}));
}

void ZoGCommon::updateConfigFileName(const std::string& name) {
    Send("updateConfigFileName", Data::Map({{"updateConfigFileName", name}}));
}

#include "services/platform/local_provider.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/net/web_request.h"
#include "engine/platform/files.h"
#include "engine/platform/platform.h"
#include "game/text/text_manager.h"
#include "services/platform/account_page.h"
#include "services/platform/bridge.h"
#include "services/platform/provider.h"
#include "services/publisher/account.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t maxStateSize = 1 << 20;
constexpr size_t recordsKept = 5;  // of each name

fs::path Folder() { return fs::absolute(Platform::PersistentDataPath()) / "Account"; }
// Without a folder for saved files the account lives in memory only, never in the working folder.
bool NoFolder() { return Platform::PersistentDataPath().empty(); }
std::string StatePath() { return Folder() / "account.json"; }

// Drawn apart from the game's generators, which a seed must be able to repeat.
std::string RandomHex() {
    std::random_device source;
    return Format("{:08x}{:08x}", source(), source());
}

// A record's file is named by its serial number, with leading zeros. The oldest comes first.
std::vector<fs::path> RecordFiles(const std::string& name) {
    std::vector<fs::path> files;
    if (NoFolder()) return files;
    std::error_code noFolder;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder() / name, noFolder)) {
        if (entry.path().extension() == ".save") files.push_back(entry.path());
    }
    std::ranges::sort(files);
    return files;
}

}  // namespace

Data& LocalProvider::State() {
    if (state) return *state;
    state = Data::Map();
    if (NoFolder() || !Files::Exists(StatePath())) return *state;
    try {
        std::optional<Data> read;
        try {
            const std::vector<uint8_t> bytes = Files::Read(StatePath(), maxStateSize);
            read = Data::Parse(std::string(bytes.begin(), bytes.end()));
        } catch (const std::system_error& error) {
            // Too large, or a folder in its place, is damage; anything else is the device's.
            if (error.code() != std::errc::file_too_large && error.code() != std::errc::is_a_directory) throw;
        }
        if (read && read->IsMap()) {
            state = std::move(*read);
        } else {
            // The next change writes a new account over its place; the damaged one may still be mended by hand.
            Log::Warning("The local account is damaged, and a new one begins. The old one is kept as {}",
                         Files::SetAside(StatePath(), ".damaged"));
        }
    } catch (const std::system_error& error) {
        Log::Warning("Could not read the local account: {}", error.what());
    }
    return *state;
}

void LocalProvider::Store(std::string_view section, std::string_view key, Data value) {
    Data entries = State()[section];
    entries.Set(key, std::move(value));
    State().Set(section, std::move(entries));
    if (NoFolder()) return;
    try {
        fs::create_directories(Folder());
        const std::string json = State().Json(2);
        Files::Replace(StatePath(), std::vector<uint8_t>(json.begin(), json.end()));
    } catch (const std::system_error& error) {
        Log::Warning("Could not save the local account: {}", error.what());
    }
}

const std::string& LocalProvider::UserId() {
    if (State()["account"]["userId"].String().empty()) Store("account", "userId", RandomHex());
    return State()["account"]["userId"].String();
}

void LocalProvider::Handle(const Command& command, AnswerHandler answer) {
    const std::string& method = command.method;
    if (method == "addUserStatusChangeCallback") {
        statusListener = answer;
    } else if (method == "logout") {
        ReportLogout();
    } else if (method == "openUserCenter") {
        ShowUserCenter();
    } else if (method == "accountCancellation") {
        AccountPage::Show("localAccount-delete", TextManager::GetUIText("localAccount-deleteWarning"),
                          [this] { DeleteAccount(); });
    } else if (command.callback && method != "setExitHandler") {  // The player never exits through this provider.
        const std::optional<std::string> content = ContentFor(method);
        answer(content ? Answer{.content = *content} : Answer{Answer::errorCode, "not available offline"});
    }
}

std::optional<std::string> LocalProvider::ContentFor(const std::string& method) {
    if (method == "initSDK") return R"({"success": true, "message": "local", "configInfo": {"region": 1}})";
    if (method == "isInitialized") return "true";
    if (method == "isCurrentUserPushServiceEnable") return "false";
    if (method == "getSDKVersionName") return Platform::Version();
    if (method == "getDid") return "local";
    if (method == "getRegionInfo") return "{}";
    if (method == "getAgreementList") return R"({"list": []})";
    if (method == "isTokenActiveWithType" || method == "updateThirdPlatformTokenWithCallback") {
        return R"({"success": false})";
    }
    if (method == "loginSync") return Data::Map({{"sessionToken", RandomHex()}}).Json();
    if (method != "login" && method != "loginByType" && method != "getUser") return {};

    const std::string userId = UserId();
    // The account's name, as a player would give it in their own language; it stays as given.
    const std::string name = TextManager::GetUIText("localAccount-defaultName") + " " + ToUpper(userId.substr(0, 4));
    const Data user = Data::Map({{"userId", userId},
                                 {"name", name},
                                 {"nickName", name},
                                 {"loginType", "guest"},
                                 {"boundAccounts", Data::List({"guest"})}});
    return Data::Map({{"user", user}}).Json();
}

void LocalProvider::ReportLogout() {
    const Data status = Data::Map({{"code", static_cast<int>(PublisherUserStatus::LOGOUT)}, {"message", "logout"}});
    if (const AnswerHandler listener = statusListener) listener({.content = status.Json()});
}

void LocalProvider::ShowUserCenter() {
    const std::string count = std::to_string(State()["achievements"].Size());
    AccountPage::Show("localAccount-title", Replace(TextManager::GetUIText("localAccount-summary"), "{0}", count));
}

void LocalProvider::DeleteAccount() {
    std::error_code failure;
    if (!NoFolder()) fs::remove_all(Folder(), failure);
    if (failure) return Log::Error("Could not delete the local account: {}", failure.message());
    state.reset();
    authData = {};
    ReportLogout();
}

void LocalProvider::SaveAsCurrentUser(const CloudUser& user, Done done) {
    currentUser = user;
    done({});
}

void LocalProvider::LogOutCurrentUser(Done done) {
    currentUser.reset();
    done({});
}

void LocalProvider::FetchUser(const CloudUser& user, Found<CloudUser> found) {
    found(CloudUser{user.objectId, user.sessionToken, authData}, {});
}

void LocalProvider::AssociateAuthData(const CloudUser&, const std::string& party, const Data& data, Done done) {
    authData.Set(party, data);
    done({});
}

void LocalProvider::StartPlayTime(const std::string&, bool) {
    constexpr int mayPlay = 500;
    if (playTimeHandler) playTimeHandler(mayPlay, "no limit");
}

void LocalProvider::OpenNewsSplash(Done done, std::function<void()> closed) {
    done({});
    closed();
}

void LocalProvider::SaveGameRecord(const GameSaveRecord& record, Done done) {
    if (!currentUser) return done(PlatformError{Answer::errorCode, "nobody is logged in"});
    if (NoFolder()) return done(PlatformError{Answer::errorCode, "there is no folder for saved files"});
    try {
        const std::vector<fs::path> earlier = RecordFiles(record.name);
        const int serial = earlier.empty() ? 0 : ParseInt(earlier.back().stem().string()).value_or(0) + 1;
        const std::vector<uint8_t> bytes = Files::Read(record.gameFilePath, WebRequest::maxResponseSize);
        fs::create_directories(Folder() / record.name);
        Files::Replace(Folder() / record.name / Format("{:09}.save", serial), bytes);
        for (size_t i = 0; i + recordsKept <= earlier.size(); ++i) fs::remove(earlier[i]);
    } catch (const std::system_error& error) {
        return done(PlatformError{error.code().value(), error.what()});
    }
    done({});
}

void LocalProvider::FindNewestGameRecord(const CloudUser& user, const std::string& name, Found<std::string> found) {
    const std::vector<fs::path> files = RecordFiles(name);
    if (files.empty() || user.objectId != UserId()) return found({}, {});
    found(WebRequest::FileUrl(files.back().string()), {});
}

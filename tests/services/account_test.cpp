/*
 * Takes the services manager through logging in, logging out, deleting an account and keeping play
 * time, against a provider whose answers a test can script. The fixture leaves the manager
 * unstarted, so a test calls InitSDK or PopUpToLogin itself and reads the outcomes from the list
 * of logins. Scripted answers replace the local provider's by method name, while the failing field
 * breaks one of its operations. Where a test is about what stays on disk, it installs a fresh
 * local provider to play the next launch.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/base/data.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/platform/files.h"
#include "engine/platform/platform.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/widgets/widget.h"
#include "game/records/game_data.h"
#include "game/save/game_data_manager.h"
#include "services/manager/sdk_manager.h"
#include "services/platform/bridge.h"
#include "services/platform/local_provider.h"
#include "services/platform/provider.h"
#include "services/publisher/cloud_session.h"
#include "services/publisher/common.h"
#include "services_fixture.h"
#include "support/engine_fixture.h"
#include "support/log_recorder.h"

using testing::ElementsAre;

class Account : public ServicesTest {
protected:
    static std::filesystem::path Folder() { return Platform::PersistentDataPath() + "/Account"; }
};

TEST_F(Account, LogsInByItselfAndIsTheSameAtTheNextLaunch) {
    sdk->InitSDK();
    EXPECT_THAT(logins, ElementsAre(true));
    const std::string id = sdk->GetUserID();
    EXPECT_NE(id, "");

    // A new provider remembers nothing, so the same id can only come from the files. From here on
    // the fixture's provider pointer no longer names the installed one.
    ServiceProvider::Install(std::make_unique<LocalProvider>());
    sdk->InitSDK();
    EXPECT_EQ(sdk->GetUserID(), id);
}

TEST_F(Account, ADamagedAccountIsKeptAsideAndANewOneBegins) {
    sdk->InitSDK();
    const std::string id = sdk->GetUserID();
    const std::filesystem::path state = Folder() / "account.json";
    // First a file cut off in the middle of the id, then whole JSON of the wrong shape, a list
    // where an object belongs.
    for (const std::string& damage : {"{\"account\": {\"userId\": \"" + id.substr(0, 5), std::string("[1, 2]")}) {
        Files::Replace(state, {reinterpret_cast<const uint8_t*>(damage.data()), damage.size()});
        ServiceProvider::Install(std::make_unique<LocalProvider>());
        sdk->InitSDK();
        EXPECT_NE(sdk->GetUserID(), "");
        const std::vector<uint8_t> kept = Files::Read(state.string() + ".damaged", 1 << 20);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), damage);
        // Cleared away so that the next round's copy is proved to be its own.
        std::filesystem::remove(state.string() + ".damaged");
    }
    // A folder in its place would fail every later change.
    std::filesystem::remove(state);
    // Makes the folder and another one inside it, so it is not empty and has to be moved aside
    // whole.
    std::filesystem::create_directories(state / "a note");
    ServiceProvider::Install(std::make_unique<LocalProvider>());
    sdk->InitSDK();
    const std::string newest = sdk->GetUserID();
    // One more launch shows that the new account was really written where the folder had stood.
    ServiceProvider::Install(std::make_unique<LocalProvider>());
    sdk->InitSDK();
    EXPECT_EQ(sdk->GetUserID(), newest);
    EXPECT_TRUE(std::filesystem::is_directory(state.string() + ".damaged/a note"));
}

TEST_F(Account, EveryKindOfFailedLoginAnswersOnce) {
    ExpectError("Publisher SDK Error");
    struct Case {
        std::string method;
        Answer answer;
        std::string failing, status;
    };
    // The first four rows fail through a scripted answer: an error code, an error sent along with
    // a user, a user id of blanks and a session token of blanks. The last two name no method, so
    // the local provider answers the commands and the named operation fails instead.
    const Case cases[] = {
        {"loginByType", {Answer::errorCode, "offline"}, "", "offline (code -1)"},
        {"loginByType",
         {.content = R"({"user": {"userId": "a"}, "error": {"code": "12", "errorMsg": "banned"}})"},
         "",
         "banned (code 12)"},
        {"loginByType", {.content = R"({"user": {"userId": "  "}})"}, "", "-1001"},
        {"loginSync", {.content = R"({"sessionToken": " "})"}, "", "-1000"},
        {"", {}, "currentUser", "out of order"},
        {"", {}, "logOut", "out of order"},
    };
    for (const Case& given : cases) {
        // Replaces the whole map, so no answer from the row before is left.
        provider->answers = {{given.method, given.answer}};
        provider->SaveAsCurrentUser({"somebody else"}, [](const auto&) {});
        provider->failing = given.failing;
        logins.clear();
        sdk->PopUpToLogin();
        // Exactly one entry: a login that never answered would leave the list empty, and one
        // reported twice would leave two.
        EXPECT_THAT(logins, ElementsAre(false)) << given.status;
        EXPECT_THAT(sdk->logText, testing::HasSubstr(given.status));
    }
}

TEST_F(Account, AFailedStartLeavesTheLoginButtonWorking) {
    ExpectError("could not be set up");
    provider->answers["initSDK"] = {Answer::errorCode};
    sdk->InitSDK();
    EXPECT_THAT(logins, ElementsAre());
    // The scripted failure of initSDK is still in place, so the button has to work in spite of it.
    sdk->PopUpToLogin();
    EXPECT_THAT(logins, ElementsAre(true));
}

TEST_F(Account, LoggingOutErasesProgressBeforeAnybodyHearsOfIt) {
    sdk->InitSDK();
    // Starting again while logged in answers a second time, which is why two successes stand
    // before the logout below, yet the logout itself is heard only once.
    sdk->InitSDK();
    GameDataManager::gameData.tutorialCleared = true;
    std::vector<bool> clearedAtLogout;
    // Samples the progress at the moment of the call. Were it erased after the event, this would
    // record true.
    sdk->OnLogout.Add(this, [&] { clearedAtLogout.push_back(GameDataManager::gameData.tutorialCleared); });
    sdk->LogOut();
    EXPECT_THAT(clearedAtLogout, ElementsAre(false));
    EXPECT_THAT(logins, ElementsAre(true, true, false));
    EXPECT_EQ(sdk->GetUsername(), "Unknown player");
}

TEST_F(Account, IsDeletedOnlyOnceThatIsConfirmed) {
    sdk->InitSDK();
    sdk->UseCloudArchivingAll();
    const std::string id = sdk->GetUserID();
    // Declining has to come first, as confirming leaves no account to decline for.
    for (const bool confirms : {false, true}) {
        sdk->OpenUnregister();
        Scenes::Find(confirms ? "Buttons/Action" : "Buttons/Close")->Get<Button>()->Click();
        RunFrames(1);
        // For two bools, unequal means opposite: after Close (false) the player is still logged in
        // and the folder exists, after Action (true) neither holds.
        EXPECT_NE(sdk->isLogin, confirms);
        EXPECT_NE(std::filesystem::exists(Folder()), confirms);
    }
    sdk->PopUpToLogin();
    EXPECT_NE(sdk->GetUserID(), id);
}

TEST_F(Account, ActsOnEachPlayTimeAnswer) {
    sdk->InitSDK();
    provider->calls.clear();
    // With the game's time stopped, play time must still be started.
    Time::SetScale(0);
    RunSeconds(1.1f);
    EXPECT_THAT(provider->calls, ElementsAre("startPlayTime"));

    // The order matters, as each answer acts on the state the last one left: 9002 starts play time
    // again while logged in, but does nothing once 1001 has logged the player out.
    const std::pair<int, std::vector<std::string>> cases[] = {{500, {"enterGame"}},
                                                              {1000, {"leaveGame"}},
                                                              {9002, {"startPlayTime"}},
                                                              {1030, {}},
                                                              {1001, {"logout", "exitPlayTime"}},
                                                              {9002, {}}};
    for (const auto& [code, calls] : cases) {
        provider->calls.clear();
        provider->playTimeHandler(code, "");
        EXPECT_EQ(provider->calls, calls) << code;
    }
}

TEST_F(Account, RenewsADayOldTokenAndLogsNoCredential) {
    const LogRecorder log;
    // Every credential begins with the same word, so one search of the log covers them all,
    // including one within a JSON string inside a list and one in an answer that cannot be parsed.
    provider->answers = {
        {"initSDK", {.content = R"({"success": true, "configInfo": {"clientToken": "SECRET1"}})"}},
        {"loginByType",
         {.content = R"({"user": {"userId": "u", "boundAccounts": ["Facebook"], "token": {"macKey": "SECRET2"}}})"}},
        {"loginSync", {.content = R"({"sessionToken": "SECRET3", "more": ["{\"macKey\": \"SECRET4\"}"]})"}},
        {"updateThirdPlatformTokenWithCallback", {.content = R"({"success": true})"}},
        {"getFacebookToken", {.content = R"({"userID": "f", "access_token": "SECRET5"})"}},
        {"getRegionInfo", {.content = R"({"sessionToken": "SECRET6", cut off)"}},
    };
    provider->AssociateAuthData({}, "facebook", Data::Map({{"openid", "f"}, {"access_token", "SECRET7"}}),
                                [](auto&) {});
    // Logs in as if the token had been renewed the given number of seconds ago, then reads back
    // the token stored for the user. FetchUser has to answer before it returns, since the result
    // is handed back right after it.
    const auto tokenAfterLoginAtAge = [&](int64_t age) {
        provider->SaveString(PublisherTokenManager::RefreshFacebookDateKey,
                             std::to_string(PublisherTokenManager::getCurrentSecond() - age));
        sdk->InitSDK();
        std::string token;
        provider->FetchUser(
            {}, [&](const auto& user, auto&) { token = user->authData["facebook"]["access_token"].String(); });
        return token;
    };
    EXPECT_EQ(tokenAfterLoginAtAge(PublisherTokenManager::DaySeconds / 2), "SECRET7");
    // A full day is already old enough, while half a day is not. This has to run second, as it
    // overwrites the stored token.
    EXPECT_EQ(tokenAfterLoginAtAge(PublisherTokenManager::DaySeconds), "SECRET5");
    PublisherCore::GetRegionInfo([](const auto&) {});

    // Shows that the answers were logged at all, without which the next check would prove nothing.
    EXPECT_THAT(log.text, testing::HasSubstr("LoginSync answered"));
    EXPECT_THAT(log.text, testing::Not(testing::HasSubstr("SECRET")));
}

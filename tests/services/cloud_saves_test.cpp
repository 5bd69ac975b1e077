/*
 * Sends the game's saves to the cloud and fetches them back, with the outcome judged by what the
 * files on disk hold afterwards. The fixture logs in first and then collects download results,
 * which arrive by event, while an upload answers through its callback. A test typically sets some
 * progress, uploads, changes or erases the local files, and downloads. Logging out matters here
 * because it blanks the local progress and closes the way to the cloud.
 */
#include <fstream>

#include "core/language.h"
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"
#include "engine/net/web_request.h"
#include "game/records/game_data.h"
#include "game/records/game_vars.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "services/manager/sdk_manager.h"
#include "services/platform/provider.h"
#include "services_fixture.h"
#include "support/engine_fixture.h"
#include "support/log_recorder.h"

class CloudSaves : public ServicesTest {
protected:
    CloudSaves() {
        sdk->InitSDK();
        sdk->OnCloudArchivingLoadedAll.Add(this, [this](bool succeeded) { downloads.push_back(succeeded); });
    }

    // Writes one number across two files: the value goes into the game variables, and whether it
    // is above zero into the game data. Zero therefore means blank progress.
    static void SetProgress(int value) {
        GameDataManager::gameVars.SetValue(GameVarsKey::TitleBG, value);
        GameDataManager::gameData.tutorialCleared = value > 0;
        GameDataManager::SaveGameVars();
        GameDataManager::Save(false);
    }
    // As the files have it.
    static int Progress() {
        // Loading overwrites what is in memory, so check the memory before calling this.
        GameDataManager::Load();
        GameDataManager::LoadGameVars();
        return GameDataManager::gameData.tutorialCleared ? GameDataManager::gameVars.GetIntValue(GameVarsKey::TitleBG)
                                                         : 0;
    }
    // Stays empty if no answer has come by the time the call returns, so comparing it with true or
    // false also demands an answer.
    std::optional<bool> Upload() {
        std::optional<bool> result;
        sdk->UseCloudArchivingAll([&](bool succeeded) { result = succeeded; });
        return result;
    }
    bool Download() {
        downloads.clear();
        sdk->GetCloudData();
        EXPECT_TRUE(RunUntil([&] { return !downloads.empty(); }));
        // Two more frames give a second, unwanted answer the time to show up in the count.
        RunFrames(2);
        EXPECT_EQ(downloads.size(), 1u);
        return !downloads.empty() && downloads.front();
    }

    std::vector<bool> downloads;
};

TEST_F(CloudSaves, TheNewestUploadComesBackAfterALogout) {
    // Only 12 may come back later; a smaller number would mean that an older record was picked.
    for (int progress = 1; progress <= 12; ++progress) {
        SetProgress(progress);
        ASSERT_EQ(Upload(), true);
    }
    sdk->LogOut();
    // From here the list must stay empty: without a login both directions fail before the provider
    // is asked.
    provider->calls.clear();
    EXPECT_FALSE(Download());
    EXPECT_EQ(Upload(), false);
    EXPECT_TRUE(provider->calls.empty());
    EXPECT_EQ(Progress(), 0);

    sdk->PopUpToLogin();
    EXPECT_TRUE(Download());
    // Read before Progress loads the files, so this shows that the download reached the running
    // game too.
    EXPECT_TRUE(GameDataManager::gameData.tutorialCleared);
    EXPECT_EQ(Progress(), 12);
}

// The platform lists each record under its summary, in the language the player has chosen; the names that find the
// records again stay as saves already in the cloud have them.
TEST_F(CloudSaves, TheRecordsShownSpeakTheChosenLanguageUnderTheirOwnNames) {
    using enum Language;
    // Looks for a character in the main block of Chinese ideographs, U+4E00 to U+9FFF. The text is
    // decoded first, as single UTF-8 bytes could not be compared with that range.
    const auto hasHan = [](std::string_view text) {
        return std::ranges::any_of(DecodeUtf8(text), [](char32_t c) { return c >= 0x4e00 && c <= 0x9fff; });
    };
    std::vector<std::string> englishSummaries;
    // English has to come first, since the German summaries are compared with the ones it leaves
    // behind.
    for (const Language language : {English, German, Chinese}) {
        SCOPED_TRACE(EnumName(language));
        TextManager::SetLanguage(language);
        provider->saved.clear();
        ASSERT_EQ(Upload(), true);
        ASSERT_EQ(provider->saved.size(), 3u);
        for (size_t slot = 0; slot < 3; ++slot) {
            const GameSaveRecord& record = provider->saved[slot];
            EXPECT_EQ(record.name, EnumName(static_cast<GamedataName>(slot)));
            EXPECT_TRUE(Contains(record.summary, "Quorvane")) << record.summary;
            EXPECT_EQ(hasHan(record.summary), language == Chinese) << record.summary;
            if (language == English) englishSummaries.push_back(record.summary);
            if (language == German) EXPECT_NE(record.summary, englishSummaries.at(slot));
        }
    }
    TextManager::SetLanguage(English);
    sdk->LogOut();
    sdk->PopUpToLogin();
    EXPECT_TRUE(Download()) << "a record saved in one language is found in another";
}

TEST_F(CloudSaves, AFailedUploadIsReportedAndTheOtherFilesStillGo) {
    ExpectError("chaos_GameSettings could not be sent to the cloud");
    provider->failing = "chaos_GameSettings";
    SetProgress(3);
    EXPECT_EQ(Upload(), false);
    // Blanks the local files, so the 3 found below can only have come from the cloud.
    SetProgress(0);
    EXPECT_TRUE(Download());
    EXPECT_EQ(Progress(), 3);
}

TEST_F(CloudSaves, AFailedDownloadEndsTheWaitAndLeavesTheFilesAlone) {
    for (const char* error : {"could not be looked up", "read a file", "was not restored"}) ExpectError(error);
    SetProgress(5);
    const LogRecorder log;
    EXPECT_FALSE(Download()) << "nothing was uploaded";

    provider->failing = "lookUp";
    EXPECT_FALSE(Download());

    provider->failing.clear();
    // The space and the # have to be escaped in a URL; a bare # would cut the path short.
    const std::string file = MakeTemporaryFolder() + "/a copy #1";
    provider->downloadUrl = WebRequest::FileUrl(file);
    EXPECT_FALSE(Download()) << "there is no such file";
    // The stream is a temporary that closes at the end of the statement, so the page is on disk
    // before the download reads it. The file now exists but holds no save.
    std::ofstream(file) << "<html>Please sign in to this network</html>";
    EXPECT_FALSE(Download());

    EXPECT_EQ(Progress(), 5);
    EXPECT_FALSE(Contains(log.text, "the cloud copies are fetched"));
}

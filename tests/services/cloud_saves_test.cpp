#include <fstream>

#include "engine/net/web_request.h"
#include "services_fixture.h"

class CloudSaves : public ServicesTest {
protected:
    CloudSaves() {
        sdk->InitSDK();
        sdk->OnCloudArchivingLoadedAll.Add(this, [this](bool succeeded) { downloads.push_back(succeeded); });
    }

    static void SetProgress(int value) {
        GameDataManager::gameVars.SetValue(GameVarsKey::TitleBG, value);
        GameDataManager::gameData.tutorialCleared = value > 0;
        GameDataManager::SaveGameVars();
        GameDataManager::Save(false);
    }
    // As the files have it.
    static int Progress() {
        GameDataManager::Load();
        GameDataManager::LoadGameVars();
        return GameDataManager::gameData.tutorialCleared ? GameDataManager::gameVars.GetIntValue(GameVarsKey::TitleBG)
                                                         : 0;
    }
    std::optional<bool> Upload() {
        std::optional<bool> result;
        sdk->UseCloudArchivingAll([&](bool succeeded) { result = succeeded; });
        return result;
    }
    bool Download() {
        downloads.clear();
        sdk->GetCloudData();
        EXPECT_TRUE(RunUntil([&] { return !downloads.empty(); }));
        RunFrames(2);
        EXPECT_EQ(downloads.size(), 1u);
        return !downloads.empty() && downloads.front();
    }

    std::vector<bool> downloads;
};

TEST_F(CloudSaves, TheNewestUploadComesBackAfterALogout) {
    for (int progress = 1; progress <= 12; ++progress) {
        SetProgress(progress);
        ASSERT_EQ(Upload(), true);
    }
    sdk->LogOut();
    provider->calls.clear();
    EXPECT_FALSE(Download());
    EXPECT_EQ(Upload(), false);
    EXPECT_TRUE(provider->calls.empty());
    EXPECT_EQ(Progress(), 0);

    sdk->PopUpToLogin();
    EXPECT_TRUE(Download());
    EXPECT_TRUE(GameDataManager::gameData.tutorialCleared);
    EXPECT_EQ(Progress(), 12);
}

TEST_F(CloudSaves, AFailedUploadIsReportedAndTheOtherFilesStillGo) {
    ExpectError("chaos_GameSettings could not be sent to the cloud");
    provider->failing = "chaos_GameSettings";
    SetProgress(3);
    EXPECT_EQ(Upload(), false);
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
    const std::string file = MakeTemporaryFolder() + "/a copy #1";
    provider->downloadUrl = WebRequest::FileUrl(file);
    EXPECT_FALSE(Download()) << "there is no such file";
    std::ofstream(file) << "<html>Please sign in to this network</html>";
    EXPECT_FALSE(Download());

    EXPECT_EQ(Progress(), 5);
    EXPECT_FALSE(Contains(log.text, "the cloud copies are fetched"));
}

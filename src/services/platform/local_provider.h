#pragma once

#include "engine/base/data.h"
#include "services/platform/bridge.h"
#include "services/platform/provider.h"

// The provider that needs no network. It has one account, which every login reaches, and keeps its achievements and
// cloud saves in the folder "Account" beside the saved files. Its news board is empty and it limits nobody's play time.
class LocalProvider : public ServiceProvider {
public:
    ServiceSettings Settings() const override { return {.servesLocalFiles = true}; }
    void Handle(const Command& command, AnswerHandler answer) override;

    std::string LoadString(const std::string& key) override { return State()["strings"][key].String(); }
    void SaveString(const std::string& key, const std::string& text) override { Store("strings", key, text); }
    void GetCurrentUser(Found<CloudUser> found) override { found(currentUser, {}); }
    void SaveAsCurrentUser(const CloudUser& user, Done done) override;
    void LogOutCurrentUser(Done done) override;
    void FetchUser(const CloudUser& user, Found<CloudUser> found) override;
    void AssociateAuthData(const CloudUser& user, const std::string& party, const Data& data, Done done) override;

    void InitPlayTime(const std::string&, bool, PlayTimeHandler handler) override { playTimeHandler = handler; }
    void StartPlayTime(const std::string& userId, bool isPlatformUser) override;

    void LoadAchievements(AchievementListener& listener) override { listener.OnAchievementSDKInitSuccess(); }
    void ReachAchievement(const std::string& id) override { Store("achievements", id, true); }

    void QueryNewsBadge(Found<int> found) override { found(0, {}); }
    void OpenNewsPanel(Done done) override { done({}); }
    void OpenNewsSplash(Done done, std::function<void()> closed) override;

    void SaveGameRecord(const GameSaveRecord& record, Done done) override;
    void FindNewestGameRecord(const CloudUser& user, const std::string& name, Found<std::string> found) override;

protected:
    PlayTimeHandler playTimeHandler;
    AnswerHandler statusListener;  // The latest one.

private:
    // The content of the answer to a command; none for one that this provider does not serve.
    std::optional<std::string> ContentFor(const std::string& method);
    const std::string& UserId();
    void ReportLogout();
    void ShowUserCenter();
    void DeleteAccount();

    Data& State();
    void Store(std::string_view section, std::string_view key, Data value);

    std::optional<Data> state;
    std::optional<CloudUser> currentUser;
    Data authData;  // Holds tokens, so it never goes to disk.
};

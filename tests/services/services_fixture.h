#pragma once

#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "game/save/save_writer.h"
#include "services/manager/sdk_manager.h"
#include "services/platform/bridge.h"
#include "services/platform/local_provider.h"
#include "services/platform/provider.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

// The local provider, which also notes what it is asked, gives scripted answers and fails on demand.
class ScriptedProvider : public LocalProvider {
public:
    void Handle(const Command& command, AnswerHandler answer) override {
        calls.push_back(command.method);
        const Answer* scripted = answers.Find(command.method);
        scripted ? answer(*scripted) : LocalProvider::Handle(command, answer);
    }
    void GetCurrentUser(Found<CloudUser> found) override {
        failing == "currentUser" ? found({}, failure) : LocalProvider::GetCurrentUser(found);
    }
    void LogOutCurrentUser(Done done) override {
        failing == "logOut" ? done(failure) : LocalProvider::LogOutCurrentUser(done);
    }
    void SaveGameRecord(const GameSaveRecord& record, Done done) override {
        saved.push_back(record);
        failing == record.name ? done(failure) : LocalProvider::SaveGameRecord(record, done);
    }
    void FindNewestGameRecord(const CloudUser& user, const std::string& name, Found<std::string> found) override {
        calls.push_back("lookUp");
        if (failing == "lookUp") return found({}, failure);
        downloadUrl ? found(downloadUrl, {}) : LocalProvider::FindNewestGameRecord(user, name, found);
    }
    void StartPlayTime(const std::string&, bool) override { calls.push_back("startPlayTime"); }
    void EnterGame() override { calls.push_back("enterGame"); }
    void LeaveGame() override { calls.push_back("leaveGame"); }
    void ExitPlayTime() override { calls.push_back("exitPlayTime"); }

    using LocalProvider::playTimeHandler;

    std::vector<std::string> calls;
    std::vector<GameSaveRecord> saved;        // as the game sent them
    OrderedMap<std::string, Answer> answers;  // by method
    std::string failing;                      // an operation, or the name of a record
    std::optional<std::string> downloadUrl;
    PlatformFailure failure = PlatformError{7, "out of order"};
};

// The game with a services manager that has not been started yet.
class ServicesTest : public GameTest {
protected:
    ServicesTest() {
        SaveWriter::WriteWhenFinished(false);  // what goes to and comes from the cloud are the files as saved
        auto scripted = std::make_unique<ScriptedProvider>();
        provider = scripted.get();
        ServiceProvider::Install(std::move(scripted));
        Boot();
        sdk = MakeObjectWith<SDKManager>();
        RunFrames(1);
        sdk->OnLogin.Add(this, [this](bool result) { logins.push_back(result); });
    }
    // The next test finds the local provider, as the game does.
    ~ServicesTest() override { ServiceProvider::Install(nullptr); }

    ScriptedProvider* provider = nullptr;
    Ref<SDKManager> sdk;
    std::vector<bool> logins;
};

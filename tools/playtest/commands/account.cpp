// The title as a player who has not logged in yet sees it.

#include <memory>

#include "playtest/script.h"
#include "services/platform/bridge.h"
#include "services/platform/local_provider.h"
#include "services/platform/provider.h"

namespace {

// The local account behind a login that must be asked for: the automatic login at the start finds nobody, so the
// title shows its login panel, and the agreements have addresses, so its agreement line shows their links. The login
// button logs in as the local provider does.
class LoggedOutProvider : public LocalProvider {
public:
    ServiceSettings Settings() const override {
        ServiceSettings settings = LocalProvider::Settings();
        settings.userAgreementUrl = "https://example.com/agreement";
        settings.privacyPolicyUrl = "https://example.com/privacy";
        return settings;
    }

    void Handle(const Command& command, AnswerHandler answer) override {
        if (command.method == "loginByType" && !asked) {
            asked = true;
            return answer({Answer::errorCode, "nobody is logged in"});
        }
        LocalProvider::Handle(command, std::move(answer));
    }

private:
    bool asked = false;  // the automatic login has been refused
};

}  // namespace

// logged-out: before `boot`, the game starts with nobody logged in, so its title shows the login panel and the
// agreements' links.
PLAYTEST_COMMAND("logged-out") { ServiceProvider::Install(std::make_unique<LoggedOutProvider>()); }

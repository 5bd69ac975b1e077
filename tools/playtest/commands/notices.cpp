// The notices that only a network, a tutorial or a platform service raises, shown on demand to look at them.

#include "ui/menus/notices.h"
#include "game/game_controller.h"
#include "playtest/script.h"

// notice global KEY | select | disconnect
PLAYTEST_COMMAND("notice") {
    const std::string which = words.Word();
    if (which == "global") {
        GlobalDialog::Display(words.Word(), 3);
    } else if (which == "select") {
        if (!SelectDialogManager::Instance()) throw ScriptFailure("there is no select dialog");
        SelectDialogManager::Instance()->Show([] {});
    } else if (which == "disconnect") {
        if (!GameController::disconnectUI) throw ScriptFailure("there is no disconnect notice");
        GameController::disconnectUI->ShowDisconnect();
    } else {
        throw ScriptFailure("there is no notice {}", which);
    }
    Script::RunFrames(1);
}

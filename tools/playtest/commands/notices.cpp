// The notices that only a network, a tutorial, a platform service or a boss's stagger raises, shown on demand to look
// at them.

#include "ui/menus/notices.h"
#include "bosses/stagger_combo.h"
#include "game/game_screens.h"
#include "playtest/script.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/stage_title.h"

// notice global KEY | select | disconnect | combo HITS | count HITS
PLAYTEST_COMMAND("notice") {
    const std::string which = words.Word();
    if (which == "global") {
        GlobalDialog::Display(words.Word(), 3);
    } else if (which == "select") {
        if (!SelectDialogManager::Instance()) throw ScriptFailure("there is no select dialog");
        SelectDialogManager::Instance()->Show([] {});
    } else if (which == "disconnect") {
        if (!GameScreens::disconnectUI) throw ScriptFailure("there is no disconnect notice");
        GameScreens::disconnectUI->ShowDisconnect();
    } else if (which == "combo") {
        if (!GameScreens::stageTitleUI) throw ScriptFailure("there is no announcer");
        GameScreens::stageTitleUI->AnnounceCombo(words.Int());
    } else if (which == "count") {
        GameUI::BroadcastNoticeMessage(StaggerCombo::CountText(words.Int()), 3);
    } else {
        throw ScriptFailure("there is no notice {}", which);
    }
    Script::RunFrames(1);
}

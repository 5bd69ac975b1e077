// The notices that only a network, a tutorial, a platform service or a boss's stagger raises, shown on demand to look
// at them.

#include "ui/menus/notices.h"
#include <algorithm>
#include <optional>

#include "bosses/stagger_combo.h"
#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/game_screens.h"
#include "game/save/save_notices.h"
#include "playtest/script.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/stage_title.h"
#include "ui/menus/saved_files_notice.h"

// notice global KEY | saves KEY | select | disconnect | combo HITS | count HITS
PLAYTEST_COMMAND("notice") {
    const std::string which = words.Word();
    if (which == "global") {
        GlobalDialog::Display(words.Word(), 3);
    } else if (which == "saves") {
        SaveNotices::Tell(words.Word());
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

// The notice of the saved files: its text's id, and how many of the parts that it keeps in sight it covers.
PLAYTEST_STATE("6 savedFilesNotice") {
    const Ref<SavedFilesNotice> notice = SavedFilesNotice::Instance();
    const std::optional<Rect> area = notice ? notice->Area() : std::nullopt;
    const std::vector<Rect> parts = area ? SavedFilesNotice::KeptInSight() : std::vector<Rect>{};
    const auto hides = std::ranges::count_if(parts, [&](const Rect& part) { return part.Overlaps(*area); });
    state.Set("savedFilesNotice",
              Data::Map({{"shown", notice ? notice->Shown() : std::string()}, {"hides", static_cast<int>(hides)}}));
}

// Showing a dialog of the game's texts, and the dialog box's part of the state.

#include "engine/base/data.h"
#include "playtest/script.h"
#include "ui/dialog/dialog_data.h"
#include "ui/dialog/dialog_manager.h"

// dialog ID [INDEX]: shows that message as a character would, with the typewriter.
PLAYTEST_COMMAND("dialog") {
    const std::string id = words.Word();
    const int index = words.AtEnd() ? -1 : words.Int();
    if (!DialogManager::DisplayDialog(id, index)) throw ScriptFailure("no such dialog, or no such message");
    Script::RunFrames(1);
}

PLAYTEST_STATE("6 dialog") {
    const DialogEntry* entry = DialogManager::FindEntry(DialogManager::currentDialogID);
    state.Set("dialog", Data::Map({{"shown", DialogManager::IsActive()},
                                   {"id", DialogManager::currentDialogID},
                                   {"index", entry ? entry->CurrentIndex() : -1},
                                   {"typing", DialogManager::GhostWriterActive()}}));
}

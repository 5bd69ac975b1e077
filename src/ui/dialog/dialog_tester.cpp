/*
 * Steps through the loaded dialogs by id and message number, one step per key press, with the
 * typewriter effect skipped.
 */
#include "ui/dialog/dialog_tester.h"

#include "engine/base/log.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"
#include "engine/scene/component.h"
#include "ui/dialog/dialog_data.h"
#include "ui/dialog/dialog_manager.h"

REGISTER_COMPONENT(DialogTester);

void DialogTester::Start() {
    for (const auto& [id, dialog] : DialogManager::dialogDict) entryIDs.push_back(id);
}

void DialogTester::Update() {
    // The size test also covers an empty list, so the modulo below cannot divide by zero.
    if (!Keyboard::WasPressed(KeyCode::Alpha5) || entry >= entryIDs.size()) return;
    const DialogEntry* dialog = DialogManager::FindEntry(entryIDs[entry]);
    // The press after a last message shows nothing; it just moves to the next id.
    if (!dialog || message >= dialog->Count()) {
        entry = (entry + 1) % entryIDs.size();
        message = 0;
        return;
    }
    DialogManager::DisplayDialog(entryIDs[entry], message, {}, {}, {}, false, true);
    ++message;
    Log::Info("{} - {}", entryIDs[entry], message);
}

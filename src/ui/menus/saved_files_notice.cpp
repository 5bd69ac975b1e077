#include "ui/menus/saved_files_notice.h"

#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/flow/start_up.h"
#include "game/save/save_notices.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(SavedFilesNotice);
START_UP_OBJECT(Core, 75, "SavedFilesNotice", "Assets/Templates/UI/SavedFilesNotice.template");

void SavedFilesNotice::Bind(Fields& f) { f("panel", panel)("message", message); }

void SavedFilesNotice::Awake() {
    if (!Menus::BecomeInstance(instance, *this)) return;
    panel->SetActive(false);
}

void SavedFilesNotice::Update() {
    for (std::string& told : SaveNotices::Take()) waiting.push_back(std::move(told));
    if (!shown.empty() && (shownFor += Time::UnscaledDelta()) < showFor) return;
    shown.clear();
    if (waiting.empty()) return panel->SetActive(false);
    shown = std::move(waiting.front());
    waiting.pop_front();
    shownFor = 0;
    panel->SetActive(true);
    TextManager::AddUIRef(shown, message);
    Sounds::PlayAudio("MenuError");
}

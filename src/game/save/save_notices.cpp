/*
 * Keeps the session's notices in one shared pair of lists behind a mutex. Tell puts a new text
 * into both and Take empties only the waiting one, so a notice already shown is still known and is
 * not queued again until Forget clears both.
 */
#include "game/save/save_notices.h"

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "engine/scene/frame.h"

namespace {

struct Told {
    std::mutex mutex;
    std::vector<std::string> all, waiting;
};

Told& TheTold() {
    static Told told;
    return told;
}

}  // namespace

void SaveNotices::Tell(std::string textID) {
    Told& told = TheTold();
    const std::lock_guard lock(told.mutex);
    if (std::ranges::find(told.all, textID) != told.all.end()) return;
    // Copied here and moved below: in the other order, the list that finds duplicates could be
    // given an emptied string.
    told.all.push_back(textID);
    told.waiting.push_back(std::move(textID));
}

void SaveNotices::TellSaveFailed(const std::error_code& error) {
    // std::errc has no value for a used-up disk quota, so that one is compared by its raw number.
    if (error == std::errc::no_space_on_device || error == std::errc::file_too_large || error.value() == EDQUOT) {
        return Tell("saves-diskFull");
    }
    if (error == std::errc::read_only_file_system) return Tell("saves-readOnly");
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return Tell("saves-denied");
    }
    Tell("saves-failed");
}

std::vector<std::string> SaveNotices::Take() {
    Told& told = TheTold();
    const std::lock_guard lock(told.mutex);
    return std::exchange(told.waiting, {});
}

void SaveNotices::Forget() {
    Told& told = TheTold();
    const std::lock_guard lock(told.mutex);
    told.all.clear();
    told.waiting.clear();
}

// After the writer has finished what the session asked of it.
ENGINE_HOOK(Phase::Reset, 1, SaveNotices::Forget);

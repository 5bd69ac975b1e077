// Going to the people that stand on a floor or in a scene.

#include "allies/npc/npc.h"
#include "player/player.h"
#include "playtest/script.h"

// visit DIALOG-ID: stands the local player in front of the character who speaks that dialog, as "Banker" or
// "ItemMerchant-Fire".
PLAYTEST_COMMAND("visit") {
    const std::string id = words.Word();
    for (const Ref<Npc>& npc : Scenes::FindComponents<Npc>()) {
        if (npc->myDialogID != id) continue;
        Script::LocalPlayer().SetPosition(npc->Position() + Vec2(0, -1.4f));
        Script::RunFrames(1);
        return;
    }
    throw ScriptFailure("nobody here speaks {}", id);
}

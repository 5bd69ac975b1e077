// Going to the challenger of a floor, and its part of the state.

#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/roster.h"
#include "player/player.h"
#include "playtest/script.h"
#include "rooms/challenge/challenge_merchant.h"

namespace {

const Player* LocalPlayerIfAny() {
    for (const Player* player : Roster::LivePlayers())
        if (player->IsLocal() && player->isStarted) return player;
    return nullptr;
}

Ref<ChallengeMerchant> NearestChallenger(const Player* to) {
    Ref<ChallengeMerchant> nearest;
    const auto distance = [&](const ChallengeMerchant& one) {
        return to ? Distance(one.Position(), to->Position()) : 0.0f;
    };
    for (const Ref<ChallengeMerchant>& merchant : Scenes::FindComponents<ChallengeMerchant>()) {
        if (!nearest || distance(*merchant) < distance(*nearest)) nearest = merchant;
    }
    return nearest;
}

}  // namespace

// challenger: stands the local player before the nearest challenger, within reach of its question.
PLAYTEST_COMMAND("challenger") {
    const Ref<ChallengeMerchant> merchant = NearestChallenger(&Script::LocalPlayer());
    if (!merchant) throw ScriptFailure("no challenger stands here");
    Script::LocalPlayer().SetPosition(merchant->Position() + Vec2(0, -1.4f));
    Script::RunFrames(1);
}

// The challenger nearest the local player: whether it still stands (a lost challenge sends it away) and shows itself,
// whether its challenge was taken, its room opened, how it stands and what is left to fight; `done` once it has given
// its chest.
PLAYTEST_STATE("6 challenge") {
    const Ref<ChallengeMerchant> nearest = NearestChallenger(LocalPlayerIfAny());
    if (!nearest) {
        state.Set("challenge", Data::Map({{"standing", false}}));
        return;
    }
    state.Set("challenge", Data::Map({{"standing", true},
                                      {"shown", nearest->spriteObject && nearest->spriteObject->IsActiveSelf()},
                                      {"taken", nearest->taken},
                                      {"room", nearest->challengeRoom && nearest->challengeRoom->IsActiveSelf()},
                                      {"status", std::string(EnumName(nearest->status))},
                                      {"enemiesLeft", nearest->GetEnemyCount()},
                                      {"done", !nearest->Enabled()}}));
}

// Going to the people that stand on a floor or in a scene, and the slot machine's part of the state.

#include "allies/npc/npc.h"
#include "allies/npc/services/chance_npcs.h"
#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/roster.h"
#include "player/player.h"
#include "playtest/script.h"
#include "ui/dialog/dialog_manager.h"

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

namespace {

Ref<SlotsNpc> NearestMachine() {
    const Player& player = Script::LocalPlayer();
    Ref<SlotsNpc> nearest;
    for (const Ref<SlotsNpc>& machine : Scenes::FindComponents<SlotsNpc>()) {
        if (!nearest ||
            Distance(machine->Position(), player.Position()) < Distance(nearest->Position(), player.Position()))
            nearest = machine;
    }
    return nearest;
}

void TapUse() {
    InputDevice& pad = InputFeed::VirtualPad();
    pad.SetButton(ControlType::Action3, true);
    Script::RunFrames(1);
    pad.SetButton(ControlType::Action3, false);
    Script::RunFrames(1);
}

}  // namespace

// pull-slots N: before the nearest slot machine, pulls with the use button as a player does, pull after pull, each
// once the last has stopped, until the machine pays out and goes; fails if it has not within N pulls, or if a pull
// does not start (as for a purse that runs short). On a guest each pull waits for the host's roll.
PLAYTEST_COMMAND("pull-slots") {
    const int most = words.Int();
    const Ref<SlotsNpc> machine = NearestMachine();
    if (!machine) throw ScriptFailure("no slot machine stands here");
    // The player and the machine are asked afresh: a link that fails ends the floor under a long run of pulls.
    const auto gone = [&] { return !machine; };
    for (int pull = 1; pull <= most; ++pull) {
        if (gone()) throw ScriptFailure("the machine went at pull {} without paying out", pull);
        Script::LocalPlayer().SetPosition(machine->Position() + Vec2(0, -1.4f));
        Script::RunFrames(2);
        TapUse();
        const auto asks = [] { return DialogManager::IsActive() && !DialogManager::GhostWriterActive(); };
        if (!Script::RunUntil(asks, 300)) throw ScriptFailure("the machine did not speak at pull {}", pull);
        TapUse();
        if (!Script::RunUntil([&] { return gone() || machine->isRolling; }, 600) || gone())
            throw ScriptFailure("the reels did not turn at pull {}", pull);
        if (!Script::RunUntil([&] { return gone() || !machine->isRolling; }, 900) || gone())
            throw ScriptFailure("the reels did not stop at pull {}", pull);
        if (!machine->Object().IsActive()) return;
        Script::RunFrames(30);
    }
    throw ScriptFailure("the machine paid out nothing in {} pulls", most);
}

// The slot machine nearest the local player: whether it still stands, whether its reels turn, how many have stopped,
// the symbols that they stop on and the message of the result. Before a roll the symbols are those of the last one.
PLAYTEST_STATE("6 slots") {
    const Player* local = nullptr;
    for (const Player* player : Roster::LivePlayers())
        if (player->IsLocal() && player->isStarted) local = local ? local : player;
    Ref<SlotsNpc> nearest;
    for (const Ref<SlotsNpc>& machine : Scenes::FindComponents<SlotsNpc>(Inactive::Include)) {
        const auto distance = [&](const SlotsNpc& one) {
            return local ? Distance(one.Position(), local->Position()) : 0.0f;
        };
        if (!nearest || distance(*machine) < distance(*nearest)) nearest = machine;
    }
    if (!nearest) return;
    Data reels = Data::List();
    for (const SlotsNpc::RollType symbol : nearest->rollResults) reels.Add(EnumName(symbol));
    state.Set("slots", Data::Map({{"standing", nearest->Object().IsActive()},
                                  {"rolling", nearest->isRolling},
                                  {"stopped", nearest->rollCounter},
                                  {"reels", reels},
                                  {"result", nearest->dialogOverrideVal}}));
}

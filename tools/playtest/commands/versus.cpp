// The versus arena's match, as part of the state: the room it shows, the round, each player's wins, and how the match
// and its restart question stand.

#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "level/room/room.h"
#include "playtest/script.h"
#include "rooms/versus/pvp_controller.h"

namespace {

Ref<PvpController> arena;

}  // namespace

PLAYTEST_STATE("4 arenas versus") {
    const Ref<PvpController> match = FindKept(arena);
    if (!match) return;
    state.Set("versus",
              Data::Map({{"room", match->selectedRoomKey},
                         {"element", match->selectedRoom ? Data(EnumName(match->selectedRoom->element)) : Data()},
                         {"round", match->roundCounter},
                         {"played", match->roundsPlayed},
                         {"p1Wins", match->playerWinCounts[0]},
                         {"p2Wins", match->playerWinCounts[1]},
                         {"lastWinner", match->lastRoundWinner},
                         {"winner", match->matchWinner},
                         {"inRound", match->playersReady && !match->matchOver},
                         {"inProgress", match->matchInProgress},
                         {"prompt", match->requestRestartConfirmation},
                         {"empowerAll", match->forceEmpowerDrop}}));
}

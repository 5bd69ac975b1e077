/*
 * Registers the seven character tokens as relics; the classes themselves come from the header's
 * macro.
 */
#include "relics/bases/npc_token_item.h"

#include "relics/relic_registry.h"

REGISTER_RELIC(TokenCursed);
REGISTER_RELIC(TokenShuffler);
REGISTER_RELIC(TokenDoctor);
REGISTER_RELIC(TokenPinata);
REGISTER_RELIC(TokenTailor);
REGISTER_RELIC(TokenCollector);
REGISTER_RELIC(TokenBanker);

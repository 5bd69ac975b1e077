#pragma once

#include "relics/item.h"

// A character's token. It has no effect of its own: while it is held, floors are laid out with that character's room.
class NpcTokenItem : public Item {
public:
    using Item::Item;
};

#define NPC_TOKEN(Token)                                                       \
    class Token : public NpcTokenItem {                                        \
    public:                                                                    \
        static constexpr std::string_view constID = #Token, staticID = #Token; \
        Token() : NpcTokenItem(constID) {}                                     \
    }

NPC_TOKEN(TokenCursed);
NPC_TOKEN(TokenShuffler);
NPC_TOKEN(TokenDoctor);
NPC_TOKEN(TokenPinata);
NPC_TOKEN(TokenTailor);
NPC_TOKEN(TokenCollector);
NPC_TOKEN(TokenBanker);

#undef NPC_TOKEN

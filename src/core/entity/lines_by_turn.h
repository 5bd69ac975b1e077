#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// What each actor's step read at its turn in the latest walk of one kind (the frame's updates, the physics steps'),
// kept by its turn. The world walks its lists in nearly the same order in every frame, and in a crowd each actor is
// reached cold: as one begins its step it asks for the lines that the actor a few turns after it read at the same
// turn last time, which then arrive while those between step. Where the order has changed, or the actor is gone, the
// lines asked for are only asked for, never read, and cost that alone. A turn keeps at most `mostLines` lines, so that
// the walk over the turns reads as few as it can.
template <uint32_t mostLines>
class LinesByTurn {
public:
    // How many turns ahead each asks: one for a long step, more for a short one, so that the lines come in time.
    explicit LinesByTurn(size_t ahead) : ahead(ahead) {}

    // Takes the next turn of the walk numbered `walk` (a frame's or a physics step's number), asks for the lines noted
    // at the turn `ahead` after it, and gives this turn's number, by which the step notes what it reads.
    size_t Take(int walk) {
        if (walk != current) {
            current = walk;
            next = 0;
        }
        const size_t turn = next++;
        if (turn + ahead < byTurn.size()) {
            const Turn& after = byTurn[turn + ahead];
            for (uint32_t at = 0; at < after.count; ++at) __builtin_prefetch(after.lines[at]);
        } else if (turn >= byTurn.size()) {
            byTurn.resize(turn + 1);
        }
        byTurn[turn].count = 0;
        return taken = turn;
    }
    // The turn taken last, for what the step calls to note what it reads.
    size_t Taken() const { return taken; }

    // That the step of the turn reads the line at the address, and the `more` lines after it; past the most that a
    // turn keeps, and for none, nothing.
    void Note(size_t turn, const void* line, uint32_t more = 0) {
        if (!line || turn >= byTurn.size()) return;
        Turn& noted = byTurn[turn];
        const char* const at = static_cast<const char*>(line);
        for (uint32_t next = 0; next <= more && noted.count < mostLines; ++next)
            noted.lines[noted.count++] = at + 64 * next;
    }

private:
    struct Turn {
        std::array<const void*, mostLines> lines;
        uint32_t count = 0;
    };
    std::vector<Turn> byTurn;
    size_t ahead;
    int current = -1;
    size_t next = 0, taken = 0;
};

// The turns of the actors' frame updates, which the actors' states add to as they read what lies apart.
using ActorTurns = LinesByTurn<16>;
ActorTurns& ActorUpdateTurns();

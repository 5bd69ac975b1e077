#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// What the two devices of a game share, written out part by part so that each can see whether the other has the same:
// the players (health, arcana and reserve), the enemies that the host made (kinds and health), the drops that lie out
// (by their running numbers), the props that still stand, the party's purse, the players' relics and the room's
// progress.
//
// Once a second of play the host sends its own, as the state that it has sent stands (every health as it is, every
// changed variable before it), and the guest, which has taken in all that came before it, compares its own with it:
// where they differ it says at which frame of the host's and in what (`DigestRecord`). Only what the guest takes at
// the host's word as it comes is in it, not what each device plays out on its own clock (a copy's place, its fall).
struct SharedDigest {
    enum Part { Players, Enemies, Drops, Props, Purses, Relics, Progress, PartCount };
    static constexpr std::array<std::string_view, PartCount> partNames = {"players", "enemies", "drops",   "props",
                                                                          "purses",  "relics",  "progress"};

    // This device's, as it stands.
    static SharedDigest Take();
    // One line for each part, as it goes on the wire.
    std::string ToText() const;
    // Throws WireError for a text of another number of parts.
    static SharedDigest FromText(std::string_view text);
    std::vector<Part> PartsApart(const SharedDigest& other) const;

    std::array<std::string, PartCount> parts;
};

// What a guest has found on comparing the host's digests with its own, since the game began. A part that differs is
// apart once it still differs half a second later by this device's clock: the guest hears of some things a frame after
// the host did them, takes in all that a stalled link held back at once, and plays some of it out on its own clock.
struct DigestRecord {
    int compared = 0;
    // The parts found apart, each time.
    int apart = 0;
    // The first difference: the host's frame and this device's when it began, the part, and both sides of it.
    std::string firstApart;

    static DigestRecord& OfThisGame();
    // Compares the host's digest, taken at that frame of the host's, with this device's; says where they differ.
    void Compare(int hostFrame, const SharedDigest& hosts, const SharedDigest& own);

private:
    struct Apart {
        SharedDigest::Part part;
        int hostFrame = 0, ownFrame = 0;
    };
    // The parts that differed at the last comparison, since when.
    std::vector<Apart> unsettled;
};

#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

class Player;

// What a player carries at one moment, as plain ids. Every record of a build is made from one of these.
struct PlayerBuild {
    struct Arcana {
        std::string id;  // "" for none
        bool isSignature = false;
        bool isEmpowered = false;
    };
    enum Kind { Basic, Dash, Standard, Signature, kindCount };

    static PlayerBuild Of(Player& player);

    // The id of the arcana of that kind, or "".
    std::string IdOf(Kind kind) const { return slotOfKind[kind] ? slots[*slotOfKind[kind]].id : ""; }
    // By slot; "" for an empty one.
    std::vector<std::string> SlotIDs() const;

    int playerID = 0;
    std::array<Arcana, 6> slots;
    std::array<std::optional<size_t>, kindCount> slotOfKind;
    Arcana stock;
    std::vector<std::string> relicIDs;
    std::string designatedItemID;
    std::string outfitID;
    bool outfitEnhanced = false;
};

#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/element_type.h"
#include "engine/base/named_enum.h"

// Everything that an element is called across the game, and how the floors of its tier look and sound. An element
// goes by up to three names: its own ("Water", in skill rows and on the spell book), its tier's scene ("Ice") and its
// foes' family ("Frost", as in "FrostKnight"). Fields that an element has no use for are empty, and those of a tier
// still to be drawn are its names all the same: whether its scene, tile set or track exists is the content's concern.
struct ElementRow {
    ElementType element;
    std::string_view tier;       // the scene of its floors, which names their boss level too; empty for none
    std::string_view family;     // the first word of its foes' kinds; empty if no foe comes in it
    std::string_view tileSet;    // the tile set of its floors
    std::string_view roomInfix;  // stands in the name of every room that only its floors use
    int enemyPalette = -1;       // the palette row of its foes' swappable pixels; -1 for none
    std::string_view music;      // the track of its floors

    std::string Name() const { return EnumName(element); }
    std::string BossLevel() const { return tier.empty() ? "" : std::string(tier) + "BossLevel"; }
};

// The one table of elements (element_table.cpp), and the orders that the rules walk it in.
class ElementTable {
public:
    // In a room's name, for rooms that the floors of every tier use.
    static constexpr std::string_view everyTierInfix = "_ge_";

    static const ElementRow& Of(ElementType element);
    // The element whose tier that scene is; none for any other scene.
    static const ElementRow* OfTier(std::string_view scene);
    // The element whose rooms carry that infix somewhere in their name; none for a room of every tier or of none.
    static const ElementRow* OfRoom(std::string_view roomName);

    // The elements with floors, in the run's order before it is shuffled.
    static std::span<const ElementRow* const> Tiers();
    // The elements that foes come in, in the order in which an archetype's elemental kin are listed and drawn.
    static std::span<const ElementRow* const> Families();
    // Every row, in the order of `ElementType`.
    static std::span<const ElementRow> All();
};

#pragma once

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

// The levels of a skill row, by name. A row with more than one level names them in its table, first to last, and the
// code that reads the row declares the same names and reads the levels through them:
//
//     # Data/Player/Skills/fire.rows
//     UseCircleBurner: {levels: [plain, empowered, lastBlast], damage: [7, 7, 20]}
//
//     // Inside an arcana's class, which REGISTER_ARCANA declares for its own row:
//     SKILL_LEVELS(Level, plain, empowered, lastBlast);        // Level::plain is 1, Level::lastBlast is 3
//     // Anywhere else, at namespace scope:
//     READS_SKILL_LEVELS("FlameRogueFlameRush", RushLevel);
//
// `bake --check` fails on a row whose names differ from those of the code that reads it, and on a row with several
// levels that no code declares: such code reads only the first.
#define SKILL_LEVELS(Name, ...)                                 \
    struct Name {                                               \
        enum : int { noLevel, __VA_ARGS__ };                    \
        static constexpr std::string_view names = #__VA_ARGS__; \
    }

#define READS_SKILL_LEVELS(rowID, Levels)                                          \
    [[maybe_unused]] static const bool JOIN_TOKENS(skillLevelsRead, __COUNTER__) = \
        SkillLevels::Declare(rowID, Levels::names)

class SkillLevels {
public:
    // `names` as SKILL_LEVELS writes them: "plain, empowered, lastBlast". A row read by two pieces of code is declared
    // by both, with the same names.
    static bool Declare(std::string_view rowID, std::string_view names,
                        std::source_location where = std::source_location::current());
    // Those of a declared class, if it has any.
    template <class Owner>
    static bool DeclareFor(std::string_view rowID, std::source_location where = std::source_location::current()) {
        if constexpr (requires { Owner::Level::names; }) return Declare(rowID, Owner::Level::names, where);
        return false;
    }

    static std::vector<std::string> Split(std::string_view names);
};

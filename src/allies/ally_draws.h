#pragma once

#include <cstdint>
#include <optional>

#include "engine/base/random.h"

// What a player's summons draw for their own choices: which foe a phantom leaps on, which way it dashes, how long it
// waits, where a minion keeps by its owner. On two devices each summons draws from a generator of its own, which its
// maker seeds from the cast that made it (Player::SkillState::CastDraws), so that the summons on the two devices choose
// alike and neither moves a rule's stream; alone, and before a seed, they are the casts' stream.
class AllyDraws {
public:
    Rng& operator()(Rng& alone = Random::Of(Purpose::Casts)) { return own ? *own : alone; }
    // On two devices, seeds them from the maker's draws, drawing one number; alone, draws nothing.
    void SeedFrom(Rng& maker);

private:
    std::optional<Rng> own;
};

#pragma once

#include <optional>
#include <string_view>

#include "core/util/shared.h"
#include "engine/base/random.h"

class Attack;
struct AttackInfo;

// What an attack object or area effect draws that both devices must see alike: where its sub-balls begin to orbit, when
// a sword bursts, which foe a dart leaps to, where a cluster scatters. On two devices it is a generator of the object's
// own, which it takes from the draws of the player's cast that made it (Player::SkillState::CastDraws) the first time
// that it draws, so that the caster's object and its copy's draw alike and the game's numbers stay in step; one that a
// player's relic made draws from a seed that names the player and the relic. Alone, and for what no player made, it is
// the game's numbers.
//
//     const Vec2 seed = draws(attackBox).Direction();
class MadeDraws {
public:
    // For the arcana that armed its hit box; a new arming, as a pooled object's, takes new draws.
    Rng& operator()(const Shared<AttackInfo>& armedWith);
    // The same for the hit box, which may be gone.
    Rng& operator()(const Attack* hitBox);
    // For the arcana of that id whose numbers it was given.
    Rng& Of(std::string_view skillCategory, std::string_view skillID);
    // As the object is made anew for another cast.
    void Forget();

private:
    std::optional<Rng> own;
    Shared<AttackInfo> forkedFor;  // Held, so that a later arming never takes its place in memory.
};

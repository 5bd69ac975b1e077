#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scenes.h"

// How far a device's copy of the other device's player may stand from where that device reports it: the copy glides
// after each reported place, a moment late, and snaps to it only from this far off. So the host takes a guest's word
// that its player stands by something, or touches or uses it, within this reach of where the host's copy stands.
inline constexpr float reachOfACopy = 10;

// The first character of that kind in this scene by whom the player stands, within that reach; none where it stands by
// none.
template <class Character, class Visitor>
Ref<Character> CharacterBy(const Visitor& player) {
    for (const Ref<Character>& character : Scenes::FindComponents<Character>()) {
        if (character->Object().IsActive() && Distance(character->Position(), player.Position()) <= reachOfACopy)
            return character;
    }
    return nullptr;
}

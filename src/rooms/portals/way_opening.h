#pragma once

#include <functional>
#include <optional>

#include "engine/base/vector.h"
#include "engine/scene/component.h"

// The wait of a way about to open where the view frames its place under the interface, as a portal that opens as its
// room comes into view at a corner of the screen: it opens once the camera has cleared the place, which the camera
// keeps clear meanwhile as a way about to open, or after a second at most. A guest opens its ways at once, so that it
// holds every portal that the host's word of a teleport may name.
class WayOpening {
public:
    // How long, in real seconds, a way waits at most.
    static constexpr float longest = 1;

    // Whether a way may open at `place` at once.
    static bool ClearNow(Vec2 place);
    // Whether the way `offset` from `owner` may open now. The first call that finds its place under the interface
    // begins the wait and marks the place as a way about to open; the call that lets it open takes the mark off.
    bool Ready(const Component& owner, Vec2 offset = Vec2::Zero);
    // Ends a wait begun, as when a room shuts its ways again before they open.
    void Cancel(const Component& owner, Vec2 offset = Vec2::Zero);

private:
    std::optional<float> since;  // real seconds
};

// A way that opens once it may, as a store's portal to the floor's start when the store is found: `open` is called at
// once where the way need not wait, or else by an object of the scene that waits at its place and then goes.
class WaitingWay : public Component {
public:
    static void Open(Vec2 place, std::function<void()> open);

    void Update() override;

private:
    WayOpening opening;
    std::function<void()> open;
};

// A way that the host is about to open, as a guest foresees it: once a player has reached on this device the place
// whose finding opens the way, the host's word of the finding is on its way, and the way opens at once as it comes.
// Meanwhile the camera keeps its place clear as a way about to open, until a way stands there or the word has had
// time enough to come.
class ForeseenWay : public Component {
public:
    // How long, in real seconds, it waits at most for the word.
    static constexpr float longest = 2;

    static void At(Vec2 place);

    void Update() override;

private:
    float since = 0;  // real seconds
};

#pragma once

#include "engine/base/ref.h"

class Component;
class Player;
class SceneObject;

// The one that decides whether the interface of play shows: the lower panel with the cooldown bar, the touch controls
// and the buttons in the screen's corners, and for a screen that asks, the panels at the top. A screen that lies over
// it says so as it opens and as it closes; saying either twice is saying it once. A part shows again only once no open
// screen covers it, and whatever else asks for it meanwhile (a change of device, a player taking the panel) waits for
// that. A screen that goes away without a word, hidden or destroyed, counts as closed.
class PlayInterface {
public:
    struct Parts {
        bool lowerHud = true;
        bool touchControls = true;
        bool cornerButtons = true;
        bool pauseButton = true;  // Among the corner buttons; the dialog box leaves it be.
        // A timed notice waits out of sight while the screen is open, as it would lie over the screen's top rows; the
        // floor's map keeps room for one, and the dialog box stands at the foot.
        bool notices = true;
        // The players' panels and the money at the top, which a screen whose frame reaches over them would cut across
        // where they showed dimmed behind it: all of them, for a screen under which nobody on this device plays on.
        bool topPanels = false;
        // The corner map, which a screen that reaches over its corner would leave showing in slivers around its frame.
        // Only such a screen asks for it.
        bool cornerMap = false;
        // Of those, only the ones that this screen's frame reaches over: what it draws, all but a backdrop that dims
        // the whole screen, reckoned as it shows from frame to frame, so that a frame that slides in counts where it
        // comes to stand. For a screen under which someone on this device plays on, who keeps a panel that it clears.
        Ref<SceneObject> frame;
    };
    // The corner map alone, for a screen that leaves the rest of the interface be.
    static const Parts cornerMapOnly;

    // Covers all of it but the panels at the top.
    static void Cover(const Component& screen);
    static void Cover(const Component& screen, Parts parts);
    static void Uncover(const Component& screen);
    static bool CoversLowerHud();
    static bool CoversCornerMap();
    // Whether the lower panel is put away only while a screen covers it, and shows again as the last one closes, or
    // has yet to: it waits while it would lie over one of this device's players, half a second at most.
    static bool LowerHudComesBack();
    static bool CoversTouchControls();
    static bool HidesNotices();
    // Whether a screen has put away panels at the top, and the money.
    static bool CoversTopPanels();
    static bool CoversMoney();
    // The parts for a screen that `reader` uses while the others play on if they can: the panels at the top go with
    // the rest where nobody else on this device is free to act under it, and otherwise those that `frame` reaches
    // over, which are no partner's where the screen leaves room for them.
    static Parts ForReader(const Player* reader, SceneObject& frame, Parts parts);
    static Parts ForReader(const Player* reader, SceneObject& frame);
    // The screens open now.
    static int Count();
    // Forgets the screens that are gone, and shows what they covered; brings back a lower panel that was waiting.
    static void Tidy();
    // Shows or hides the lower panel, or, while a screen covers it, how it is to be once none does.
    static void SetLowerHud(bool shown);
};

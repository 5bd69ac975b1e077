#pragma once

class InputDevice;
class Player;
struct Vec2;

// What a scene change does to all the active players at once.
class Party {
public:
    // A further player, at the scene's spawn area and without the character screen. It is set up in the next frame.
    // Given a device, the player reads that one alone, as a second player on this machine does.
    static Player& Join(InputDevice* ownDevice = nullptr);
    // Puts a player who joins a partner already at play at the partner's side, on open floor within its sight, so
    // that the two never stand one on top of the other; that spot becomes the player's origin.
    static void PlaceBeside(Player& joiner, const Player& partner);
    static void Hide();
    // Shows them and gives them control.
    static void Release();
    static void MoveTo(Vec2 position);
    static void SetHurtBoxesActive(bool active);
    // Keeps them from falling between an exit and the next scene, where there may be no floor under them.
    static void SetHoldsAtExit(bool holds);
    // Readies them for the next scene of the run, and revives the dead.
    static void CarryOver(bool resetOrigins, bool moveToCentre);
    // Each player that read a pad of its own leaves that pad behind, for the player who joins again in its place.
    static void Destroy();
    // The pad that the player of that number read alone before the last Destroy, while it is still plugged in.
    static InputDevice* PadLeftBy(int playerID);
};

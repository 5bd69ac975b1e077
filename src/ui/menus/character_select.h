#pragma once

#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

class Canvas;
class Image;
class InputDevice;
class Player;
class PlayerInput;
class SceneObject;

// One player's way into the world: it claims a device, spawns the player and closes, all in one frame.
class PlayerCharacterSelectUI : public Component {
public:
    void Bind(Fields& f) override { f("playerID", playerID); }
    void Awake() override;

    // `ifOther` marks the second player. In two-device play the server has made the player already.
    void Activate(bool ifOther, Player* player = nullptr);
    // The same without claiming a device.
    void ActivateOther(bool ifOther, Player* player = nullptr);
    void Disable(bool releaseInputDevice);
    // False if another player has that device.
    bool ClaimInputDevice(const Shared<PlayerInput>& newInputDevice);
    void ReleaseInputDevice();

    int playerID = 0;
    bool activated = false;  // Open, or waiting for the server to spawn its player.
    bool inputDeviceClaimed = false;
    Shared<PlayerInput> playerInputDev;

private:
    void DisplayJoinPrompt(bool enable);
    void JoinWithFirstDevice(bool ifOther, Player* player);
    void ClaimOwnPad(InputDevice& pad);
    void SpawnPlayer(bool ifOther, Player* player);

    Ref<SceneObject> joinPrompt;
    Ref<Image> joinPromptImage, joinPromptBG;
};

// Brings the players into a scene that has none. The game controller shows it whenever nobody is playing.
class CharacterSelectUI : public Component {
public:
    static Ref<CharacterSelectUI> Instance() { return instance; }
    // Whether players join in that scene. Into all others they are carried.
    static bool IsAvailableIn(std::string_view scene);
    // The scene that the players would have joined in was passed over, so they join in this one.
    static inline bool joinsInThisScene = false;

    void Awake() override;
    void Update() override;

    void Activate();
    // The panels keep their devices.
    void Disable();

    static inline Ref<PlayerCharacterSelectUI> P1CharacterSelectUI, P2CharacterSelectUI;
    Ref<Canvas> canvas;

private:
    static void JoinLocally();
    static void AskServerToJoin();

    static inline Ref<CharacterSelectUI> instance;
};

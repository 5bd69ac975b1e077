#pragma once

#include <string_view>

#include "core/entity/entity.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class EmoteEmitter;
class Fields;
class Image;
class OverheadPrompt;
class Player;
class PlayerInput;
class SceneObject;
class Text;

// What a fallen player steers while the partner fights on. It gathers souls, and with enough of them brings its player
// back. Its creator sets `parentPlayer` and `inputDevice`.
class Ghost : public Entity {
public:
    class IdleState;
    class DanceState;
    class MoveOnState;

    // The leash pulls from these distances on, and lets go that much nearer.
    static constexpr float maxHoriDistFromPlayer = 12, maxVertDistFromPlayer = 8, resetDistDiff = 2;
    // What a player sees of it about its place, in units: itself, the prompt over it, and its soul bar and the hint
    // under it.
    static constexpr Rect shownArea{-1.5f, -1.4f, 3.0f, 4.8f};

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    void ModifySoulCount(int amount) { soulCount += amount; }
    // A soul that the other device counted for a player whose fall has arrived here, but not yet its ghost: the
    // ghost counts it as it starts.
    static void KeepSoulFor(Player& fallen);
    void DestroyGhost();
    // Nobody is left who could fight on.
    bool OtherPlayerDead() const;
    // Draws it towards a partner who is too far away, and says whether it did.
    bool HandleMovementConstraints();

    // Whether a device's relayed button of its ghost is the one that asks it to rise.
    static bool AsksToRise(std::string_view relayed);

    static inline Ref<Ghost> currentGhost;

    Ref<Player> parentPlayer, otherPlayer;
    Shared<PlayerInput> inputDevice;
    Ref<EmoteEmitter> emoteEmitter;
    Ref<SceneObject> emoteTrans;
    float respawnHealthPercentage = 0;
    int soulCount = 0, soulRequired = 1;
    bool resurrect = false;  // The souls are complete.

private:
    static inline std::vector<Ref<Player>> soulsOnTheWay;

    void ShowRiseHint() const;

    Ref<SceneObject> soulBar;
    Ref<Image> soulFill;
    Ref<Text> riseHint;  // Under the soul bar, once the souls are complete.
    Ref<OverheadPrompt> overheadPrompt;
    bool queueDestroyGhost = false, trackOtherPlayerX = false, trackOtherPlayerY = false;
};

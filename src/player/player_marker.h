#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Fields;
class Player;
class Sprite;
class SpriteRenderer;
class Template;

// The pointer at a player's feet. It turns with the aim and has the colour of the cape.
class PlayerMarker : public Component {
public:
    static const Template* PlayerMarkerTemplate();

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    void Initialize(Player* givenPlayer, Color color);
    // Shows a brighter version of the colour, which the lock-on marker then takes too.
    void SetColors(Color color);
    void Activate();
    void Disable();
    // Pins it to a point until it is released.
    void SetLockPosition(Vec2 position, bool activate);
    void ReleasePositionLock(bool disable);

    static constexpr Color coopOutlineColor{1, 1, 1, 0.17f};

    bool isActive = false;
    Color coopColor{1, 1, 1, 0.75f};    // As shown.
    Color ogCoopColor{1, 1, 1, 0.75f};  // As given.

private:
    void SetShown(bool shown);

    Ref<SpriteRenderer> spriteRenderer, outlineRenderer;
    const Sprite* glowSprite = nullptr;
    Ref<Player> player;  // Empty until it is initialised.
    std::optional<Vec2> lockPosition;
};

#pragma once

#include "engine/render/sprite_renderer.h"

class Entity;

// A thin ring around a figure that the players must never lose, a player or a boss, drawn again above the effects, the
// overlays and the tree tops (only a fallen player's ghost floats higher): however thick the flames of a crowded
// fight, its outline reads through them. It follows the sprite beside it, picture, pose and flips.
class FigureRing : public Renderer {
public:
    // Its outer ring's: pale for a player, a warm white for a boss.
    static constexpr Color playerColor{0.86f, 1, 0.96f, 1}, bossColor{1, 0.86f, 0.62f, 1};

    // Rings the entity's sprite once; a second call only sets the colour.
    static void Around(Entity& figure, Color color);

    void Awake() override;
    Rect Bounds() const override;
    void Draw(DrawList& list) override;

private:
    static constexpr int ringOrder = 1000;  // Over the tree tops of its layer.

    Ref<SpriteRenderer> figure;
};

#pragma once

#include <vector>

#include "engine/render/sprite_renderer.h"

class Entity;

// A figure that the players must never lose, a player or a boss, drawn again above the effects, the overlays, the tree
// tops and the lines that aim at it, with a thin ring around it: however thick the flames of a crowded fight, the
// figure itself reads through them, while around it they keep their look. It follows the sprite
// beside it, picture, pose, flips, tint and material, and what the figure wears on it, such as a hat.
class FigureRing : public Renderer {
public:
    // Its outer ring's: pale for a player, a warm white for a boss.
    static constexpr Color playerColor{0.86f, 1, 0.96f, 1}, bossColor{1, 0.86f, 0.62f, 1};

    // Rings the entity's sprite once; a second call only sets the colour.
    static void Around(Entity& figure, Color color);
    // The entity's ring, if it has one.
    static Ref<FigureRing> Of(Entity& figure);

    // An order on the figures' layer above them all, for what must show on them, such as a player's pointer.
    static constexpr int aboveFigures = 1 << 26;

    void Awake() override;
    void LateUpdate() override;
    Rect Bounds() const override;
    void Draw(DrawList& list) override;

    // A piece drawn above the figure's sprite, such as a hat, comes up with it, above the ring.
    void Wear(const Ref<SpriteRenderer>& piece);

private:
    // Over all else of its layer; the figures among themselves keep the order of their sprites.
    static constexpr int ringOrder = 1 << 24;

    Ref<SpriteRenderer> figure;
    std::vector<Ref<SpriteRenderer>> worn;  // In the order they lie above the figure.
};

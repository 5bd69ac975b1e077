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

    // Where the numbers that pop up over the figure lie, at its depth: a player's rise from behind it, so that none
    // hides it; a boss's show on it, as they tell of the blows that the players land. Numbers over any other target
    // pass behind every figure.
    enum class Numbers { Behind, OnIt };

    // Rings the entity's sprite once; a second call only sets the colour and the numbers' place.
    static void Around(Entity& figure, Color color, Numbers numbers = Numbers::Behind);
    // The entity's ring, if it has one.
    static Ref<FigureRing> Of(Entity& figure);
    // The ring of the figure that the object belongs to, the figure itself or a part of it, if it has one.
    static Ref<FigureRing> Over(const SceneObject& object);

    // Orders on the figures' layer: above them all, for what must show on them, such as a player's pointer; and
    // beneath them all but above all else of the layer, for what must never hide them, such as the overhead numbers.
    static constexpr int aboveFigures = 1 << 30, belowFigures = 1 << 27;
    // Orders between the figure's and its neighbours', for the numbers over it, on it or behind it, `place` from 0
    // (the lowest) to `carriedPlaces` - 1.
    int CarriedOrder(int place) const;
    static constexpr int carriedPlaces = 62;

    // How far what the figure wears, such as a hat, stands above the figure itself.
    float WornHeight() const;

    void Awake() override;
    void LateUpdate() override;
    Rect Bounds() const override;
    void Draw(DrawList& list) override;

    // A piece drawn above the figure's sprite, such as a hat, comes up with it, above the ring.
    void Wear(const Ref<SpriteRenderer>& piece);

private:
    // Over all else of its layer; the figures among themselves keep the order of their sprites, a step apart that
    // leaves room for the numbers each carries.
    static constexpr int ringOrder = 1 << 28, step = carriedPlaces + 2;
    static int OrderOf(const SpriteRenderer& sprite) { return ringOrder + step * sprite.SortingOrder(); }

    Ref<SpriteRenderer> figure;
    Numbers numbers = Numbers::Behind;
    std::vector<Ref<SpriteRenderer>> worn;  // In the order they lie above the figure.
};

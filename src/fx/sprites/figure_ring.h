#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/live_list.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

class DrawList;
class Entity;
class SceneObject;

// A figure that the players must never lose, a player or a boss, drawn again above the effects, the overlays, the tree
// tops and the lines that aim at it, with a thin ring around it: however thick the flames of a crowded fight, the
// figure itself reads through them, while around it they keep their look. It follows the sprite
// beside it, picture, pose, flips, tint and material, and what the figure wears on it, such as a hat.
class FigureRing : public Renderer, public LiveList<FigureRing> {
public:
    // Its outer ring's: pale for a player, a warm white for a boss.
    static constexpr Color playerColor{0.86f, 1, 0.96f, 1}, bossColor{1, 0.86f, 0.62f, 1};

    // Who the figure is. A player's numbers rise from behind it, so that none hides it, and a player that a boss
    // stands in front of is glimpsed through her. A boss's numbers show on it, as they tell of the blows that the
    // players land, and so do those of a foe that pop up over her. Numbers over any other target pass behind every
    // figure.
    enum class Kind { Player, Boss };

    // Rings the entity's sprite, or a sprite, once; a second call only sets what it is.
    static void Around(Entity& figure, Kind kind);
    static Ref<FigureRing> Around(SpriteRenderer& figure, Kind kind);
    // The entity's ring, if it has one.
    static Ref<FigureRing> Of(Entity& figure);
    // The ring of the figure that the object belongs to, the figure itself or a part of it, if it has one.
    static Ref<FigureRing> Over(const SceneObject& object);
    // The frontmost boss whose figure shows over some of `area`, if one does.
    static Ref<FigureRing> BossOver(const Rect& area);
    static const std::vector<FigureRing*>& All() { return LiveList<FigureRing>::AllLive(); }

    // Orders on the figures' layer: above them all, for what must show on them, such as a player's pointer; and
    // beneath them all but above all else of the layer, for what must never hide them, such as the overhead numbers.
    static constexpr int aboveFigures = 1 << 30, belowFigures = 1 << 27;
    // Orders between the figure's and its neighbours', for the numbers over it, on it or behind it, `place` from 0
    // (the lowest) to `carriedPlaces` - 1.
    int CarriedOrder(int place) const;
    static constexpr int carriedPlaces = 62;

    Kind Is() const { return kind; }
    // Whether the figure shows at all, however faded.
    bool Shows() const;
    // How far what the figure wears, such as a hat, stands above the figure itself.
    float WornHeight() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    Rect Bounds() const override;
    void Draw(DrawList& list) override;

    // A piece drawn above the figure's sprite, such as a hat, comes up with it, above the ring.
    void Wear(const Ref<SpriteRenderer>& piece);

private:
    friend class FigureGlimpse;

    // Over all else of its layer; the figures among themselves keep the order of their sprites, a step apart that
    // leaves room for the numbers each carries.
    static constexpr int ringOrder = 1 << 28, step = carriedPlaces + 2;
    static int OrderOf(const SpriteRenderer& sprite) { return ringOrder + step * sprite.SortingOrder(); }
    int Order() const { return figure ? OrderOf(*figure) : SortingOrder(); }

    // The ring, as faded as the figure, and the figure and what it wears drawn again at `opacity`, if above 0.
    void DrawFigure(DrawList& list, float opacity);

    Ref<SpriteRenderer> figure;
    Kind kind = Kind::Player;
    std::vector<Ref<SpriteRenderer>> worn;  // In the order they lie above the figure.
};

// A player that stands behind a boss, hidden by her figure drawn again, is glimpsed through her: its ring and a faint
// form of it are drawn once more just above her, where they blend with her own and show where it stands. Where she
// does not cover it, that adds nothing that can be seen, since the figure is drawn over itself.
class FigureGlimpse : public Renderer {
public:
    // How much of the player shows through her.
    static constexpr float throughBoss = 0.4f;

    // The boss that it is glimpsed through, if one stands in front of it.
    Ref<FigureRing> Through() const { return through; }

    void Awake() override;
    void LateUpdate() override;
    Rect Bounds() const override;
    void Draw(DrawList& list) override;

private:
    Ref<FigureRing> ring, through;
};

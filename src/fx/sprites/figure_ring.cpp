#include "fx/sprites/figure_ring.h"

#include <algorithm>

#include "core/entity/entity.h"

REGISTER_COMPONENT(FigureRing);

namespace {

// Dark within and light without, the ring reads on flames and on a dark floor alike.
constexpr Color innerRing{0.07f, 0.05f, 0.1f, 0.9f};
// How far a state's outline at its fullest tints the inner ring.
constexpr float stateTint = 0.5f;

bool Shows(const Ref<SpriteRenderer>& sprite) {
    return sprite && sprite->IsActiveAndEnabled() && sprite->sprite && sprite->color.a > 0;
}

// A sprite as it is drawn beneath, but for its outline, which the ring takes over.
void DrawAgain(DrawList& list, const SpriteRenderer& sprite) {
    Material look = sprite.GetMaterial();
    look.outlineColor.a = look.outlineColor2.a = 0;
    list.AddSprite(*sprite.sprite, sprite.SpritePose(), sprite.color, look);
}

}  // namespace

void FigureRing::Around(Entity& figure, Color color) {
    const Ref<SpriteRenderer> sprite = figure.spriteRenderer;
    if (!sprite) return;
    Ref<FigureRing> ring = sprite->Get<FigureRing>();
    if (!ring) ring = sprite->Object().Add<FigureRing>();
    ring->material.outlineColor2 = color;
}

Ref<FigureRing> FigureRing::Of(Entity& figure) {
    return figure.spriteRenderer ? figure.spriteRenderer->Get<FigureRing>() : nullptr;
}

void FigureRing::Wear(const Ref<SpriteRenderer>& piece) {
    if (!piece) return;
    std::erase_if(worn, [&](const Ref<SpriteRenderer>& old) { return !old || old == piece; });
    worn.push_back(piece);
}

void FigureRing::Awake() {
    figure = Get<SpriteRenderer>();
    SetSortingLayer("TargetLineAir");
    SetSortingOrder(ringOrder);
    material.lit = false;
    material.ringOnly = true;
    if (material.outlineColor2.a <= 0) material.outlineColor2 = playerColor;
}

void FigureRing::LateUpdate() {
    if (figure) SetSortingOrder(ringOrder + figure->SortingOrder());
}

Rect FigureRing::Bounds() const {
    if (!figure) return {};
    Rect all = figure->Bounds();
    for (const Ref<SpriteRenderer>& piece : worn) {
        if (Shows(piece)) all = Enclose(all, piece->Bounds());
    }
    return all;
}

void FigureRing::Draw(DrawList& list) {
    if (!figure || !figure->Enabled() || !figure->sprite || figure->color.a <= 0) return;
    // A figure faded on purpose, as while it blinks, keeps only its ring: drawn twice it would show less faded.
    const bool opaque = figure->color.a >= 1;
    if (opaque) DrawAgain(list, *figure);
    // The figure's own outline, which tells of its state (a full signature meter), tints the dark inner ring as it
    // pulses; however faint that outline, the ring stays dark, so that the figure's edge is never lost on a flash.
    const Color own = figure->GetMaterial().outlineColor;
    material.outlineColor = Lerp(innerRing, own.WithAlpha(innerRing.a), own.a * stateTint);
    list.AddSprite(*figure->sprite, figure->SpritePose(), Color::White, material);
    // A hat sits over the ring, as it sits over the figure.
    for (const Ref<SpriteRenderer>& piece : worn) {
        if (opaque && Shows(piece) && piece->color.a >= 1) DrawAgain(list, *piece);
    }
}

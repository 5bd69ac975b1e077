#include "fx/sprites/figure_ring.h"

#include "core/entity/entity.h"

REGISTER_COMPONENT(FigureRing);

namespace {

// Dark within and light without, the ring reads on flames and on a dark floor alike.
constexpr Color innerRing{0.07f, 0.05f, 0.1f, 0.9f};

}  // namespace

void FigureRing::Around(Entity& figure, Color color) {
    const Ref<SpriteRenderer> sprite = figure.spriteRenderer;
    if (!sprite) return;
    Ref<FigureRing> ring = sprite->Get<FigureRing>();
    if (!ring) ring = sprite->Object().Add<FigureRing>();
    ring->material.outlineColor2 = color;
}

void FigureRing::Awake() {
    figure = Get<SpriteRenderer>();
    SetSortingLayer("OverlayDoodad");
    SetSortingOrder(ringOrder);
    material.lit = false;
    material.ringOnly = true;
    if (material.outlineColor2.a <= 0) material.outlineColor2 = playerColor;
}

Rect FigureRing::Bounds() const { return figure ? figure->Bounds() : Rect{}; }

void FigureRing::Draw(DrawList& list) {
    if (!figure || !figure->Enabled() || !figure->sprite || figure->color.a <= 0) return;
    // The figure's own outline, which tells of its state (a full signature meter), is carried above as it is.
    const Color own = figure->GetMaterial().outlineColor;
    material.outlineColor = own.a > 0 ? own : innerRing;
    list.AddSprite(*figure->sprite, figure->SpritePose(), Color::White, material);
}

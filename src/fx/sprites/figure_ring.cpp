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

// How far a hit's flash turns the figure drawn again into a silhouette of the flash's colour: a player under a stream
// of blows still shows its own colours and reads as itself, and each blow still shows.
constexpr float mostFlash = 0.45f;

// A sprite as it is drawn beneath, but for its outline, which the ring takes over, and for the depth of its flash.
void DrawAgain(DrawList& list, const SpriteRenderer& sprite) {
    Material look = sprite.GetMaterial();
    look.outlineColor.a = look.outlineColor2.a = 0;
    look.flashAmount = std::min(look.flashAmount, mostFlash);
    list.AddSprite(*sprite.sprite, sprite.SpritePose(), sprite.color, look);
}

}  // namespace

void FigureRing::Around(Entity& figure, Color color, Numbers numbersOverIt) {
    const Ref<SpriteRenderer> sprite = figure.spriteRenderer;
    if (!sprite) return;
    Ref<FigureRing> ring = sprite->Get<FigureRing>();
    if (!ring) ring = sprite->Object().Add<FigureRing>();
    ring->material.outlineColor2 = color;
    ring->numbers = numbersOverIt;
}

Ref<FigureRing> FigureRing::Of(Entity& figure) {
    return figure.spriteRenderer ? figure.spriteRenderer->Get<FigureRing>() : nullptr;
}

Ref<FigureRing> FigureRing::Over(const SceneObject& object) {
    const Ref<Entity> entity = object.GetInParents<Entity>(Inactive::Include);
    return entity ? Of(*entity) : nullptr;
}

int FigureRing::CarriedOrder(int place) const {
    if (!figure) return belowFigures;
    place = std::clamp(place, 0, carriedPlaces - 1);
    return OrderOf(*figure) + (numbers == Numbers::OnIt ? 1 + place : place - carriedPlaces);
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
    if (figure) SetSortingOrder(OrderOf(*figure));
}

Rect FigureRing::Bounds() const {
    if (!figure) return {};
    Rect all = figure->Bounds();
    for (const Ref<SpriteRenderer>& piece : worn) {
        if (Shows(piece)) all = Enclose(all, piece->Bounds());
    }
    return all;
}

float FigureRing::WornHeight() const {
    return figure ? std::max(Bounds().Max().y - figure->Bounds().Max().y, 0.0f) : 0;
}

void FigureRing::Draw(DrawList& list) {
    if (!figure || !figure->Enabled() || !figure->sprite || figure->color.a <= 0) return;
    // The figure's own outline, which tells of its state (a full signature meter), tints the dark inner ring as it
    // pulses; however faint that outline, the ring stays dark, so that the figure's edge is never lost on a flash.
    const Color own = figure->GetMaterial().outlineColor;
    material.outlineColor = Lerp(innerRing, own.WithAlpha(innerRing.a), own.a * stateTint);
    // A hat is ringed with its wearer: its own ring lies beneath the figure, and the figure's beneath the hat, so that
    // the two make one ring around them both.
    for (const Ref<SpriteRenderer>& piece : worn) {
        if (Shows(piece)) list.AddSprite(*piece->sprite, piece->SpritePose(), Color::White, material);
    }
    // A figure faded on purpose keeps only its ring: drawn twice it would show less faded.
    const bool opaque = figure->color.a >= 1;
    if (opaque) DrawAgain(list, *figure);
    list.AddSprite(*figure->sprite, figure->SpritePose(), Color::White, material);
    // A hat sits over the ring, as it sits over the figure.
    for (const Ref<SpriteRenderer>& piece : worn) {
        if (opaque && Shows(piece) && piece->color.a >= 1) DrawAgain(list, *piece);
    }
}

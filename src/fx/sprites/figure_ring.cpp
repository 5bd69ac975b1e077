#include "fx/sprites/figure_ring.h"

#include <algorithm>

#include "core/entity/entity.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/live_list.h"
#include "engine/render/material.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(FigureRing);
REGISTER_COMPONENT(FigureGlimpse);

namespace {

// Dark within and light without, the ring reads on flames and on a dark floor alike.
constexpr Color innerRing{0.07f, 0.05f, 0.1f, 0.9f};
// How far a state's outline at its fullest tints the inner ring.
constexpr float stateTint = 0.5f;

bool PieceShows(const Ref<SpriteRenderer>& sprite) {
    return sprite && sprite->IsActiveAndEnabled() && sprite->sprite && sprite->color.a > 0;
}

// How far a hit's flash turns the figure drawn again into a silhouette of the flash's colour: a player under a stream
// of blows still shows its own colours and reads as itself, and each blow still shows.
constexpr float mostFlash = 0.45f;

// A sprite as it is drawn beneath, but for its outline, which the ring takes over, and for the depth of its flash.
void DrawAgain(DrawList& list, const SpriteRenderer& sprite, float opacity) {
    Material look = sprite.GetMaterial();
    look.outlineColor.a = look.outlineColor2.a = 0;
    look.flashAmount = std::min(look.flashAmount, mostFlash);
    list.AddSprite(*sprite.sprite, sprite.SpritePose(), sprite.color.WithAlpha(sprite.color.a * opacity), look);
}

// A player's effects over a boss who shows fade to a third on her figure and come back by her size again around it
// (PlayersEffects), so that she and the warnings about her read through a player's flames; elsewhere they keep their
// look.
constexpr float keptOverBoss = 0.3f, clearedMargin = 0.75f, clearingSoftness = 1.8f;

void ClearTheBosses() {
    std::vector<DrawList::Clearing> clearings;
    for (const FigureRing* ring : FigureRing::All()) {
        if (ring->Is() != FigureRing::Kind::Boss || !ring->Shows()) continue;
        const Rect area = ring->Bounds();
        clearings.push_back({.center = area.Center(),
                             .radii = area.Size() * 0.5f + Vec2(clearedMargin, clearedMargin),
                             .opacity = keptOverBoss,
                             .soft = clearingSoftness});
    }
    RenderFrame::SetClearings(std::move(clearings));
}
ENGINE_HOOK(Phase::Draw, 0, ClearTheBosses);

}  // namespace

void FigureRing::Around(Entity& figure, Kind kind) {
    if (figure.spriteRenderer) Around(*figure.spriteRenderer, kind);
}

Ref<FigureRing> FigureRing::Around(SpriteRenderer& figure, Kind kind) {
    Ref<FigureRing> ring = figure.Get<FigureRing>();
    if (!ring) ring = figure.Object().Add<FigureRing>();
    ring->material.outlineColor2 = kind == Kind::Boss ? bossColor : playerColor;
    ring->kind = kind;
    if (kind == Kind::Player && !figure.Get<FigureGlimpse>()) figure.Object().Add<FigureGlimpse>();
    return ring;
}

// A figure drawn on a sprite other than the entity's own, as some bosses are, has it among its parts.
Ref<FigureRing> FigureRing::Of(Entity& figure) {
    const Ref<FigureRing> ring = figure.spriteRenderer ? figure.spriteRenderer->Get<FigureRing>() : nullptr;
    return ring ? ring : figure.GetInChildren<FigureRing>(Inactive::Include);
}

Ref<FigureRing> FigureRing::Over(const SceneObject& object) {
    const Ref<Entity> entity = object.GetInParents<Entity>(Inactive::Include);
    return entity ? Of(*entity) : nullptr;
}

Ref<FigureRing> FigureRing::BossOver(const Rect& area) {
    FigureRing* front = nullptr;
    for (FigureRing* ring : All()) {
        if (ring->kind != Kind::Boss || !ring->Shows() || !ring->Bounds().Overlaps(area)) continue;
        if (!front || ring->Order() > front->Order()) front = ring;
    }
    return front;
}

int FigureRing::CarriedOrder(int place) const {
    if (!figure) return belowFigures;
    place = std::clamp(place, 0, carriedPlaces - 1);
    return Order() + (kind == Kind::Boss ? 1 + place : place - carriedPlaces);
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

void FigureRing::OnEnable() {
    Renderer::OnEnable();
    LiveList<FigureRing>::JoinLive();
}

void FigureRing::OnDisable() {
    LiveList<FigureRing>::LeaveLive();
    Renderer::OnDisable();
}

void FigureRing::LateUpdate() {
    if (figure) SetSortingOrder(Order());
}

Rect FigureRing::Bounds() const {
    if (!figure) return {};
    Rect all = figure->Bounds();
    for (const Ref<SpriteRenderer>& piece : worn) {
        if (PieceShows(piece)) all = Enclose(all, piece->Bounds());
    }
    return all;
}

float FigureRing::WornHeight() const {
    return figure ? std::max(Bounds().Max().y - figure->Bounds().Max().y, 0.0f) : 0;
}

bool FigureRing::Shows() const { return figure && figure->Enabled() && figure->sprite && figure->color.a > 0; }

void FigureRing::DrawFigure(DrawList& list, float opacity) {
    // The figure's own outline, which tells of its state (a full signature meter), tints the dark inner ring as it
    // pulses; however faint that outline, the ring stays dark, so that the figure's edge is never lost on a flash.
    const Color own = figure->GetMaterial().outlineColor;
    material.outlineColor = Lerp(innerRing, own.WithAlpha(innerRing.a), own.a * stateTint);
    // A figure faded on purpose, as a boss that rises out of the ice, fades with its ring. A solid line reads far
    // stronger than the figure's faded pixels, so the ring fades the faster, and comes in full only as the figure does.
    const float faded = std::clamp(figure->color.a, 0.0f, 1.0f);
    const Color ringShade = Color::White.WithAlpha(faded * faded * faded);
    // A hat is ringed with its wearer: its own ring lies beneath the figure, and the figure's beneath the hat, so that
    // the two make one ring around them both.
    for (const Ref<SpriteRenderer>& piece : worn) {
        if (PieceShows(piece)) list.AddSprite(*piece->sprite, piece->SpritePose(), ringShade, material);
    }
    if (opacity > 0) DrawAgain(list, *figure, opacity);
    list.AddSprite(*figure->sprite, figure->SpritePose(), ringShade, material);
    // A hat sits over the ring, as it sits over the figure.
    for (const Ref<SpriteRenderer>& piece : worn) {
        if (opacity > 0 && PieceShows(piece) && piece->color.a >= 1) DrawAgain(list, *piece, opacity);
    }
}

void FigureRing::Draw(DrawList& list) {
    if (!Shows()) return;
    // A faded figure is not drawn again: twice over, it would show less faded than it is.
    DrawFigure(list, figure->color.a >= 1 ? 1 : 0);
}

void FigureGlimpse::Awake() {
    ring = Get<FigureRing>();
    SetSortingLayer("TargetLineAir");
    material.lit = false;
}

// Just above the frontmost boss that stands in front of it and over some of it, and her numbers.
void FigureGlimpse::LateUpdate() {
    through = nullptr;
    if (!ring || !ring->Shows()) return;
    const Rect area = ring->Bounds();
    for (FigureRing* other : FigureRing::All()) {
        if (other->kind != FigureRing::Kind::Boss || other->Order() <= ring->Order() || !other->Shows() ||
            !other->Bounds().Overlaps(area))
            continue;
        if (!through || other->Order() > through->Order()) through = other;
    }
    if (through) SetSortingOrder(through->Order() + FigureRing::step - 1);
}

Rect FigureGlimpse::Bounds() const { return ring ? ring->Bounds() : Rect(); }

void FigureGlimpse::Draw(DrawList& list) {
    if (!through || !ring->Shows() || !through->Shows()) return;
    // A faded player shows as faded through her as beside her.
    ring->DrawFigure(list, ring->figure->color.a >= 1 ? throughBoss : 0);
}

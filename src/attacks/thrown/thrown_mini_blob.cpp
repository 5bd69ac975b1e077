/*
 * Flies a spat blob in the Overlay layer and bursts it in the Actor layer, with both overrides
 * running the base step first and then switching layers through SortIn.
 */
#include "attacks/thrown/thrown_mini_blob.h"
#include "attacks/attack_tools.h"
#include "attacks/thrown/thrown_item.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/effect_kinds.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/sorting.h"
#include "game/sound/sounds.h"

const ::Template* ThrownMiniBlob::Template() { return ::Template::Find("ThrownItems/ThrownMiniBlob"); }

REGISTER_COMPONENT(ThrownMiniBlob);

void ThrownMiniBlob::Awake() {
    ThrownItem::Awake();
    attack = Find<Attack>("Attack");
}

void ThrownMiniBlob::InitThrow() {
    ThrownItem::InitThrow();
    // Faces its flight: going from x 5 to a target at x 3 gives -1, and so does an equal x.
    Object().SetLocalScale(Vec2(targetPosition.x > Position().x ? 1 : -1, 1));
    SortIn("Overlay");
}

void ThrownMiniBlob::OnLanding() {
    ThrownItem::OnLanding();
    SortIn("Actor");
    // A repeated landing stops here, so the clip, sound and effects come once.
    if (std::exchange(deadAnimPlayed, true)) return;
    PlayDirectional(anim, "Dead");
    Sounds::PlayAudioWithDistance("BlobDead", Position());
    EmitEffect("BlobEffect", {1, Position()});
    EmitHitSpark(HitSparkType::Small, Position(), Position());
}

void ThrownMiniBlob::SortIn(std::string_view layer) const {
    // Both hold a layer, so they are set together to agree.
    spriteRenderer->Get<SortSpriteLayer>()->sortingLayer = layer;
    spriteRenderer->SetSortingLayer(layer);
}

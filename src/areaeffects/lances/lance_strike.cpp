/*
 * Sizes a falling lance to its attack radius and adds the shake, dust and sound of its landing.
 * Start reads `attackRadius` once, so a spawner has to set it before then. OnImpact is bound by
 * name for the clip to call.
 */
#include "areaeffects/lances/lance_strike.h"

#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"
#include "game/camera/camera_shake.h"

const ::Template* LanceStrike::Template() { return ::Template::Find("AreaEffects/LanceStrike"); }

REGISTER_COMPONENT(LanceStrike);

void LanceStrike::Bind(Fields& f) {
    f("attackRadius", attackRadius)("lanceSprite", lanceSprite);
    f.Method("OnImpact", this, &LanceStrike::OnImpact);
}

void LanceStrike::Awake() {
    anim = Get<Animator>();
    attack = Find<Attack>("AttackBox");
    attackCol = Find<CircleCollider>("AttackBox");
}

void LanceStrike::Start() {
    anim->Play("Strike", 0);
    // Hit box and picture take the same radius and so agree: 1.5 scales the picture by 0.75, and 3
    // by 1.5.
    attackCol->SetRadius(attackRadius);
    // The pictures of its reach are drawn for a radius of 2.
    Find("Reach")->SetLocalScale(Vec2::One * (attackRadius / 2));
}

// Needs `lanceSprite` to be bound. LanceWave calls this on its columns from its own Start.
void LanceStrike::SetPaletteIndex(int index) { lanceSprite->GetMaterial().paletteIndex = static_cast<float>(index); }

void LanceStrike::OnImpact() {
    ShakeCamera(0.125f);
    EmitDustCircle(50, 0.25f, Position());
    PlayAtPitch("GroundSlam", Position(), 1.15f, 1.25f);
}

/*
 * Picks the clip with which a sword forms, and breaks the sword up when its swing is over. Start
 * reads the attack's category and the parent object, so both must be in place before it runs.
 * EndSwing is bound by name for a clip to call, and ends the sword's life.
 */
#include "areaeffects/ice/ice_sword.h"

#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* IceSword::Template() { return ::Template::Find("AreaEffects/IceSword"); }

REGISTER_COMPONENT(IceSword);

void IceSword::Bind(Fields& f) {
    f("initAnimTime", initAnimTime)("destroyParentRotator", destroyParentRotator);
    f.Method("EndSwing", this, &IceSword::EndSwing);
}

void IceSword::Awake() {
    anim = Get<Animator>();
    attack = Find<Attack>("IceSwordSprite/AttackBox");
    snowEmitter = Find<ParticleSystem>("SnowEmitter");
}

void IceSword::Start() {
    initialAnim = "Spawn";
    // A sword without attack info keeps "Spawn"; only a category that lacks "Player" changes it.
    if (attack && attack->atkInfo && !Contains(attack->atkInfo->skillCategory, "Player")) initialAnim = "BossSpawn";
    const Ref<SceneObject> pivot = Object().Parent();
    // Only a parent of this name counts as the pivot, so a sword hung on something else leaves its
    // parent alone in EndSwing.
    if (pivot && pivot->Name() == "IceSwordRotator") parentRotator = pivot;
    if (anim) anim->Play(initialAnim, initAnimTime);
}

void IceSword::EndSwing() {
    const Vec2 local = Object().LocalPosition();
    const Ref<SceneObject> frame = Object().Parent();
    // Offsets are taken in the parent's frame, so the bursts follow the pivot's turn: from a local
    // position of (0, 1), 3 up is (0, 4) there. Without a parent, local is already world.
    const auto along = [&](float up) { return frame ? frame->ToWorld(local + Vec2(0, up)) : local + Vec2(0, up); };
    EmitEffect("IcicleBreakEffect", {20, along(3)});
    EmitEffect("IcicleBreakEffect", {10, along(4)});
    EmitEffect("IcicleBreakEffect", {10, along(5)});
    Sounds::PlayAudioWithDistance("IceBreak", Position());
    Sounds::PlayAudioWithDistance("Shatter", Position(), nullptr, Sounds::standardMaxDistance, -1, 0.9f);
    if (destroyParentRotator && parentRotator) parentRotator->Destroy();
    Object().Destroy();
}
